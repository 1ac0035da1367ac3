#include "ChartReading.hpp"

// The chart of a graphic frame: the chart part's plot groups with their
// series and cached data, its axes, title, legend position and workbook link,
// each beside its own XML so that nothing of the chart is lost on writing.
// Whether a chart can be drawn is the layout builder's business; this reader
// says through warnings what it keeps without interpreting.

#include <array>
#include <set>
#include <string>
#include <utility>

#include <Platform/Numbers.hpp>
#include <Platform/Tasks.hpp>
#include <SlideCore/SlideError.hpp>

#include "ExtensionNamespaces.hpp"
#include "FillReading.hpp"
#include "PartReferences.hpp"
#include "ValueReading.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Group kinds and groupings the layout builder draws; everything else is kept and flagged.
const std::set<std::string_view> drawnKinds = {"barChart", "lineChart", "pieChart"};
const std::set<std::string_view> drawnGroupings = {"clustered", "standard"};
const std::set<std::string_view> axisKinds = {"catAx", "valAx", "dateAx", "serAx"};

struct DataElement {
    std::string_view name;
    ChartData::Source source;
};
constexpr std::array<DataElement, 5> caches = {{
    {"strCache", ChartData::Source::stringCache},
    {"numCache", ChartData::Source::numberCache},
    {"strLit", ChartData::Source::stringLiteral},
    {"numLit", ChartData::Source::numberLiteral},
    {"multiLvlStrCache", ChartData::Source::multiLevelStringCache},
}};
constexpr std::array<DataElement, 3> references = {{
    {"strRef", ChartData::Source::stringReference},
    {"numRef", ChartData::Source::numberReference},
    {"multiLvlStrRef", ChartData::Source::multiLevelStringReference},
}};

const FeatureID chartDisplay("CHT-001");
const FeatureID chartData("CHT-004");

// The first child of `node` in the chart part's namespace with one of the
// table's names, with the source it stands for.
template <std::size_t N>
std::optional<std::pair<Node, ChartData::Source>> firstOf(const Node& node, const std::array<DataElement, N>& table,
                                                          std::string_view ns) {
    for (const Node& child : node->children()) {
        if (child->namespaceURI() != ns) continue;
        for (const DataElement& entry : table) {
            if (child->name() == entry.name) return std::pair{child, entry.source};
        }
    }
    return std::nullopt;
}

// Reads one chart part; every lookup is in the namespace of the part's root.
class ChartPartReader {
public:
    ChartPartReader(const ReaderCore& reader, std::string path, std::string ns)
        : reader_(reader), path_(std::move(path)), ns_(std::move(ns)) {}

    ChartGroup group(const Node& element) const {
        if (!drawnKinds.contains(element->name())) {
            warn(SlideWarning::Code::unsupportedContent, element->name(), "このchart種別の表示は未対応です",
                 chartDisplay);
        }
        ChartGroup group;
        group.kind = element->name();
        group.grouping = value(child(element, "grouping"));
        if (group.grouping && !drawnGroupings.contains(group.grouping->str())) {
            warn(SlideWarning::Code::uninterpretedFormatting, element->name(), "積上げ等のgroupingを保持します",
                 chartDisplay);
        }
        for (const Node& item : element->children()) {
            if (item->namespaceURI() == ns_ && item->name() == "ser") group.series.push_back(series(item));
        }
        group.orientation = value(child(element, "barDir"));
        for (const Node& item : element->children()) {
            if (item->namespaceURI() != ns_ || item->name() != "axId") continue;
            if (const auto id = item->attr("val")) group.axisIDs.emplace_back(*id);
        }
        group.rawXML = element->xml();
        warn(SlideWarning::Code::uninterpretedFormatting, element->name(),
             "高度なchart書式・ラベルはXMLで保持します。表示は呼出側で判断してください", chartDisplay);
        return group;
    }

