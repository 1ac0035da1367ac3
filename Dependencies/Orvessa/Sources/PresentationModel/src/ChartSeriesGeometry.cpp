// The series of a chart: bars, areas, lines and scatter lines with their
// markers and data labels, or the slices of a pie or doughnut.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ChartCanvas.hpp"
#include "ChartNumberFormat.hpp"

namespace Orvessa::PresentationModel::ChartGeometry {
namespace {

using Commands = std::vector<LayoutPathCommand>;

// Bézier control distance of a quarter circle of radius 1.
constexpr double quarterCircleControl = 0.5522847498307936;
constexpr double negativeOutlineWidth = 0.75;
constexpr double defaultLineWidth = 2;

// Gives up on the chart by exception, for data that has no drawable geometry.
[[noreturn]] void refuse() {
    throw ChartGeometryError::invalid();
}

// Sums of the values at or above zero, and of the magnitudes below zero, per category.
struct CategoryTotals {
    std::vector<double> positive;
    std::vector<double> negative;

    // Adds up the points of all series, whatever their kind. A point's index is used directly as a
    // subscript, so it must lie between 0 and categoryCount - 1.
    explicit CategoryTotals(const LayoutChart& chart)
        : positive(static_cast<std::size_t>(chart.categoryCount), 0.0),
          negative(static_cast<std::size_t>(chart.categoryCount), 0.0) {
        for (const auto& series : chart.series) {
            for (const auto& point : series.points) {
                const auto i = static_cast<std::size_t>(point.index);
                if (point.value >= 0) {
                    positive[i] += point.value;
                } else {
                    negative[i] += -point.value;
                }
            }
        }
    }

