/*
 * Gives the chart types their JSON form. Each type has one table that pairs JSON keys with
 * members, and its encodeJSON and decodeJSON both go through FieldCoding for that type, so the two
 * directions agree on the keys. Apart from the number derived from a point's text, the code holds
 * no chart logic.
 */
#include "SlideCore/Chart.hpp"

#include <SlideCore/SourceNumber.hpp>

namespace SlideCore {

using Platform::Field;

// Parsed from the text on each call, so the text stays the one stored value and the two cannot
// drift apart. The result is empty when sourceNumber finds no number.
std::optional<double> ChartPoint::number() const {
    return sourceNumber(text.str());
}

// The derived number is left out on purpose of the record: decoding the text is enough to get it
// back. The return type is deduced, so the table has to be defined above the code that uses it.
constexpr auto recordFields(std::type_identity<ChartPoint>) {
    return std::tuple{Field{"index", &ChartPoint::index}, Field{"text", &ChartPoint::text}};
}

JSONValue encodeJSON(const ChartPoint& point) {
    return FieldCoding::encodeRecord(point);
}

// A specialisation and not an overload, because the decoders differ only in their return type.
// encodeJSON can be overloaded, as its argument tells the types apart.
template <>
ChartPoint decodeJSON<ChartPoint>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ChartPoint>(json);
}

// The strings are the keys of the JSON form. Renaming a member leaves that form alone, while
// changing a string changes it for data already written.
constexpr auto recordFields(std::type_identity<ChartData>) {
    return std::tuple{Field{"source", &ChartData::source},         Field{"formula", &ChartData::formula},
                      Field{"pointCount", &ChartData::pointCount}, Field{"formatCode", &ChartData::formatCode},
                      Field{"points", &ChartData::points},         Field{"rawXML", &ChartData::rawXML}};
}

JSONValue encodeJSON(const ChartData& data) {
    return FieldCoding::encodeRecord(data);
}

template <>
ChartData decodeJSON<ChartData>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ChartData>(json);
}

// index and order are separate values, as are title and titleData; each has its own key, so
// neither is derived from the other when a series is decoded.
constexpr auto recordFields(std::type_identity<ChartSeries>) {
    return std::tuple{Field{"index", &ChartSeries::index},
                      Field{"order", &ChartSeries::order},
                      Field{"title", &ChartSeries::title},
                      Field{"titleData", &ChartSeries::titleData},
                      Field{"categories", &ChartSeries::categories},
                      Field{"values", &ChartSeries::values},
                      Field{"fill", &ChartSeries::fill},
                      Field{"stroke", &ChartSeries::stroke},
                      Field{"rawXML", &ChartSeries::rawXML}};
}

JSONValue encodeJSON(const ChartSeries& series) {
    return FieldCoding::encodeRecord(series);
}

template <>
ChartSeries decodeJSON<ChartSeries>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ChartSeries>(json);
}

// rawXML is a field of the record like the rest, so a group's markup is carried in JSON beside the
// values listed with it.
constexpr auto recordFields(std::type_identity<ChartGroup>) {
    return std::tuple{Field{"kind", &ChartGroup::kind},
                      Field{"grouping", &ChartGroup::grouping},
                      Field{"orientation", &ChartGroup::orientation},
                      Field{"series", &ChartGroup::series},
                      Field{"axisIDs", &ChartGroup::axisIDs},
                      Field{"rawXML", &ChartGroup::rawXML}};
}

JSONValue encodeJSON(const ChartGroup& group) {
    return FieldCoding::encodeRecord(group);
}

template <>
ChartGroup decodeJSON<ChartGroup>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ChartGroup>(json);
}

// A new member must be added here by hand. One that is left out still compiles but is missing from
// the JSON form.
constexpr auto recordFields(std::type_identity<ChartAxis>) {
    return std::tuple{Field{"kind", &ChartAxis::kind},
                      Field{"id", &ChartAxis::id},
                      Field{"crossAxisID", &ChartAxis::crossAxisID},
                      Field{"position", &ChartAxis::position},
                      Field{"minimum", &ChartAxis::minimum},
                      Field{"maximum", &ChartAxis::maximum},
                      Field{"logarithmicBase", &ChartAxis::logarithmicBase},
                      Field{"numberFormat", &ChartAxis::numberFormat},
                      Field{"isDeleted", &ChartAxis::isDeleted},
                      Field{"rawXML", &ChartAxis::rawXML}};
}

JSONValue encodeJSON(const ChartAxis& axis) {
    return FieldCoding::encodeRecord(axis);
}

template <>
ChartAxis decodeJSON<ChartAxis>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ChartAxis>(json);
}

// The top of the chart record. The types above supply their own tables, so a change inside one of
// them needs no change here.
constexpr auto recordFields(std::type_identity<Chart>) {
    return std::tuple{Field{"part", &Chart::part},
                      Field{"groups", &Chart::groups},
                      Field{"axes", &Chart::axes},
                      Field{"title", &Chart::title},
                      Field{"legendPosition", &Chart::legendPosition},
                      Field{"externalData", &Chart::externalData},
                      Field{"rawXML", &Chart::rawXML}};
}

JSONValue encodeJSON(const Chart& chart) {
    return FieldCoding::encodeRecord(chart);
}

template <>
Chart decodeJSON<Chart>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Chart>(json);
}

}  // namespace SlideCore
