// The frame of a chart: validation, title, plot rectangle, axes with their
// tick and category labels, and the legend. The series live in
// ChartSeriesGeometry.cpp.
#include <Orvessa/PresentationModel/ChartGeometry.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include <Orvessa/PresentationModel/DecimalText.hpp>

#include "ChartCanvas.hpp"
#include "ChartNumberFormat.hpp"

namespace Orvessa::PresentationModel {

// Turns a chart description and a box size into a flat list of layout nodes. `nodes` validates the
// input first, so the later steps can divide by axis spans and index by category without checking
// again. Legend entries are gathered before the frame, because their number decides how much
// height the legend takes from the plot. The frame then fixes the plot rectangle that the canvas
// carries to the axis, series, slice and legend emitters. They append through the canvas in a
// fixed order, and a node's id comes from its position in that list.
ChartGeometryError::ChartGeometryError() : std::runtime_error("グラフの内容を描画できません。") {}

namespace ChartGeometry {
namespace {

constexpr std::array<std::string_view, 7> chartKinds{"barChart",  "lineChart",    "pieChart",  "doughnutChart",
                                                     "areaChart", "scatterChart", "comboChart"};
constexpr std::array<std::string_view, 4> groupings{"standard", "clustered", "stacked", "percentStacked"};
constexpr std::array<std::string_view, 6> scatterStyles{"none",       "marker", "line",
                                                        "lineMarker", "smooth", "smoothMarker"};
constexpr std::array<std::string_view, 5> legendPositions{"b", "t", "l", "r", "tr"};
constexpr std::array<std::string_view, 5> markerSymbols{"none", "circle", "square", "diamond", "triangle"};
constexpr std::array<std::string_view, 9> labelPositions{"ctr", "bestFit", "inBase", "inEnd", "outEnd",
                                                         "t",   "b",       "l",      "r"};

// Bounds stroke widths as well as the two sides of the chart box.
constexpr double maxSide = 100000;
// Also bounds the table of seen indexes that validatePoints allocates for a series.
constexpr std::int64_t maxCategories = 1000;
constexpr std::size_t maxSeries = 256;
// Counted over all series together, not per series.
constexpr std::size_t maxPoints = 20000;
// Text limits count bytes, not characters: in UTF-8 a kanji takes three, so about 3,333 of them
// fit in 10,000.
constexpr std::size_t maxLongText = 10000;
constexpr std::size_t maxShortText = 1000;
// Small enough that sums stay finite: 20,000 points of 1e100 add up to 2e104, far below the
// largest double.
constexpr double maxMagnitude = 1e100;
constexpr std::size_t maxTicks = 1000;
constexpr std::size_t maxDashEntries = 64;

constexpr std::string_view labelName = "グラフ文字";
constexpr std::string_view pathName = "グラフ";
constexpr double labelHeight = 14;
constexpr double labelFontSize = 10;
constexpr double axisLineWidth = 0.7;
constexpr double legendColumnWidth = 110;
constexpr double legendRowHeight = 18;

// Every rule here ends in the same error, which does not say which rule was broken.
[[noreturn]] void refuse() {
    throw ChartGeometryError::invalid();
}

void require(bool condition) {
    if (!condition) refuse();
}

// The match is exact and case-sensitive, so "BarChart" is not "barChart".
template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

template <std::size_t N>
bool absentOrOneOf(const std::optional<std::string>& text, const std::array<std::string_view, N>& words) {
    return !text || isOneOf(*text, words);
}

bool fitsIn(const std::optional<std::string>& text, std::size_t bytes) {
    return !text || text->size() <= bytes;
}

// NaN fails both comparisons and an infinity fails one of them, so with finite bounds this alone
// refuses non-finite values.
bool inRange(double value, double low, double high) {
    return value >= low && value <= high;
}

bool finiteNumber(double value) {
    return std::isfinite(value) && std::fabs(value) <= maxMagnitude;
}

bool colorInRange(const LayoutColor& color) {
    for (double component : {color.red, color.green, color.blue, color.alpha}) {
        if (!std::isfinite(component) || !inRange(component, 0, 1)) return false;
    }
    return true;
}

bool validStroke(const std::optional<LayoutStroke>& stroke) {
    if (!stroke) return true;
    if (!colorInRange(stroke->color) || !std::isfinite(stroke->width) || !inRange(stroke->width, 0, maxSide)) {
        return false;
    }
    // The entry count is checked before the loop, which bounds the work on a long pattern.
    if (stroke->dash.size() > maxDashEntries) return false;
    double sum = 0;
    for (double entry : stroke->dash) {
        if (!std::isfinite(entry) || entry < 0) return false;
        sum += entry;
    }
    // An empty pattern is accepted, but one that is present must have a positive length: {0, 3}
    // passes and {0, 0} does not. The sum is tested for finiteness too, since finite entries can
    // still add up to infinity.
    return stroke->dash.empty() || (std::isfinite(sum) && sum > 0);
}

bool validAxisStyle(const std::optional<LayoutChartAxisStyle>& style) {
    if (!style) return true;
    const bool orientation = !style->orientation || *style->orientation == "minMax" || *style->orientation == "maxMin";
    // The unit must be above zero because the tick code divides the axis span by it.
    const bool unit = !style->majorUnit || (std::isfinite(*style->majorUnit) && *style->majorUnit > 0);
    return orientation && unit && fitsIn(style->numberFormat, maxShortText);
}

// Whether `span` divided by the style's major unit is a usable number of steps.
bool fewEnoughSteps(const std::optional<LayoutChartAxisStyle>& style, double span) {
    if (!style || !style->majorUnit) return true;
    // A tiny unit can make the quotient infinite, hence the finiteness test. A span of 100 with a
    // unit of 0.1 gives 1,000 steps and passes; a unit of 0.05 gives 2,000 and is refused.
    const double steps = span / *style->majorUnit;
    return std::isfinite(steps) && steps <= static_cast<double>(maxTicks);
}

void validatePoints(const LayoutChartSeries& series, std::int64_t categoryCount) {
    // One flag per category, so `categoryCount` must already be known to be positive and within
    // its limit; validate checks it before it gets here.
    std::vector<bool> seen(static_cast<std::size_t>(categoryCount), false);
    for (const LayoutChartPoint& point : series.points) {
        require(finiteNumber(point.value));
        // The range test has to come before the index is used on `seen`.
        require(point.index >= 0 && point.index < categoryCount);
        // A category may appear once in a series; a second point at the same index is refused.
        // Gaps are allowed, and different series may share an index.
        require(!seen[static_cast<std::size_t>(point.index)]);
        seen[static_cast<std::size_t>(point.index)] = true;
        require(!point.xValue || finiteNumber(*point.xValue));
        require(fitsIn(point.label, maxLongText));
        require(!point.color || colorInRange(*point.color));
    }
}

void validateSeries(const LayoutChart& chart, const LayoutChartSeries& series) {
    validatePoints(series, chart.categoryCount);
    require(series.name.size() <= maxLongText);
    // A series may name its own kind only inside a combo chart, and then only bars or lines.
    if (series.kind) require(chart.kind == "comboChart" && (*series.kind == "barChart" || *series.kind == "lineChart"));
    require(colorInRange(series.color));
    require(validStroke(series.line) && validStroke(series.negativeStroke));
    if (series.marker) {
        require(isOneOf(series.marker->symbol, markerSymbols));
        // The size is checked even when the symbol is "none".
        require(std::isfinite(series.marker->size) && inRange(series.marker->size, 2, 72));
    }
    if (series.dataLabels) {
        require(absentOrOneOf(series.dataLabels->position, labelPositions));
        require(fitsIn(series.dataLabels->numberFormat, maxShortText) &&
                fitsIn(series.dataLabels->separator, maxShortText));
    }
}

void validate(const LayoutChart& chart, const LayoutSize& size) {
    require(isOneOf(chart.kind, chartKinds));
    for (double side : {size.width, size.height}) require(std::isfinite(side) && side > 0 && side <= maxSide);
    // Both ends matter: zero would make categoryFraction divide by zero, and the upper limit
    // bounds the per-series tables.
    require(chart.categoryCount >= 1 && chart.categoryCount <= maxCategories);
    require(!chart.series.empty() && chart.series.size() <= maxSeries);
    // The span is a divisor for the value fractions, so it must be positive and finite. Two finite
    // ends are not enough: from -1e308 to 1e308 the difference overflows to infinity.
    require(std::isfinite(chart.minimum) && std::isfinite(chart.maximum) && chart.maximum > chart.minimum &&
            std::isfinite(chart.maximum - chart.minimum));
    require(absentOrOneOf(chart.grouping, groupings));
    require(!chart.holeSize || (std::isfinite(*chart.holeSize) && inRange(*chart.holeSize, 0.1, 0.9)));
    // The total is checked before validateSeries walks the points, so an oversized chart is
    // refused without reading them.
    std::size_t points = 0;
    for (const auto& series : chart.series) points += series.points.size();
    require(points <= maxPoints);
    require(fitsIn(chart.title, maxLongText));
    require(absentOrOneOf(chart.scatterStyle, scatterStyles));
    // No finiteness test is needed here, since inRange already refuses NaN and infinities.
    require(!chart.gapWidth || inRange(*chart.gapWidth, 0, 500));
    require(!chart.overlap || (std::isfinite(*chart.overlap) && std::fabs(*chart.overlap) <= 100));
    require(absentOrOneOf(chart.legendPosition, legendPositions));
    require(validAxisStyle(chart.categoryAxisStyle) && validAxisStyle(chart.valueAxisStyle) &&
            validAxisStyle(chart.xAxisStyle));
    require(fewEnoughSteps(chart.valueAxisStyle, chart.maximum - chart.minimum));
    // Applies to any kind of chart that carries an x axis unit, not just scatter charts. Missing
    // ends count as 0 and 1, the same defaults the canvas uses.
    if (chart.xAxisStyle && chart.xAxisStyle->majorUnit) {
        const double span = chart.xMaximum.value_or(1) - chart.xMinimum.value_or(0);
        require(std::isfinite(span) && span > 0 && fewEnoughSteps(chart.xAxisStyle, span));
    }
    for (const auto& series : chart.series) validateSeries(chart, series);
    // Every series must state its kind and both kinds must occur: a combo chart of bars alone is
    // refused.
    if (chart.kind == "comboChart") {
        require(!chart.grouping && !chart.horizontal);
        std::set<std::string> kinds;
        for (const auto& series : chart.series) {
            require(series.kind.has_value());
            kinds.insert(*series.kind);
        }
        require(kinds == std::set<std::string>{"barChart", "lineChart"});
    }
    // The x ends must be in order even without a major unit, because xFraction divides by their
    // difference. An x value, optional elsewhere, is required on every point here.
    if (chart.kind == "scatterChart") {
        require(!chart.horizontal);
        const double low = chart.xMinimum.value_or(0);
        const double high = chart.xMaximum.value_or(1);
        require(std::isfinite(low) && std::isfinite(high) && high > low);
        for (const auto& series : chart.series) {
            for (const auto& point : series.points) require(point.xValue.has_value());
        }
    }
}

bool isPieLike(const LayoutChart& chart) {
    return chart.kind == "pieChart" || chart.kind == "doughnutChart";
}

struct LegendEntry {
    std::string text;
    LayoutColor color;
};

std::vector<LegendEntry> legendEntries(const LayoutChart& chart) {
    std::vector<LegendEntry> entries;
    // A pie or doughnut with a stated legend position lists the points of its first series; any
    // other chart, including a pie without a position, lists its series by name. `front` relies on
    // validate having refused an empty series list.
    if (isPieLike(chart) && chart.legendPosition) {
        const LayoutChartSeries& first = chart.series.front();
        for (const auto& point : first.points) {
            // The colour follows the point's category index, not its place in the list, so it
            // stays put when categories are missing: index 7 takes palette entry 1. The palette
            // has no opacity, so alpha comes from the series. An unlabelled point at index 7 reads
            // "8".
            entries.push_back({point.label.value_or(std::to_string(point.index + 1)),
                               point.color.value_or(LayoutColor::fromHex(
                                   palette[static_cast<std::size_t>(point.index % 6)], first.color.alpha))});
        }
    } else {
        for (const auto& series : chart.series) entries.push_back({series.name, series.color});
    }
    return entries;
}

// The axis text of each category: the label of the first point at that index, in series order.
std::map<std::int64_t, std::optional<std::string>> categoryLabels(const LayoutChart& chart) {
    std::map<std::int64_t, std::optional<std::string>> labels;
    for (const auto& series : chart.series) {
        // try_emplace keeps what is already there, even an absent label. If the first series has
        // an unlabelled point at index 2 and the second calls it "March", the category still has
        // no label.
        for (const auto& point : series.points) labels.try_emplace(point.index, point.label);
    }
    return labels;
}

std::string categoryText(const std::map<std::int64_t, std::optional<std::string>>& labels, std::int64_t index) {
    const auto found = labels.find(index);
    // Falls back to the one-based number both when no point has this index and when the point has
    // no label. A label that is present but empty is kept as it is.
    return found != labels.end() && found->second ? *found->second : std::to_string(index + 1);
}

// Every category the axis labels: about one per 45 points of its length.
std::int64_t categoryStep(const LayoutChart& chart, double axisLength) {
    const auto count = static_cast<double>(chart.categoryCount);
    // An axis of 225 points has room for 5 labels, so 12 categories give ceil(12 / 5) = 3 and the
    // labels fall on indexes 0, 3, 6 and 9. The inner limit keeps the divisor at 1 or more: on an
    // axis shorter than 45 points the step equals the category count and only the first is
    // labelled.
    return static_cast<std::int64_t>(std::max(1.0, std::ceil(count / std::max(axisLength / 45, 1.0))));
}

// A generous width for a label's text: the geometry has no fonts, so a
// character from U+1000 on (CJK among them) counts a whole font size and any
// other 0.62 of it, as wide as the widest common sans-serif faces set Latin.
double estimatedLabelWidth(std::string_view text) {
    double width = 0;
    for (const char byte : text) {
        const auto unit = static_cast<unsigned char>(byte);
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts a character once,
        // by its lead byte. Lead byte 0xE1 is the first one used from U+1000 on.
        if ((unit & 0xC0) == 0x80) continue;  // inside a character
        // "Q1" comes to 12.4 points and two kanji to 20.
        width += labelFontSize * (unit >= 0xE1 ? 1.0 : 0.62);
    }
    return width;
}

// Where the title and legend leave the plot, and how the legend is laid out.
struct Frame {
    std::string position;  // the legend's, "b" unless given
    // Whether a legend is drawn; the two legend sizes below stay zero when it is not.
    bool shown = false;
    // True for "l", "r" and "tr", where entries stack in one column beside the plot.
    bool side = false;
    double columns = 1;
    double titleHeight = 12;
    // Set only for a side legend, so it can be subtracted from the width without asking where the
    // legend is.
    double legendWidth = 0;
    // Set only for a legend above or below the plot.
    double legendHeight = 0;
    PlotRect plot;
};

// The room left of the plot: 42 points, or on a horizontal chart as much as
// its longest category label needs, up to half of what the axis and the plot
// share, so the labels stay whole without the bars losing their room.
double categoryAxisWidth(const LayoutChart& chart, double sharedWidth, double plotHeight) {
    constexpr double standard = 42;
    // Other charts do not put category names left of the plot. Their value labels start 40 points
    // left of the axis, which the standard width covers.
    if (!chart.horizontal || !chart.showCategoryAxis || chart.kind == "scatterChart" || isPieLike(chart)) {
        return standard;
    }
    const auto labels = categoryLabels(chart);
    // The same step emitCategoryAxis works out from the plot height, so the labels measured are
    // exactly those drawn. The two must change together.
    const std::int64_t step = categoryStep(chart, plotHeight);
    double widest = 0;
    for (std::int64_t i = 0; i < chart.categoryCount; i += step) {
        widest = std::max(widest, estimatedLabelWidth(categoryText(labels, i)));
    }
    // Adds 2 points before the label and 8 after it: a widest label of 60 asks for 70, and with
    // 400 points to share the ceiling is 192, so 70 stands. The inner maximum keeps the ceiling
    // from falling below 42, because std::clamp is undefined when its bounds cross; with 80 to
    // share, half would be just 32.
    return std::clamp(2 + widest + 8, standard, std::max(standard, (sharedWidth - 16) / 2));
}

Frame frameOf(const LayoutChart& chart, const LayoutSize& size, std::size_t entryCount) {
    Frame frame;
    const double w = size.width;
    const double h = size.height;
    frame.position = chart.legendPosition.value_or("b");
    frame.shown = chart.showLegend;
    frame.side = frame.position == "l" || frame.position == "r" || frame.position == "tr";
    // A box 400 wide gets 3 columns, and one narrower than 110 still gets 1, which keeps the
    // division below valid.
    frame.columns = std::max(std::floor(w / legendColumnWidth), 1.0);
    const double rows = std::ceil(static_cast<double>(entryCount) / frame.columns);
    frame.titleHeight = chart.title ? 32 : 12;
    // A third of the box but at least 75, while leaving 60 for the rest: a box 400 wide gives
    // 133.3, one 120 wide gives 60 rather than 75.
    if (frame.shown && frame.side) frame.legendWidth = std::min(std::max(w / 3, 75.0), std::max(w - 60, 1.0));
    // Seven entries in 3 columns need 3 rows, so 64 points; a single row gets 28.
    if (frame.shown && !frame.side) frame.legendHeight = std::max(rows * legendRowHeight + 10, 28.0);

    PlotRect& plot = frame.plot;
    plot.top = frame.titleHeight + (frame.shown && frame.position == "t" ? frame.legendHeight : 0);
    double bottomMargin = 30;
    // With no stated position the legend is one row along the bottom, so a fixed 58 is reserved
    // (30 for the axis labels and 28 for the row) whatever the number of entries.
    if (frame.shown && frame.position == "b") bottomMargin = chart.legendPosition ? 30 + frame.legendHeight : 58;
    // Never below 1, so a box too small for its margins still has a plot of positive height, which
    // may then reach past the box: height 40 with a title leaves 40 - 32 - 30, below zero, and
    // becomes 1.
    plot.height = std::max(h - plot.top - bottomMargin, 1.0);
    // Needs the plot height first, because that decides which category labels are drawn and so
    // which are measured.
    const double axisWidth = categoryAxisWidth(chart, w - frame.legendWidth, plot.height);
    // Takes back the 2 points before the label and the 8 between it and the axis.
    plot.categoryLabelWidth = axisWidth - 10;
    plot.left = axisWidth + (frame.shown && frame.position == "l" ? frame.legendWidth : 0);
    // A legend on either side takes width, but only one on the left also shifts the plot. The 16
    // is the margin on the right: a box 400 wide with no side legend and the standard axis width
    // leaves 342.
    plot.width = std::max(w - 16 - axisWidth - frame.legendWidth, 1.0);
    plot.right = plot.left + plot.width;
    plot.bottom = plot.top + plot.height;
    return frame;
}

std::vector<double> ticks(const std::optional<LayoutChartAxisStyle>& style, double low, double high) {
    const double span = high - low;
    std::vector<double> values;
    if (!style || !style->majorUnit) {
        // Without a unit the axis has five ticks at its quarters: 0 to 80 gives 0, 20, 40, 60 and
        // 80.
        for (int i = 0; i <= 4; ++i) values.push_back(i * span * 0.25 + low);
        return values;
    }
    const double unit = *style->majorUnit;
    // The small addition rescues quotients that round to just under a whole number: 0.3 / 0.1
    // computes as 2.9999999999999996, and plain flooring would lose the last tick.
    const double steps = std::floor(span / unit + 1e-9);
    // Must come before the cast below, since converting an out-of-range double to int is
    // undefined.
    if (!std::isfinite(steps) || steps > static_cast<double>(maxTicks)) refuse();
    // Multiplying from `low`, rather than adding the unit repeatedly, keeps rounding errors from
    // building up. The top of the axis gets a tick only when the unit fits: 0 to 10 by 4 gives 0,
    // 4 and 8.
    for (int j = 0; j <= static_cast<int>(steps); ++j) values.push_back(low + j * unit);
    return values;
}

std::optional<std::string> formatOf(const std::optional<LayoutChartAxisStyle>& style) {
    return style ? style->numberFormat : std::nullopt;
}

void emitValueAxis(ChartCanvas& canvas) {
    const LayoutChart& chart = canvas.chart;
    const PlotRect& plot = canvas.plot;
    const LayoutColor axisColor = LayoutColor::fromHex("64748B", 1);
    // The value axis lies along the bottom of a horizontal chart and up the left side of any
    // other.
    if (chart.horizontal) {
        canvas.path(
            {LayoutPathCommand::move({plot.left, plot.bottom}), LayoutPathCommand::line({plot.right, plot.bottom})},
            axisColor, false, axisLineWidth);
    } else {
        canvas.path({LayoutPathCommand::move({plot.left, plot.top}), LayoutPathCommand::line({plot.left, plot.bottom})},
                    axisColor, false, axisLineWidth);
    }
    for (double value : ticks(chart.valueAxisStyle, chart.minimum, chart.maximum)) {
        const std::string text = formatted(value, formatOf(chart.valueAxisStyle));
        // Clamped so that rounding in a tick value cannot place its label past the end of the
        // axis.
        const double f = canvas.clampedValueFraction(value);
        if (chart.horizontal) {
            canvas.label(text, plot.left + f * plot.width, plot.bottom + 13, true);
        } else {
            // Subtracted because y grows downward while values grow upward. The label is 32 wide
            // and right-aligned, so its text ends 8 points before the axis line.
            canvas.label(text, plot.left - 40, plot.bottom - f * plot.height, false, 32, "r");
        }
    }
}

void emitCategoryAxis(ChartCanvas& canvas) {
    const LayoutChart& chart = canvas.chart;
    const PlotRect& plot = canvas.plot;
    const LayoutColor axisColor = LayoutColor::fromHex("64748B", 1);
    if (chart.horizontal) {
        canvas.path({LayoutPathCommand::move({plot.left, plot.top}), LayoutPathCommand::line({plot.left, plot.bottom})},
                    axisColor, false, axisLineWidth);
    } else {
        canvas.path(
            {LayoutPathCommand::move({plot.left, plot.bottom}), LayoutPathCommand::line({plot.right, plot.bottom})},
            axisColor, false, axisLineWidth);
    }
    // A scatter chart has numbers instead of categories here, so it takes ticks like the value
    // axis and returns before any category label is made.
    if (chart.kind == "scatterChart") {
        for (double value : ticks(chart.xAxisStyle, canvas.xMinimum, canvas.xMaximum)) {
            const std::string text = formatted(value, formatOf(chart.xAxisStyle));
            canvas.label(text, plot.left + canvas.xFraction(value) * plot.width, plot.bottom + 13, true);
        }
        return;
    }
    // Spacing follows the direction the categories run in: down the plot for a horizontal chart,
    // across it otherwise.
    const std::int64_t step = categoryStep(chart, chart.horizontal ? plot.height : plot.width);
    const auto labels = categoryLabels(chart);
    // The first category gets a label; the last one does only when the step lands on it.
    for (std::int64_t i = 0; i < chart.categoryCount; i += step) {
        const std::string text = categoryText(labels, i);
        const double fraction = canvas.categoryFraction(i);
        if (chart.horizontal) {
            // The category fraction is measured down from the top of the plot, unlike the value
            // fraction, which is measured up from the bottom.
            canvas.label(text, 2, plot.top + fraction * plot.height, false, plot.categoryLabelWidth, "r");
        } else {
            canvas.label(text, plot.left + fraction * plot.width, plot.bottom + 13, true);
        }
    }
}

void emitLegend(ChartCanvas& canvas, const Frame& frame, const std::vector<LegendEntry>& entries) {
    const double columnWidth = canvas.width / frame.columns;
    // The 24 points cover the 15 from the colour box to its text and 9 of space after it. The
    // lower limit keeps the width positive in narrow boxes.
    const double labelWidth = frame.side ? std::max(frame.legendWidth - 24, 1.0) : std::max(columnWidth - 24, 1.0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto n = static_cast<double>(i);
        double x = 0;
        double y = 0;
        // With no stated position the entries stay in one row at a fixed spacing of 110, matching
        // the fixed margin that frameOf reserves.
        if (!canvas.chart.legendPosition) {
            x = 8 + legendColumnWidth * n;
            y = canvas.height - 18;
        } else if (frame.side) {
            // "r" and "tr" are placed alike, 12 points right of the plot, starting at its top.
            x = frame.position == "l" ? 8 : canvas.plot.right + 12;
            y = canvas.plot.top + legendRowHeight * n;
        } else {
            // Entries fill a row before starting the next: with 3 columns, entry 4 goes to column
            // 1 of row 1, counting from zero.
            const double column = std::fmod(n, frame.columns);
            const double row = std::floor(n / frame.columns);
            x = 8 + column * columnWidth;
            // The strip starts below the title for "t" and is measured up from the bottom of the
            // box for "b"; 6 points of padding come before the first row.
            y = (frame.position == "t" ? frame.titleHeight : canvas.height - frame.legendHeight) + 6 +
                legendRowHeight * row;
        }
        canvas.box(x, y, 10, 10, entries[i].color, std::nullopt);
        canvas.label(entries[i].text, x + 15, y + 6, false, labelWidth);
    }
}

}  // namespace

// The chart is held by reference and must outlive the canvas; the size and the plot rectangle are
// copied. The x ends get their defaults here, so later code need not look at the optionals.
ChartCanvas::ChartCanvas(const LayoutChart& source, const LayoutSize& size, const PlotRect& plotRect)
    : chart(source),
      width(size.width),
      height(size.height),
      plot(plotRect),
      xMinimum(source.xMinimum.value_or(0)),
      xMaximum(source.xMaximum.value_or(1)) {}

bool ChartCanvas::valueAxisReversed() const {
    // An absent orientation compares unequal to the text, so it counts as not reversed.
    return chart.valueAxisStyle && chart.valueAxisStyle->orientation == "maxMin";
}

bool ChartCanvas::xAxisReversed() const {
    return chart.xAxisStyle && chart.xAxisStyle->orientation == "maxMin";
}

bool ChartCanvas::categoryAxisReversed() const {
    // Without a style nothing is reversed, even on a horizontal chart. With a style, a horizontal
    // chart is reversed unless it says maxMin: category 0 of 4 then moves from 0.125 to 0.875, and
    // its axis label is drawn that far down the plot.
    if (!chart.categoryAxisStyle) return false;
    const bool maxMin = chart.categoryAxisStyle->orientation == "maxMin";
    // Horizontal bars list the first category at the top unless the axis says maxMin.
    return chart.horizontal ? !maxMin : maxMin;
}

bool ChartCanvas::stacked() const {
    return chart.grouping == "stacked" || chart.grouping == "percentStacked";
}

bool ChartCanvas::percentStacked() const {
    return chart.grouping == "percentStacked";
}

double ChartCanvas::categoryFraction(std::int64_t index) const {
    // The half puts the position in the middle of the category's slot: with 4 categories the first
    // sits at 0.125 and the last at 0.875.
    const double fraction = (static_cast<double>(index) + 0.5) / static_cast<double>(chart.categoryCount);
    return categoryAxisReversed() ? 1 - fraction : fraction;
}

double ChartCanvas::valueFraction(double value) const {
    const double fraction = (value - chart.minimum) / (chart.maximum - chart.minimum);
    return valueAxisReversed() ? 1 - fraction : fraction;
}

double ChartCanvas::clampedValueFraction(double value) const {
    // On an axis from 0 to 100, the value 120 gives 1, or 0 when reversed; valueFraction would
    // give 1.2 or -0.2.
    const double fraction = std::clamp((value - chart.minimum) / (chart.maximum - chart.minimum), 0.0, 1.0);
    return valueAxisReversed() ? 1 - fraction : fraction;
}

double ChartCanvas::xFraction(double value) const {
    const double fraction = (value - xMinimum) / (xMaximum - xMinimum);
    return xAxisReversed() ? 1 - fraction : fraction;
}

std::string ChartCanvas::nextID() const {
    // Uses the number of nodes already stored, so it must be called before the new one is
    // appended. Ids stay unique as long as nodes are only appended through `add`.
    return "chart-" + std::to_string(nodes.size());
}

void ChartCanvas::add(LayoutNode node) {
    // Replaces whatever id the caller had set.
    node.id = nextID();
    node.sourceElementID = node.id;
    nodes.push_back(std::move(node));
}

void ChartCanvas::label(const std::string& text, double x, double y, bool centered, std::optional<double> labelWidth,
                        std::optional<std::string> alignment) {
    // Without a given width, a centred label gets the width of the whole box and any other the
    // room from `x` to the right edge. The floor of 1 covers a label that starts at or beyond that
    // edge.
    const double w = std::max(labelWidth.value_or(centered ? width : width - x), 1.0);
    LayoutRun run;
    run.text = text;
    run.language = "ja";
    run.fontSize = labelFontSize;
    run.color = LayoutColor::black;
    LayoutParagraph paragraph;
    paragraph.runs.push_back(std::move(run));
    paragraph.alignment = alignment.value_or(centered ? "ctr" : "l");
    paragraph.lineSpacing = 1;
    LayoutText body;
    body.paragraphs.push_back(std::move(paragraph));
    body.verticalAlignment = "ctr";
    body.wrap = false;

    LayoutNode node;
    node.name = labelName;
    node.size = {w, labelHeight};
    // `x` is the middle of a centred label but the left edge of any other, whatever its text
    // alignment. The title, at y 17 and 14 high, starts at y 10.
    node.transform = LayoutTransform::translation(centered ? x - w / 2 : x, y - labelHeight / 2);
    node.content = LayoutContent::shape(LayoutShape::rectangle);
    node.text = std::move(body);
    add(std::move(node));
}

void ChartCanvas::path(std::vector<LayoutPathCommand> commands, const LayoutColor& color, bool filled,
                       double strokeWidth, std::optional<LayoutStroke> stroke) {
    // A given stroke wins over `strokeWidth`, which only matters when there is none; zero width
    // and no stroke leaves the path unstroked.
    const bool stroked = stroke.has_value() || strokeWidth > 0;
    if (!stroke && strokeWidth > 0) stroke = plainStroke(color, strokeWidth);
    LayoutNode node;
    node.name = pathName;
    node.size = {width, height};
    // Path nodes cover the whole chart box without a transform, so their commands are in chart
    // coordinates.
    node.transform = LayoutTransform::identity;
    node.content = LayoutContent::paths({LayoutPath{std::move(commands), filled, stroked, std::nullopt}});
    if (filled) node.fill = color;
    node.stroke = std::move(stroke);
    add(std::move(node));
}

void ChartCanvas::box(double x, double y, double w, double h, const LayoutColor& color,
                      std::optional<LayoutStroke> stroke) {
    std::vector<LayoutPathCommand> commands{LayoutPathCommand::move({x, y}), LayoutPathCommand::line({x + w, y}),
                                            LayoutPathCommand::line({x + w, y + h}),
                                            LayoutPathCommand::line({x, y + h}), LayoutPathCommand::close()};
    LayoutNode node;
    node.name = pathName;
    node.size = {width, height};
    node.transform = LayoutTransform::identity;
    // Whether the box is stroked must be read before the stroke is moved into the node below.
    node.content = LayoutContent::paths({LayoutPath{std::move(commands), true, stroke.has_value(), std::nullopt}});
    node.fill = color;
    node.stroke = std::move(stroke);
    add(std::move(node));
}

LayoutStroke plainStroke(const LayoutColor& color, double width) {
    LayoutStroke stroke;
    stroke.color = color;
    stroke.width = width;
    return stroke;
}

std::string shortestDecimal(double value) {
    return decimalDescription(value);
}

std::vector<LayoutNode> nodes(const LayoutChart& chart, const LayoutSize& size) {
    // Has to run before anything else: the steps below rely on a non-empty series list, positive
    // spans and bounded counts.
    validate(chart, size);
    const std::vector<LegendEntry> entries = legendEntries(chart);
    const Frame frame = frameOf(chart, size, entries.size());
    ChartCanvas canvas(chart, size, frame.plot);
    // Centred at y 17, inside the 32 points that frameOf sets aside when there is a title.
    if (chart.title) canvas.label(*chart.title, size.width / 2, 17, true);
    // Pies and doughnuts have no axes, so the two axis flags are not consulted for them.
    if (isPieLike(chart)) {
        emitSlices(canvas);
    } else {
        if (chart.showValueAxis) emitValueAxis(canvas);
        if (chart.showCategoryAxis) emitCategoryAxis(canvas);
        emitSeries(canvas);
    }
    if (frame.shown) emitLegend(canvas, frame, entries);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return; without it the whole list would be copied.
    return std::move(canvas.nodes);
}

}  // namespace ChartGeometry
}  // namespace Orvessa::PresentationModel
