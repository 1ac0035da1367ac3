/*
 * Describes small decks with a PresentationBuilder, opens them and checks the outline of their
 * masters: which layouts belong to which master, which slides sit on each layout, what a master is
 * called, and whether it shares its theme or is preserved. The same document also yields the
 * projections that tie slides and masters to part paths. Masters, layouts and slides are numbered
 * from 1 over the whole deck, while the vectors holding them are indexed from 0.
 */
#include "AdapterTestHelpers.hpp"

#include <PPTXAdapter/MasterOutline.hpp>
#include <PresentationModel/MasterOutline.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PresentationModel::LayoutOutline;
using PresentationTestSupport::LayoutSpec;
using PresentationTestSupport::MasterSpec;

namespace {

std::vector<std::int64_t> layoutIndexes(const PresentationModel::MasterOutline& master) {
    std::vector<std::int64_t> indexes;
    for (const auto& layout : master.layouts) indexes.push_back(layout.layoutIndex);
    return indexes;
}

}  // namespace

TEST(MasterOutline, LayoutsAndSlidesAcrossMasters) {
    PresentationBuilder deck;
    deck.masters[0].name = "Main";
    deck.masters[0].layouts.push_back({"Blank", "blank", {}});
    deck.masters[0].theme.name = "Brand";
    MasterSpec second;
    // Layout numbers run on across masters: the first master holds 1, 2 and the added 3, so these
    // two become 4 and 5.
    second.layouts = {{"", std::nullopt, {}}, {"Section", "secHead", {}}};
    second.alsoListsLayouts = {2};  // already the first master's: stays there
    // This is an index into deck.masters, counted from 0, so master 2 uses the theme part of
    // master 1.
    second.sharesThemeOf = 0;
    second.name = "";
    deck.masters.push_back(second);
    MasterSpec empty;
    empty.layouts.clear();
    empty.theme.name = "Lonely";
    deck.masters.push_back(empty);
    // Layout 0 leaves slide 3 on no layout. Slides 1 and 4 both name layout 2, which gives the {1,
    // 4} expected below.
    deck.slides = {{.layout = 2}, {.layout = 5}, {.layout = 0}, {.layout = 2}, {.layout = 1}};
    deck.removed.insert("ppt/slides/_rels/slide5.xml.rels");  // a slide without relationships is on no layout
    const auto document = openDeck(deck);

    const auto outline = document.masterOutline();
    ASSERT_EQ(outline.size(), 3u);
    EXPECT_EQ(layoutIndexes(outline[0]), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(layoutIndexes(outline[1]), (std::vector<std::int64_t>{4, 5}));
    EXPECT_TRUE(outline[2].layouts.empty());

    // Slide 5 names layout 1, but its relationships are removed, so the layout's slide list stays
    // empty.
    EXPECT_EQ(outline[0].layouts[0], (LayoutOutline{1, "Title Slide", "title", {}}));
    EXPECT_EQ(outline[0].layouts[1], (LayoutOutline{2, "Title and Content", "obj", {1, 4}}));
    EXPECT_EQ(outline[1].layouts[0], (LayoutOutline{4, std::nullopt, std::nullopt, {}}));
    EXPECT_EQ(outline[1].layouts[1], (LayoutOutline{5, "Section", "secHead", {2}}));

    EXPECT_EQ(outline[0].masterIndex, 1);
    EXPECT_EQ(outline[0].displayName(), "Main");
    EXPECT_EQ(outline[1].name, std::nullopt);  // an empty name is none
    // Without a name of its own the master is shown by its theme's name, here the one it shares
    // with master 1.
    EXPECT_EQ(outline[1].displayName(), "Brand");
    EXPECT_TRUE(outline[0].sharesTheme);
    EXPECT_TRUE(outline[1].sharesTheme);
    EXPECT_FALSE(outline[2].sharesTheme);
    EXPECT_EQ(outline[2].themeName.str(), "Lonely");

    const auto projections = masterProjections(document);
    ASSERT_EQ(projections.slides.size(), 5u);
    EXPECT_EQ(projections.slides[2].layoutPath, std::nullopt);
    EXPECT_EQ(projections.slides[4].layoutPath, std::nullopt);
    EXPECT_EQ(projections.slides[1].layoutPath, "ppt/slideLayouts/slideLayout5.xml");
    EXPECT_EQ(projections.masters[1].themePath, "ppt/theme/theme1.xml");
    EXPECT_EQ(PPTXAdapter::masterProjection(2, projections.masters).path, "ppt/slideMasters/slideMaster2.xml");
    // The number counts from 1 and the deck has three masters, so 4 is the first one past the end.
    EXPECT_EQ(themeErrorOf([&] { PPTXAdapter::masterProjection(4, projections.masters); }),
              PresentationThemeError::invalidPackage("no slide master 4 in this presentation"));
}

TEST(MasterOutline, PreservedMasters) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"1", true}, {"true", true}, {"TRUE", true}, {"0", false}, {"false", false}, {"", false}, {std::nullopt, false},
    };
    for (const auto& [value, preserved] : cases) {
        SCOPED_TRACE(value.value_or("absent"));
        PresentationBuilder deck;
        deck.masters[0].preserve = value;
        EXPECT_EQ(openDeck(deck).masterOutline()[0].isPreserved, preserved);
    }
}

TEST(MasterOutline, FailsWholeOnADanglingSlide) {
    PresentationBuilder deck;
    deck.slides = {{}, {}};
    deck.removed.insert("ppt/slides/slide2.xml");
    // The master takes rId1 and the slides rId2 and rId3, so the error names the second slide. No
    // partial outline is returned.
    EXPECT_EQ(themeErrorOf([&] { openDeck(deck).masterOutline(); }),
              PresentationThemeError::invalidPackage("slide relationship rId3 not found"));

    PresentationBuilder missingLayout;
    missingLayout.masters[0].layouts.push_back({"Gone", "blank", {}});
    missingLayout.removed.insert("ppt/slideLayouts/slideLayout3.xml");  // not an existing layout: not listed
    EXPECT_EQ(openDeck(missingLayout).masterOutline()[0].layouts.size(), 2u);
}
