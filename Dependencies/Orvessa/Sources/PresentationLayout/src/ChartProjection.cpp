/*
 * Turns a chart's cached values and raw XML into a LayoutChart, or gives it up with a single
 * "layout.chart" notice. Support and limits are checked first, then each group adds its series to
 * shared state (the series so far and the category count), and assembly derives ranges, axes and
 * plot settings from that state. Any step may give up by throwing ChartDropped, which layoutChart
 * alone catches. Notices recorded before that point stay on the slide. Nothing is recalculated
 * from external data: values come from the caches stored with the chart.
 */
#include "ChartProjection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <Orvessa/PresentationModel/ChartGeometry.hpp>
#include <Platform/Numbers.hpp>
#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <SlideCore/SlideError.hpp>

#include "ChartXML.hpp"
#include "VisualProjection.hpp"
#include "GeometryUnits.hpp"

namespace Orvessa::PresentationLayout {
namespace {

using PM::LayoutChart;
using PM::LayoutChartPoint;
using PM::LayoutChartSeries;

// The messages down to axisXML go with a drop and end the projection. Those from badValue on are
// notices recorded while the projection carries on.
struct ChartTexts {
    static constexpr const char* unsupported = "3D・対数軸・この組合せなどのチャートは未対応です。";
    static constexpr const char* combination = "横棒・積上げ・異なる軸を含む組合せチャートは未対応です。";
    static constexpr const char* tooManySeries = "チャート系列数の上限256を超えています。";
    static constexpr const char* groupXML = "チャートの描画書式XMLが不正です。";
    static constexpr const char* pointIndex = "チャート点の位置が範囲外または重複しています。";
    static constexpr const char* negativePie = "負値の円・ドーナツグラフは未対応です。";
    static constexpr const char* pointCount = "チャート点数の上限を超えています。";
    static constexpr const char* scatterXML = "散布図の数値XMLが不正または上限外です。";
    static constexpr const char* scatterCache = "散布図のx/y数値キャッシュがありません。外部データは再計算しません。";
    static constexpr const char* seriesXML = "グラフ系列の描画書式XMLが不正です。";
    static constexpr const char* noValues =
        "表示できるチャートキャッシュがないか、描画点数の上限20,000を超えています。";
    static constexpr const char* scatterAxes = "散布図のx/y軸を解決できません。";
    static constexpr const char* valueRange = "チャート軸の範囲が不正です。";
    static constexpr const char* pieSum = "円グラフの合計が0です。";
    static constexpr const char* doughnutOrScatterXML = "ドーナツまたは散布図の書式XMLを解釈できません。";
    static constexpr const char* xRange = "散布図x軸の範囲が不正です。";
    static constexpr const char* axisXML = "グラフ軸の方向・目盛単位・書式XMLが不正または上限外です。";
    static constexpr const char* badValue = "不正なチャート値を欠落点として扱います。";
    static constexpr const char* badScatterValue = "不正な散布図の数値を欠落点として扱います。";
    static constexpr const char* unpaired = "散布図のx/yが対にならない欠落点を省略します。";
    static constexpr const char* smooth = "散布図の平滑線は保存済み点を結ぶ直線で近似します。";
    static constexpr const char* closing =
        "チャートの自動目盛・軸交点・余白・字体・凡例・ラベル・既定線幅/"
        "マーカー・未対応の点別書式は基本書式で近似します。"
        "外部データ・Excelは再計算しません。";
};

// Consulted for charts of a single group only; a chart of two groups has to pass combination()
// instead. A kind not listed, such as bar3DChart, is dropped.
constexpr std::array<std::string_view, 6> supportedKinds{"barChart",      "lineChart", "pieChart",
                                                         "doughnutChart", "areaChart", "scatterChart"};
constexpr std::size_t maxSeries = 256;
// Indexes count from zero, so the highest index 999 matches the highest count of 1000. Change the
// two together, because a count is often derived as index + 1.
constexpr std::int64_t maxIndex = 999;
constexpr std::int64_t maxCount = 1000;
// Counts the points of all series together and is tested in assemble. The other limits alone would
// allow 256 series of 1000 points, which is 256,000.
constexpr std::size_t maxPoints = 20000;
// Keeps sums finite: 256 stacked values of 1e100 make 2.56e102, far below the largest double of
// about 1.8e308.
constexpr double maxMagnitude = 1e100;
// Ends the projection with one "layout.chart" notice.
struct ChartDropped {
    const char* message;
};

[[noreturn]] void drop(const char* message) {
    throw ChartDropped{message};
}

bool isPieKind(std::string_view kind) {
    return kind == "pieChart" || kind == "doughnutChart";
}

// A group that states no grouping counts as not stacked.
bool isStackedGrouping(const std::optional<SlideCore::CanonicalText>& grouping) {
    return grouping && (grouping->str() == "stacked" || grouping->str() == "percentStacked");
}

// An absent value reads as the empty string, so a comparison with a name such as "b" simply fails.
std::string text(const std::optional<SlideCore::CanonicalText>& value) {
    return value ? value->str() : std::string();
}

// Runs one step over raw XML, turning each of its failures (the XML does not
// parse or is over the limits, a reader refuses a value) into the given
// drop; cancellation passes through.
template <typename Step>
auto orDrop(const char* message, Step&& step) -> decltype(step()) {
    // A ChartDropped thrown inside the step matches none of these handlers and would keep its own
    // message. The handlers need no return value because drop never returns.
    try {
        return step();
    } catch (const SlideCore::SlideError&) {
        drop(message);
    } catch (const PM::LayoutError&) {
        drop(message);
    } catch (const PM::ChartGeometryError&) {
        drop(message);
    }
}

// Readers hand out raw pointers into the parsed tree, so the caller has to hold the returned
// pointer for as long as it uses any of them.
std::shared_ptr<const InheritanceXML> parseOrDrop(const std::string& xml, const std::string& part,
                                                  const char* message) {
    return orDrop(message, [&] { return InheritanceXML::parse(xml, part); });
}

// The y or x values of one scatter series.
struct ScatterData {
    std::map<std::int64_t, double> points;
    std::int64_t count = 0;
    std::int64_t invalidCount = 0;
};

// Gives nothing when the element is missing or holds neither literal nor cached numbers; the
// caller treats that as a missing cache. Malformed counts and indexes drop the whole chart,
// whereas an unreadable number only adds to invalidCount.
std::optional<ScatterData> scatterData(const InheritanceXML& series, std::string_view name) {
    const InheritanceXML* values = ChartXML::child(&series, name);
    if (!values) return std::nullopt;
    // Literal numbers win over the cache of a cell reference.
    const InheritanceXML* data = ChartXML::child(values, "numLit");
    if (!data) data = ChartXML::child(ChartXML::child(values, "numRef"), "numCache");
    if (!data) return std::nullopt;
    ScatterData result;
    if (const InheritanceXML* count = ChartXML::child(data, "ptCount")) {
        if (const std::string* val = count->attr("val")) {
            const auto parsed = Platform::parseInt64(*val);
            if (!parsed || *parsed < 0 || *parsed > maxCount) drop(ChartTexts::scatterXML);
            result.count = *parsed;
        }
    }
    for (const auto& point : data->children) {
        if (point.name != "pt" || !ChartXML::isChartNamespace(point.namespaceURI)) continue;
        const std::string* idx = point.attr("idx");
        const auto index = idx ? Platform::parseInt64(*idx) : std::nullopt;
        if (!index || *index < 0 || *index > maxIndex || result.points.contains(*index)) drop(ChartTexts::scatterXML);
        // Runs before the value is read, so a point with a bad value still widens the count. With
        // a stated count of 3 and a point at index 4, the count becomes 5.
        result.count = std::max(result.count, *index + 1);
        const InheritanceXML* v = ChartXML::child(&point, "v");
        std::optional<double> value;
        if (v) {
            // Strips surrounding blanks before parsing. Text of blanks only leaves `value` empty,
            // which counts as invalid below.
            const auto first = v->text.find_first_not_of(" \t\r\n");
            const auto last = v->text.find_last_not_of(" \t\r\n");
            if (first != std::string::npos) value = Platform::parseDouble(v->text.substr(first, last - first + 1));
        }
        if (!value || !std::isfinite(*value) || std::fabs(*value) > maxMagnitude) {
            ++result.invalidCount;
        } else {
            result.points.emplace(*index, *value);
        }
    }
    return result;
}

// Serves one chart and one call of run(): the groups accumulate into the fields and assemble moves
// the series out. It keeps references to the context, the chart and the id, which must outlive it.
class ChartProjection {
public:
    ChartProjection(BuildContext& context, const SlideCore::Chart& chart, const std::string& id)
        : context_(context), chart_(chart), id_(id) {}