    // The point's part of its category's total of the same sign, 0 when that total is not positive.
    double share(const LayoutChartPoint& point) const {
        // The result keeps the sign of the value. With 30, 10 and -10 in one category the shares
        // are 0.75, 0.25 and -1, because the two signs have separate totals.
        const auto i = static_cast<std::size_t>(point.index);
        const double total = point.value >= 0 ? positive[i] : negative[i];
        return total > 0 ? point.value / total : 0;
    }
};

// Joins the requested parts in a fixed order: category, value, percentage. A point without a label
// is named by its index counted from one. `share` is a fraction, which the "0%" code turns into a
// percentage, 0.25 into "25%". The text is empty when no part is switched on, and callers then
// draw no label.
std::string dataLabelText(const LayoutChartDataLabels& labels, const LayoutChartPoint& point, double share) {
    std::vector<std::string> parts;
    if (labels.showCategoryName.value_or(false)) parts.push_back(point.label.value_or(std::to_string(point.index + 1)));
    if (labels.showValue.value_or(false)) parts.push_back(formatted(point.value, labels.numberFormat));
    if (labels.showPercentage.value_or(false)) parts.push_back(formatted(share, std::string("0%")));
    const std::string separator = labels.separator.value_or(", ");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

// The kind set on a series wins over that of the chart, which lets bars, lines and areas share one
// chart.
std::string effectiveKind(const LayoutChart& chart, const LayoutChartSeries& series) {
    return series.kind.value_or(chart.kind);
}

// The pointers refer into series.points, so the series must stay alive and unchanged while they
// are in use. Points with the same index keep their given order.
std::vector<const LayoutChartPoint*> sortedPoints(const LayoutChartSeries& series) {
    std::vector<const LayoutChartPoint*> points;
    points.reserve(series.points.size());
    for (const auto& point : series.points) points.push_back(&point);
    std::stable_sort(points.begin(), points.end(), [](auto* a, auto* b) { return a->index < b->index; });
    return points;
}

// Clipping against the plot rectangle.
bool inside(const PlotRect& plot, LayoutPoint p) {
    return plot.left <= p.x && p.x <= plot.right && plot.top <= p.y && p.y <= plot.bottom;
}

// Liang-Barsky clipping: the segment is a + t * (b - a), and each border narrows the range t0 to
// t1 that lies inside. Gives nothing when the segment misses the plot or a coordinate or
// difference is not finite.
std::optional<std::pair<LayoutPoint, LayoutPoint>> clippedSegment(const PlotRect& plot, LayoutPoint a, LayoutPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    for (double v : {a.x, a.y, b.x, b.y, dx, dy}) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    double t0 = 0;
    double t1 = 1;
    // One entry each for the left, right, top and bottom border; a position t is on the inner side
    // where t * p[i] <= q[i].
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - plot.left, plot.right - a.x, a.y - plot.top, plot.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this border, so it is either wholly outside it or not
        // limited by it. Skipping on also avoids a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p[i] means the segment enters across this border, a positive one that it
        // leaves. From x = -50 to 150 in a plot from 0 to 100, the left border gives t0 = 0.25 and
        // the right one t1 = 0.75.
        if (p[i] < 0) {
            if (t > t1) return std::nullopt;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return std::nullopt;
            t1 = std::min(t1, t);
        }
    }
    return std::pair{LayoutPoint{a.x + t0 * dx, a.y + t0 * dy}, LayoutPoint{a.x + t1 * dx, a.y + t1 * dy}};
}

// Sutherland-Hodgman clipping: the polygon is cut by one border at a time, and the result of each
// cut is the input of the next. The result is empty when nothing remains inside.
std::vector<LayoutPoint> clippedPolygon(const PlotRect& plot, std::vector<LayoutPoint> vertices) {
    // Each half-plane as "inside" test and the crossing point of an edge with its border.
    struct Edge {
        bool vertical;  // the border is x = value
        double value;
        bool keepAbove;  // inside is coordinate >= value
    };
    const Edge edges[4] = {
        {true, plot.left, true}, {true, plot.right, false}, {false, plot.top, true}, {false, plot.bottom, false}};
    for (const Edge& edge : edges) {
        if (vertices.empty()) break;
        auto coordinate = [&](LayoutPoint p) { return edge.vertical ? p.x : p.y; };
        auto isInside = [&](LayoutPoint p) {
            return edge.keepAbove ? coordinate(p) >= edge.value : coordinate(p) <= edge.value;
        };
        auto crossing = [&](LayoutPoint from, LayoutPoint to) {
            // Called just for edges whose ends lie on different sides of the border, so the two
            // coordinates differ and the divisor is not zero.
            const double t = (edge.value - coordinate(from)) / (coordinate(to) - coordinate(from));
            if (edge.vertical) return LayoutPoint{edge.value, from.y + t * (to.y - from.y)};
            return LayoutPoint{from.x + t * (to.x - from.x), edge.value};
        };
        std::vector<LayoutPoint> output;
        // Starting from the last vertex brings in the edge that closes the polygon.
        LayoutPoint previous = vertices.back();
        for (const LayoutPoint& current : vertices) {
            const bool currentInside = isInside(current);
            // The crossing must go in before the current vertex to keep the vertices in order
            // around the outline.
            if (currentInside != isInside(previous)) output.push_back(crossing(previous, current));
            if (currentInside) output.push_back(current);
            previous = current;
        }
        vertices = std::move(output);
    }
    return vertices;
}

// The point marker; an absent style is the small default square.
void marker(ChartCanvas& canvas, LayoutPoint p, const LayoutColor& color,
            const std::optional<LayoutChartMarker>& style) {
    const PlotRect& plot = canvas.plot;
    // The default square is 4 wide and cropped to the plot, so part of it can show even when its
    // centre is slightly outside. A styled marker is instead drawn whole or, when its centre is
    // outside, not at all.
    if (!style) {
        const LayoutPoint lo{std::max(p.x - 2, plot.left), std::max(p.y - 2, plot.top)};
        const LayoutPoint hi{std::min(p.x + 2, plot.right), std::min(p.y + 2, plot.bottom)};
        if (!(lo.x < hi.x && lo.y < hi.y)) return;
        canvas.path({LayoutPathCommand::move(lo), LayoutPathCommand::line({hi.x, lo.y}), LayoutPathCommand::line(hi),
                     LayoutPathCommand::line({lo.x, hi.y}), LayoutPathCommand::close()},
                    color, true, 0);
        return;
    }
    if (style->symbol == "none" || !inside(plot, p)) return;
    const double h = style->size / 2;
    const double x = p.x;
    const double y = p.y;
    Commands commands;
    auto polygon = [&commands](std::initializer_list<LayoutPoint> corners) {
        bool first = true;
        for (const LayoutPoint& corner : corners) {
            commands.push_back(first ? LayoutPathCommand::move(corner) : LayoutPathCommand::line(corner));
            first = false;
        }
    };
    if (style->symbol == "square") {
        polygon({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}});
    } else if (style->symbol == "circle") {
        // Four quarter curves, starting at the rightmost point and passing through (x, y + h)
        // first; the control distance grows with the radius h.
        const double k = quarterCircleControl * h;
        commands = {LayoutPathCommand::move({x + h, y}),
                    LayoutPathCommand::cubic({x + h, y + k}, {x + k, y + h}, {x, y + h}),
                    LayoutPathCommand::cubic({x - k, y + h}, {x - h, y + k}, {x - h, y}),
                    LayoutPathCommand::cubic({x - h, y - k}, {x - k, y - h}, {x, y - h}),
                    LayoutPathCommand::cubic({x + k, y - h}, {x + h, y - k}, {x + h, y})};
    } else if (style->symbol == "diamond") {
        polygon({{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}});
    } else {
        // A symbol name not matched above ends up here, as a triangle with its tip at y - h.
        polygon({{x, y - h}, {x + h, y + h}, {x - h, y + h}});
    }
    commands.push_back(LayoutPathCommand::close());
    canvas.path(std::move(commands), color, true, 1, plainStroke(color, 1));
}

// One point of a run on the line road: its category and where its value starts and ends.
struct RunPoint {
    const LayoutChartPoint* point;
    double start;
    double end;
};

// Draws the series of a chart in their given order. The running bases make the order matter: each
// stacked series starts where the earlier ones ended. Use an object for a single run(), as a
// second one would stack on top of the first.
class SeriesPass {
public:
    explicit SeriesPass(ChartCanvas& canvas)
        : canvas_(canvas),
          chart_(canvas.chart),
          totals_(canvas.chart),
          positiveBase_(static_cast<std::size_t>(chart_.categoryCount), 0.0),
          negativeBase_(static_cast<std::size_t>(chart_.categoryCount), 0.0) {
        // Bar series share the width of a category, so their number has to be known before the
        // first bar is placed.
        for (const auto& series : chart_.series) {
            if (effectiveKind(chart_, series) == "barChart") ++barCount_;
        }
    }

