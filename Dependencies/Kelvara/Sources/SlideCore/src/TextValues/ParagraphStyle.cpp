#include "SlideCore/ParagraphStyle.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {
namespace {

// One spacing in its two forms, and how the simple form reads as a typed one.
struct SpacingForms {
    std::optional<double> ParagraphStyle::*simple;
    std::optional<TextSpacing> ParagraphStyle::*typed;
    TextSpacing (*typedFromSimple)(double);
};

constexpr SpacingForms lineSpacingForms{&ParagraphStyle::lineSpacing, &ParagraphStyle::lineSpacingValue,
                                        &TextSpacing::percentage};
constexpr SpacingForms spaceBeforeForms{&ParagraphStyle::spaceBefore, &ParagraphStyle::spaceBeforeValue,
                                        &TextSpacing::points};
constexpr SpacingForms spaceAfterForms{&ParagraphStyle::spaceAfter, &ParagraphStyle::spaceAfterValue,
                                       &TextSpacing::points};

std::optional<TextSpacing> effective(const ParagraphStyle& style, const SpacingForms& forms) {
    if (style.*forms.typed) return style.*forms.typed;
    if (style.*forms.simple) return forms.typedFromSimple(*(style.*forms.simple));
    return std::nullopt;
}

// The overlay's setting, in typed form, wins; otherwise the base's pair stays
// exactly as it is.
void overlaySpacing(ParagraphStyle& result, const ParagraphStyle& overlay, const SpacingForms& forms) {
    if (const std::optional<TextSpacing> set = effective(overlay, forms)) {
        result.*forms.typed = set;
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

ParagraphStyle ParagraphStyle::overlaying(const ParagraphStyle& overlay) const {
    ParagraphStyle result = *this;
    if (overlay.alignment) result.alignment = overlay.alignment;
    if (overlay.level) result.level = overlay.level;
    if (overlay.leftMargin) result.leftMargin = overlay.leftMargin;
    if (overlay.indent) result.indent = overlay.indent;
    if (overlay.bullet) result.bullet = overlay.bullet;
    for (const SpacingForms& forms : {lineSpacingForms, spaceBeforeForms, spaceAfterForms})
        overlaySpacing(result, overlay, forms);
    return result;
}

JSONValue encodePayload(const Bullet::None&) {
    return noPayload();
}
JSONValue encodePayload(const Bullet::Character& bullet) {
    return unlabelled(encodeJSON(bullet.text));
}
JSONValue encodePayload(const Bullet::Numbered& bullet) {
    return JSONValue{{"_0", encodeJSON(bullet.scheme)}, {"start", encodeJSON(bullet.start)}};
}

Bullet::None decodePayload(const JSONValue&, std::type_identity<Bullet::None>) {
    return {};
}
Bullet::Character decodePayload(const JSONValue& json, std::type_identity<Bullet::Character>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}
Bullet::Numbered decodePayload(const JSONValue& json, std::type_identity<Bullet::Numbered>) {
    return {decodeMember<CanonicalText>(json, "_0"), decodeMember<std::int64_t>(json, "start")};
}

JSONValue encodePayload(const TextSpacing::Points& spacing) {
    return unlabelled(encodeJSON(spacing.value));
}
JSONValue encodePayload(const TextSpacing::Percentage& spacing) {
    return unlabelled(encodeJSON(spacing.value));
}

TextSpacing::Points decodePayload(const JSONValue& json, std::type_identity<TextSpacing::Points>) {
    return {decodeMember<double>(json, "_0")};
}
TextSpacing::Percentage decodePayload(const JSONValue& json, std::type_identity<TextSpacing::Percentage>) {
    return {decodeMember<double>(json, "_0")};
}

JSONValue encodeJSON(const Bullet& bullet) {
    return encodeCases(bullet.payload);
}

JSONValue encodeJSON(const TextSpacing& spacing) {
    return encodeCases(spacing.payload);
}

JSONValue encodeJSON(const ParagraphStyle& style) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "alignment", style.alignment);
    encodeOptionalMember(json, "level", style.level);
    encodeOptionalMember(json, "leftMargin", style.leftMargin);
    encodeOptionalMember(json, "indent", style.indent);
    encodeOptionalMember(json, "spaceBefore", style.spaceBefore);
    encodeOptionalMember(json, "spaceAfter", style.spaceAfter);
    encodeOptionalMember(json, "lineSpacing", style.lineSpacing);
    encodeOptionalMember(json, "lineSpacingValue", style.lineSpacingValue);
    encodeOptionalMember(json, "spaceBeforeValue", style.spaceBeforeValue);
    encodeOptionalMember(json, "spaceAfterValue", style.spaceAfterValue);
    encodeOptionalMember(json, "bullet", style.bullet);
    return json;
}

template <>
Bullet decodeJSON<Bullet>(const JSONValue& json) {
    return {decodeCases<decltype(Bullet::payload)>(json)};
}

template <>
TextSpacing decodeJSON<TextSpacing>(const JSONValue& json) {
    return {decodeCases<decltype(TextSpacing::payload)>(json)};
}

template <>
ParagraphStyle decodeJSON<ParagraphStyle>(const JSONValue& json) {
    return ParagraphStyle{
        .alignment = decodeOptionalMember<TextAlignment>(json, "alignment"),
        .level = decodeOptionalMember<std::int64_t>(json, "level"),
        .leftMargin = decodeOptionalMember<double>(json, "leftMargin"),
        .indent = decodeOptionalMember<double>(json, "indent"),
        .spaceBefore = decodeOptionalMember<double>(json, "spaceBefore"),
        .spaceAfter = decodeOptionalMember<double>(json, "spaceAfter"),
        .lineSpacing = decodeOptionalMember<double>(json, "lineSpacing"),
        .lineSpacingValue = decodeOptionalMember<TextSpacing>(json, "lineSpacingValue"),
        .spaceBeforeValue = decodeOptionalMember<TextSpacing>(json, "spaceBeforeValue"),
        .spaceAfterValue = decodeOptionalMember<TextSpacing>(json, "spaceAfterValue"),
        .bullet = decodeOptionalMember<Bullet>(json, "bullet"),
    };
}

}  // namespace SlideCore
