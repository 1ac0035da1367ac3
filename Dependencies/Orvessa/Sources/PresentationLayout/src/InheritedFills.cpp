/*
 * Turns colour and fill elements of the XML trees into model values. A colour passes through
 * baseColor, which reads it as written, and then color, which substitutes the placeholder for
 * phClr. Direct fills and theme references both end in fillOf, so they share one order of
 * precedence and one set of notices. An empty fill means that nothing usable was stated, whereas
 * Fill::none is a definite result that paints nothing and also stands in for fills that cannot be
 * represented. The theme and the notices are held by reference and must outlive the InheritedFills
 * object.
 */
#include "InheritedFills.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <Orvessa/PresentationLayout/ViewerColorResolver.hpp>
#include <SlideCore/ColorResolver.hpp>
#include <SlideCore/NS.hpp>

#include "DrawingNumbers.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::Color;
using SlideCore::ColorBase;
using SlideCore::ColorTransform;
using SlideCore::ColorValue;
using SlideCore::Fill;

namespace {

constexpr std::array<std::string_view, 6> colorElements = {"srgbClr",  "schemeClr", "sysClr",
                                                           "scrgbClr", "hslClr",    "prstClr"};
constexpr std::array<std::string_view, 6> fillElements = {"solidFill", "noFill",   "gradFill",
                                                          "blipFill",  "pattFill", "grpFill"};

template <std::size_t N>
bool oneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Each kind of element reads its own attributes. An scrgbClr or hslClr with a component missing
// falls through to the final val test, and so ends as nothing unless it carries a val.
std::optional<ColorBase> colorBase(const InheritanceXML& element) {
    const std::string* val = element.attr("val");
    if (element.name == "schemeClr" && val) return ColorBase::scheme(*val);
    if (element.name == "sysClr") {
        const std::string* last = element.attr("lastClr");
        return ColorBase::system(val ? *val : std::string(),
                                 last ? std::optional<SlideCore::CanonicalText>(*last) : std::nullopt);
    }
    if (element.name == "scrgbClr") {
        const auto r = drawingPercentage(element.attr("r"));
        const auto g = drawingPercentage(element.attr("g"));
        const auto b = drawingPercentage(element.attr("b"));
        if (r && g && b) return ColorBase::scRGB(*r, *g, *b);
    }
    if (element.name == "hslClr") {
        const auto hue = element.number("hue");
        const auto saturation = drawingPercentage(element.attr("sat"));
        const auto luminance = drawingPercentage(element.attr("lum"));
        // Hue is written in 60000ths of a degree, so 7200000 becomes 120.
        if (hue && saturation && luminance) return ColorBase::hsl(*hue / 60000, *saturation, *luminance);
    }
    if (element.name == "prstClr" && val) return ColorBase::preset(*val);
    if (val) return ColorBase::sRGB(*val);
    return std::nullopt;
}

std::map<std::string, Color> viewerTheme(const SlideCore::ThemeColors& colors) {
    std::map<std::string, Color> out;
    for (const auto& [name, colour] : colors) out.emplace(name.str(), colour);
    return out;
}

SlideCore::ColorMap coreColorMap(const std::map<std::string, std::string>& map) {
    SlideCore::ColorMap out;
    for (const auto& [from, to] : map) out.emplace(from, to);
    return out;
}

// A double as the model's texts spell one: the shortest text that reads back
// exactly, positional between 1e-4 and 1e16, with ".0" after a whole number
// ("100000.0").
std::string printed(double value) {
    std::array<char, 64> buffer{};
    const bool positional = value == 0 || (std::abs(value) >= 1e-4 && std::abs(value) < 1e16);
    const auto end =
        positional ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed).ptr
                   : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    std::string text(buffer.data(), end);
    // The search for "e" keeps the suffix off exponent forms: 50000 becomes "50000.0", while
    // "1e+20" stays as it is.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

Color resolvedValue(const SlideCore::ResolvedColor& colour) {
    std::string hex;
    for (const double component : {colour.red, colour.green, colour.blue}) {
        // Rounding and clamping keep the byte within two hex digits, which is all that digits can
        // hold beside the terminator. A component of 0.5 gives 127.5, rounds to 128 and prints as
        // "80"; anything above 1 prints as "FF".
        const long byte = std::clamp(std::lround(component * 255), 0L, 255L);
        std::array<char, 3> digits{};
        std::snprintf(digits.data(), digits.size(), "%02lX", byte);
        hex += digits.data();
    }
    // Alpha travels as a transform in 1000ths of a percent, so 0.5 is written "50000.0". It is
    // added for opaque colours too, which means a resolved colour is a Color::Value and not a
    // plain rgb.
    return Color::value(
        ColorValue{.base = ColorBase::sRGB(hex),
                   .transforms = {ColorTransform{
                       .name = "alpha", .value = printed(colour.alpha * 100000), .namespaceURI = SlideCore::NS::a}}});
}

}  // namespace

