#include "ValueReading.hpp"

#include <array>

#include <SlideCore/SlideError.hpp>

#include "AttributeValues.hpp"
#include "ColorReading.hpp"
#include "ReaderWarnings.hpp"

// Lines, crop edges and the numbers that must be finite when present.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

template <NamedEnumeration E>
E token(const Node& element, std::string_view attribute, E otherwise) {
    if (!element) return otherwise;
    const auto written = element->attr(attribute);
    if (!written) return otherwise;
    return fromString<E>(*written).value_or(otherwise);
}

// The line children the stroke reads; any other is kept in the source only.
constexpr std::array<std::string_view, 4> strokeChildren = {"solidFill", "prstDash", "headEnd", "tailEnd"};

bool isStrokeChild(std::string_view name) {
    for (const auto known : strokeChildren) {
        if (known == name) return true;
    }
    return false;
}

// An edge: "10%" is percent, a bare number thousandths of a percent. Unlike
// other percentages a bad edge is an error, and no range applies.
std::optional<double> cropEdge(const MarkupNode& sourceRect, std::string_view edge, std::string_view part) {
    const auto written = sourceRect.attr(edge);
    if (!written) return std::nullopt;
    const auto value = percentage(written);
    if (!value) throw SlideError::corruptedPackage("不正な画像crop: " + std::string(part));
    return value;
}

}  // namespace

std::optional<Stroke> readStroke(const ReaderCore& reader, const Node& line, std::string_view part) {
    if (!line || line->child("noFill")) return std::nullopt;
    Stroke stroke;
    stroke.color = readColor(reader, line->child("solidFill"), part).value_or(Color::theme("tx1"));
    stroke.width = number(line->attr("w")).value_or(emuPerPoint) / emuPerPoint;
    stroke.dash = token(line->child("prstDash"), "val", Stroke::Dash::solid);
    stroke.startArrow = token(line->child("headEnd"), "type", Arrowhead::none);
    stroke.endArrow = token(line->child("tailEnd"), "type", Arrowhead::none);

    for (const auto& child : line->children()) {
        if (!isStrokeChild(child->name())) {
            warnUninterpreted(reader, part, child->name(), "未対応の要素を原本に保持します");
        }
    }
    for (const auto& [key, value] : line->attributes) {
        if (key != "w") {
            warnUninterpreted(reader, part, line->name(), "線の追加属性を原本で保持します");
            break;
        }
    }
    return stroke;
}

std::optional<ImageCrop> readImageCrop(const Node& sourceRect, std::string_view part) {
    if (!sourceRect) return std::nullopt;
    ImageCrop crop;
    crop.top = cropEdge(*sourceRect, "t", part);
    crop.left = cropEdge(*sourceRect, "l", part);
    crop.bottom = cropEdge(*sourceRect, "b", part);
    crop.right = cropEdge(*sourceRect, "r", part);
    return crop;
}

std::optional<double> finiteNumber(const std::optional<std::string>& text, std::string_view part,
                                   std::string_view name) {
    if (!text) return std::nullopt;
    const auto value = number(text);
    if (!value) throw SlideError::corruptedPackage("不正な数値 " + std::string(name) + ": " + std::string(part));
    return value;
}

}  // namespace SlidePPTX
