#pragma once
// The one JSON form of every value of the laid-out scene. Records are objects
// with one key per member (an absent optional writes no key; reading takes a
// missing key or null as absent and ignores keys that name no member); tagged
// unions are objects with exactly one case key holding the payload object
// ("_0" for an unlabelled payload); enumerations are their raw value texts;
// bytes are standard Base64. Reading yields a whole value or throws
// JSONDecodingError; writing throws JSONEncodingError for a non-finite number,
// which JSON cannot hold.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include <Platform/JSON.hpp>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationModel/PresentationArchive.hpp>

namespace Orvessa::PresentationModel {

using JSONValue = nlohmann::json;

/// Every type with a JSON form, listed once.
#define ORVESSA_LAYOUT_MODEL_TYPES(X) \
    X(LayoutPoint)                    \
    X(LayoutSize)                     \
    X(LayoutTransform)                \
    X(LayoutPathCommand)              \
    X(LayoutFillRule)                 \
    X(LayoutPath)                     \
    X(LayoutShape)                    \
    X(LayoutColor)                    \
    X(LayoutStrokeSource)             \
    X(LayoutLineCap)                  \
    X(LayoutLineJoin)                 \
    X(LayoutLineEndKind)              \
    X(LayoutLineEnd)                  \
    X(LayoutStroke)                   \
    X(LayoutGradientStop)             \
    X(LayoutGradient)                 \
    X(LayoutShadow)                   \
    X(LayoutRun)                      \
    X(LayoutSpacing)                  \
    X(LayoutParagraph)                \
    X(LayoutHorizontalTextOverflow)   \
    X(LayoutVerticalTextOverflow)     \
    X(LayoutTextOverflow)             \
    X(LayoutText)                     \
    X(LayoutTextFrame)                \
    X(LayoutTextReflection)           \
    X(LayoutImageCrop)                \
    X(LayoutTable)                    \
    X(LayoutTableCell)                \
    X(LayoutChartAxisStyle)           \
    X(LayoutChartMarker)              \
    X(LayoutChartDataLabels)          \
    X(LayoutChartPoint)               \
    X(LayoutChartSeries)              \
    X(LayoutChart)                    \
    X(LayoutContent)                  \
    X(LayoutNode)                     \
    X(LayoutNotice)                   \
    X(LayoutSlide)                    \
    X(LayoutDocument)                 \
    X(ArchivedPresentationSource)     \
    X(ArchivedSourceElement)          \
    X(ArchivedSourceSlide)            \
    X(PresentationArchive)

#define ORVESSA_IS_MODEL_TYPE(T) std::is_same_v<Value, T> ||
template <class Value>
concept LayoutModelValue = ORVESSA_LAYOUT_MODEL_TYPES(ORVESSA_IS_MODEL_TYPE)
false;
#undef ORVESSA_IS_MODEL_TYPE

/// JSON that is not the form of the value asked for: the platform's decoding
/// error, whose path says where ("nodes[2].size.width"; empty for the value itself).
using JSONDecodingError = Platform::JSON::DecodingError;

/// A value that has no JSON form: an infinite or NaN number, or text that is not UTF-8.
class JSONEncodingError : public std::runtime_error {
public:
    JSONEncodingError(std::string description, std::string path = {});

    const std::string& description() const { return description_; }
    const std::string& path() const { return path_; }

    JSONEncodingError within(std::string_view key) const;
    JSONEncodingError within(std::size_t index) const;

private:
    std::string description_;
    std::string path_;
};

/// The text every union reading reports when it finds no case key or several.
inline constexpr std::string_view invalidCaseCountDescription = "Invalid number of keys found, expected one.";

/// How deep arrays and objects may nest in text read by parseJSON; no value of
/// the model comes near it, and deeper text fails before it is built.
inline constexpr int maxJSONNesting = 512;

/// Parses JSON text (UTF-8). Malformed text, a number out of range or nesting
/// deeper than maxJSONNesting throws JSONDecodingError (dataCorrupted).
JSONValue parseJSON(std::string_view text);

/// Compact text; throws JSONEncodingError when a string is not UTF-8.
std::string writeJSON(const JSONValue& json);

template <LayoutModelValue Value>
JSONValue encodeJSON(const Value& value);

template <LayoutModelValue Value>
Value decodeJSON(const JSONValue& json);

}  // namespace Orvessa::PresentationModel