    void run() {
        // Counts bar series alone, so a line series between two bar series leaves no empty place
        // in the group.
        std::size_t barPosition = 0;
        for (const auto& series : chart_.series) {
            const bool bars = effectiveKind(chart_, series) == "barChart";
            emitSeries(series, bars ? barPosition : 0);
            if (bars) ++barPosition;
        }
    }

private:
    void emitSeries(const LayoutChartSeries& series, std::size_t barPosition) {
        const bool bars = effectiveKind(chart_, series) == "barChart";
        std::vector<RunPoint> run;
        // Bars are drawn point by point; the other kinds collect points into runs with consecutive
        // indices. Indices 0, 1 and 3 give the runs {0, 1} and {3}, so a missing category leaves a
        // gap in the line or area. A repeated index also starts a new run.
        for (const LayoutChartPoint* point : sortedPoints(series)) {
            const auto [start, end] = extent(*point);
            if (bars) {
                bar(series, *point, barPosition, start, end);
                continue;
            }
            if (!run.empty() && point->index != run.back().point->index + 1) {
                drawRun(series, run);
                run.clear();
            }
            run.push_back({point, start, end});
        }
        if (!run.empty()) drawRun(series, run);
    }

    // Where the point starts and ends on the value axis. When stacked, this moves the category's
    // base, so it must be called exactly once per point and in series order. The values 5, -2 and
    // 3 in one category give 0 to 5, 0 to -2 and 5 to 8, as positive and negative values stack
    // apart. Percent stacking does the same with shares.
    std::pair<double, double> extent(const LayoutChartPoint& point) {
        double shown = point.value;
        if (canvas_.percentStacked()) shown = totals_.share(point);
        if (!canvas_.stacked()) return {0, shown};
        double& base = (shown >= 0 ? positiveBase_ : negativeBase_)[static_cast<std::size_t>(point.index)];
        const double start = base;
        base = start + shown;
        return {start, base};
    }

