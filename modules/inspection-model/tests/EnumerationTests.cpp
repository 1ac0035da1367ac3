// The enumerations with stored texts: case order, texts, and exact reading.
#include <gtest/gtest.h>

#include <string>

#include <Platform/JSON.hpp>
#include <vector>

#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/ObjectContext.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationLocation.hpp>
#include <PresentationModel/RepairEffect.hpp>
#include <PresentationModel/RepairRule.hpp>
#include <PresentationModel/RunPropertySite.hpp>
#include <PresentationModel/ThemeAudit.hpp>

namespace PresentationModel {
namespace {

/// Checks the texts of all cases in declaration order, that each text reads
/// back as its case (also through JSON), and that other spellings read as nothing.
template <class E>
void expectCases(const std::vector<std::string>& texts) {
    const auto cases = allCases<E>();
    ASSERT_EQ(cases.size(), texts.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(toString(cases[i]), texts[i]);
        EXPECT_EQ(fromString<E>(texts[i]), cases[i]);
        std::string capitalised = texts[i];
        capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
        EXPECT_EQ(fromString<E>(capitalised), std::nullopt);
        EXPECT_EQ(fromString<E>(texts[i] + " "), std::nullopt);
        // The encoded form is the text as a JSON string, and reads back as the case.
        const JSONValue encoded = encodeJSON(cases[i]);
        EXPECT_EQ(encoded, JSONValue(texts[i]));
        EXPECT_EQ(decodeJSON<E>(Platform::JSON::parse(encoded.dump())), cases[i]);
        EXPECT_THROW(decodeJSON<E>(JSONValue(capitalised)), Platform::JSON::DecodingError);
    }
    EXPECT_EQ(fromString<E>(""), std::nullopt);
}

TEST(Enumerations, CasesInDeclarationOrderWithExactTexts) {
    expectCases<PresentationPartKind>({"slide", "slideLayout", "slideMaster", "notesSlide", "notesMaster",
                                       "handoutMaster", "presentation", "diagram", "chart", "theme"});
    expectCases<PresentationObjectKind>({"placeholder", "textBox", "shape", "table"});
    expectCases<TextRole>({"title", "subtitle", "body", "other"});
    expectCases<RunPropertySite>({"run", "defaultRun", "endParagraph"});
    expectCases<LanguageProperty>({"language", "alternativeLanguage"});
    expectCases<ExternalLink::Kind>({"hyperlink", "image", "oleObject", "package", "media", "other"});
    expectCases<AuditCheck>({"fontAvailability", "directFormatting", "languageConformance", "themeConsistency"});
    expectCases<ThemeDifference::Aspect>({"fontScheme", "colorScheme"});
    expectCases<DocumentProperties::Field>({"title", "subject", "creator", "lastModifiedBy", "keywords", "comments",
                                            "category", "revision", "company", "manager"});
    expectCases<PackageWeight::Category>({"pictures", "audioAndVideo", "embeddedFonts", "embeddedObjects", "slides",
                                          "layoutsAndMasters", "notes", "themes", "charts", "diagrams", "structure",
                                          "other"});
    expectCases<EmbeddedFont::Style>({"regular", "bold", "italic", "boldItalic"});
    expectCases<LayoutMatch>({"layoutType", "name", "fallback", "chosen"});
    expectCases<TypographyRole>({"heading", "body", "other"});
    expectCases<TypographyScript>({"western", "japanese", "other"});
    expectCases<AmbiguousRolePolicy>({"leaveAlone", "treatAsBody", "treatAsHeading"});
    expectCases<NormalizationSkip::Reason>({"ambiguousRole", "symbolSlot", "partHasNoTheme", "alreadyBeingReplaced"});
    expectCases<RepairExclusion>({"themeDefinition", "chartStyleParts", "bulletFonts"});
}

TEST(Enumerations, OtherSpellingsReadAsNothing) {
    EXPECT_EQ(fromString<PresentationPartKind>("slide_layout"), std::nullopt);
    EXPECT_EQ(fromString<ExternalLink::Kind>("Hyperlink"), std::nullopt);
    EXPECT_EQ(fromString<DocumentProperties::Field>("description"), std::nullopt);
    EXPECT_EQ(fromString<DocumentProperties::Field>("Manager"), std::nullopt);
    EXPECT_EQ(fromString<PackageWeight::Category>("AudioAndVideo"), std::nullopt);
    EXPECT_EQ(fromString<RepairExclusion>("bulletfonts"), std::nullopt);
    EXPECT_EQ(toString(LanguageProperty::alternativeLanguage).size(), 19u);
}

}  // namespace
}  // namespace PresentationModel
