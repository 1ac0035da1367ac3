#include "AdapterTestHelpers.hpp"

#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace PresentationModel {
inline void PrintTo(const ExternalLink& link, std::ostream* out) {
    *out << encodeJSON(link).dump();
}
inline void PrintTo(const LinkEffect& effect, std::ostream* out) {
    *out << encodeJSON(effect).dump();
}
}  // namespace PresentationModel

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PresentationModel::ExternalLink;
using PresentationModel::LinkChange;
using PresentationModel::LinkEffect;
using PresentationModel::LinkSource;
using PresentationModel::PresentationPartKind;
using PresentationTestSupport::RunSpec;
using PresentationTestSupport::ShapeSpec;
using PresentationTestSupport::SlideSpec;
using LinkKind = ExternalLink::Kind;

namespace {

using OOXMLTestSupport::officeRel;
const std::string hyperlinkType = officeRel + "hyperlink";
const std::string slide1 = "ppt/slides/slide1.xml";
const std::string slide2 = "ppt/slides/slide2.xml";
const std::string slide1Rels = "ppt/slides/_rels/slide1.xml.rels";
const std::string slide2Rels = "ppt/slides/_rels/slide2.xml.rels";

std::string relsPart(const std::string& relationships) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           relationships + "</Relationships>";
}

// Slide 1: an internal layout relationship and two external links, one in each quote style.
const std::string slide1Links = "<Relationship Id=\"rId1\" Type=\"" + officeRel +
                                "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
                                "<Relationship Id=\"rId2\" Type=\"" +
                                hyperlinkType +
                                "\" Target='https://a.example/' TargetMode=\"External\"/>"
                                "<Relationship Id=\"rId3\" Type=\"" +
                                officeRel + "image\" Target=\"file:///b.png\" TargetMode=\"External\"/>";
const std::string slide2Links =
    "<Relationship Id=\"rId7\" Type=\"" + hyperlinkType + "\" Target=\"https://c.example/\" TargetMode=\"External\"/>";

PresentationDocument twoSlidesWithLinks() {
    PresentationBuilder deck;
    deck.slides = {SlideSpec{}, SlideSpec{}};
    deck.overrides[slide1Rels] = relsPart(slide1Links);
    deck.overrides[slide2Rels] = relsPart(slide2Links);
    return openDeck(deck);
}

LinkSource slideSource(const std::string& path, std::int64_t number) {
    return {path, PresentationPartKind::slide, number};
}

}  // namespace

TEST(ExternalLinks, ListedInPartJobOrderThenUnrankedPartsByPath) {
    PresentationBuilder deck;
    deck.masters[0].shapes = {ShapeSpec::textBox({RunSpec{.text = "m", .hyperlink = "https://master.example/"}})};
    deck.slides = {
        SlideSpec{.shapes = {ShapeSpec::textBox({RunSpec{.text = "a", .hyperlink = "https://one.example/?a=1&b=2"}})}},
        SlideSpec{.shapes = {ShapeSpec::textBox({RunSpec{.text = "b", .hyperlink = "mailto:two@example.com"}})}},
    };
    // The package's own relationships come first in the ZIP but after every part with a job.
    deck.packageRelationships = {{hyperlinkType, "https://package.example/", true}};
    deck.overrides["ppt/zz/_rels/other.xml.rels"] =
        relsPart("<Relationship Id=\"x1\" Type=\"urn:custom\" Target=\"\\\\server\\share\" TargetMode=\"external\"/>");
    deck.overrides["docProps/_rels/app.xml.rels"] = relsPart("<Relationship Id=\"v1\" Type=\"" + officeRel +
                                                             "video\" Target=\"movie.mp4\" TargetMode=\"External\"/>");

    const auto links = openDeck(deck).externalLinks();
    const std::vector<ExternalLink> expected{
        {slideSource(slide1, 1), "rId2", "https://one.example/?a=1&b=2", LinkKind::hyperlink, hyperlinkType},
        {slideSource(slide2, 2), "rId2", "mailto:two@example.com", LinkKind::hyperlink, hyperlinkType},
        {{"ppt/slideMasters/slideMaster1.xml", PresentationPartKind::slideMaster, 1},
         "rId4",
         "https://master.example/",
         LinkKind::hyperlink,
         hyperlinkType},
        {{"", std::nullopt, std::nullopt}, "rId4", "https://package.example/", LinkKind::hyperlink, hyperlinkType},
        {{"docProps/app.xml", std::nullopt, std::nullopt}, "v1", "movie.mp4", LinkKind::media, officeRel + "video"},
        {{"ppt/zz/other.xml", std::nullopt, std::nullopt}, "x1", "\\\\server\\share", LinkKind::other, "urn:custom"},
    };
    EXPECT_EQ(links, expected);
}

TEST(ExternalLinks, DeckWithoutExternalRelationshipsListsNothing) {
    PresentationBuilder deck;
    deck.slides = {SlideSpec{}};
    EXPECT_TRUE(openDeck(deck).externalLinks().empty());
}

// Parts whose relationships parse and hold no external one are passed over; a part the XML parser
// refuses is still scanned byte by byte, as before, and its links listed.
TEST(ExternalLinks, APartTheParserRefusesIsStillScanned) {
    PresentationBuilder deck;
    deck.slides = {SlideSpec{}};
    deck.overrides["ppt/zz/_rels/other.xml.rels"] = relsPart(
        "<Relationship Id=\"x1\" Type=\"urn:custom\" Target=\"https://x.example/?a&b\" TargetMode=\"External\"/>");
    const std::vector<ExternalLink> expected{{{"ppt/zz/other.xml", std::nullopt, std::nullopt},
                                              "x1",
                                              "https://x.example/?a&b",
                                              LinkKind::other,
                                              "urn:custom"}};
    EXPECT_EQ(openDeck(deck).externalLinks(), expected);
}

