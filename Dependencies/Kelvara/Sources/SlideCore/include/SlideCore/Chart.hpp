#pragma once
// The chart of a graphic frame: the typed essentials a client needs to draw a
// basic chart (plot groups, series with their cached values, axes, title,
// legend position, the links to the chart part and its workbook) beside the
// markup of the chart part and of each group, series, axis and data list, so
// that what the fields do not carry is consulted and kept unchanged.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PartReference.hpp>
#include <SlideCore/Stroke.hpp>

namespace SlideCore {

/// One value of a data list, held as written.
struct ChartPoint {
    std::int64_t index = 0;  // position in its list
    CanonicalText text;

    /// `text` read as a C-locale number (decimal or hexadecimal): the whole
    /// text, no leading white space, finite. Not part of equality.
    std::optional<double> number() const;

    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

/// One data list of a series: its name, its categories or its values.
struct ChartData {
    enum class Source {
        stringCache,
        numberCache,
        stringLiteral,
        numberLiteral,
        multiLevelStringCache,      // levels kept in rawXML only
        stringReference,            // no usable cache: formula and rawXML only
        numberReference,            // likewise
        multiLevelStringReference,  // likewise
    };

    Source source = Source::stringCache;
    std::optional<CanonicalText> formula{};    // the reference's cells; absent for literals
    std::optional<std::int64_t> pointCount{};  // as declared
    std::optional<CanonicalText> formatCode{};
    std::vector<ChartPoint> points{};  // those present, in document order
    CanonicalText rawXML;              // the series' tx, cat or val element

    friend bool operator==(const ChartData&, const ChartData&) = default;
};

constexpr std::array<std::pair<ChartData::Source, std::string_view>, 8> enumerationCases(ChartData::Source) {
    using Source = ChartData::Source;
    return {{
        {Source::stringCache, "stringCache"},
        {Source::numberCache, "numberCache"},
        {Source::stringLiteral, "stringLiteral"},
        {Source::numberLiteral, "numberLiteral"},
        {Source::multiLevelStringCache, "multiLevelStringCache"},
        {Source::stringReference, "stringReference"},
        {Source::numberReference, "numberReference"},
        {Source::multiLevelStringReference, "multiLevelStringReference"},
    }};
}

struct ChartSeries {
    std::optional<std::int64_t> index{};
    std::optional<std::int64_t> order{};
    std::optional<CanonicalText> title{};  // a literal series name
    std::optional<ChartData> titleData{};  // a series name given by reference
    std::optional<ChartData> categories{};
    std::optional<ChartData> values{};  // scatter x and y values stay in rawXML
    std::optional<Fill> fill{};
    std::optional<Stroke> stroke{};
    CanonicalText rawXML;

    friend bool operator==(const ChartSeries&, const ChartSeries&) = default;
};

/// One plot of the plot area: a chart-type element with its series.
struct ChartGroup {
    CanonicalText kind;  // "barChart", "lineChart", "pieChart" ...
    std::optional<CanonicalText> grouping{};
    std::optional<CanonicalText> orientation{};  // bar direction: "bar" or "col"
    std::vector<ChartSeries> series{};
    std::vector<CanonicalText> axisIDs{};  // match ChartAxis::id
    CanonicalText rawXML;

    friend bool operator==(const ChartGroup&, const ChartGroup&) = default;
};

struct ChartAxis {
    CanonicalText kind;  // "catAx", "valAx", "dateAx" or "serAx"
    std::optional<CanonicalText> id{};
    std::optional<CanonicalText> crossAxisID{};
    std::optional<CanonicalText> position{};
    std::optional<double> minimum{};
    std::optional<double> maximum{};
    std::optional<double> logarithmicBase{};  // absent for a linear axis
    std::optional<CanonicalText> numberFormat{};
    std::optional<bool> isDeleted{};
    CanonicalText rawXML;

    friend bool operator==(const ChartAxis&, const ChartAxis&) = default;
};

struct Chart {
    PartReference part;                // from the slide to the chart part
    std::vector<ChartGroup> groups{};  // empty when the chart part is not read
    std::vector<ChartAxis> axes{};
    std::optional<CanonicalText> title{};  // empty when the title has no text of its own
    std::optional<CanonicalText> legendPosition{};
    std::optional<PartReference> externalData{};  // the chart's workbook
    CanonicalText rawXML;

    friend bool operator==(const Chart&, const Chart&) = default;
};

JSONValue encodeJSON(const ChartPoint& point);
JSONValue encodeJSON(const ChartData& data);
JSONValue encodeJSON(const ChartSeries& series);
JSONValue encodeJSON(const ChartGroup& group);
JSONValue encodeJSON(const ChartAxis& axis);
JSONValue encodeJSON(const Chart& chart);

/// Each requires the keys it always writes; "source" must be one of the
/// eight case names.
template <>
ChartPoint decodeJSON<ChartPoint>(const JSONValue& json);
template <>
ChartData decodeJSON<ChartData>(const JSONValue& json);
template <>
ChartSeries decodeJSON<ChartSeries>(const JSONValue& json);
template <>
ChartGroup decodeJSON<ChartGroup>(const JSONValue& json);
template <>
ChartAxis decodeJSON<ChartAxis>(const JSONValue& json);
template <>
Chart decodeJSON<Chart>(const JSONValue& json);

}  // namespace SlideCore