    ChartAxis axis(const Node& element) const {
        ChartAxis axis;
        axis.kind = element->name();
        axis.id = value(child(element, "axId"));
        axis.crossAxisID = value(child(element, "crossAx"));
        axis.position = value(child(element, "axPos"));
        const Node scaling = child(element, "scaling");
        axis.minimum = number(child(scaling, "min"));
        axis.maximum = number(child(scaling, "max"));
        axis.logarithmicBase = number(child(scaling, "logBase"));
        if (const Node format = child(element, "numFmt")) {
            if (const auto code = format->attr("formatCode")) axis.numberFormat = *code;
        }
        if (const std::optional<CanonicalText> deleted = value(child(element, "delete"))) {
            axis.isDeleted = !(deleted->str() == "0" || deleted->str() == "false" || deleted->str() == "off");
        }
        axis.rawXML = element->xml();
        if (value(child(scaling, "logBase"))) {
            warn(SlideWarning::Code::uninterpretedFormatting, element->name(),
                 "log軸を保持します。表示の評価は未対応です", chartDisplay);
        }
        return axis;
    }

    Node child(const Node& node, std::string_view name) const { return node ? node->child(name, ns_) : nullptr; }

    static std::optional<CanonicalText> value(const Node& node) {
        if (!node) return std::nullopt;
        const std::optional<std::string> text = node->attr("val");
        if (!text) return std::nullopt;
        return CanonicalText(*text);
    }

    void warn(SlideWarning::Code code, std::string_view element, std::string_view message,
              const FeatureID& feature) const {
        reader_.warnings->add(code, path_, element, message, feature, std::nullopt, std::nullopt);
    }

private:
    ChartSeries series(const Node& element) const {
        ChartSeries series;
        series.index = integer(child(element, "idx"));
        series.order = integer(child(element, "order"));
        const Node title = child(element, "tx");
        if (const Node literal = child(title, "v")) series.title = literal->text();
        if (child(title, "strRef")) series.titleData = data(title);
        series.categories = data(child(element, "cat"));
        series.values = data(child(element, "val"));
        if (const Node properties = child(element, "spPr")) {
            series.fill = readFill(reader_, properties, path_);
            if (const Node line = properties->child("ln")) {
                series.stroke = readStroke(reader_, line, path_);
            }
        }
        series.rawXML = element->xml();
        return series;
    }

    // One data block (tx, cat or val): its cache or literal, else its bare reference.
    std::optional<ChartData> data(const Node& block) const {
        if (!block) return std::nullopt;
        const auto reference = firstOf(block, references, ns_);
        const Node container = reference ? reference->first : block;
        std::optional<CanonicalText> formula;
        if (reference) {
            if (const Node cells = child(reference->first, "f")) formula = cells->text();
        }
        const auto cache = firstOf(container, caches, ns_);
        if (!cache) {
            warn(SlideWarning::Code::unsupportedContent, block->name(), "chartのキャッシュが欠落または未対応です",
                 chartData);
            if (!reference) return std::nullopt;
            return ChartData{reference->second, formula, std::nullopt, std::nullopt, {}, block->xml()};
        }
        const auto& [node, source] = *cache;
        ChartData result;
        result.source = source;
        result.formula = formula;
        const bool numeric = source == ChartData::Source::numberCache || source == ChartData::Source::numberLiteral;
        std::set<std::int64_t> seen;
        for (const Node& point : node->children()) {
            if (point->namespaceURI() != ns_ || point->name() != "pt") continue;
            Platform::checkCancellation();
            const auto idx = point->attr("idx");
            const std::optional<std::int64_t> index = idx ? Platform::parseInt64(*idx) : std::nullopt;
            const Node text = child(point, "v");
            if (!index || *index < 0 || !text || !seen.insert(*index).second) {
                throw SlideError::corruptedPackage("chartのcache pointが不正または重複しています");
            }
            ChartPoint read{*index, text->text()};
            if (numeric && !read.number()) {
                warn(SlideWarning::Code::unsupportedContent, "pt", "不正なchart数値を字句のまま保持します", chartData);
            }
            result.points.push_back(std::move(read));
        }
        result.pointCount = integer(child(node, "ptCount"));
        if (result.pointCount && (*result.pointCount < 0 || (!seen.empty() && *result.pointCount <= *seen.rbegin()))) {
            warn(SlideWarning::Code::unsupportedContent, node->name(), "chartのpointCountとindexが不整合です",
                 chartData);
        }
        if (source == ChartData::Source::multiLevelStringCache) {
            warn(SlideWarning::Code::unsupportedContent, node->name(), "多段カテゴリはXMLで保持します", chartData);
        }
        if (const Node format = child(node, "formatCode")) result.formatCode = format->text();
        result.rawXML = block->xml();
        return result;
    }