    LayoutChart run() {
        // Has to come first: it drops a chart without groups, and later steps use groups[0] and
        // groups.front() without looking.
        checkSupport();
        checkLimits();
        for (const auto& group : chart_.groups) projectGroup(group);
        return assemble();
    }

private:
    void warn(std::string_view code, std::string message) { context_.warn(code, std::move(message), id_); }

    // The name raw XML errors carry: the chart part's path, else what the XML is.
    std::string partName(const char* fallback) const {
        return chart_.part.path ? chart_.part.path->str() : std::string(fallback);
    }

    bool pieLike() const { return chart_.groups.size() == 1 && isPieKind(chart_.groups[0].kind.str()); }
    bool scatter() const { return chart_.groups.size() == 1 && chart_.groups[0].kind.str() == "scatterChart"; }
    bool combination() const {
        if (chart_.groups.size() != 2) return false;
        // The set ignores the order of the two groups. Two bar groups collapse to a set of one
        // kind, which does not match, so they are no combination.
        const std::set<std::string> kinds{chart_.groups[0].kind.str(), chart_.groups[1].kind.str()};
        return kinds == std::set<std::string>{"barChart", "lineChart"};
    }
    // Reads groups[0], so it needs checkSupport to have passed. A combination is never stacked;
    // checkLimits drops one whose groups ask for it.
    bool stacked() const { return !combination() && isStackedGrouping(chart_.groups[0].grouping); }
    // stacked() has already shown that the grouping is present, so it can be dereferenced.
    bool percentStacked() const { return stacked() && chart_.groups[0].grouping->str() == "percentStacked"; }

