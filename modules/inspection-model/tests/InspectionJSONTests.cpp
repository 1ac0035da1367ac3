// The encoded form of the inspection values: round trips and the shapes the
// general rules fix.
#include <gtest/gtest.h>

#include <Platform/JSON.hpp>

#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/ThemeAudit.hpp>

#include "RoundTrip.hpp"
#include "Samples.hpp"

namespace PresentationModel {
namespace {

using Platform::JSON::DecodingError;

template <class T>
void expectRefused(const char* text, const char* message = nullptr) {
    SCOPED_TRACE(text);
    try {
        decodeJSON<T>(Platform::JSON::parse(text));
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& error) {
        if (message) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(InspectionJSON, RoundTrips) {
    using Field = DocumentProperties::Field;
    expectRoundTrip(samples::runLocation());
    expectRoundTrip(PresentationLocation::wholePart(PresentationPartKind::theme, 2));
    expectRoundTrip(samples::titlePlaceholder());
    expectRoundTrip(ObjectContext{PresentationObjectKind::table, std::nullopt, std::nullopt});
    expectRoundTrip(RunPropertySite::endParagraph);
    expectRoundTrip(LanguageProperty::alternativeLanguage);
    expectRoundTrip(ColorReference::scheme(SchemeColorName("accent1")));
    expectRoundTrip(samples::namedFont("Meiryo UI"));
    expectRoundTrip(samples::themeFont());
    expectRoundTrip(samples::language("ja-JP"));
    expectRoundTrip(samples::rgbColor(0x1F));
    expectRoundTrip(samples::schemeColor("tx1"));
    expectRoundTrip(PresentationInventory{{samples::namedFont("Arial"), samples::themeFont()},
                                          {samples::language("en-US")},
                                          {samples::rgbColor(1), samples::schemeColor("accent2")},
                                          {{PresentationPartKind::slide, 2}, {PresentationPartKind::theme, 1}}});
    const ExternalLink link{{"ppt/slides/slide1.xml", PresentationPartKind::slide, 1},
                            "rId4",
                            "https://example.com/a b",
                            ExternalLink::Kind::hyperlink,
                            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"};
    expectRoundTrip(link);
    expectRoundTrip(LinkSource{"", std::nullopt, std::nullopt});
    expectRoundTrip(LinkChange{"ppt/slides/slide1.xml", "rId4", "https://example.com/b"});
    expectRoundTrip(LinkEffect{link, "https://example.com/b"});
    expectRoundTrip(ThemeAudit{
        {ThemeIssue::missingFont(Themes::FontName("Gill Sans"), 4), ThemeIssue::directFont(samples::namedFont("Arial")),
         ThemeIssue::directColor(samples::rgbColor(3)), ThemeIssue::unexpectedLanguage(samples::language("fr-FR")),
         ThemeIssue::inconsistentTheme(
             {1, 3, {ThemeDifference::Aspect::fontScheme, ThemeDifference::Aspect::colorScheme}})},
        {AuditCheck::fontAvailability, AuditCheck::languageConformance}});
    expectRoundTrip(DocumentProperties{{{Field::title, "Plan"}, {Field::company, ""}}, true, {"docProps/core.xml"}});
    expectRoundTrip(DocumentPropertyChange{Field::comments, ""});
    expectRoundTrip(PropertyEffect{Field::manager, std::nullopt, "M."});
    expectRoundTrip(PropertyEffect{Field::manager, "", "M."});
    expectRoundTrip(PackageWeight{
        5000,
        2,
        {{PackageWeight::Category::pictures, 1, 4000, 4100}, {PackageWeight::Category::structure, 1, 100, 300}},
        {{"ppt/media/image1.png", PackageWeight::Category::pictures, 4000, 4100}}});
    expectRoundTrip(EmbeddedFont{Themes::FontName("Calibri"),
                                 {{EmbeddedFont::Style::regular, "ppt/fonts/font1.fntdata", 1000},
                                  {EmbeddedFont::Style::bold, std::nullopt, 0}}});
}

TEST(InspectionJSON, EncodedShapes) {
    const struct {
        const char* name;
        JSONValue encoded;
        const char* expected;
    } cases[] = {
        {"absent optionals are left out", encodeJSON(PresentationLocation::wholePart(PresentationPartKind::slide, 1)),
         R"({"ordinal":1,"part":"slide"})"},
        {"enumeration keys make an alternating array",
         encodeJSON(PresentationInventory{{}, {}, {}, {{PresentationPartKind::slide, 2}}}),
         R"({"colors":[],"fonts":[],"languages":[],"partCounts":["slide",2]})"},
        {"rgb color", encodeJSON(ColorReference::rgb({31, 78, 121})),
         R"({"rgb":{"_0":{"blue":121,"green":78,"red":31}}})"},
        {"scheme color", encodeJSON(ColorReference::scheme(SchemeColorName("accent1"))),
         R"({"scheme":{"_0":"accent1"}})"},
        {"missing font", encodeJSON(ThemeIssue::missingFont(Themes::FontName("Gill Sans"), 4)),
         R"({"missingFont":{"_0":"Gill Sans","occurrences":4}})"},
        {"property values", encodeJSON(DocumentProperties{{{DocumentProperties::Field::comments, "x"}}, false, {}}),
         R"({"hasThumbnail":false,"parts":[],"values":["comments","x"]})"},
    };
    for (const auto& test : cases) EXPECT_EQ(test.encoded.dump(), test.expected) << test.name;
}

TEST(InspectionJSON, ReadingIsStrictWhereTheRulesSaySo) {
    const char* const caseCount = "Invalid number of keys found, expected one.";
    expectRefused<ColorReference>(R"({"rgb":{"_0":{"red":1,"green":2,"blue":3}},"scheme":{"_0":"tx1"}})", caseCount);
    expectRefused<ColorReference>(R"({"named":{"_0":"tx1"}})", caseCount);
    expectRefused<ThemeIssue>(R"({})", caseCount);
    expectRefused<PresentationPartKind>(R"("Slide")");
    expectRefused<PresentationPartKind>(R"(1)");
    expectRefused<PresentationLocation>(R"({"part":"slide"})");
    expectRefused<DocumentProperties>(R"({"values":["title"],"hasThumbnail":false,"parts":[]})");
    expectRefused<PackageWeight::Group>(R"({"category":"pictures","entryCount":1.5,"compressed":1,"uncompressed":1})");

    // Null and missing optionals read as absent; unknown members are ignored.
    EXPECT_EQ(decodeJSON<PresentationLocation>(
                  Platform::JSON::parse(R"({"part":"notesSlide","ordinal":3,"partName":null,"extra":true})")),
              PresentationLocation::wholePart(PresentationPartKind::notesSlide, 3));
    // A case object with an unrelated extra member still decodes.
    EXPECT_EQ(decodeJSON<ColorReference>(Platform::JSON::parse(R"({"scheme":{"_0":"bg1"},"other":1})")),
              ColorReference::scheme(SchemeColorName("bg1")));
}

}  // namespace
}  // namespace PresentationModel
