/*
 * Layers one paragraph style over another and answers which spacing applies when a style can hold
 * it in two forms, a plain number and a typed TextSpacing. Small tables of member pointers let one
 * pair of helpers serve line spacing, space before and space after. Reading prefers the typed
 * form, and overlaying writes its result in that form. The rest maps ParagraphStyle as a keyed
 * record, and Bullet and TextSpacing as variants with one field table per case.
 */
#include "SlideCore/ParagraphStyle.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {
namespace {

// One spacing in its two forms, and how the simple form reads as a typed one.
struct SpacingForms {
    std::optional<double> ParagraphStyle::*simple;
    std::optional<TextSpacing> ParagraphStyle::*typed;
    // Gives the plain number its unit: percentage for line spacing, points for the space before
    // and after.
    TextSpacing (*typedFromSimple)(double);
};

constexpr SpacingForms lineSpacingForms{&ParagraphStyle::lineSpacing, &ParagraphStyle::lineSpacingValue,
                                        &TextSpacing::percentage};
constexpr SpacingForms spaceBeforeForms{&ParagraphStyle::spaceBefore, &ParagraphStyle::spaceBeforeValue,
                                        &TextSpacing::points};
constexpr SpacingForms spaceAfterForms{&ParagraphStyle::spaceAfter, &ParagraphStyle::spaceAfterValue,
                                       &TextSpacing::points};

std::optional<TextSpacing> effective(const ParagraphStyle& style, const SpacingForms& forms) {
    // The typed form wins when both are set: spaceBefore 6 with spaceBeforeValue percentage(20)
    // answers percentage(20), while spaceBefore 6 alone answers points(6).
    if (style.*forms.typed) return style.*forms.typed;
    if (style.*forms.simple) return forms.typedFromSimple(*(style.*forms.simple));
    return std::nullopt;
}

// The overlay's setting, in typed form, wins; otherwise the base's pair stays
// exactly as it is.
void overlaySpacing(ParagraphStyle& result, const ParagraphStyle& overlay, const SpacingForms& forms) {
    if (const std::optional<TextSpacing> set = effective(overlay, forms)) {
        result.*forms.typed = set;
        // Cleared so the result does not carry the base's old number beside the new typed value. A
        // base spaceBefore of 6 overlaid with 12 ends as spaceBeforeValue points(12) and no
        // spaceBefore.
        result.*forms.simple = std::nullopt;
    }
}

}  // namespace

std::optional<TextSpacing> ParagraphStyle::effectiveLineSpacing() const {
    return effective(*this, lineSpacingForms);
}
std::optional<TextSpacing> ParagraphStyle::effectiveSpaceBefore() const {
    return effective(*this, spaceBeforeForms);
}
std::optional<TextSpacing> ParagraphStyle::effectiveSpaceAfter() const {
    return effective(*this, spaceAfterForms);
}

// Works on a copy, so neither input changes. An unset overlay member keeps the base's value, hence
// an overlay cannot return a setting to unset.
ParagraphStyle ParagraphStyle::overlaying(const ParagraphStyle& overlay) const {
    ParagraphStyle result = *this;
    if (overlay.alignment) result.alignment = overlay.alignment;
    if (overlay.level) result.level = overlay.level;
    if (overlay.leftMargin) result.leftMargin = overlay.leftMargin;
    if (overlay.indent) result.indent = overlay.indent;
    // A Bullet holding None is still set, so it replaces the base's bullet; only an empty member
    // lets that bullet through.
    if (overlay.bullet) result.bullet = overlay.bullet;
    for (const SpacingForms& forms : {lineSpacingForms, spaceBeforeForms, spaceAfterForms})
        overlaySpacing(result, overlay, forms);
    return result;
}

constexpr auto caseFields(std::type_identity<Bullet::None>) {
    // The case carries no values, so there are no fields to list.
    return std::tuple{};
}

constexpr auto caseFields(std::type_identity<Bullet::Character>) {
    return std::tuple{Field{"_0", &Bullet::Character::text}};
}

constexpr auto caseFields(std::type_identity<Bullet::Numbered>) {
    return std::tuple{Field{"_0", &Bullet::Numbered::scheme}, Field{"start", &Bullet::Numbered::start}};
}

constexpr auto caseFields(std::type_identity<TextSpacing::Points>) {
    return std::tuple{Field{"_0", &TextSpacing::Points::value}};
}

constexpr auto caseFields(std::type_identity<TextSpacing::Percentage>) {
    return std::tuple{Field{"_0", &TextSpacing::Percentage::value}};
}

JSONValue encodeJSON(const Bullet& bullet) {
    return encodeCases(bullet.payload);
}

JSONValue encodeJSON(const TextSpacing& spacing) {
    return encodeCases(spacing.payload);
}

constexpr auto recordFields(std::type_identity<ParagraphStyle>) {
    // Both forms of a spacing have a key of their own and are listed as stored, so encoding does
    // not turn a plain number into a typed one.
    return std::tuple{Field{"alignment", &ParagraphStyle::alignment},
                      Field{"level", &ParagraphStyle::level},
                      Field{"leftMargin", &ParagraphStyle::leftMargin},
                      Field{"indent", &ParagraphStyle::indent},
                      Field{"spaceBefore", &ParagraphStyle::spaceBefore},
                      Field{"spaceAfter", &ParagraphStyle::spaceAfter},
                      Field{"lineSpacing", &ParagraphStyle::lineSpacing},
                      Field{"lineSpacingValue", &ParagraphStyle::lineSpacingValue},
                      Field{"spaceBeforeValue", &ParagraphStyle::spaceBeforeValue},
                      Field{"spaceAfterValue", &ParagraphStyle::spaceAfterValue},
                      Field{"bullet", &ParagraphStyle::bullet}};
}

JSONValue encodeJSON(const ParagraphStyle& style) {
    return FieldCoding::encodeRecord(style);
}

template <>
Bullet decodeJSON<Bullet>(const JSONValue& json) {
    // The braces wrap the decoded variant back into Bullet, and decltype makes the decoder follow
    // the payload's list of cases.
    return {decodeCases<decltype(Bullet::payload)>(json)};
}

template <>
TextSpacing decodeJSON<TextSpacing>(const JSONValue& json) {
    return {decodeCases<decltype(TextSpacing::payload)>(json)};
}

template <>
ParagraphStyle decodeJSON<ParagraphStyle>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ParagraphStyle>(json);
}

}  // namespace SlideCore