TEST(LinkPatches, RewritesOnlyTargetBytesEscapedForTheirQuote) {
    const PresentationDocument document = twoSlidesWithLinks();
    const std::string quoted = "https://x.example/?q=1&r='s'\"t\"";
    // White space goes in as character references, or a reader would turn it into spaces.
    const std::string spoken = "say \"hi\" it's <here>\t\n";
    const auto step = linkPatches(document, {.linkChanges = {
                                                 {slide2, "rId7", "https://c.example/"},  // already so: no change
                                                 {slide1, "rId3", spoken},
                                                 {slide1, "rId2", quoted},
                                             }});

    auto expected = relsPart(slide1Links);
    expected.replace(expected.find("https://a.example/"), 18, "https://x.example/?q=1&amp;r=&apos;s&apos;\"t\"");
    expected.replace(expected.find("file:///b.png"), 13, "say &quot;hi&quot; it's &lt;here>&#9;&#10;");
    const auto parts = patchedParts(document, step.patches);
    ASSERT_EQ(parts.size(), 1U);
    EXPECT_EQ(parts.at(slide1Rels), expected);

    // Effects in listing order: within a part, plan order.
    const std::vector<LinkEffect> effects{
        {{slideSource(slide1, 1), "rId3", "file:///b.png", LinkKind::image, officeRel + "image"}, spoken},
        {{slideSource(slide1, 1), "rId2", "https://a.example/", LinkKind::hyperlink, hyperlinkType}, quoted},
    };
    EXPECT_EQ(step.effects, effects);

    const auto after = reopened(document, step.patches).externalLinks();
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0].target, quoted);
    EXPECT_EQ(after[1].target, spoken);
}

TEST(LinkPatches, EffectsFollowTheListingNotThePlan) {
    const PresentationDocument document = twoSlidesWithLinks();
    const auto step = linkPatches(document, {.linkChanges = {
                                                 {slide2, "rId7", "https://new-c.example/"},
                                                 {slide1, "rId2", "https://new-a.example/"},
                                             }});
    ASSERT_EQ(step.effects.size(), 2U);
    EXPECT_EQ(step.effects[0].link.id(), slide1 + "#rId2");
    EXPECT_EQ(step.effects[1].link.id(), slide2 + "#rId7");
    EXPECT_EQ(step.patches.size(), 2U);
}

TEST(LinkPatches, Refusals) {
    const PresentationDocument document = twoSlidesWithLinks();
    struct Case {
        std::vector<LinkChange> changes;
        PresentationThemeError expected;
    };
    const Case cases[] = {
        {{{slide1, "rId2", "https://same.example/"}, {slide1, "rId2", "https://same.example/"}},
         PresentationThemeError::writeFailed("two changes for rId2 in ppt/slides/slide1.xml")},
        {{{slide1, "rId2", ""}},
         PresentationThemeError::writeFailed("an empty address would leave rId2 pointing at nothing")},
        {{{slide1, "rId1", "https://elsewhere.example/"}},
         PresentationThemeError::writeFailed("rId1 in ppt/slides/slide1.xml points inside the file")},
        {{{slide1, "rId9", "https://x.example/"}},
         PresentationThemeError::writeFailed("ppt/slides/slide1.xml has no relationship rId9")},
        {{{"ppt/slides/slide9.xml", "rId1", "https://x.example/"}},
         PresentationThemeError::writeFailed("no relationships for ppt/slides/slide9.xml — nothing to repoint")},
        {{{slide1, "rId2", std::string("https://x.example/\x01")}},
         PresentationThemeError::validationFailed(
             "the new address for rId2 in ppt/slides/slide1.xml holds a character a relationship cannot store")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.description());
        EXPECT_EQ(themeErrorOf([&] { linkPatches(document, {.linkChanges = c.changes}); }), c.expected);
    }
}

TEST(LinkPatches, SameIdInTwoPartsIsTwoIndependentChanges) {
    PresentationBuilder deck;
    deck.slides = {
        SlideSpec{.shapes = {ShapeSpec::textBox({RunSpec{.text = "a", .hyperlink = "https://one.example/"}})}},
        SlideSpec{.shapes = {ShapeSpec::textBox({RunSpec{.text = "b", .hyperlink = "https://two.example/"}})}},
    };
    const PresentationDocument document = openDeck(deck);
    const auto step = linkPatches(document, {.linkChanges = {{slide2, "rId2", "b:"}, {slide1, "rId2", "a:"}}});
    ASSERT_EQ(step.patches.size(), 2U);
    const auto after = reopened(document, step.patches).externalLinks();
    ASSERT_EQ(after.size(), 2U);
    EXPECT_EQ(after[0].id(), slide1 + "#rId2");
    EXPECT_EQ(after[0].target, "a:");
    EXPECT_EQ(after[1].id(), slide2 + "#rId2");
    EXPECT_EQ(after[1].target, "b:");
}

TEST(LinkPatches, NoChangesReadNothing) {
    PresentationBuilder deck;
    deck.slides = {SlideSpec{}};
    deck.overrides[slide1Rels] = "<Relationships><broken";
    const auto step = linkPatches(openDeck(deck), {});
    EXPECT_TRUE(step.patches.empty());
    EXPECT_TRUE(step.effects.empty());
}
