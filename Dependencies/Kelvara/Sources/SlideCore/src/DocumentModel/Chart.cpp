#include "SlideCore/Chart.hpp"

#include <SlideCore/SourceNumber.hpp>

namespace SlideCore {

std::optional<double> ChartPoint::number() const {
    return sourceNumber(text.str());
}

JSONValue encodeJSON(const ChartPoint& point) {
    JSONValue json = JSONValue::object();
    json["index"] = encodeJSON(point.index);
    json["text"] = encodeJSON(point.text);
    return json;
}

template <>
ChartPoint decodeJSON<ChartPoint>(const JSONValue& json) {
    return ChartPoint{
        .index = decodeMember<std::int64_t>(json, "index"),
        .text = decodeMember<CanonicalText>(json, "text"),
    };
}

JSONValue encodeJSON(const ChartData& data) {
    JSONValue json = JSONValue::object();
    json["source"] = encodeJSON(data.source);
    encodeOptionalMember(json, "formula", data.formula);
    encodeOptionalMember(json, "pointCount", data.pointCount);
    encodeOptionalMember(json, "formatCode", data.formatCode);
    json["points"] = encodeJSON(data.points);
    json["rawXML"] = encodeJSON(data.rawXML);
    return json;
}

template <>
ChartData decodeJSON<ChartData>(const JSONValue& json) {
    return ChartData{
        .source = decodeMember<ChartData::Source>(json, "source"),
        .formula = decodeOptionalMember<CanonicalText>(json, "formula"),
        .pointCount = decodeOptionalMember<std::int64_t>(json, "pointCount"),
        .formatCode = decodeOptionalMember<CanonicalText>(json, "formatCode"),
        .points = decodeMember<std::vector<ChartPoint>>(json, "points"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const ChartSeries& series) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "index", series.index);
    encodeOptionalMember(json, "order", series.order);
    encodeOptionalMember(json, "title", series.title);
    encodeOptionalMember(json, "titleData", series.titleData);
    encodeOptionalMember(json, "categories", series.categories);
    encodeOptionalMember(json, "values", series.values);
    encodeOptionalMember(json, "fill", series.fill);
    encodeOptionalMember(json, "stroke", series.stroke);
    json["rawXML"] = encodeJSON(series.rawXML);
    return json;
}

template <>
ChartSeries decodeJSON<ChartSeries>(const JSONValue& json) {
    return ChartSeries{
        .index = decodeOptionalMember<std::int64_t>(json, "index"),
        .order = decodeOptionalMember<std::int64_t>(json, "order"),
        .title = decodeOptionalMember<CanonicalText>(json, "title"),
        .titleData = decodeOptionalMember<ChartData>(json, "titleData"),
        .categories = decodeOptionalMember<ChartData>(json, "categories"),
        .values = decodeOptionalMember<ChartData>(json, "values"),
        .fill = decodeOptionalMember<Fill>(json, "fill"),
        .stroke = decodeOptionalMember<Stroke>(json, "stroke"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const ChartGroup& group) {
    JSONValue json = JSONValue::object();
    json["kind"] = encodeJSON(group.kind);
    encodeOptionalMember(json, "grouping", group.grouping);
    encodeOptionalMember(json, "orientation", group.orientation);
    json["series"] = encodeJSON(group.series);
    json["axisIDs"] = encodeJSON(group.axisIDs);
    json["rawXML"] = encodeJSON(group.rawXML);
    return json;
}

template <>
ChartGroup decodeJSON<ChartGroup>(const JSONValue& json) {
    return ChartGroup{
        .kind = decodeMember<CanonicalText>(json, "kind"),
        .grouping = decodeOptionalMember<CanonicalText>(json, "grouping"),
        .orientation = decodeOptionalMember<CanonicalText>(json, "orientation"),
        .series = decodeMember<std::vector<ChartSeries>>(json, "series"),
        .axisIDs = decodeMember<std::vector<CanonicalText>>(json, "axisIDs"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const ChartAxis& axis) {
    JSONValue json = JSONValue::object();
    json["kind"] = encodeJSON(axis.kind);
    encodeOptionalMember(json, "id", axis.id);
    encodeOptionalMember(json, "crossAxisID", axis.crossAxisID);
    encodeOptionalMember(json, "position", axis.position);
    encodeOptionalMember(json, "minimum", axis.minimum);
    encodeOptionalMember(json, "maximum", axis.maximum);
    encodeOptionalMember(json, "logarithmicBase", axis.logarithmicBase);
    encodeOptionalMember(json, "numberFormat", axis.numberFormat);
    encodeOptionalMember(json, "isDeleted", axis.isDeleted);
    json["rawXML"] = encodeJSON(axis.rawXML);
    return json;
}

template <>
ChartAxis decodeJSON<ChartAxis>(const JSONValue& json) {
    return ChartAxis{
        .kind = decodeMember<CanonicalText>(json, "kind"),
        .id = decodeOptionalMember<CanonicalText>(json, "id"),
        .crossAxisID = decodeOptionalMember<CanonicalText>(json, "crossAxisID"),
        .position = decodeOptionalMember<CanonicalText>(json, "position"),
        .minimum = decodeOptionalMember<double>(json, "minimum"),
        .maximum = decodeOptionalMember<double>(json, "maximum"),
        .logarithmicBase = decodeOptionalMember<double>(json, "logarithmicBase"),
        .numberFormat = decodeOptionalMember<CanonicalText>(json, "numberFormat"),
        .isDeleted = decodeOptionalMember<bool>(json, "isDeleted"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const Chart& chart) {
    JSONValue json = JSONValue::object();
    json["part"] = encodeJSON(chart.part);
    json["groups"] = encodeJSON(chart.groups);
    json["axes"] = encodeJSON(chart.axes);
    encodeOptionalMember(json, "title", chart.title);
    encodeOptionalMember(json, "legendPosition", chart.legendPosition);
    encodeOptionalMember(json, "externalData", chart.externalData);
    json["rawXML"] = encodeJSON(chart.rawXML);
    return json;
}

template <>
Chart decodeJSON<Chart>(const JSONValue& json) {
    return Chart{
        .part = decodeMember<PartReference>(json, "part"),
        .groups = decodeMember<std::vector<ChartGroup>>(json, "groups"),
        .axes = decodeMember<std::vector<ChartAxis>>(json, "axes"),
        .title = decodeOptionalMember<CanonicalText>(json, "title"),
        .legendPosition = decodeOptionalMember<CanonicalText>(json, "legendPosition"),
        .externalData = decodeOptionalMember<PartReference>(json, "externalData"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

}  // namespace SlideCore
