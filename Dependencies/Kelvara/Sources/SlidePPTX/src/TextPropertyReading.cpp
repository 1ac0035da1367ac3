/*
 * Turns DrawingML text properties into the model's text, paragraph and list styles. readListStyle
 * sends each level it finds, and the default, through readStyleLevel, which joins
 * readParagraphStyle with readTextStyle on the level's default run properties. A property that is
 * absent generally gives an empty optional instead of a default, so unset stays distinct from set.
 * The readers finish by checking attributes and children against lists of known names and warning
 * about the rest, so the lists and the reading code have to change together.
 */
#include "TextPropertyReading.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include "AttributeValues.hpp"
#include "ColorReading.hpp"
#include "ReaderWarnings.hpp"

// Run, paragraph, spacing and list-style properties. None of these readers
// fails: what they do not interpret is reported and stays in the source part,
// which saving copies.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Font sizes and spacing in points share this unit: a value of 1800 is 18 points.
constexpr double hundredthsPerPoint = 100;
// A bare spacing percentage of 90000 becomes the fraction 0.9.
constexpr double thousandthsOfPercentPerUnit = 100000;
constexpr double percentPerUnit = 100;

// The entries dirty and smtClean are not read into the model; being listed only keeps them from
// raising a warning.
constexpr std::array<std::string_view, 7> knownRunAttributes = {"sz", "b", "i", "u", "lang", "dirty", "smtClean"};
// The hlinkClick child is listed to avoid a warning, although readTextStyle does not read it.
constexpr std::array<std::string_view, 5> knownRunChildren = {"latin", "ea", "cs", "solidFill", "hlinkClick"};
constexpr std::array<std::string_view, 4> knownParagraphAttributes = {"algn", "lvl", "marL", "indent"};
// The defRPr child is listed here but read by readStyleLevel, not by readParagraphStyle.
constexpr std::array<std::string_view, 7> knownParagraphChildren = {"defRPr", "lnSpc",  "spcBef",   "spcAft",
                                                                    "buNone", "buChar", "buAutoNum"};
/// The list levels, keyed 0 to 8 in the model.
constexpr std::array<std::string_view, 9> listLevelNames = {"lvl1pPr", "lvl2pPr", "lvl3pPr", "lvl4pPr", "lvl5pPr",
                                                            "lvl6pPr", "lvl7pPr", "lvl8pPr", "lvl9pPr"};

template <std::size_t N>
bool isListed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// Present and not "0", "false" or "off".
std::optional<bool> truth(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return *text != "0" && *text != "false" && *text != "off";
}

// A font element without a typeface reads the same as no element at all.
std::optional<CanonicalText> typeface(const Node& font) {
    if (!font) return std::nullopt;
    const auto name = font->attr("typeface");
    if (!name) return std::nullopt;
    return CanonicalText(*name);
}

std::optional<double> scaled(std::optional<double> value, double divisor) {
    if (!value) return std::nullopt;
    return *value / divisor;
}

/// A spacing percentage: "120%" in percent, a bare number in thousandths of a percent.
std::optional<double> spacingFraction(const std::string& text) {
    // Both spellings end as a fraction of one: "120%" gives 120 / 100 = 1.2, and "120000" gives
    // 120000 / 100000 = 1.2.
    if (text.ends_with('%')) {
        return scaled(number(text.substr(0, text.size() - 1)), percentPerUnit);
    }
    return scaled(number(text), thousandthsOfPercentPerUnit);
}

// Empty for a percentage as well as for no spacing, so for one spacing at most one of pointsOf and
// fractionOf has a value.
std::optional<double> pointsOf(const std::optional<TextSpacing>& spacing) {
    if (!spacing) return std::nullopt;
    if (const auto* points = std::get_if<TextSpacing::Points>(&spacing->payload)) return points->value;
    return std::nullopt;
}

std::optional<double> fractionOf(const std::optional<TextSpacing>& spacing) {
    if (!spacing) return std::nullopt;
    if (const auto* percentage = std::get_if<TextSpacing::Percentage>(&spacing->payload)) return percentage->value;
    return std::nullopt;
}

// The first usable element wins, in the order none, character, number. A buChar without its char
// attribute falls through to buAutoNum. Bullet::none() means bullets are switched off, while an
// empty result means the properties say nothing about them.
std::optional<Bullet> bullet(const MarkupNode& properties) {
    if (properties.child("buNone")) return Bullet::none();
    if (const Node character = properties.child("buChar")) {
        if (const auto text = character->attr("char")) return Bullet::character(CanonicalText(*text));
    }
    if (const Node numbered = properties.child("buAutoNum")) {
        const auto scheme = numbered->attr("type");
        if (!scheme) return std::nullopt;
        // Numbering without a usable start value begins at 1.
        return Bullet::numbered(CanonicalText(*scheme), integer(numbered->attr("startAt")).value_or(1));
    }
    return std::nullopt;
}

}  // namespace