    void bar(const LayoutChartSeries& series, const LayoutChartPoint& point, std::size_t position, double start,
             double end) {
        const PlotRect& plot = canvas_.plot;
        const bool horizontal = chart_.horizontal;
        const double slot = (horizontal ? plot.height : plot.width) / static_cast<double>(chart_.categoryCount);
        const double n = static_cast<double>(barCount_);
        const double p = static_cast<double>(position);
        // Holds the step from one bar of a group to the next, in bar widths: overlap 0 gives 1,
        // side by side, and overlap 100 gives 0, all in one place.
        const double overlap = 1 - chart_.overlap.value_or(canvas_.stacked() ? 100 : 0) / 100;
        double width = 0;
        double offset = 0;
        if (chart_.gapWidth) {
            // `e` is the span of the whole group in bar widths, and the gap is a percentage of one
            // bar. Two series with overlap 0, gap 100 and a slot of 90 give e = 2, width 90 / 3 =
            // 30 and offsets -30 and 0, centred on the category.
            const double e = (n - 1) * overlap + 1;
            width = slot / (e + *chart_.gapWidth / 100);
            offset = -0.5 * e * width + overlap * width * p;
        } else if (canvas_.stacked()) {
            width = 0.75 * slot;
            offset = -0.375 * slot;
        } else {
            // Without a gap width the group fills three quarters of the slot: three series in a
            // slot of 80 get width 20 and offsets -30, -10 and 10.
            width = 0.75 * slot / n;
            offset = p * width - 0.375 * slot;
        }
        // Mirrors the bar about the centre of its category, so the order within a group turns
        // round with the axis. A bar from -30 to 0 moves to 0 to 30.
        if (canvas_.categoryAxisReversed()) offset = -width - offset;
        const double band = (horizontal ? plot.top : plot.left) +
                            canvas_.categoryFraction(point.index) * (horizontal ? plot.height : plot.width) + offset;
        // Bars take clamped fractions, as their boxes are not clipped against the plot afterwards;
        // compare yOf, whose callers do the clipping.
        const double fs = canvas_.clampedValueFraction(start);
        const double fe = canvas_.clampedValueFraction(end);

        LayoutColor fill = point.color.value_or(series.color);
        std::optional<LayoutStroke> outline = series.line;
        // Inversion goes by the sign of the value itself, and the setting on the point wins over
        // that on the series. The fill turns white with its opacity kept. The outline is the
        // negative stroke if given, else the series line, else thin black, so that the white bar
        // stays visible.
        if (point.value < 0 && fill.alpha > 0 &&
            point.invertIfNegative.value_or(series.invertIfNegative.value_or(false))) {
            fill = LayoutColor::fromHex("FFFFFF", fill.alpha);
            if (series.negativeStroke) {
                outline = series.negativeStroke;
            } else if (!series.line) {
                outline = plainStroke(LayoutColor::black, negativeOutlineWidth);
            }
        }
        // Comes after the inversion so that a line switched off also removes the outline chosen
        // there. An unset lineVisible is not equal to false and leaves the outline alone.
        if (series.lineVisible == false) outline.reset();

        LayoutPoint centre;
        if (horizontal) {
            const double x0 = plot.left + fs * plot.width;
            const double x1 = plot.left + fe * plot.width;
            // The end can lie on either side of the start, for negative values for instance, so
            // the smaller coordinate and the absolute difference make the box.
            canvas_.box(std::min(x0, x1), band, std::fabs(x1 - x0), width, fill, outline);
            centre = {(x0 + x1) / 2, band + width / 2};
        } else {
            const double y0 = plot.bottom - fs * plot.height;
            const double y1 = plot.bottom - fe * plot.height;
            canvas_.box(band, std::min(y0, y1), width, std::fabs(y1 - y0), fill, outline);
            centre = {band + width / 2, (y0 + y1) / 2};
        }
        if (series.dataLabels) {
            const std::string text = dataLabelText(*series.dataLabels, point, totals_.share(point));
            if (!text.empty()) canvas_.label(text, centre.x, centre.y, true);
        }
    }

    // On a scatter chart the point must have an xValue, which is read without a test; on other
    // charts the position comes from the category index.
    double xOf(const LayoutChartPoint& point) const {
        const double fraction =
            chart_.kind == "scatterChart" ? canvas_.xFraction(*point.xValue) : canvas_.categoryFraction(point.index);
        return canvas_.plot.left + fraction * canvas_.plot.width;
    }

    double yOf(double value) const { return canvas_.plot.bottom - canvas_.valueFraction(value) * canvas_.plot.height; }

