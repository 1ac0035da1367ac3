#include <gtest/gtest.h>

#include <PresentationModel/ThemeAudit.hpp>

#include "Samples.hpp"

namespace PresentationModel {
namespace {

TEST(ThemeIssue, CheckOfEachCase) {
    const struct {
        ThemeIssue issue;
        AuditCheck check;
    } cases[] = {
        {ThemeIssue::missingFont(Themes::FontName("Gill Sans"), 4), AuditCheck::fontAvailability},
        {ThemeIssue::directFont(samples::namedFont("Arial")), AuditCheck::directFormatting},
        {ThemeIssue::directColor(samples::rgbColor(0x1F)), AuditCheck::directFormatting},
        {ThemeIssue::unexpectedLanguage(samples::language("de-DE")), AuditCheck::languageConformance},
        {ThemeIssue::inconsistentTheme({1, 3, {ThemeDifference::Aspect::colorScheme}}), AuditCheck::themeConsistency},
    };
    for (const auto& test : cases) EXPECT_EQ(test.issue.check(), test.check);
}

TEST(ThemeAudit, IssuesOfKeepsTheOrderOfTheList) {
    const ThemeIssue firstColor = ThemeIssue::directColor(samples::rgbColor(1));
    const ThemeIssue font = ThemeIssue::directFont(samples::namedFont("Arial"));
    const ThemeIssue secondColor = ThemeIssue::directColor(samples::rgbColor(2));
    const ThemeAudit audit{{ThemeIssue::missingFont(Themes::FontName("Arial"), 1), firstColor, font, secondColor}, {}};
    EXPECT_EQ(audit.issuesOf(AuditCheck::directFormatting), (std::vector{firstColor, font, secondColor}));
    EXPECT_TRUE(audit.issuesOf(AuditCheck::themeConsistency).empty());
    for (const auto check : allCases<AuditCheck>()) EXPECT_TRUE(ThemeAudit{}.issuesOf(check).empty());
}

TEST(ThemeAudit, EqualityOfFindingsAndInputs) {
    // Same payloads under another case, or another count, are other findings.
    EXPECT_NE(ThemeIssue::missingFont(Themes::FontName("Arial"), 1),
              ThemeIssue::missingFont(Themes::FontName("Arial"), 2));
    EXPECT_NE(ThemeIssue::directColor(samples::rgbColor(1)), ThemeIssue::directColor(samples::rgbColor(2)));
    EXPECT_NE((ThemeDifference{1, 2, {ThemeDifference::Aspect::fontScheme}}),
              (ThemeDifference{1, 2, {ThemeDifference::Aspect::fontScheme, ThemeDifference::Aspect::colorScheme}}));

    const AuditInputs unknownFonts{std::nullopt, {}};
    const AuditInputs noFonts{std::set<Themes::FontName>{}, {}};
    EXPECT_NE(unknownFonts, noFonts);
    EXPECT_EQ(noFonts, (AuditInputs{std::set<Themes::FontName>{}, {}}));
    EXPECT_NE((AuditInputs{std::nullopt, {Themes::LanguageTag("en-US")}}), unknownFonts);
}

}  // namespace
}  // namespace PresentationModel
