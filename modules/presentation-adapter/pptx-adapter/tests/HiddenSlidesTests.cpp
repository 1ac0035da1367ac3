#include "AdapterTestHelpers.hpp"

#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <PresentationModel/PresentationInventory.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PPTXAdapter::SlideSharingFacts;
using PresentationTestSupport::RelationshipSpec;
using PresentationTestSupport::SlideSpec;

namespace {

const std::string nsP = "http://schemas.openxmlformats.org/presentationml/2006/main";
using OOXMLTestSupport::officeRel;

// Slides whose show attributes are written as given (none: no attribute).
PresentationBuilder deckShowing(const std::vector<std::optional<std::string>>& shows) {
    PresentationBuilder deck;
    for (const auto& show : shows) deck.slides.push_back(SlideSpec{.show = show});
    return deck;
}

std::string slidePath(int number) {
    return "ppt/slides/slide" + std::to_string(number) + ".xml";
}

}  // namespace

TEST(HiddenSlides, OnlyZeroAndFalseAfterTrimmingHide) {
    const PresentationBuilder deck =
        deckShowing({"0", "false", " 0 ", "\n false\t", "1", "true", std::nullopt, "False", "00", "",
                     // Unicode blanks and line breaks trim too: no-break space, ideographic space, NEL, U+2028.
                     "\xC2\xA0"
                     "0"
                     "\xE3\x80\x80",
                     "\xC2\x85"
                     "false\xE2\x80\xA8",
                     "0\xC2\xA0"
                     "0"});
    EXPECT_EQ(openDeck(deck).hiddenSlideNumbers(), (std::vector<std::int64_t>{1, 2, 3, 4, 11, 12}));
}

