#pragma once
// The vocabulary of typography repairs: the rules a plan holds, where font
// changes send text, the coordinates bulk changes address text by, and the
// places font normalization left alone. TypographyRole, TypographyScript and
// FontDestination are stored in the user setting "typographyPresets", so their
// encoded form is a stored format.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <variant>

#include <Themes/FontName.hpp>
#include <Themes/FontScript.hpp>
#include <Themes/LanguageTag.hpp>
#include <Themes/ThemeFontRole.hpp>

#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

enum class TypographyRole { heading, body, other };

constexpr std::array<std::pair<TypographyRole, std::string_view>, 3> enumerationCases(TypographyRole) {
    return {{
        {TypographyRole::heading, "heading"},
        {TypographyRole::body, "body"},
        {TypographyRole::other, "other"},
    }};
}

enum class TypographyScript { western, japanese, other };

constexpr std::array<std::pair<TypographyScript, std::string_view>, 3> enumerationCases(TypographyScript) {
    return {{
        {TypographyScript::western, "western"},
        {TypographyScript::japanese, "japanese"},
        {TypographyScript::other, "other"},
    }};
}

/// What normalization does with a font that counts as both heading and body.
enum class AmbiguousRolePolicy { leaveAlone, treatAsBody, treatAsHeading };

constexpr std::array<std::pair<AmbiguousRolePolicy, std::string_view>, 3> enumerationCases(AmbiguousRolePolicy) {
    return {{
        {AmbiguousRolePolicy::leaveAlone, "leaveAlone"},
        {AmbiguousRolePolicy::treatAsBody, "treatAsBody"},
        {AmbiguousRolePolicy::treatAsHeading, "treatAsHeading"},
    }};
}

/// Where a font change sends text: a typeface by name, or the theme's heading
/// (major) or body (minor) font, written as a reference to the theme.
struct FontDestination {
    /// Cases in declaration order: named, then theme.
    std::variant<Themes::FontName, Themes::ThemeFontRole> value;

    static FontDestination named(Themes::FontName font) { return {std::move(font)}; }
    static FontDestination theme(Themes::ThemeFontRole role) { return {role}; }

    const Themes::FontName* namedValue() const { return std::get_if<Themes::FontName>(&value); }
    const Themes::ThemeFontRole* themeValue() const { return std::get_if<Themes::ThemeFontRole>(&value); }

    bool operator==(const FontDestination&) const = default;
};

struct RepairRule {
    /// Set the font of all text of a role and script; with a `source`, only
    /// text whose current font is that destination.
    struct BulkFont {
        TypographyRole role{};
        TypographyScript script{};
        std::optional<FontDestination> source;
        FontDestination to;

        bool operator==(const BulkFont&) const = default;
    };
    /// Set the existing language tags of all text of a role and script.
    struct BulkLanguage {
        TypographyRole role{};
        TypographyScript script{};
        Themes::LanguageTag to;

        bool operator==(const BulkLanguage&) const = default;
    };
    /// Replace a font that text names by hand, in the listed slots.
    struct ReplaceFont {
        Themes::FontName from;
        FontDestination to;
        std::set<Themes::FontScript> slots;

        bool operator==(const ReplaceFont&) const = default;
    };
    struct ReplaceLanguage {
        Themes::LanguageTag from;
        Themes::LanguageTag to;

        bool operator==(const ReplaceLanguage&) const = default;
    };
    /// Point hand-written names of the theme's heading or body font at the theme.
    struct NormalizeFontsToTheme {
        AmbiguousRolePolicy ambiguous{};

        bool operator==(const NormalizeFontsToTheme&) const = default;
    };

    /// Cases in declaration order: bulkFont, bulkLanguage, replaceFont,
    /// replaceLanguage, normalizeFontsToTheme.
    std::variant<BulkFont, BulkLanguage, ReplaceFont, ReplaceLanguage, NormalizeFontsToTheme> value;

    bool operator==(const RepairRule&) const = default;
};

struct NormalizationSkip {
    enum class Reason { ambiguousRole, symbolSlot, partHasNoTheme, alreadyBeingReplaced };

    Reason reason{};
    /// The font left alone, where the skip concerns one font.
    std::optional<Themes::FontName> font;
    std::int64_t count = 0;

    bool operator==(const NormalizationSkip&) const = default;
};

constexpr std::array<std::pair<NormalizationSkip::Reason, std::string_view>, 4> enumerationCases(
    NormalizationSkip::Reason) {
    using Reason = NormalizationSkip::Reason;
    return {{
        {Reason::ambiguousRole, "ambiguousRole"},
        {Reason::symbolSlot, "symbolSlot"},
        {Reason::partHasNoTheme, "partHasNoTheme"},
        {Reason::alreadyBeingReplaced, "alreadyBeingReplaced"},
    }};
}

JSONValue encodeJSON(TypographyRole value);
template <>
TypographyRole decodeJSON<TypographyRole>(const JSONValue& json);
JSONValue encodeJSON(TypographyScript value);
template <>
TypographyScript decodeJSON<TypographyScript>(const JSONValue& json);
JSONValue encodeJSON(AmbiguousRolePolicy value);
template <>
AmbiguousRolePolicy decodeJSON<AmbiguousRolePolicy>(const JSONValue& json);
JSONValue encodeJSON(const FontDestination& value);
template <>
FontDestination decodeJSON<FontDestination>(const JSONValue& json);
JSONValue encodeJSON(const RepairRule& value);
template <>
RepairRule decodeJSON<RepairRule>(const JSONValue& json);
JSONValue encodeJSON(NormalizationSkip::Reason value);
template <>
NormalizationSkip::Reason decodeJSON<NormalizationSkip::Reason>(const JSONValue& json);
JSONValue encodeJSON(const NormalizationSkip& value);
template <>
NormalizationSkip decodeJSON<NormalizationSkip>(const JSONValue& json);

}  // namespace PresentationModel

template <>
struct std::hash<PresentationModel::FontDestination> {
    std::size_t operator()(const PresentationModel::FontDestination& value) const;
};
template <>
struct std::hash<PresentationModel::RepairRule> {
    std::size_t operator()(const PresentationModel::RepairRule& value) const;
};
template <>
struct std::hash<PresentationModel::NormalizationSkip> {
    std::size_t operator()(const PresentationModel::NormalizationSkip& value) const;
};
