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
    return {{{TypographyRole::heading, "heading"}, {TypographyRole::body, "body"}, {TypographyRole::other, "other"}}};
}

enum class TypographyScript { western, japanese, other };

constexpr std::array<std::pair<TypographyScript, std::string_view>, 3> enumerationCases(TypographyScript) {
    return {{{TypographyScript::western, "western"},
             {TypographyScript::japanese, "japanese"},
             {TypographyScript::other, "other"}}};
}

/// What normalization does with a font that counts as both heading and body.
enum class AmbiguousRolePolicy { leaveAlone, treatAsBody, treatAsHeading };

constexpr std::array<std::pair<AmbiguousRolePolicy, std::string_view>, 3> enumerationCases(AmbiguousRolePolicy) {
    return {{{AmbiguousRolePolicy::leaveAlone, "leaveAlone"},
             {AmbiguousRolePolicy::treatAsBody, "treatAsBody"},
             {AmbiguousRolePolicy::treatAsHeading, "treatAsHeading"}}};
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
    /// The font left alone, where the skip concerns one font; the language tag
    /// for a language rule that leaves a value to a bulk language rule.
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

constexpr auto recordFields(std::type_identity<NormalizationSkip>) {
    return std::tuple{Field{"reason", &NormalizationSkip::reason}, Field{"font", &NormalizationSkip::font},
                      Field{"count", &NormalizationSkip::count}};
}

constexpr auto caseFields(std::type_identity<RepairRule::BulkFont>) {
    return std::tuple{Field{"role", &RepairRule::BulkFont::role}, Field{"script", &RepairRule::BulkFont::script},
                      Field{"source", &RepairRule::BulkFont::source}, Field{"to", &RepairRule::BulkFont::to}};
}

constexpr auto caseFields(std::type_identity<RepairRule::BulkLanguage>) {
    return std::tuple{Field{"role", &RepairRule::BulkLanguage::role},
                      Field{"script", &RepairRule::BulkLanguage::script}, Field{"to", &RepairRule::BulkLanguage::to}};
}

constexpr auto caseFields(std::type_identity<RepairRule::ReplaceFont>) {
    return std::tuple{Field{"from", &RepairRule::ReplaceFont::from}, Field{"to", &RepairRule::ReplaceFont::to},
                      Field{"slots", &RepairRule::ReplaceFont::slots}};
}

constexpr auto caseFields(std::type_identity<RepairRule::ReplaceLanguage>) {
    return std::tuple{Field{"from", &RepairRule::ReplaceLanguage::from}, Field{"to", &RepairRule::ReplaceLanguage::to}};
}

constexpr auto caseFields(std::type_identity<RepairRule::NormalizeFontsToTheme>) {
    return std::tuple{Field{"ambiguous", &RepairRule::NormalizeFontsToTheme::ambiguous}};
}

constexpr auto variantCases(std::type_identity<FontDestination>) {
    return std::array<std::string_view, 2>{"named", "theme"};
}

constexpr auto variantCases(std::type_identity<RepairRule>) {
    return std::array<std::string_view, 5>{"bulkFont", "bulkLanguage", "replaceFont", "replaceLanguage",
                                           "normalizeFontsToTheme"};
}

}  // namespace PresentationModel