    static std::optional<std::int64_t> integer(const Node& node) {
        const std::optional<CanonicalText> text = value(node);
        return text ? Platform::parseInt64(text->str()) : std::nullopt;
    }

    static std::optional<double> number(const Node& node) {
        const std::optional<CanonicalText> text = value(node);
        return text ? Platform::parseDouble(text->str()) : std::nullopt;
    }

    const ReaderCore& reader_;
    std::string path_;
    std::string ns_;
};

}  // namespace

std::optional<Chart> readChart(const ReaderCore& reader, const Node& graphicData, const Relationships& rels,
                               std::string_view part) {
    if (!graphicData) return std::nullopt;
    Node frameChart;
    for (const Node& child : graphicData->children()) {
        if (child->name() == "chart" && ExtensionNS::isChart(child->namespaceURI())) {
            frameChart = child;
            break;
        }
    }
    if (!frameChart) return std::nullopt;

    const std::optional<std::string> id = frameChart->rel("id");
    if (!id) throw SlideError::invalidRelationship(std::string(part), "chartのrelationshipがありません");
    const auto relationship = rels.find(CanonicalText(*id));
    if (relationship == rels.end() || relationship->second.type != "chart") {
        throw SlideError::invalidRelationship(std::string(part), "型または参照先が不正: " + *id);
    }
    Chart chart;
    chart.part = referenceTo(relationship->second);
    if (relationship->second.isExternal()) {
        reader.warnings->add(SlideWarning::Code::unsupportedContent, part, frameChart->name(),
                             "外部chartを取得しません", chartDisplay, std::nullopt, std::nullopt);
        chart.rawXML = frameChart->xml();
        return chart;
    }

    const std::string path = *relationship->second.path;
    const Node root = reader.tree(path);
    if (root->name() != "chartSpace" || !ExtensionNS::isChart(root->namespaceURI())) {
        throw SlideError::corruptedPackage("不正なchart: " + path);
    }
    const ChartPartReader partReader(reader, path, root->namespaceURI());
    const Node chartElement = partReader.child(root, "chart");
    const Node plotArea = partReader.child(chartElement, "plotArea");
    if (!plotArea) throw SlideError::corruptedPackage("chartのplotAreaがありません");

    for (const Node& child : plotArea->children()) {
        if (child->namespaceURI() != root->namespaceURI()) continue;
        Platform::checkCancellation();
        if (child->name().ends_with("Chart")) {
            chart.groups.push_back(partReader.group(child));
        } else if (axisKinds.contains(child->name())) {
            chart.axes.push_back(partReader.axis(child));
        }
    }

    const Node externalData = partReader.child(root, "externalData");
    if (const std::optional<std::string> dataID = externalData ? externalData->rel("id") : std::nullopt) {
        const Relationships chartRelationships = reader.relationships(path);
        const auto workbook = chartRelationships.find(CanonicalText(*dataID));
        if (workbook == chartRelationships.end()) {
            throw SlideError::invalidRelationship(path, "型または参照先が不正: " + *dataID);
        }
        chart.externalData = referenceTo(workbook->second);
        partReader.warn(SlideWarning::Code::unsupportedContent, externalData->name(),
                        "外部・埋込workbookは再計算しません", chartData);
    }

    if (const Node title = partReader.child(chartElement, "title")) {
        std::string text;
        for (const Node& run : title->descendants("t")) {
            if (run->isA()) text += run->text();
        }
        chart.title = std::move(text);
    }
    chart.legendPosition =
        ChartPartReader::value(partReader.child(partReader.child(chartElement, "legend"), "legendPos"));
    chart.rawXML = root->xml();
    return chart;
}

}  // namespace SlidePPTX
