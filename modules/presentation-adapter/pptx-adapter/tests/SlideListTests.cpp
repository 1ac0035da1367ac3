#include "AdapterTestHelpers.hpp"
#include "SlideList.hpp"

#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <PresentationModel/MasterOutline.hpp>

#include <gtest/gtest.h>

#include <functional>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PPTXAdapter::SlideSharingFacts;
using PresentationTestSupport::SlideSpec;

namespace {

const std::string presentationRels = "ppt/_rels/presentation.xml.rels";

// Three slides; slide 2 carries notes.
PresentationBuilder threeSlides() {
    PresentationBuilder deck;
    deck.slides = {SlideSpec{}, SlideSpec{.notes = std::vector<PresentationTestSupport::RunSpec>{{.text = "n"}}},
                   SlideSpec{}};
    return deck;
}

// The deck with the presentation's relationship to slide 3 taken out: its list entry dangles.
PresentationBuilder withoutThirdSlideRelationship() {
    PresentationBuilder deck = threeSlides();
    std::string rels;
    for (const auto& [path, text] : deck.parts()) {
        if (path == presentationRels) rels = text;
    }
    const auto slide3 = rels.find("slides/slide3.xml");
    const auto start = rels.rfind("<Relationship ", slide3);
    rels.erase(start, rels.find("/>", slide3) + 2 - start);
    deck.overrides[presentationRels] = rels;
    return deck;
}

// The deck with slide 3's part left out while the presentation still names it.
PresentationBuilder withoutThirdSlidePart() {
    PresentationBuilder deck = threeSlides();
    deck.removed.insert("ppt/slides/slide3.xml");
    return deck;
}

std::string slide3ID(const PresentationDocument& document) {
    return PPTXAdapter::slideList(document).at(2).id;
}

}  // namespace

TEST(SlideList, NumbersEverySlideAndResolvesItsPart) {
    const auto slides = PPTXAdapter::slideList(openDeck(withoutThirdSlideRelationship()));
    ASSERT_EQ(slides.size(), 3u);
    for (std::size_t i = 0; i < slides.size(); ++i) EXPECT_EQ(slides[i].number, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(slides[0].path, "ppt/slides/slide1.xml");
    EXPECT_EQ(slides[1].path, "ppt/slides/slide2.xml");
    EXPECT_EQ(slides[2].path, std::nullopt);
    // A named part that is missing still resolves: whether it must exist is the reader's rule.
    EXPECT_EQ(PPTXAdapter::slideList(openDeck(withoutThirdSlidePart())).at(2).path, "ppt/slides/slide3.xml");
}

// Each read that walks the slide list states what a dangling slide means to it: the part jobs and
// the master outline need every slide's part, hidden slides need every slide's relationship (a
// named part that is missing fails on its read), and sharing facts leave the slide out.
TEST(SlideList, EachReadKeepsItsOwnRuleForADanglingSlide) {
    struct Case {
        const char* what;
        std::function<PresentationBuilder()> deck;
        std::function<std::optional<PresentationThemeError>(const PresentationDocument&)> expected;
    };
    const auto notFound = [](const PresentationDocument& document) {
        return std::optional(
            PresentationThemeError::invalidPackage("slide relationship " + slide3ID(document) + " not found"));
    };
    const Case cases[] = {
        {"part jobs, no relationship", withoutThirdSlideRelationship, notFound},
        {"part jobs, no part", withoutThirdSlidePart, notFound},
        {"master outline, no relationship", withoutThirdSlideRelationship, notFound},
        {"master outline, no part", withoutThirdSlidePart, notFound},
        {"hidden slides, no relationship", withoutThirdSlideRelationship,
         [](const PresentationDocument&) {
             return std::optional(PresentationThemeError::invalidPackage("missing slide relationship"));
         }},
        {"hidden slides, no part", withoutThirdSlidePart,
         [](const PresentationDocument&) {
             return std::optional(PresentationThemeError::invalidPackage("missing part ppt/slides/slide3.xml"));
         }},
    };
    const std::map<std::string, std::function<void(const PresentationDocument&)>> reads = {
        {"part jobs", [](const PresentationDocument& document) { document.partJobs(false); }},
        {"master outline", [](const PresentationDocument& document) { document.masterOutline(); }},
        {"hidden slides", [](const PresentationDocument& document) { document.hiddenSlideNumbers(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PresentationDocument document = openDeck(c.deck());
        const std::string what = c.what;
        const auto& read = reads.at(what.substr(0, what.find(',')));
        EXPECT_EQ(themeErrorOf([&] { read(document); }), c.expected(document));
    }
    for (const auto& deck : {withoutThirdSlideRelationship(), withoutThirdSlidePart()})
        EXPECT_EQ(openDeck(deck).sharingFacts(), (std::vector<SlideSharingFacts>{{2, true, false}}));
}