TEST(HiddenSlides, RootIsRecognisedByNamespaceWhateverItsPrefix) {
    PresentationBuilder deck = deckShowing({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    deck.overrides[slidePath(1)] = "<pml:sld xmlns:pml=\"" + nsP + "\" show='false'><pml:cSld/></pml:sld>";
    deck.overrides[slidePath(2)] = "<sld xmlns=\"" + nsP + "\" show=\"0\"><cSld/></sld>";
    // A show attribute in another namespace is not the slide's own.
    deck.overrides[slidePath(3)] = "<p:sld xmlns:p=\"" + nsP + "\" xmlns:x=\"urn:x\" x:show=\"0\"><p:cSld/></p:sld>";
    // A root start tag longer than the first piece the parser is given.
    deck.overrides[slidePath(4)] =
        "<p:sld xmlns:p=\"" + nsP + "\" xmlns:x=\"urn:" + std::string(20000, 'x') + "\" show=\"0\"><p:cSld/></p:sld>";
    const PresentationDocument document = openDeck(deck);
    EXPECT_EQ(document.hiddenSlideNumbers(), (std::vector<std::int64_t>{1, 2, 4}));

    const auto step = revealPatches(document, {.slidesToReveal = {1, 2}});
    const auto parts = patchedParts(document, step.patches);
    EXPECT_EQ(parts.at(slidePath(1)), "<pml:sld xmlns:pml=\"" + nsP + "\" show='1'><pml:cSld/></pml:sld>");
    EXPECT_EQ(parts.at(slidePath(2)), "<sld xmlns=\"" + nsP + "\" show=\"1\"><cSld/></sld>");
}

TEST(HiddenSlides, Failures) {
    struct Case {
        std::string slideText;
        PresentationThemeError expected;
    };
    const Case cases[] = {
        {"<p:notes xmlns:p=\"" + nsP + "\" show=\"0\"/>",
         PresentationThemeError::malformedXML(slidePath(1), "invalid slide root")},
        {"<p:sld xmlns:p=\"urn:not-presentationml\"/>",
         PresentationThemeError::malformedXML(slidePath(1), "invalid slide root")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slideText);
        PresentationBuilder deck = deckShowing({std::nullopt});
        deck.overrides[slidePath(1)] = c.slideText;
        EXPECT_EQ(themeErrorOf([&] { openDeck(deck).hiddenSlideNumbers(); }), c.expected);
    }
}

// A slide that does not parse before its root gets the parser's error, as the other reads give it.
TEST(HiddenSlides, UnparsableSlideGivesTheParsersError) {
    for (const std::string& text : std::vector<std::string>{"not xml", "<p:sld xmlns:p=\"" + nsP + "\"", ""}) {
        SCOPED_TRACE(text);
        PresentationBuilder deck = deckShowing({std::nullopt});
        deck.overrides[slidePath(1)] = text;
        const auto hidden = themeErrorOf([&] { openDeck(deck).hiddenSlideNumbers(); });
        ASSERT_TRUE(hidden);
        EXPECT_EQ(hidden->part(), slidePath(1));
        EXPECT_NE(hidden->detail(), "invalid slide root");
        EXPECT_EQ(hidden, themeErrorOf([&] { openDeck(deck).inspect(); }));
    }
}

// The slides are checked at the same time; the failure reported is still the first in slide order.
TEST(HiddenSlides, TheFirstFailingSlideInOrderIsReported) {
    const std::string notASlide = "<p:notes xmlns:p=\"" + nsP + "\"/>";
    for (const auto& [first, second] : {std::pair{2, 7}, std::pair{7, 2}}) {
        SCOPED_TRACE(first);
        PresentationBuilder deck = deckShowing(std::vector<std::optional<std::string>>(8, "0"));
        deck.overrides[slidePath(first)] = notASlide;
        deck.overrides[slidePath(second)] = "not xml";
        const auto error = themeErrorOf([&] { openDeck(deck).hiddenSlideNumbers(); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->part(), slidePath(std::min(first, second)));
    }
}

TEST(HiddenSlides, SlideWithoutRelationshipFailsHiddenSlidesButIsLeftOutOfSharingFacts) {
    PresentationBuilder deck;
    deck.slides = {SlideSpec{.notes = std::vector<PresentationTestSupport::RunSpec>{{.text = "n"}}}, SlideSpec{}};
    // The second slide's id names a relationship the presentation part lacks.
    deck.overrides["ppt/_rels/presentation.xml.rels"] = [&] {
        std::string rels;
        for (const auto& [path, text] : deck.parts()) {
            if (path == "ppt/_rels/presentation.xml.rels") rels = text;
        }
        const auto slide2 = rels.find("slides/slide2.xml");
        const auto start = rels.rfind("<Relationship ", slide2);
        rels.erase(start, rels.find("/>", slide2) + 2 - start);
        return rels;
    }();
    const PresentationDocument document = openDeck(deck);
    EXPECT_EQ(themeErrorOf([&] { document.hiddenSlideNumbers(); }),
              PresentationThemeError::invalidPackage("missing slide relationship"));
    EXPECT_EQ(document.sharingFacts(), (std::vector<SlideSharingFacts>{{1, true, false}}));
}

TEST(RevealPatches, RevealsEachRequestedHiddenSlideOnce) {
    const PresentationDocument document = openDeck(deckShowing({"1", " 0 ", std::nullopt, "1", "false"}));
    const auto step = revealPatches(document, {.slidesToReveal = {5, 2, 5}});
    EXPECT_EQ(step.effects, (std::vector<std::int64_t>{2, 5}));

    const auto parts = patchedParts(document, step.patches);
    ASSERT_EQ(parts.size(), 2U);
    for (const auto& [number, written] : {std::pair{2, "show=\" 0 \""}, std::pair{5, "show=\"false\""}}) {
        std::string expected = partText(document, slidePath(number));
        expected.replace(expected.find(written), std::string_view(written).size(), "show=\"1\"");
        EXPECT_EQ(parts.at(slidePath(number)), expected);
    }
    EXPECT_TRUE(reopened(document, step.patches).hiddenSlideNumbers().empty());
}

TEST(RevealPatches, RefusesSlidesThatAreNotHidden) {
    const PresentationDocument document = openDeck(deckShowing({std::nullopt, "0", "1", std::nullopt, "0"}));
    for (const std::vector<std::int64_t>& request : {std::vector<std::int64_t>{3}, {2, 3}, {9}, {0}}) {
        EXPECT_EQ(themeErrorOf([&] { revealPatches(document, {.slidesToReveal = request}); }),
                  PresentationThemeError::validationFailed("only currently hidden slides can be revealed"));
    }
    const auto nothing = revealPatches(document, {});
    EXPECT_TRUE(nothing.patches.empty());
    EXPECT_TRUE(nothing.effects.empty());
}

TEST(SharingFacts, NotesAndCommentsByRelationshipType) {
    const auto notes = std::vector<PresentationTestSupport::RunSpec>{{.text = "speaker notes"}};
    PresentationBuilder deck;
    deck.slides = {
        SlideSpec{.notes = notes},
        SlideSpec{.relationships = {{officeRel + "Comments", "../comments/comment1.xml"}}},
        SlideSpec{},
        SlideSpec{.notes = notes,
                  .relationships = {{"http://schemas.microsoft.com/office/2018/10/relationships/comments",
                                     "../comments/modernComment1.xml"}}},
        SlideSpec{.relationships = {{officeRel + "comments", "https://example.com/c", true},
                                    {officeRel + "notesSlide", "https://example.com/n", true}}},
        SlideSpec{.relationships = {{officeRel + "commentAuthors", "../commentAuthors.xml"}}},
    };
    deck.removed.insert("ppt/slides/_rels/slide3.xml.rels");
    EXPECT_EQ(openDeck(deck).sharingFacts(), (std::vector<SlideSharingFacts>{
                                                 {1, true, false},
                                                 {2, false, true},
                                                 {4, true, true},
                                             }));
}
