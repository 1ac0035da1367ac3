#include <Tavolin/AuditSummary.hpp>
#include <Tavolin/FontUsage.hpp>

#include "InventorySamples.hpp"

#include <gtest/gtest.h>

namespace {

using namespace TavolinTesting;
using Tavolin::FontUsage;
using Tavolin::NamedCount;
using Themes::FontName;

TEST(AuditSummary, CountsChecksAndListsNamesByCountThenName) {
    ThemeAudit audit;
    for (auto [name, times] : {std::pair{"Zeta", 5}, {"beta", 3}, {"Alpha", 3}})
        for (int time = 0; time < times; ++time) audit.issues.push_back(ThemeIssue::directFont(namedFont(name)));
    audit.issues.push_back(ThemeIssue::directFont(themeFont("Calibri")));  // counted, not listed
    audit.issues.push_back(ThemeIssue::missingFont(FontName("Meiryo"), 4));
    audit.issues.push_back(ThemeIssue::missingFont(FontName("Meiryo"), 2));
    audit.issues.push_back(ThemeIssue::directColor(rgbColor("ff0000")));
    audit.issues.push_back(ThemeIssue::directColor(schemeColor("accent2")));
    audit.issues.push_back(ThemeIssue::unexpectedLanguage(language("de-DE")));
    const ThemeDifference difference{1, 2, {ThemeDifference::Aspect::fontScheme}};
    audit.issues.push_back(ThemeIssue::inconsistentTheme(difference));

    const auto summary = Tavolin::makeSummary(audit);
    using PresentationModel::AuditCheck;
    EXPECT_EQ(summary.counts, (std::map<AuditCheck, std::int64_t>{{AuditCheck::directFormatting, 14},
                                                                  {AuditCheck::fontAvailability, 2},
                                                                  {AuditCheck::languageConformance, 1},
                                                                  {AuditCheck::themeConsistency, 1}}));
    EXPECT_EQ(summary.directFonts, (std::vector<NamedCount>{{"direct-font:Zeta", "Zeta", 5},
                                                            {"direct-font:Alpha", "Alpha", 3},
                                                            {"direct-font:beta", "beta", 3}}));
    EXPECT_EQ(summary.missingFonts, (std::vector<NamedCount>{{"font:Meiryo", "Meiryo", 6}}));
    EXPECT_EQ(summary.directColors, (std::vector<NamedCount>{{"direct-color:FF0000", "FF0000", 1}}));
    EXPECT_EQ(summary.unexpectedLanguages, (std::vector<NamedCount>{{"lang:de-DE", "de-DE", 1}}));
    EXPECT_EQ(summary.themeDifferences, std::vector<ThemeDifference>{difference});

    const auto empty = Tavolin::makeSummary({});
    EXPECT_TRUE(empty.counts.empty() && empty.missingFonts.empty() && empty.directFonts.empty() &&
                empty.directColors.empty() && empty.unexpectedLanguages.empty() && empty.themeDifferences.empty());
}

TEST(FontUsage, GroupsByResolvedFontWithTheUnresolvedRowLast) {
    std::vector<FontOccurrence> fonts;
    for (int time = 0; time < 3; ++time) fonts.push_back(namedFont("Arial"));
    for (int time = 0; time < 2; ++time) fonts.push_back(themeFont("Arial"));
    fonts.push_back(themeFont(std::nullopt));
    fonts.push_back(themeFont("Zeta"));
    fonts.push_back(namedFont("Yu Gothic"));
    fonts.push_back(themeFont(std::nullopt));
    fonts.push_back(themeFont("Zeta"));

    const std::vector<FontUsage> expected = {
        {FontName("Arial"), 5, 3, 2, false},
        {FontName("Zeta"), 2, 0, 2, true},
        {std::nullopt, 2, 0, 2, false},
        {FontName("Yu Gothic"), 1, 1, 0, true},
    };
    const auto usage = Tavolin::makeFontUsage(fonts, {FontName("Arial")});
    EXPECT_EQ(usage, expected);
    EXPECT_EQ(usage[2].identity(), "unresolved");
    EXPECT_EQ(usage[0].identity(), "font:Arial");
    EXPECT_EQ(Tavolin::makeFontUsage(fonts, {FontName("Arial")}), usage);

    // Nothing installed: every named font is missing, the unresolved row never.
    for (const auto& row : Tavolin::makeFontUsage(fonts, {})) EXPECT_EQ(row.isMissing, row.font.has_value());
}

TEST(LanguageUsage, TagsDifferingInCaseAreTwoLanguages) {
    const auto usage = Tavolin::makeLanguageUsage(
        {language("en-US"), language("ja-JP"), language("EN-us"), language("ja-JP"), language("de-DE")});
    const std::vector<Tavolin::LanguageUsage> expected = {
        {Themes::LanguageTag("ja-JP"), 2},
        {Themes::LanguageTag("EN-us"), 1},
        {Themes::LanguageTag("de-DE"), 1},
        {Themes::LanguageTag("en-US"), 1},
    };
    EXPECT_EQ(usage, expected);
}

}  // namespace