std::optional<Color> baseColor(const InheritanceXML* node) {
    if (!node) return std::nullopt;
    const InheritanceXML* element = nullptr;
    // Direct children are searched in document order, and elements outside the DrawingML namespace
    // are passed over even when their local name matches.
    for (const auto& child : node->children) {
        if (InheritanceXML::isDrawing(child.namespaceURI) && oneOf(child.name, colorElements)) {
            element = &child;
            break;
        }
    }
    if (!element) return std::nullopt;
    std::optional<ColorBase> base = colorBase(*element);
    if (!base) return std::nullopt;
    // Transforms keep their document order and namespace, and one without a val is kept with an
    // empty value instead of being dropped.
    std::vector<ColorTransform> transforms;
    for (const auto& transform : element->children) {
        const std::string* val = transform.attr("val");
        transforms.push_back(ColorTransform{.name = transform.name,
                                            .value = val ? std::optional<SlideCore::CanonicalText>(*val) : std::nullopt,
                                            .namespaceURI = transform.namespaceURI});
    }
    // The symbolic form matters to callers: color compares its result with Color::theme("phClr")
    // to spot a bare placeholder. Other kinds of base stay a ColorValue even without transforms.
    if (transforms.empty()) {
        if (const auto* scheme = std::get_if<ColorBase::Scheme>(&base->payload)) return Color::theme(scheme->name);
        if (const auto* rgb = std::get_if<ColorBase::SRGB>(&base->payload)) return Color::rgb(rgb->hex);
    }
    return Color::value(ColorValue{.base = std::move(*base), .transforms = std::move(transforms)});
}

std::optional<Color> InheritedFills::color(const InheritanceXML* node, const std::optional<Color>& placeholder,
                                           const NoticeTarget& id) {
    std::optional<Color> found = baseColor(node);
    if (!found) {
        // A null node is silent because no colour was asked for; a node whose colour cannot be
        // read is reported.
        if (node) notices_.warn("layout.color", std::string(InheritanceNotice::badColor), id);
        return std::nullopt;
    }
    // Without a placeholder phClr is returned unresolved, as is any other colour.
    if (!placeholder) return found;
    // A bare phClr yields the placeholder itself, so a theme colour stays symbolic. The steps
    // below handle phClr with transforms, which has to be computed down to an sRGB value and an
    // alpha.
    if (*found == Color::theme("phClr")) return placeholder;
    const auto* value = std::get_if<Color::Value>(&found->payload);
    if (!value || value->value.base != ColorBase::scheme("phClr")) return found;

    const SlideCore::ThemeColors colors = theme_.theme ? theme_.theme->colors : SlideCore::ThemeColors{};
    // The core resolver has the first say. The viewer's resolver runs when the core gives no
    // colour, and its messages become notices even if it succeeds.
    const auto resolution =
        SlideCore::ColorResolver::resolve(*found, colors, coreColorMap(theme_.colorMap), placeholder);
    if (resolution.color) return resolvedValue(*resolution.color);
    const auto viewer = ViewerColorResolver::resolve(*found, viewerTheme(colors), theme_.colorMap, placeholder);
    for (const auto& message : viewer.messages) notices_.warn("layout.color", message, id);
    if (viewer.color) {
        return resolvedValue(SlideCore::ResolvedColor{.red = viewer.color->red,
                                                      .green = viewer.color->green,
                                                      .blue = viewer.color->blue,
                                                      .alpha = viewer.color->alpha});
    }
    // Neither resolver produced a colour, so the phClr form is handed back as read.
    return found;
}

