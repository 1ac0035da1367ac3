#pragma once
// A resolved, self-contained description of one chart: its kind, categories,
// series with their points, value and x ranges, and the axis, legend, marker
// and data-label settings. Kinds, styles and positions are plain words: any
// word constructs, compares and encodes, and only the renderer refuses what it
// cannot draw. Nothing here checks a value. Texts compare under canonical
// equivalence, so a label in composed and decomposed form is the same label.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Orvessa/PresentationModel/LayoutStroke.hpp>

namespace Orvessa::PresentationModel {

struct LayoutChartAxisStyle {
    /// "minMax", or "maxMin" for a reversed axis.
    std::optional<std::string> orientation{};
    /// Distance between major tick marks in axis units.
    std::optional<double> majorUnit{};
    std::optional<std::string> numberFormat{};

    friend bool operator==(const LayoutChartAxisStyle&, const LayoutChartAxisStyle&);
};

struct LayoutChartMarker {
    /// "none", "circle", "square", "diamond" or "triangle".
    std::string symbol{};
    /// Points.
    double size = 0;

    friend bool operator==(const LayoutChartMarker&, const LayoutChartMarker&);
};

struct LayoutChartDataLabels {
    std::optional<bool> showValue{};
    std::optional<bool> showCategoryName{};
    std::optional<bool> showPercentage{};
    /// The chart part's data-label position word ("ctr", "bestFit", "outEnd", ...).
    std::optional<std::string> position{};
    std::optional<std::string> numberFormat{};
    /// Put between the parts of one label.
    std::optional<std::string> separator{};

    friend bool operator==(const LayoutChartDataLabels&, const LayoutChartDataLabels&);
};

struct LayoutChartPoint {
    /// Zero-based category.
    std::int64_t index = 0;
    double value = 0;
    /// The category's label; the axis shows the first label found for each category.
    std::optional<std::string> label{};
    /// The x value of a scatter point.
    std::optional<double> xValue{};
    /// Overrides the series colour.
    std::optional<LayoutColor> color{};
    /// Overrides the series flag.
    std::optional<bool> invertIfNegative{};

    friend bool operator==(const LayoutChartPoint&, const LayoutChartPoint&);
};

struct LayoutChartSeries {
    std::string name{};
    LayoutColor color{};
    /// In ascending index order.
    std::vector<LayoutChartPoint> points{};
    /// "barChart" or "lineChart" inside a "comboChart"; absent in every other chart.
    std::optional<std::string> kind{};
    /// The line of a line or scatter series, the outline of other series.
    std::optional<LayoutStroke> line{};
    std::optional<bool> lineVisible{};
    std::optional<LayoutChartMarker> marker{};
    /// A bar below zero is drawn inverted instead of in the series fill.
    std::optional<bool> invertIfNegative{};
    /// The outline of inverted negative bars.
    std::optional<LayoutStroke> negativeStroke{};
    std::optional<LayoutChartDataLabels> dataLabels{};

    friend bool operator==(const LayoutChartSeries&, const LayoutChartSeries&);
};

struct LayoutChart {
    /// "barChart", "lineChart", "pieChart", "doughnutChart", "areaChart",
    /// "scatterChart", or "comboChart" for bars and lines in one plot.
    std::string kind{};
    /// Bars run horizontally.
    bool horizontal = false;
    /// In drawing order.
    std::vector<LayoutChartSeries> series{};
    std::optional<std::string> title{};
    bool showLegend = false;
    bool showCategoryAxis = false;
    bool showValueAxis = false;
    /// The ends of the value axis.
    double minimum = 0;
    double maximum = 0;
    std::int64_t categoryCount = 0;
    /// "standard", "clustered", "stacked" or "percentStacked".
    std::optional<std::string> grouping{};
    /// A doughnut's hole radius as a fraction of the outer radius.
    std::optional<double> holeSize{};
    /// The ends of a scatter chart's x axis; read as 0 and 1 when absent.
    std::optional<double> xMinimum{};
    std::optional<double> xMaximum{};
    /// "none", "marker", "line", "lineMarker", "smooth" or "smoothMarker"; read as "marker" when absent.
    std::optional<std::string> scatterStyle{};
    std::optional<LayoutChartAxisStyle> categoryAxisStyle{};
    std::optional<LayoutChartAxisStyle> valueAxisStyle{};
    std::optional<LayoutChartAxisStyle> xAxisStyle{};
    /// Percent of a bar's width, as in the chart part.
    std::optional<double> gapWidth{};
    std::optional<double> overlap{};
    /// "b", "t", "l", "r" or "tr"; the bottom when absent.
    std::optional<std::string> legendPosition{};

    friend bool operator==(const LayoutChart&, const LayoutChart&);
};

}  // namespace Orvessa::PresentationModel