    // Returns a pointer into the chart's own axes, the first in stored order, or null if no axis
    // is of that kind.
    const SlideCore::ChartAxis* firstAxis(std::string_view kind) const {
        for (const auto& axis : chart_.axes) {
            if (axis.kind.str() == kind) return &axis;
        }
        return nullptr;
    }

    // Decides on kinds, axes and groupings alone, before any XML is parsed or any value is read.
    void checkSupport() const {
        const auto& groups = chart_.groups;
        if (groups.empty()) drop(ChartTexts::unsupported);
        if (groups.size() == 1 &&
            std::find(supportedKinds.begin(), supportedKinds.end(), groups[0].kind.str()) == supportedKinds.end()) {
            drop(ChartTexts::unsupported);
        }
        if (groups.size() >= 2 && !combination()) drop(ChartTexts::unsupported);
        for (const auto& axis : chart_.axes) {
            if (axis.logarithmicBase) drop(ChartTexts::unsupported);
        }
        for (const auto& group : groups) {
            if (group.orientation && group.orientation->str() != "bar" && group.orientation->str() != "col") {
                drop(ChartTexts::unsupported);
            }
            // A pie or doughnut is exempt, as its grouping is not used. For the rest an absent
            // grouping is accepted and an unknown one drops the chart.
            if (!pieLike() && group.grouping) {
                const std::string& grouping = group.grouping->str();
                if (grouping != "clustered" && grouping != "standard" && grouping != "stacked" &&
                    grouping != "percentStacked") {
                    drop(ChartTexts::unsupported);
                }
            }
        }
        // valueRange and the sum check in assemble can then treat a pie as exactly one series;
        // assemble reads it with series_.front().
        if (pieLike() && groups[0].series.size() != 1) drop(ChartTexts::unsupported);
    }

    // The combination rules ensure that bars and lines can share one vertical value scale; the
    // series limit holds for every chart.
    void checkLimits() const {
        if (combination()) {
            for (const auto& group : chart_.groups) {
                // An absent orientation passes as vertical.
                if (group.orientation && group.orientation->str() == "bar") drop(ChartTexts::combination);
                if (group.grouping && group.grouping->str() != "clustered" && group.grouping->str() != "standard") {
                    drop(ChartTexts::combination);
                }
            }
            // Compared as sets, so the order in which the groups list their axes does not matter.
            // Different axes, or a second value axis anywhere in the chart, would need a second
            // scale.
            const std::set<SlideCore::CanonicalText> first(chart_.groups[0].axisIDs.begin(),
                                                           chart_.groups[0].axisIDs.end());
            const std::set<SlideCore::CanonicalText> second(chart_.groups[1].axisIDs.begin(),
                                                            chart_.groups[1].axisIDs.end());
            const auto valueAxes = std::count_if(chart_.axes.begin(), chart_.axes.end(),
                                                 [](const auto& axis) { return axis.kind.str() == "valAx"; });
            if (first != second || valueAxes >= 2) drop(ChartTexts::combination);
        }
        std::size_t seriesCount = 0;
        for (const auto& group : chart_.groups) seriesCount += group.series.size();
        if (seriesCount > maxSeries) drop(ChartTexts::tooManySeries);
    }

