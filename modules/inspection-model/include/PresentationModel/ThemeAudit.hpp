#pragma once
// The audit of a presentation: what it is given, the checks it runs, the
// findings and the result.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <Themes/FontName.hpp>
#include <Themes/LanguageTag.hpp>

#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>
#include <PresentationModel/PresentationInventory.hpp>

namespace PresentationModel {

enum class AuditCheck { fontAvailability, directFormatting, languageConformance, themeConsistency };

constexpr std::array<std::pair<AuditCheck, std::string_view>, 4> enumerationCases(AuditCheck) {
    return {{{AuditCheck::fontAvailability, "fontAvailability"},
             {AuditCheck::directFormatting, "directFormatting"},
             {AuditCheck::languageConformance, "languageConformance"},
             {AuditCheck::themeConsistency, "themeConsistency"}}};
}

struct AuditInputs {
    /// The installed fonts; absent while the system has no answer (the
    /// font-availability check is then not run), unlike a known empty set.
    std::optional<std::set<Themes::FontName>> installedFonts;
    /// The expected proofing languages; empty means the language check is not run.
    std::set<Themes::LanguageTag> expectedLanguages;

    bool operator==(const AuditInputs&) const = default;
};

struct ThemeDifference {
    enum class Aspect { fontScheme, colorScheme };

    /// The master the others are compared with (the first one).
    std::int64_t referenceMasterIndex = 0;
    std::int64_t masterIndex = 0;
    std::set<Aspect> aspects;

    bool operator==(const ThemeDifference&) const = default;
};

constexpr std::array<std::pair<ThemeDifference::Aspect, std::string_view>, 2> enumerationCases(
    ThemeDifference::Aspect) {
    return {
        {{ThemeDifference::Aspect::fontScheme, "fontScheme"}, {ThemeDifference::Aspect::colorScheme, "colorScheme"}}};
}

struct ThemeIssue {
    struct MissingFont {
        Themes::FontName font;
        /// How many font occurrences resolve to the font.
        std::int64_t occurrences = 0;

        bool operator==(const MissingFont&) const = default;
    };

    /// Cases in declaration order: missingFont, directFont, directColor,
    /// unexpectedLanguage, inconsistentTheme.
    std::variant<MissingFont, FontOccurrence, ColorOccurrence, LanguageOccurrence, ThemeDifference> value;

    static ThemeIssue missingFont(Themes::FontName font, std::int64_t occurrences) {
        return {MissingFont{std::move(font), occurrences}};
    }
    static ThemeIssue directFont(FontOccurrence occurrence) { return {std::move(occurrence)}; }
    static ThemeIssue directColor(ColorOccurrence occurrence) { return {std::move(occurrence)}; }
    static ThemeIssue unexpectedLanguage(LanguageOccurrence occurrence) { return {std::move(occurrence)}; }
    static ThemeIssue inconsistentTheme(ThemeDifference difference) { return {std::move(difference)}; }

    /// The check the finding belongs to.
    AuditCheck check() const;

    bool operator==(const ThemeIssue&) const = default;
};

struct ThemeAudit {
    std::vector<ThemeIssue> issues;
    /// The checks that were not run for want of input.
    std::set<AuditCheck> unevaluated;

    /// The findings of one check, in their order in `issues`.
    std::vector<ThemeIssue> issuesOf(AuditCheck check) const;

    bool operator==(const ThemeAudit&) const = default;
};

constexpr auto recordFields(std::type_identity<ThemeDifference>) {
    return std::tuple{Field{"referenceMasterIndex", &ThemeDifference::referenceMasterIndex},
                      Field{"masterIndex", &ThemeDifference::masterIndex}, Field{"aspects", &ThemeDifference::aspects}};
}

constexpr auto recordFields(std::type_identity<ThemeAudit>) {
    return std::tuple{Field{"issues", &ThemeAudit::issues}, Field{"unevaluated", &ThemeAudit::unevaluated}};
}

constexpr auto recordFields(std::type_identity<AuditInputs>) {
    return std::tuple{Field{"installedFonts", &AuditInputs::installedFonts},
                      Field{"expectedLanguages", &AuditInputs::expectedLanguages}};
}

constexpr auto caseFields(std::type_identity<ThemeIssue::MissingFont>) {
    return std::tuple{Field{"_0", &ThemeIssue::MissingFont::font},
                      Field{"occurrences", &ThemeIssue::MissingFont::occurrences}};
}

constexpr auto variantCases(std::type_identity<ThemeIssue>) {
    return std::array<std::string_view, 5>{"missingFont", "directFont", "directColor", "unexpectedLanguage",
                                           "inconsistentTheme"};
}

}  // namespace PresentationModel