    // An explicit lineVisible decides. Otherwise a scatter chart draws lines unless its style is
    // "marker", which is also the default, or "none"; other charts do draw them.
    bool drawsLine(const LayoutChartSeries& series) const {
        if (series.lineVisible) return *series.lineVisible;
        if (chart_.kind != "scatterChart") return true;
        const std::string style = chart_.scatterStyle.value_or("marker");
        return style != "marker" && style != "none";
    }

    // Whether a series without a marker of its own gets the default one.
    bool defaultMarker() const {
        if (chart_.kind != "scatterChart") return true;
        const std::string style = chart_.scatterStyle.value_or("marker");
        return style == "marker" || style == "lineMarker" || style == "smoothMarker";
    }

    // Draws one unbroken stretch of points as an area, or as a line with markers. The positions
    // are worked out and tested first, so a value that gives no finite position is refused before
    // any part of this run reaches the canvas.
    void drawRun(const LayoutChartSeries& series, const std::vector<RunPoint>& run) {
        const PlotRect& plot = canvas_.plot;
        std::vector<LayoutPoint> points;
        for (const RunPoint& element : run) {
            const LayoutPoint p{xOf(*element.point), yOf(element.end)};
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) refuse();
            points.push_back(p);
        }
        const bool area = effectiveKind(chart_, series) == "areaChart";
        std::vector<LayoutPoint> base;
        if (area) {
            // Walks backwards so that upper edge and base form one ring: for three points, p0, p1,
            // p2, then b2, b1, b0. In forward order the outline would cross itself.
            for (auto element = run.rbegin(); element != run.rend(); ++element) {
                const LayoutPoint p{xOf(*element->point), yOf(element->start)};
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) refuse();
                base.push_back(p);
            }
        }
        if (series.dataLabels) {
            for (std::size_t i = 0; i < run.size(); ++i) {
                // A label is left out when its point lies outside the plot, even if the line
                // beside it is partly visible.
                if (!inside(plot, points[i])) continue;
                const std::string text = dataLabelText(*series.dataLabels, *run[i].point, totals_.share(*run[i].point));
                if (!text.empty()) canvas_.label(text, points[i].x, points[i].y - 10, true);
            }
        }
        if (area) {
            std::vector<LayoutPoint> polygon = points;
            polygon.insert(polygon.end(), base.begin(), base.end());
            polygon = clippedPolygon(plot, std::move(polygon));
            if (polygon.empty()) return;
            Commands commands{LayoutPathCommand::move(polygon.front())};
            for (std::size_t i = 1; i < polygon.size(); ++i) commands.push_back(LayoutPathCommand::line(polygon[i]));
            commands.push_back(LayoutPathCommand::close());
            canvas_.path(std::move(commands), series.color, true, 0);
            // An area ends here, without line or markers.
            return;
        }
        if (drawsLine(series)) {
            Commands commands;
            // Each segment is clipped by itself and begins with its own move, since clipping can
            // break the line into separate pieces. A run of one point yields no segment and shows
            // at most its marker.
            for (std::size_t i = 1; i < points.size(); ++i) {
                if (auto segment = clippedSegment(plot, points[i - 1], points[i])) {
                    commands.push_back(LayoutPathCommand::move(segment->first));
                    commands.push_back(LayoutPathCommand::line(segment->second));
                }
            }
            if (!commands.empty()) {
                canvas_.path(std::move(commands), series.color, false, 0,
                             series.line.value_or(plainStroke(series.color, defaultLineWidth)));
            }
        }
        // A marker set on the series is used whatever the scatter style says; the style matters
        // just for series without one.
        if (!series.marker && !defaultMarker()) return;
        for (const LayoutPoint& p : points) marker(canvas_, p, series.color, series.marker);
    }

    ChartCanvas& canvas_;
    // Must stay declared before the two bases, whose initializers read categoryCount through it;
    // members are initialized in order of declaration.
    const LayoutChart& chart_;
    const CategoryTotals totals_;
    // The height the stack has reached so far in each category, moved on by extent; negativeBase_
    // does the same downwards from zero.
    std::vector<double> positiveBase_;
    std::vector<double> negativeBase_;
    std::size_t barCount_ = 0;
};