    // Projects the series of one group in their stated order, which need not be the stored one.
    // That order matters beyond drawing: default colours and names are numbered from the series
    // projected so far.
    void projectGroup(const SlideCore::ChartGroup& group) {
        std::shared_ptr<const InheritanceXML> xml;
        if (!group.rawXML.empty()) xml = parseOrDrop(group.rawXML.str(), partName("chart"), ChartTexts::groupXML);
        if (group.kind.str() == "barChart" && xml) {
            orDrop(ChartTexts::groupXML, [&] {
                // A missing gap width becomes 150. A missing overlap becomes 100 for stacked
                // groups, whose bars share one slot, and 0 otherwise. If the group has no raw XML,
                // both fields stay unset.
                gapWidth_ = ChartXML::number(ChartXML::child(xml.get(), "gapWidth"), 0, 500).value_or(150);
                overlap_ = ChartXML::number(ChartXML::child(xml.get(), "overlap"), -100, 100)
                               .value_or(isStackedGrouping(group.grouping) ? 100 : 0);
            });
        }
        std::vector<std::size_t> order(group.series.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // A series without an order uses its stored position. Orders of 2, none and 0 give the
        // keys 2, 1 and 0, so the series run last to first; equal keys keep their stored order.
        auto key = [&](std::size_t i) { return group.series[i].order.value_or(static_cast<std::int64_t>(i)); };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
        // The raw pointer stays valid because `xml` owns the tree until the loop has ended.
        for (std::size_t i : order) projectSeries(group, group.series[i], xml.get());
    }

    // Reads the model's cached values for every kind except scatter and widens categoryCount_ as
    // it goes. A bad index, a bad count or a negative pie value drops the chart; a bad value loses
    // only its own point.
    std::vector<LayoutChartPoint> categoryPoints(const SlideCore::ChartSeries& series) {
        std::map<std::int64_t, std::string> labels;
        if (series.categories) {
            // The first label wins when an index occurs twice; unlike values, repeated labels drop
            // nothing.
            for (const auto& point : series.categories->points) labels.try_emplace(point.index, point.text.str());
        }
        auto labelOf = [&](std::int64_t index) -> std::optional<std::string> {
            const auto found = labels.find(index);
            if (found == labels.end()) return std::nullopt;
            return found->second;
        };
        std::vector<LayoutChartPoint> points;
        std::set<std::int64_t> seen;
        if (series.values) {
            for (const auto& point : series.values->points) {
                // The insert doubles as the duplicate test and comes before the value is read, so
                // a repeated index drops the chart even if its first value was bad.
                if (point.index < 0 || point.index > maxIndex || !seen.insert(point.index).second) {
                    drop(ChartTexts::pointIndex);
                }
                const auto value = point.number();
                if (!value || std::fabs(*value) > maxMagnitude) {
                    warn("layout.chartData", ChartTexts::badValue);
                    // Leaves before categoryCount_ is raised, so a bad last value keeps its
                    // category only if the stated point count covers it.
                    continue;
                }
                if (pieLike() && *value < 0) drop(ChartTexts::negativePie);
                points.push_back({.index = point.index, .value = *value, .label = labelOf(point.index)});
                categoryCount_ = std::max(categoryCount_, point.index + 1);
            }
            if (const auto count = series.values->pointCount) {
                if (*count < 0 || *count > maxCount) drop(ChartTexts::pointCount);
                // The stated count keeps empty categories at the end: values at 0 to 2 with a
                // count of 5 give five categories.
                categoryCount_ = std::max(categoryCount_, *count);
            }
        }
        return points;
    }

    // Reads both caches from the series' raw XML and pairs them by index, so only indexes with a
    // valid x and a valid y become points. Each point carries its xValue, which assemble
    // dereferences without a check.
    std::vector<LayoutChartPoint> scatterPoints(const SlideCore::ChartSeries& series) {
        const auto xml = parseOrDrop(series.rawXML.str(), partName("chart"), ChartTexts::scatterXML);
        const auto x = scatterData(*xml, "xVal");
        if (!x) drop(ChartTexts::scatterCache);
        const auto y = scatterData(*xml, "yVal");
        if (!y) drop(ChartTexts::scatterCache);
        categoryCount_ = std::max({categoryCount_, x->count, y->count});
        if (x->invalidCount + y->invalidCount >= 1) warn("layout.chartData", ChartTexts::badScatterValue);
        std::vector<LayoutChartPoint> points;
        // Walks the y values in rising index order. A y without an x is reported here; an x
        // without a y goes unseen in this loop.
        for (const auto& [index, value] : y->points) {
            const auto xValue = x->points.find(index);
            if (xValue == x->points.end()) {
                warn("layout.chartData", ChartTexts::unpaired);
                continue;
            }
            points.push_back({.index = index, .value = value, .xValue = xValue->second});
        }
        // Catches the opposite case: every point used up one x, so three x values and two points
        // mean that an x was left over. An equal notice from the loop is not recorded twice.
        if (x->points.size() != points.size()) warn("layout.chartData", ChartTexts::unpaired);
        return points;
    }

    // Takes the first that applies: an explicit empty fill is transparent, then the solid fill,
    // then the stroke's colour, then a theme accent. Must run before the series joins series_,
    // since its number comes from the size.
    PM::LayoutColor seriesColor(const SlideCore::ChartSeries& series) {
        if (series.fill && std::holds_alternative<SlideCore::Fill::None>(series.fill->payload)) {
            return {0, 0, 0, 0};
        }
        if (auto color = solidFillColor(context_, series.fill, PM::LayoutColor::white, id_)) return *color;
        if (series.stroke) return layoutColor(context_, series.stroke->color, PM::LayoutColor::black, id_);
        // Cycles through six accents: the first series gets accent1, the sixth accent6 and the
        // seventh accent1 again.
        const std::string accent = "accent" + std::to_string(series_.size() % 6 + 1);
        return layoutColor(context_, SlideCore::Color::theme(accent), PM::LayoutColor::fromHex("2364AA", 1), id_);
    }

    // A name given by a cell reference is shown as its cached text; the cells of a
    // name spread over several cells read as one, a blank apart.
    std::string seriesName(const SlideCore::ChartSeries& series) const {
        if (series.title) return series.title->str();
        if (series.titleData) {
            std::string cached;
            for (const SlideCore::ChartPoint& point : series.titleData->points) {
                if (point.text.empty()) continue;
                if (!cached.empty()) cached += ' ';
                cached += point.text.str();
            }
            if (!cached.empty()) return cached;
        }
        // Numbers from 1 across all groups, so in a combination the second group continues where
        // the first stopped.
        return "系列" + std::to_string(series_.size() + 1);
    }

    // Builds one series and appends it last, because its default name and colour are derived from
    // how many series came before it.
    void projectSeries(const SlideCore::ChartGroup& group, const SlideCore::ChartSeries& series,
                       const InheritanceXML* groupXML) {
        std::vector<LayoutChartPoint> points = scatter() ? scatterPoints(series) : categoryPoints(series);
        // Cached values may be stored in any order; later steps get them by rising index.
        std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
        LayoutChartSeries result;
        result.name = seriesName(series);
        result.color = seriesColor(series);
        result.points = std::move(points);
        // Only a combination needs the kind on each series; elsewhere the chart's own kind covers
        // them all.
        if (combination()) result.kind = group.kind.str();
        // One guard for all styling: an XML failure or a ChartGeometryError thrown in the helpers
        // below drops the chart with the same message.
        orDrop(ChartTexts::seriesXML, [&] {
            auto report = [this](std::string message) { warn("layout.chartApproximation", std::move(message)); };
            // The group's labels are read first because they serve as the defaults for the labels
            // of the series.
            const auto groupLabels = ChartXML::dataLabels(groupXML, std::nullopt, report);
            std::shared_ptr<const InheritanceXML> seriesXML;
            if (!series.rawXML.empty())
                seriesXML = InheritanceXML::parse(series.rawXML.str(), partName("chart series"));
            style(result, group.kind.str(), seriesXML.get(), series.stroke, groupLabels);
        });
        series_.push_back(std::move(result));
    }

    // The line, marker, negative-bar outline, point colours and labels of one series.
    void style(LayoutChartSeries& result, const std::string& kind, const InheritanceXML* xml,
               const std::optional<SlideCore::Stroke>& modelStroke,
               const std::optional<PM::LayoutChartDataLabels>& groupLabels) {
        auto report = [this](std::string message) { warn("layout.chartApproximation", std::move(message)); };
        result.dataLabels = ChartXML::dataLabels(xml, groupLabels, report);
        const bool lineKind = kind == "lineChart" || kind == "scatterChart";
        // A series without raw XML gets labels only; its line, marker and inversion stay unset,
        // and the model's stroke is not used.
        if (xml) {
            styleLine(result, lineKind, *xml, modelStroke);
            if (lineKind) styleMarker(result, *xml);
            if (kind == "barChart") styleNegativeBars(result, *xml);
            applyPointOverrides(result, *xml);
        }
        if (const auto& labels = result.dataLabels) {
            if (labels->numberFormat && !PM::ChartGeometry::supportsNumberFormat(*labels->numberFormat)) {
                report("データラベルの数値書式 " + *labels->numberFormat + " は基本数値で近似します。");
            }
            if (labels->position && *labels->position != "ctr") {
                report("データラベル位置 " + *labels->position + " は基本配置で近似します。");
            }
        }
    }

    // Settles whether the series has a line and how it looks. Without a line element, line and
    // scatter series get a 3 point line in the series colour and other kinds are left unset; an
    // explicit noFill hides the line.
    void styleLine(LayoutChartSeries& result, bool lineKind, const InheritanceXML& xml,
                   const std::optional<SlideCore::Stroke>& modelStroke) {
        const InheritanceXML* shape = ChartXML::child(&xml, "spPr");
        const InheritanceXML* ln = shape ? shape->child("ln") : nullptr;
        if (!ln) {
            if (lineKind) {
                result.line = PM::LayoutStroke{.color = result.color, .width = 3};
                result.lineVisible = true;
            }
            return;
        }
        if (ln->child("noFill")) {
            result.lineVisible = false;
            return;
        }
        const auto emu = ln->number("w");
        // The XML width is in EMU, so 25400 gives 2 points. Without one the model's stroke
        // decides, and failing that 2 points.
        const double width = emu ? *emu / emuPerPoint : modelStroke ? modelStroke->width : 2;
        if (!std::isfinite(width) || width < 0 || width > 100000) throw PM::ChartGeometryError::invalid();
        PM::LayoutColor color = result.color;
        if (auto fill = ChartXML::colorValue(ln->child("solidFill"))) {
            color = layoutColor(context_, *fill, PM::LayoutColor::black, id_);
        } else if (modelStroke) {
            color = layoutColor(context_, modelStroke->color, PM::LayoutColor::black, id_);
        }
        // layoutStroke supplies the stroke's remaining properties; colour and width are then
        // overwritten, so that values read from the XML win over the model's.
        SlideCore::Stroke base = modelStroke.value_or(SlideCore::Stroke{SlideCore::Color::rgb("000000"), width});
        if (auto stroke = layoutStroke(context_, base, id_)) {
            stroke->color = color;
            stroke->width = width;
            result.line = std::move(stroke);
        }
        for (const auto& element : ln->children) {
            if (InheritanceXML::isDrawing(element.namespaceURI) &&
                (element.name == "gradFill" || element.name == "pattFill" || element.name == "blipFill")) {
                warn("layout.chartApproximation", "グラフ系列の線の特殊な塗りは単色で近似します。");
                // One such fill is enough, as the notice would be the same.
                break;
            }
        }
        result.lineVisible = true;
    }

    // A series without a marker element gets "none", whereas a marker without a symbol is read as
    // "auto", which is not among the known shapes and becomes a circle with a notice.
    void styleMarker(LayoutChartSeries& result, const InheritanceXML& xml) {
        const InheritanceXML* marker = ChartXML::child(&xml, "marker");
        if (!marker) {
            result.marker = PM::LayoutChartMarker{"none", 5};
            return;
        }
        std::string symbol = "auto";
        if (const InheritanceXML* element = ChartXML::child(marker, "symbol")) {
            if (const std::string* val = element->attr("val")) symbol = *val;
        }
        if (symbol != "none" && symbol != "circle" && symbol != "square" && symbol != "diamond" &&
            symbol != "triangle") {
            warn("layout.chartApproximation", "グラフのマーカー " + symbol + " は円で近似します。");
            symbol = "circle";
        }
        const double size = ChartXML::number(ChartXML::child(marker, "size"), 2, 72).value_or(5);
        if (ChartXML::child(marker, "spPr")) {
            warn("layout.chartApproximation", "グラフのマーカー固有の塗り・線は系列色で近似します。");
        }
        result.marker = PM::LayoutChartMarker{symbol, size};
    }

    // Relies on styleLine having run, since it reads the line and its visibility. A missing
    // setting counts as true.
    void styleNegativeBars(LayoutChartSeries& result, const InheritanceXML& xml) {
        result.invertIfNegative = ChartXML::boolean(ChartXML::child(&xml, "invertIfNegative")).value_or(true);
        // A line hidden by noFill gives no negative outline either; a visibility that was never
        // set does not stop here.
        if (!*result.invertIfNegative || result.lineVisible == false) return;
        if (result.line) {
            // An inverted bar keeps the outline of the series if it has one; otherwise it gets a
            // thin one in the theme's text colour.
            result.negativeStroke = result.line;
        } else {
            result.negativeStroke = PM::LayoutStroke{
                .color = layoutColor(context_, SlideCore::Color::theme("tx1"), PM::LayoutColor::black, id_),
                .width = 0.75};
        }
    }

    // Reads and checks all point formats first and applies them afterwards, so a bad one fails
    // before any point has changed. A format for an index that has no point is checked but has no
    // effect.
    void applyPointOverrides(LayoutChartSeries& result, const InheritanceXML& xml) {
        std::map<std::int64_t, std::pair<std::optional<PM::LayoutColor>, std::optional<bool>>> overrides;
        for (const auto& point : xml.children) {
            if (point.name != "dPt" || !ChartXML::isChartNamespace(point.namespaceURI)) continue;
            const InheritanceXML* idx = ChartXML::child(&point, "idx");
            const std::string* val = idx ? idx->attr("val") : nullptr;
            const auto index = val ? Platform::parseInt64(*val) : std::nullopt;
            // A missing, out of range or repeated index throws; the guard in projectSeries turns
            // that into a drop.
            if (!index || *index < 0 || *index > maxIndex || overrides.contains(*index)) {
                throw PM::ChartGeometryError::invalid();
            }
            const InheritanceXML* shape = ChartXML::child(&point, "spPr");
            std::optional<PM::LayoutColor> color;
            if (auto fill = ChartXML::colorValue(shape ? shape->child("solidFill") : nullptr)) {
                color = layoutColor(context_, *fill, PM::LayoutColor::black, id_);
            }
            overrides[*index] = {color, ChartXML::boolean(ChartXML::child(&point, "invertIfNegative"))};
            if (shape && shape->child("ln")) {
                warn("layout.chartApproximation", "グラフの点別の線書式は系列線で近似します。");
            }
        }
        for (auto& point : result.points) {
            const auto found = overrides.find(point.index);
            if (found == overrides.end()) continue;
            // Assigned even when empty: a point whose format has no solid fill gets no colour of
            // its own.
            point.color = found->second.first;
            point.invertIfNegative = found->second.second;
        }
    }

    // Finds the range of the data before any axis limits apply. It needs at least one point and
    // one category, which assemble checks first; otherwise infinities would remain or the searches
    // would run over empty vectors.
    std::pair<double, double> valueRange() const {
        double minimum = std::numeric_limits<double>::infinity();
        double maximum = -std::numeric_limits<double>::infinity();
        if (scatter()) {
            for (const auto& series : series_) {
                for (const auto& point : series.points) {
                    minimum = std::min(minimum, point.value);
                    maximum = std::max(maximum, point.value);
                }
            }
            // Scatter values are not stretched to zero: 5 to 9 stays 5 to 9.
            return {minimum, maximum};
        }
        if (stacked()) {
            // Positive and negative values stack apart from zero. A category with 3, -2 and 4
            // reaches up to 7 and down to -2, not to their sum of 5.
            std::vector<double> positive(static_cast<std::size_t>(categoryCount_), 0.0);
            std::vector<double> negative(static_cast<std::size_t>(categoryCount_), 0.0);
            for (const auto& series : series_) {
                for (const auto& point : series.points) {
                    if (point.index >= categoryCount_) continue;
                    (point.value >= 0 ? positive : negative)[static_cast<std::size_t>(point.index)] += point.value;
                }
            }
            if (percentStacked()) {
                const bool anyNegative = std::any_of(negative.begin(), negative.end(), [](double v) { return v < 0; });
                const bool anyPositive = std::any_of(positive.begin(), positive.end(), [](double v) { return v > 0; });
                // Shares need no sums: each side that has any value reaches a full 1 or -1, and
                // the other ends at 0.
                return {anyNegative ? -1.0 : 0.0, anyPositive ? 1.0 : 0.0};
            }
            return {std::min(0.0, *std::min_element(negative.begin(), negative.end())),
                    std::max(0.0, *std::max_element(positive.begin(), positive.end()))};
        }
        for (const auto& series : series_) {
            for (const auto& point : series.points) {
                minimum = std::min(minimum, point.value);
                maximum = std::max(maximum, point.value);
            }
        }
        // Zero is always in the range, so values of 5 to 9 give 0 to 9 and values of -4 to -2 give
        // -4 to 0.
        return {std::min(0.0, minimum), std::max(0.0, maximum)};
    }

    // The difference is tested as well, because two finite limits such as -1e308 and 1e308 lie
    // further apart than a double can hold.
    static bool usableRange(double minimum, double maximum) {
        return std::isfinite(minimum) && std::isfinite(maximum) && minimum < maximum &&
               std::isfinite(maximum - minimum);
    }

    // Runs once all groups are projected. Everything that can drop the chart comes before the
    // closing notice, so a dropped chart never carries that notice.
    LayoutChart assemble() {
        std::size_t pointCount = 0;
        for (const auto& series : series_) pointCount += series.points.size();
        // Guards what follows: valueRange needs a point and a category.
        if (pointCount == 0 || categoryCount_ < 1 || pointCount > maxPoints) drop(ChartTexts::noValues);

        const SlideCore::ChartAxis* valueAxis = firstAxis("valAx");
        const SlideCore::ChartAxis* categoryAxis = firstAxis("catAx");
        // Both axes of a scatter chart are value axes, so the two pointers found above are
        // replaced.
        if (scatter()) resolveScatterAxes(valueAxis, categoryAxis);

        auto [minimum, maximum] = valueRange();
        // Limits stated on the axis win over the data, each on its own. A stated minimum of 10
        // over data that ends at 8 leaves no usable range and drops the chart.
        if (valueAxis && valueAxis->minimum) minimum = *valueAxis->minimum;
        if (valueAxis && valueAxis->maximum) maximum = *valueAxis->maximum;
        // Gives a flat range some height: all values at 0 give 0 to 1.
        if (minimum == maximum) maximum = minimum + 1;
        if (!usableRange(minimum, maximum)) drop(ChartTexts::valueRange);

        if (pieLike()) {
            double sum = 0;
            for (const auto& point : series_.front().points) sum += point.value;
            // Negative values were dropped earlier, so this catches a pie of zeros only, whose
            // shares could not be computed.
            if (!(sum > 0)) drop(ChartTexts::pieSum);
        }

        LayoutChart chart;
        const SlideCore::ChartGroup& first = chart_.groups.front();
        readPlotSettings(chart);
        if (scatter()) {
            double xMinimum = std::numeric_limits<double>::infinity();
            double xMaximum = -std::numeric_limits<double>::infinity();
            for (const auto& series : series_) {
                for (const auto& point : series.points) {
                    xMinimum = std::min(xMinimum, *point.xValue);
                    xMaximum = std::max(xMaximum, *point.xValue);
                }
            }
            if (categoryAxis && categoryAxis->minimum) xMinimum = *categoryAxis->minimum;
            if (categoryAxis && categoryAxis->maximum) xMaximum = *categoryAxis->maximum;
            // Points on one vertical line get a range one unit wide.
            if (xMinimum == xMaximum) xMaximum = xMinimum + 1;
            if (!usableRange(xMinimum, xMaximum)) drop(ChartTexts::xRange);
            chart.xMinimum = xMinimum;
            chart.xMaximum = xMaximum;
        }

        orDrop(ChartTexts::axisXML, [&] {
            const std::string part = partName("chart axis");
            // For a scatter chart `categoryAxis` points to the x axis, whose style goes to
            // xAxisStyle; for other kinds it goes to categoryAxisStyle.
            if (!scatter()) chart.categoryAxisStyle = ChartXML::axisStyle(categoryAxis, part);
            chart.valueAxisStyle = ChartXML::axisStyle(valueAxis, part);
            if (scatter()) chart.xAxisStyle = ChartXML::axisStyle(categoryAxis, part);
        });
        checkAxisStyle(chart.valueAxisStyle, maximum - minimum);
        // xAxisStyle is set for scatter charts only, and those have both x limits by now.
        if (chart.xAxisStyle) checkAxisStyle(chart.xAxisStyle, *chart.xMaximum - *chart.xMinimum);
        warn("layout.chartApproximation", ChartTexts::closing);

        chart.kind = combination() ? "comboChart" : first.kind.str();
        chart.horizontal = first.orientation && first.orientation->str() == "bar";
        // Empties series_, so nothing after this may count or read the series there.
        chart.series = std::move(series_);
        if (chart_.title) chart.title = chart_.title->str();
        chart.showLegend = chart_.legendPosition.has_value();
        // An axis is hidden only if it was found and is marked as deleted; with no axis, or no
        // mark, it counts as shown.
        chart.showCategoryAxis = !(categoryAxis && categoryAxis->isDeleted.value_or(false));
        chart.showValueAxis = !(valueAxis && valueAxis->isDeleted.value_or(false));
        chart.minimum = minimum;
        chart.maximum = maximum;
        chart.categoryCount = categoryCount_;
        if (stacked()) chart.grouping = first.grouping->str();
        chart.gapWidth = gapWidth_;
        chart.overlap = overlap_;
        if (chart_.legendPosition) chart.legendPosition = chart_.legendPosition->str();
        return chart;
    }

    // The y axis stands in for the value axis and the x axis for the category axis.
    void resolveScatterAxes(const SlideCore::ChartAxis*& yAxis, const SlideCore::ChartAxis*& xAxis) const {
        std::vector<const SlideCore::ChartAxis*> valueAxes;
        for (const auto& axis : chart_.axes) {
            if (axis.kind.str() == "valAx") valueAxes.push_back(&axis);
        }
        // Both are cleared first, so a scatter chart without value axes takes its ranges from the
        // data alone. Any other number than two drops the chart.
        yAxis = xAxis = nullptr;
        if (valueAxes.empty()) return;
        if (valueAxes.size() != 2) drop(ChartTexts::scatterAxes);
        const SlideCore::ChartAxis* x = nullptr;
        for (const auto* axis : valueAxes) {
            // The first axis at the bottom or top is x. With axes at "l" and "b", x is the second
            // and y the first.
            if (!x && (text(axis->position) == "b" || text(axis->position) == "t")) x = axis;
        }
        const auto& ids = chart_.groups.front().axisIDs;
        for (const auto* axis : valueAxes) {
            // If no position helps, the axis that the group names first is x; if that fails too,
            // the first one stored.
            if (!x && !ids.empty() && axis->id == ids.front()) x = axis;
        }
        if (!x) x = valueAxes.front();
        xAxis = x;
        yAxis = x == valueAxes[0] ? valueAxes[1] : valueAxes[0];
    }

    // Applies to doughnut and scatter charts only; the other kinds return at once.
    void readPlotSettings(LayoutChart& chart) {
        const SlideCore::ChartGroup& first = chart_.groups.front();
        const bool doughnut = first.kind.str() == "doughnutChart";
        if (!doughnut && !scatter()) return;
        // Stands whenever the XML or its hole size is missing.
        if (doughnut) chart.holeSize = 0.5;
        if (first.rawXML.empty()) return;
        const auto xml = parseOrDrop(first.rawXML.str(), partName("chart"), ChartTexts::doughnutOrScatterXML);
        if (doughnut) {
            if (const InheritanceXML* hole = ChartXML::child(xml.get(), "holeSize")) {
                if (const std::string* val = hole->attr("val")) {
                    const auto size = Platform::parseDouble(*val);
                    if (!size || !std::isfinite(*size) || *size < 10 || *size > 90) {
                        drop(ChartTexts::doughnutOrScatterXML);
                    }
                    // The percentage becomes a fraction: 75 gives 0.75, and the check above keeps
                    // it between 0.1 and 0.9.
                    chart.holeSize = *size / 100;
                }
            }
            return;
        }
        if (const InheritanceXML* style = ChartXML::child(xml.get(), "scatterStyle")) {
            if (const std::string* val = style->attr("val")) {
                static constexpr std::array<std::string_view, 6> styles{"none",       "marker", "line",
                                                                        "lineMarker", "smooth", "smoothMarker"};
                // An unknown style drops the chart, while an absent one leaves the field unset.
                if (std::find(styles.begin(), styles.end(), *val) == styles.end()) {
                    drop(ChartTexts::doughnutOrScatterXML);
                }
                if (val->starts_with("smooth")) warn("layout.chartApproximation", ChartTexts::smooth);
                chart.scatterStyle = *val;
            }
        }
    }

    void checkAxisStyle(const std::optional<PM::LayoutChartAxisStyle>& style, double span) {
        if (!style) return;
        // Limits the number of tick steps: a span of 100 with a unit of 0.05 would make 2000 and
        // drops the chart.
        if (style->majorUnit && span / *style->majorUnit > 1000) drop(ChartTexts::axisXML);
        if (style->numberFormat && !PM::ChartGeometry::supportsNumberFormat(*style->numberFormat)) {
            warn("layout.chartApproximation", "軸の数値書式 " + *style->numberFormat + " は基本数値で近似します。");
        }
    }

    BuildContext& context_;
    const SlideCore::Chart& chart_;
    const std::string& id_;
    // The largest stated count or highest index + 1 over all series so far. The checks on both
    // keep it at 1000 or below, and stacking uses it as the size of its vectors.
    std::int64_t categoryCount_ = 0;
    // Finished series in projection order; the size doubles as the number of the series being
    // built.
    std::vector<LayoutChartSeries> series_;
    // Set from a bar group that has raw XML, and left unset for other charts.
    std::optional<double> gapWidth_;
    std::optional<double> overlap_;
};

}  // namespace

// Catches ChartDropped and nothing else, so cancellation and errors outside the guarded steps
// reach the caller.
std::optional<PM::LayoutChart> layoutChart(BuildContext& context, const SlideCore::Chart& chart,
                                           const std::string& id) {
    try {
        return ChartProjection(context, chart, id).run();
    } catch (const ChartDropped& dropped) {
        context.warn("layout.chart", dropped.message, id);
        return std::nullopt;
    }
}

}  // namespace Orvessa::PresentationLayout