// The tests on the node's children are independent of each other; fillOf decides which wins when
// several fill elements are present.
std::optional<Fill> InheritedFills::fill(const InheritanceXML* node, const std::optional<Color>& placeholder,
                                         const NoticeTarget& id) {
    if (!node) return std::nullopt;
    return fillOf(FillElements{.none = node->child("noFill") != nullptr,
                               .solid = node->child("solidFill"),
                               .gradient = node->child("gradFill"),
                               .other = hasFill(node)},
                  placeholder, id);
}

std::optional<Fill> InheritedFills::fillOf(const FillElements& fills, const std::optional<Color>& placeholder,
                                           const NoticeTarget& id) {
    // The first match wins, in the order none, solid, gradient, other. Once a fill element is
    // present the result is a fill, transparent if need be, so a caller can tell an unsupported
    // fill from an absent one.
    if (fills.none) return Fill::none();
    if (const InheritanceXML* solid = fills.solid) {
        auto colour = color(solid, placeholder, id);
        return colour ? Fill::solid(std::move(*colour)) : Fill::none();
    }
    if (const InheritanceXML* gradient = fills.gradient) {
        if (const InheritanceXML* tile = gradient->child("tileRect")) {
            for (const auto& [name, value] : tile->attributes) {
                // An attribute that cannot be read compares unequal to zero as well, so it also
                // leads to the transparent substitute. A tileRect whose attributes are all zero is
                // accepted, since it shifts nothing.
                if (drawingPercentage(&value) != std::optional<double>(0)) {
                    notices_.warn("layout.fill", "グラデーションの配置矩形調整は未対応です。透明で代替します。", id);
                    return Fill::none();
                }
            }
        }
        SlideCore::GradientFill result{.rawXML = {}};
        if (const InheritanceXML* list = gradient->child("gsLst")) {
            for (const InheritanceXML* stop : list->named("gs")) {
                const auto position = drawingPercentage(stop->attr("pos"));
                // A stop without a readable position skips the colour lookup, which spares a
                // second notice about its colour. One bad stop gives up the whole gradient instead
                // of drawing it with a stop missing.
                auto colour = position ? color(stop, placeholder, id) : std::nullopt;
                if (!position || !colour) {
                    notices_.warn("layout.fill", "グラデーションの位置または色が未解決です。透明で代替します。", id);
                    return Fill::none();
                }
                result.stops.push_back(SlideCore::GradientStop{.position = *position, .color = std::move(*colour)});
            }
        }
        if (const InheritanceXML* linear = gradient->child("lin")) {
            // Angles use the same 60000ths of a degree as hues: 5400000 becomes 90. Without a
            // readable ang the result keeps its default angle.
            if (const auto angle = linear->number("ang")) result.angle = *angle / 60000;
            result.scaled = linear->boolean("scaled");
        }
        if (const InheritanceXML* path = gradient->child("path")) {
            if (const std::string* kind = path->attr("path")) result.path = *kind;
        }
        if (const std::string* flip = gradient->attr("flip")) result.flip = *flip;
        result.rotateWithShape = gradient->boolean("rotWithShape");
        return Fill::gradient(std::move(result));
    }
    // Reached by picture, pattern and group fills, because the kinds handled above have already
    // returned.
    if (fills.other) {
        notices_.warn("layout.fill", "継承した画像・パターンなどの塗りは未対応です。", id);
        return Fill::none();
    }
    return std::nullopt;
}