// Cubic segments of a circular arc around `centre`, each at most a quarter turn.
Commands arc(LayoutPoint centre, double radius, double from, double to) {
    // At least one segment, even for equal angles; three quarters of a turn give three. There is
    // no opening move, so the path must already stand at the start of the arc.
    const int count = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / (std::numbers::pi / 2))));
    Commands commands;
    for (int i = 0; i < count; ++i) {
        const double t0 = from + i * (to - from) / count;
        const double t1 = from + (i + 1) * (to - from) / count;
        // Control distance for a radius of 1; a quarter turn gives about 0.5523. It turns negative
        // when `to` is below `from`, which makes the same formulas hold for an arc drawn
        // backwards.
        const double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4);
        commands.push_back(
            LayoutPathCommand::cubic({centre.x + radius * (std::cos(t0) - k * std::sin(t0)),
                                      centre.y + radius * (std::sin(t0) + k * std::cos(t0))},
                                     {centre.x + radius * (std::cos(t1) + k * std::sin(t1)),
                                      centre.y + radius * (std::sin(t1) - k * std::cos(t1))},
                                     {centre.x + radius * std::cos(t1), centre.y + radius * std::sin(t1)}));
    }
    return commands;
}

}  // namespace

void emitSeries(ChartCanvas& canvas) {
    SeriesPass(canvas).run();
}

// Needs exactly one series with at least one point, no negative value and a finite sum above zero;
// other data is refused before anything is drawn.
void emitSlices(ChartCanvas& canvas) {
    const LayoutChart& chart = canvas.chart;
    if (chart.series.size() != 1) refuse();
    const LayoutChartSeries& series = chart.series.front();
    if (series.points.empty()) refuse();
    double sum = 0;
    for (const auto& point : series.points) {
        if (point.value < 0) refuse();
        sum += point.value;
    }
    // Also catches a NaN value, which passes the comparison with zero above but makes the sum NaN.
    if (!std::isfinite(sum) || sum <= 0) refuse();

    const PlotRect& plot = canvas.plot;
    const double outer = std::min(plot.width, plot.height) / 2;
    const double inner = chart.kind == "doughnutChart" ? chart.holeSize.value_or(0.5) * outer : 0;
    const LayoutPoint centre{plot.left + plot.width / 2, plot.top + plot.height / 2};
    // Labels sit in the middle of the ring, or at 0.68 of the radius when there is no hole.
    const double labelRadius = inner > 0 ? (outer + inner) / 2 : 0.68 * outer;
    // Begins at twelve o'clock. As y grows downwards, increasing angles run clockwise. The values
    // 1 and 3 give a first slice from -90 to 0 degrees, with its label at -45, in the upper right.
    double angle = -std::numbers::pi / 2;
    for (const auto& point : series.points) {
        // A zero value has no slice and no label, and the angle stays where it is.
        if (point.value <= 0) continue;
        const double share = point.value / sum;
        const double end = angle + 2 * std::numbers::pi * share;
        Commands commands{
            LayoutPathCommand::move({centre.x + outer * std::cos(angle), centre.y + outer * std::sin(angle)})};
        for (auto& command : arc(centre, outer, angle, end)) commands.push_back(std::move(command));
        if (inner > 0) {
            commands.push_back(
                LayoutPathCommand::line({centre.x + inner * std::cos(end), centre.y + inner * std::sin(end)}));
            // The inner arc runs back from end to start, so outer arc, connecting line and inner
            // arc form one closed band.
            for (auto& command : arc(centre, inner, end, angle)) commands.push_back(std::move(command));
        } else {
            commands.push_back(LayoutPathCommand::line(centre));
        }
        commands.push_back(LayoutPathCommand::close());
        // A point without a colour takes one by its index, repeating after six, with the opacity
        // of the series.
        const LayoutColor color = point.color.value_or(
            LayoutColor::fromHex(palette[static_cast<std::size_t>(point.index % 6)], series.color.alpha));
        canvas.path(std::move(commands), color, true, 0);

        std::string text;
        if (series.dataLabels) {
            text = dataLabelText(*series.dataLabels, point, share);
        } else {
            // Without label settings a slice still gets a text: its own label or else its value.
            // With settings that switch on no part, the text is empty and no label is drawn.
            text = point.label.value_or(shortestDecimal(point.value));
        }
        const double middle = (angle + end) / 2;
        if (!text.empty()) {
            canvas.label(text, centre.x + labelRadius * std::cos(middle), centre.y + labelRadius * std::sin(middle),
                         true);
        }
        // The next slice starts where this one ended, so this has to follow the uses of `angle`
        // above.
        angle = end;
    }
}

}  // namespace Orvessa::PresentationModel::ChartGeometry