TextStyle readTextStyle(const ReaderCore& reader, const Node& properties, std::string_view part) {
    TextStyle style;
    if (!properties) return style;
    // The raw text is kept because number() gives no value both for plain non-numbers and for
    // non-finite ones, and the check at the end has to tell them apart.
    const auto sizeText = properties->attr("sz");
    style.font.family = typeface(properties->child("latin"));
    style.font.size = scaled(number(sizeText), hundredthsPerPoint);
    style.font.eastAsianFamily = typeface(properties->child("ea"));
    style.font.complexScriptFamily = typeface(properties->child("cs"));

    style.bold = truth(properties->attr("b"));
    style.italic = truth(properties->attr("i"));
    const auto underline = properties->attr("u");
    // There are three outcomes: no attribute leaves the field unset, "none" gives false, and
    // anything else gives true. A "dbl" underline is therefore true here and is also reported
    // below.
    if (underline) style.underline = *underline != "none";

    // Only a solid fill becomes the text color. Another fill, such as gradFill, is not in the
    // known list and ends up in the warnings.
    if (const Node fill = properties->child("solidFill")) style.color = readColor(reader, fill, part);
    if (const auto language = properties->attr("lang")) style.language = CanonicalText(*language);

    // The model keeps only whether the text is underlined, not how.
    if (underline && *underline != "none" && *underline != "sng") {
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, properties->name(),
             "下線の種類を原本で保持します");
    }
    for (const auto& [key, value] : properties->attributes) {
        if (isListed(knownRunAttributes, key)) continue;
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, key, "未対応の文字属性を原本で保持します");
    }
    // An hlinkClick passes silently, while an element such as effectLst is reported by name.
    for (const Node& child : properties->children()) {
        if (isListed(knownRunChildren, child->name())) continue;
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, child->name(), keptElement);
    }
    // A size the strict reading refused as infinite or not a number is
    // reported; one that is simply no number is absent without a word.
    if (isNonFiniteNumber(sizeText)) {
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, properties->name(), keptElement);
    }
    return style;
}

// An absent element is simply unset, but one that is present without a usable value is reported.
// Points are tried first, and the percentage is still tried when they cannot be used.
std::optional<TextSpacing> readSpacing(const ReaderCore& reader, const Node& spacingElement, std::string_view part) {
    if (!spacingElement) return std::nullopt;
    if (const Node points = spacingElement->child("spcPts")) {
        if (const auto value = number(points->attr("val"))) {
            // A val of 600 gives 600 / 100 = 6 points.
            const double result = *value / hundredthsPerPoint;
            if (std::isfinite(result)) return TextSpacing::points(result);
        }
    }
    if (const Node percentage = spacingElement->child("spcPct")) {
        if (const auto text = percentage->attr("val")) {
            const auto fraction = spacingFraction(*text);
            // A fraction that is not finite is rejected here and falls through to the warning.
            if (fraction && std::isfinite(*fraction)) return TextSpacing::percentage(*fraction);
        }
    }
    warn(reader, SlideWarning::Code::uninterpretedFormatting, part, spacingElement->name(),
         "間隔の値または単位が未解決です", FeatureID("TXT-009"));
    return std::nullopt;
}

ParagraphStyle readParagraphStyle(const ReaderCore& reader, const Node& properties, std::string_view part) {
    ParagraphStyle style;
    if (!properties) return style;
    // An alignment the enumeration does not know leaves the field unset.
    if (const auto alignment = properties->attr("algn")) style.alignment = fromString<TextAlignment>(*alignment);
    style.level = integer(properties->attr("lvl"));
    // Margin and indent go from EMU to points: 457200 / 12700 = 36.
    style.leftMargin = scaled(number(properties->attr("marL")), emuPerPoint);
    style.indent = scaled(number(properties->attr("indent")), emuPerPoint);

    style.lineSpacingValue = readSpacing(reader, properties->child("lnSpc"), part);
    style.spaceBeforeValue = readSpacing(reader, properties->child("spcBef"), part);
    style.spaceAfterValue = readSpacing(reader, properties->child("spcAft"), part);
    // These plain fields hold one unit each, a fraction for line spacing and points for the space
    // before and after. Exact line spacing in points therefore leaves lineSpacing empty and is
    // found only in lineSpacingValue. They are derived from the Value fields, which have to be
    // read first.
    style.lineSpacing = fractionOf(style.lineSpacingValue);
    style.spaceBefore = pointsOf(style.spaceBeforeValue);
    style.spaceAfter = pointsOf(style.spaceAfterValue);

    style.bullet = bullet(*properties);

    for (const Node& child : properties->children()) {
        if (isListed(knownParagraphChildren, child->name())) continue;
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, child->name(), keptElement);
    }
    for (const auto& [key, value] : properties->attributes) {
        if (isListed(knownParagraphAttributes, key)) continue;
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, key, "段落属性を原本に保持します");
    }
    return style;
}

// Null properties are accepted and give a level with nothing set, since both readers return an
// empty style for null.
TextStyleLevel readStyleLevel(const ReaderCore& reader, const Node& properties, std::string_view part) {
    TextStyleLevel level;
    level.paragraph = readParagraphStyle(reader, properties, part);
    level.text = readTextStyle(reader, properties ? properties->child("defRPr") : nullptr, part);
    return level;
}

std::optional<TextListStyle> readListStyle(const ReaderCore& reader, const Node& listStyleElement,
                                           std::string_view part) {
    // No element gives an empty optional, while an element without levels gives a list style that
    // is present but empty.
    if (!listStyleElement) return std::nullopt;
    TextListStyle style;
    for (std::size_t index = 0; index < listLevelNames.size(); ++index) {
        if (const Node level = listStyleElement->child(listLevelNames[index])) {
            // The key is the zero-based index, so lvl3pPr is stored under 2. A level missing from
            // the file gets no key.
            style.levels[static_cast<std::int64_t>(index)] = readStyleLevel(reader, level, part);
        }
    }
    for (const Node& child : listStyleElement->children()) {
        // The defPPr element is exempt because it is read just below, into defaultStyle and not
        // into a numbered level.
        if (child->name() == "defPPr" || isListed(listLevelNames, child->name())) continue;
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, child->name(), keptElement);
    }
    if (const Node defaults = listStyleElement->child("defPPr"))
        style.defaultStyle = readStyleLevel(reader, defaults, part);
    return style;
}

}  // namespace SlidePPTX
