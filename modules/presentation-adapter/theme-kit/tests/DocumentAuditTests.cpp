/*
 * Checks the one-call audit on decks built in memory. The first test audits a deck with planted
 * faults and compares the result with the engine run directly over the same reads, then with the
 * exact issues expected. It audits the same document again with empty inputs to see which checks
 * drop out. The second test damages one slide and expects the reader's error to come through with
 * its kind and part.
 */
#include <PresentationThemeKit/DocumentAudit.hpp>

#include <AuditEngine/AuditEngine.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <gtest/gtest.h>

using namespace PresentationModel;
using PresentationTestSupport::PresentationBuilder;
using PresentationTestSupport::RunSpec;
using PresentationTestSupport::ShapeSpec;

namespace {

// The bytes are built here and passed with shared ownership, so the deck may be a temporary that
// ends with the call.
PPTXAdapter::PresentationDocument open(const PresentationBuilder& deck) {
    return PPTXAdapter::PresentationDocument::open(
        "deck.pptx", std::make_shared<const PresentationTestSupport::Bytes>(deck.build()));
}

PresentationBuilder twoMasterDeck() {
    PresentationBuilder deck;
    deck.masters.push_back({});
    // The builder starts with one master, so the pushed one has index 1 and appears as master 2 in
    // the expected issue.
    deck.masters[1].theme.colors["accent3"] = "010203";
    // The first run carries the font, language and colour faults together; the second uses a theme
    // font and the expected language, so it should add no issue.
    deck.slides.push_back({.shapes = {ShapeSpec::textBox({RunSpec{
                                          .text = "a", .latin = "Missing Face", .lang = "it-IT", .color = "C00000"}}),
                                      ShapeSpec::textBox({RunSpec{.text = "b", .latin = "+mn-lt", .lang = "en-US"}})}});
    return deck;
}

}  // namespace

TEST(DocumentAudit, AuditsTheInventoryAndTheMasterThemes) {
    const auto document = open(twoMasterDeck());
    const AuditInputs inputs{std::set{Themes::FontName("Calibri")}, {Themes::LanguageTag("en-US")}};
    const ThemeAudit audit = PresentationThemeKit::audit(document, inputs);

    EXPECT_EQ(audit, AuditEngine::audit(document.inspect(), document.themeSchemes(), inputs));
    EXPECT_EQ(audit.issuesOf(AuditCheck::fontAvailability),
              std::vector{ThemeIssue::missingFont(Themes::FontName("Missing Face"), 1)});
    // Stops the test unless there is exactly one issue, since languages[0] is read further down.
    ASSERT_EQ(audit.issuesOf(AuditCheck::languageConformance).size(), 1u);
    EXPECT_EQ(audit.issuesOf(AuditCheck::themeConsistency),
              std::vector{ThemeIssue::inconsistentTheme({1, 2, {ThemeDifference::Aspect::colorScheme}})});
    EXPECT_TRUE(audit.unevaluated.empty());

    // The named face and the explicit colour of the first run are direct; the theme font is not.
    const auto direct = audit.issuesOf(AuditCheck::directFormatting);
    // One run yields two issues, font first and colour second; the indexed lookups below rely on
    // that count and order.
    ASSERT_EQ(direct.size(), 2u);
    const auto* font = std::get_if<FontOccurrence>(&direct[0].value);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->resolvedFont, Themes::FontName("Missing Face"));
    EXPECT_NE(std::get_if<ColorOccurrence>(&direct[1].value), nullptr);
    const auto languages = audit.issuesOf(AuditCheck::languageConformance);
    const auto* language = std::get_if<LanguageOccurrence>(&languages[0].value);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->tag, Themes::LanguageTag("it-IT"));

    // Without installed fonts or expected languages those two checks are not run, the others are.
    const ThemeAudit bare = PresentationThemeKit::audit(document, {});
    EXPECT_EQ(bare.unevaluated, (std::set{AuditCheck::fontAvailability, AuditCheck::languageConformance}));
    EXPECT_EQ(bare.issuesOf(AuditCheck::directFormatting), direct);
    EXPECT_EQ(bare.issuesOf(AuditCheck::themeConsistency).size(), 1u);
}

TEST(DocumentAudit, ReadFailuresPassThrough) {
    PresentationBuilder deck = twoMasterDeck();
    // The root element is never closed, so the slide is not well-formed XML.
    deck.overrides["ppt/slides/slide1.xml"] = "<p:sld>";
    try {
        // Opening happens inside the try as well, so the error may come from either step.
        PresentationThemeKit::audit(open(deck), {});
        FAIL() << "the audit of a broken deck returned";
    } catch (const PresentationThemeError& error) {
        EXPECT_EQ(error.kind(), PresentationThemeError::Kind::malformedXML);
        EXPECT_EQ(error.part(), "ppt/slides/slide1.xml");
    }
}
