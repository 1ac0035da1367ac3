#pragma once
// The working state of one chart geometry call: the validated chart, its box,
// the plot rectangle, the axis directions and the nodes emitted so far, with
// the three node builders every chart element goes through.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/ChartGeometry.hpp>

namespace Orvessa::PresentationModel::ChartGeometry {

/// Slices and their legend entries without a colour of their own take entry index mod 6.
inline constexpr std::array<std::string_view, 6> palette{"2364AA", "24A19C", "E8AA42", "7952B3", "D65A5A", "748DA6"};

struct PlotRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width = 0;
    double height = 0;
    // The labels of a horizontal chart's category axis run from x 2 to this width.
    double categoryLabelWidth = 32;
};

class ChartCanvas {
public:
    ChartCanvas(const LayoutChart& chart, const LayoutSize& size, const PlotRect& plot);

    const LayoutChart& chart;
    const double width;
    const double height;
    const PlotRect plot;
    // The scatter x axis: 0 ... 1 unless the chart gives its ends.
    const double xMinimum;
    const double xMaximum;
    std::vector<LayoutNode> nodes;

    bool valueAxisReversed() const;
    bool xAxisReversed() const;
    bool categoryAxisReversed() const;
    bool stacked() const;
    bool percentStacked() const;

    /// Where category `index` sits along the category axis, 0 ... 1.
    double categoryFraction(std::int64_t index) const;
    /// Where `value` sits along the value axis; not limited to 0 ... 1.
    double valueFraction(double value) const;
    /// The same, limited to 0 ... 1 before the axis direction applies.
    double clampedValueFraction(double value) const;
    /// Where a scatter x value sits along the x axis; not limited.
    double xFraction(double value) const;

    /// A one-line text node centred vertically on `y`.
    void label(const std::string& text, double x, double y, bool centered, std::optional<double> labelWidth = {},
               std::optional<std::string> alignment = {});
    /// A path node over the whole chart box.
    void path(std::vector<LayoutPathCommand> commands, const LayoutColor& color, bool filled, double strokeWidth,
              std::optional<LayoutStroke> stroke = {});
    void box(double x, double y, double w, double h, const LayoutColor& color, std::optional<LayoutStroke> stroke);
    /// A finished path node over the chart box, for shapes the builders above do not make.
    void add(LayoutNode node);

private:
    std::string nextID() const;
};

/// A plain stroke: colour and width, solid, no line ends, cap, join or source.
LayoutStroke plainStroke(const LayoutColor& color, double width);

/// The default text of a number without a format: the shortest decimal that
/// reads back, "12.0" for twelve.
std::string shortestDecimal(double value);

/// Bars, areas, lines, scatter lines, markers and data labels of a chart that
/// has axes, emitted in series order.
void emitSeries(ChartCanvas& canvas);

/// The slices and slice labels of a pie or doughnut.
void emitSlices(ChartCanvas& canvas);

}  // namespace Orvessa::PresentationModel::ChartGeometry