// An idx of 0 means no fill, 1 to 1000 counts from one in fillStyleLst, and larger values count
// from 1001 in bgFillStyleLst. So 3 picks position 2 of the first list, and 1002 picks position 1
// of the second. A missing, unreadable or negative idx, or one past the end of its list, gives a
// notice and an empty result.
std::optional<Fill> InheritedFills::referenceFill(const InheritanceXML& reference, const NoticeTarget& id) {
    const auto index = wholeNumber(reference.attr("idx"));
    if (!index || *index < 0) {
        notices_.warn("layout.fillReference", "テーマ塗りの参照番号が不正です。", id);
        return std::nullopt;
    }
    if (*index == 0) return Fill::none();
    const bool background = *index > 1000;
    const InheritanceXML* scheme = theme_.formatScheme;
    const InheritanceXML* list = scheme ? scheme->child(background ? "bgFillStyleLst" : "fillStyleLst") : nullptr;
    // The index is at least 1 here and at least 1001 for backgrounds, so the difference cannot be
    // negative and the cast to unsigned cannot wrap.
    const auto position = static_cast<std::uint64_t>(*index - (background ? 1001 : 1));
    if (!list || position >= list->children.size()) {
        notices_.warn("layout.fillReference", "テーマ塗りの参照先がありません。", id);
        return std::nullopt;
    }
    // The chosen style is read as the one fill of its list entry, in place: a
    // style is never copied, however large, however often it is referenced.
    const InheritanceXML& entry = list->children[position];
    const bool listed = SlideCore::NS::isPresentationOrDrawing(entry.namespaceURI);
    const std::optional<Color> placeholder = baseColor(&reference);
    // A reference without a usable colour is reported but does not stop the fill. A phClr inside
    // the chosen style then stays unresolved, while styles that use other colours are unaffected.
    if (!placeholder) notices_.warn("layout.color", std::string(InheritanceNotice::badColor), id);
    // The entry is itself the fill element, not a parent of one, so the lookups by child name in
    // fill do not apply and FillElements is built by hand. At most one of none, solid and gradient
    // is set.
    return fillOf(
        FillElements{.none = listed && entry.name == "noFill",
                     .solid = listed && entry.name == "solidFill" ? &entry : nullptr,
                     .gradient = listed && entry.name == "gradFill" ? &entry : nullptr,
                     .other = InheritanceXML::isDrawing(entry.namespaceURI) && oneOf(entry.name, fillElements)},
        placeholder, id);
}

std::optional<Fill> InheritedFills::shapeFill(const InheritanceXML& shape, const NoticeTarget& id) {
    const InheritanceXML* properties = shape.child("spPr");
    // A fill in spPr settles the matter even when it ends up transparent; the style reference is
    // not tried as a fallback.
    if (hasFill(properties)) return fill(properties, std::nullopt, id);
    const InheritanceXML* style = shape.child("style");
    if (const InheritanceXML* reference = style ? style->child("fillRef") : nullptr) {
        return referenceFill(*reference, id);
    }
    return std::nullopt;
}

void InheritedFills::inherit(SlideCore::Element& element, const InheritanceChain& chain) {
    const InheritanceXML* source = nullptr;
    // A direct fill and a fillRef count equally when the nearest member is sought, so a fillRef on
    // a near member beats an spPr fill on a farther one.
    for (const InheritanceXML* member : chain.nearestFirst()) {
        if (hasFill(member->child("spPr")) || childPath(member, {"style", "fillRef"})) {
            source = member;
            break;
        }
    }
    if (!source) return;
    // The reader's fill is refilled only when it is what the element's own spPr says on its own.
    std::optional<Fill> own;
    // Only noFill and solidFill are reproduced here. For an own gradient or picture the comparison
    // value stays empty, so a fill the reader already made is kept.
    if (const InheritanceXML* properties = chain.own ? chain.own->child("spPr") : nullptr) {
        if (properties->child("noFill")) {
            own = Fill::none();
        } else if (auto colour = baseColor(properties->child("solidFill"))) {
            own = Fill::solid(std::move(*colour));
        }
    }
    // The assignment takes the result of shapeFill as it is, so a reference that cannot be
    // resolved leaves the element without a fill.
    if (!element.fill || (source == chain.own && element.fill == own)) element.fill = shapeFill(*source, chain.id);
}

bool hasFill(const InheritanceXML* node) {
    if (!node) return false;
    // Direct children alone are examined, so a fill nested deeper, such as one inside an ln, does
    // not count for the node.
    return std::any_of(node->children.begin(), node->children.end(), [](const InheritanceXML& child) {
        return InheritanceXML::isDrawing(child.namespaceURI) && oneOf(child.name, fillElements);
    });
}

}  // namespace Orvessa::PresentationLayout
