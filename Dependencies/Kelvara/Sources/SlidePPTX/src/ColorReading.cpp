#include "ColorReading.hpp"

#include <algorithm>
#include <array>

#include "AttributeValues.hpp"
#include "ReaderWarnings.hpp"

// Colours are kept as written: scheme colours stay names and transforms stay
// an ordered list of element names and value texts. Resolving them against a
// theme and colour map is the layout's job.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

using BaseReader = std::optional<ColorBase> (*)(const MarkupNode&);

std::optional<ColorBase> readSRGB(const MarkupNode& element) {
    const auto value = element.attr("val");
    if (!value) return std::nullopt;
    return ColorBase::sRGB(*value);
}

std::optional<ColorBase> readScheme(const MarkupNode& element) {
    const auto value = element.attr("val");
    if (!value) return std::nullopt;
    return ColorBase::scheme(*value);
}

std::optional<ColorBase> readSystem(const MarkupNode& element) {
    const auto fallback = element.attr("lastClr");
    return ColorBase::system(element.attr("val").value_or(""),
                             fallback ? std::optional<CanonicalText>(*fallback) : std::nullopt);
}

std::optional<ColorBase> readPreset(const MarkupNode& element) {
    return ColorBase::preset(element.attr("val").value_or(""));
}

std::optional<ColorBase> readSCRGB(const MarkupNode& element) {
    const auto red = percentage(element.attr("r"));
    const auto green = percentage(element.attr("g"));
    const auto blue = percentage(element.attr("b"));
    if (!red || !green || !blue) return std::nullopt;
    return ColorBase::scRGB(*red, *green, *blue);
}

std::optional<ColorBase> readHSL(const MarkupNode& element) {
    const auto hue = degrees(element.attr("hue"));
    const auto saturation = percentage(element.attr("sat"));
    const auto luminance = percentage(element.attr("lum"));
    if (!hue || !saturation || !luminance) return std::nullopt;
    return ColorBase::hsl(*hue, *saturation, *luminance);
}

struct BaseKind {
    std::string_view element;
    BaseReader read;
    bool layoutEvaluates;  // false: the base is kept, but no effective value is computed from it
};

// The DrawingML colour elements, each with how its base is read.
constexpr std::array<BaseKind, 6> baseKinds = {{
    {"srgbClr", readSRGB, true},
    {"schemeClr", readScheme, true},
    {"sysClr", readSystem, false},
    {"prstClr", readPreset, false},
    {"scrgbClr", readSCRGB, false},
    {"hslClr", readHSL, false},
}};

const BaseKind* baseKind(std::string_view element) {
    const auto found = std::ranges::find(baseKinds, element, &BaseKind::element);
    return found == baseKinds.end() ? nullptr : &*found;
}

// Only the alpha transforms of DrawingML itself are applied when colours are
// resolved; any other is kept in order but not evaluated.
bool isEvaluatedTransform(const ColorTransform& transform) {
    const std::string& name = transform.name;
    const bool alpha = name == "alpha" || name == "alphaMod" || name == "alphaOff";
    return alpha && transform.namespaceURI.str().find("drawingml") != std::string::npos;
}

std::vector<ColorTransform> transforms(const MarkupNode& element) {
    std::vector<ColorTransform> result;
    for (const auto& child : element.children()) {
        const auto value = child->attr("val");
        result.push_back(ColorTransform{child->name(), value ? std::optional<CanonicalText>(*value) : std::nullopt,
                                        child->namespaceURI()});
    }
    return result;
}

}  // namespace

std::optional<Color> readColor(const ReaderCore& reader, const Node& container, std::string_view part) {
    if (!container) return std::nullopt;
    Node element;
    const BaseKind* elementKind = nullptr;
    std::optional<ColorBase> base;
    for (const auto& child : container->children()) {
        if (!child->isA()) continue;
        const BaseKind* kind = baseKind(child->name());
        if (!kind) {
            warnUninterpreted(reader, part, child->name(), "未解決の色を原本で保持します");
            continue;
        }
        base = kind->read(*child);
        if (base) {
            element = child;
            elementKind = kind;
            break;
        }
        warnUninterpreted(reader, part, child->name(), "未対応の要素を原本に保持します");
    }
    if (!base) return std::nullopt;

    if (!elementKind->layoutEvaluates) {
        warnUninterpreted(reader, part, element->name(), "この基本色の実効値計算は未対応です", FeatureID("PNT-001"));
    }
    std::vector<ColorTransform> list = transforms(*element);
    if (!std::ranges::all_of(list, isEvaluatedTransform)) {
        warnUninterpreted(reader, part, element->name(), "未対応の色変換を順番付きで保持します", FeatureID("PNT-002"));
    }

    if (list.empty()) {
        if (const auto* sRGB = std::get_if<ColorBase::SRGB>(&base->payload)) return Color::rgb(sRGB->hex);
        if (const auto* scheme = std::get_if<ColorBase::Scheme>(&base->payload)) return Color::theme(scheme->name);
    }
    return Color::value(ColorValue{std::move(*base), std::move(list)});
}

}  // namespace SlidePPTX
