/*
 * Checks how theme colours and fonts are read for each slide master, and which error results when
 * the way to them is broken. The path runs from the master list in the presentation through its
 * relationships to each master, then through the master's own relationships to a theme part, which
 * parseTheme reads. Tests break one step of that path at a time and compare the whole error. A
 * single unusable theme fails the call for the entire deck.
 */
#include "AdapterTestHelpers.hpp"

#include <PPTXAdapter/MasterThemes.hpp>
#include <PresentationModel/PresentationThemes.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PresentationTestSupport::ThemeSpec;
using Themes::ThemeColorSlot;

TEST(MasterThemes, SchemesOfEveryMasterInOrder) {
    PresentationBuilder deck;
    deck.masters[0].theme.name = "Corporate";
    deck.masters[0].theme.colors["accent1"] = "112233";
    // The values are the Latin, East Asian and complex script typefaces, followed by the fonts for
    // single scripts.
    deck.masters[0].theme.major = {"Georgia", "Yu Gothic", "", {{"Jpan", "Yu Mincho"}}};
    deck.masters.push_back({.name = "Second"});
    // Master 2 gets no theme part of its own, so the third master's theme is written as
    // theme2.xml, not theme3.xml.
    deck.masters[1].sharesThemeOf = 0;
    deck.masters.push_back({});
    deck.masters[2].theme.name = "Own";
    const auto document = openDeck(deck);

    const auto themes = document.themeSchemes();
    ASSERT_EQ(themes.masters.size(), 3u);
    const auto& first = themes.masters[0];
    EXPECT_EQ(first.masterIndex, 1);
    EXPECT_EQ(first.themeName.str(), "Corporate");
    // Scheme ids are built from the theme part's path and a suffix, so they depend on the part and
    // not on the master that uses it.
    EXPECT_EQ(first.fonts.id.rawValue, "ppt/theme/theme1.xml#fonts");
    EXPECT_EQ(first.fonts.name, "Office");
    EXPECT_EQ(first.fonts.major.latin->rawValue, "Georgia");
    EXPECT_EQ(first.fonts.major.eastAsian->rawValue, "Yu Gothic");
    EXPECT_EQ(first.fonts.major.complexScript, std::nullopt);  // an empty typeface is none
    EXPECT_EQ(first.fonts.major.supplemental.at(Themes::ScriptTag("Jpan")).rawValue, "Yu Mincho");
    EXPECT_EQ(first.colors.id().rawValue, "ppt/theme/theme1.xml#colors");
    EXPECT_EQ(first.colors[ThemeColorSlot::accent1], Themes::ThemeColor::rgb({0x11, 0x22, 0x33}));
    // The builder's default dark1 is a system colour, which must stay one and not be turned into a
    // plain RGB value.
    ASSERT_NE(first.colors[ThemeColorSlot::dark1].systemValue(), nullptr);

    // Two masters on one theme part: equal schemes, distinct master numbers.
    EXPECT_EQ(themes.masters[1].masterIndex, 2);
    EXPECT_EQ(themes.masters[1].fonts, first.fonts);
    EXPECT_EQ(themes.masters[1].colors, first.colors);
    EXPECT_EQ(themes.masters[2].masterIndex, 3);
    EXPECT_EQ(themes.masters[2].colors.id().rawValue, "ppt/theme/theme2.xml#colors");

    // The locations carry the same schemes along with the path of the theme part, which is how a
    // caller can see that masters 1 and 2 share one.
    const auto locations = masterThemeLocations(document);
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[1].index, 2);
    EXPECT_EQ(locations[1].themePath, "ppt/theme/theme1.xml");
    EXPECT_EQ(locations[2].fonts, themes.masters[2].fonts);
}

TEST(MasterThemes, ThemePartsThatCannotServe) {
    struct Case {
        const char* what;
        ThemeSpec theme;
        std::string detail;
    };
    // The file's names hlink and folHlink are reported as hyperlink and followedHyperlink. All
    // missing slots are gathered into one message, in slot order.
    ThemeSpec noHyperlinks;
    noHyperlinks.omittedColors = {"hlink", "folHlink"};
    ThemeSpec fontsOnly;
    fontsOnly.hasColorScheme = false;
    ThemeSpec colorsOnly;
    colorsOnly.hasFontScheme = false;
    ThemeSpec badColor;
    // G is not a hex digit, so the value fails to parse although it has the right length.
    badColor.colors["accent2"] = "12345G";
    const Case cases[] = {
        {"no hyperlink slots", noHyperlinks, "missing color slot(s): hyperlink, followedHyperlink"},
        {"no colour scheme", fontsOnly,
         "missing color slot(s): dark1, light1, dark2, light2, accent1, accent2, accent3, accent4, accent5, accent6, "
         "hyperlink, followedHyperlink"},
        {"no font scheme", colorsOnly, "fontScheme not found"},
        // The colour's own failure, not the slot it left empty.
        {"a colour that does not parse", badColor, "srgbClr with invalid val \"12345G\" in accent2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PresentationBuilder deck;
        deck.masters.push_back({});
        // The first master keeps a sound theme, so the error must name theme2.xml, and the good
        // first master does not rescue the call.
        deck.masters[1].theme = c.theme;
        EXPECT_EQ(themeErrorOf([&] { openDeck(deck).themeSchemes(); }),
                  PresentationThemeError::invalidTheme("ppt/theme/theme2.xml", c.detail));
    }
}

TEST(MasterThemes, OnlyTheFirstSchemesUnderTheThemeElementsCount) {
    // All twelve slots are filled, so the first scheme is complete by itself and nothing has to be
    // taken from the second.
    const std::string slots =
        "<dk1><srgbClr val=\"000000\"/></dk1><lt1><srgbClr val=\"FFFFFF\"/></lt1>"
        "<dk2><srgbClr val=\"222222\"/></dk2><lt2><srgbClr val=\"EEEEEE\"/></lt2>"
        "<accent1><srgbClr val=\"111111\"/></accent1><accent2><srgbClr val=\"222222\"/></accent2>"
        "<accent3><srgbClr val=\"333333\"/></accent3><accent4><srgbClr val=\"444444\"/></accent4>"
        "<accent5><srgbClr val=\"555555\"/></accent5><accent6><srgbClr val=\"666666\"/></accent6>"
        "<hlink><srgbClr val=\"0000FF\"/></hlink><folHlink><srgbClr val=\"FF00FF\"/></folHlink>";
    // Unprefixed, a second colour scheme, and an extra scheme list that is never read.
    const std::string theme =
        "<theme name=\"Plain\"><themeElements><clrScheme name=\"First\">" + slots +
        "</clrScheme><clrScheme name=\"Second\"><dk1><srgbClr val=\"ABCDEF\"/></dk1></clrScheme>"
        "<fontScheme name=\"Fonts\"><majorFont><latin typeface=\"Head\"/></majorFont><minorFont><latin "
        "typeface=\"Body\"/></minorFont></fontScheme></themeElements><extraClrSchemeLst><extraClrScheme>"
        "<clrScheme name=\"Extra\"><dk1><srgbClr val=\"nothex\"/></dk1></clrScheme></extraClrScheme>"
        "</extraClrSchemeLst></theme>";
    // The second scheme would give dark1 as ABCDEF, so the black checked below shows that the
    // first one won. The extra scheme holds a value that is not hex and would raise an error if it
    // were read.
    const auto parsed = PPTXAdapter::parseTheme(bytesOf(theme), "ppt/theme/theme1.xml");
    EXPECT_EQ(parsed.themeName, "Plain");
    EXPECT_EQ(parsed.colorSchemeName, "First");
    EXPECT_EQ(parsed.colors.at(ThemeColorSlot::dark1), Themes::ThemeColor::rgb({0, 0, 0}));
    EXPECT_EQ(parsed.fontSchemeName, "Fonts");
    EXPECT_EQ(parsed.major.latin->rawValue, "Head");
    EXPECT_EQ(parsed.minor.latin->rawValue, "Body");

    // The start tag is never closed. Only the kind and the part are checked, which leaves the
    // parser's wording free to change.
    const auto malformed = themeErrorOf([] { PPTXAdapter::parseTheme(bytesOf("<a:theme>"), "t.xml"); });
    // The checks below dereference the optional, so the test must stop here if no error came back.
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->kind(), PresentationThemeError::Kind::malformedXML);
    EXPECT_EQ(malformed->part(), "t.xml");
}

TEST(MasterThemes, MasterListFailures) {
    const std::string masterRels = "ppt/slideMasters/_rels/slideMaster1.xml.rels";
    // The target is the path of a theme that does exist in the deck, so only the external mode can
    // make the relationship unusable.
    const std::string externalTheme =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
        "Target=\"../theme/theme1.xml\" TargetMode=\"External\"/></Relationships>";
    // Each case changes a fresh default deck, so the defects do not add up.
    struct Case {
        const char* what;
        std::function<void(PresentationBuilder&)> change;
        PresentationThemeError expected;
    };
    const Case cases[] = {
        {"no master ids, checked before the relationships",
         [](auto& d) {
             // Both defects are present at once. The error about the empty master list shows which
             // check comes first.
             d.masters.clear();
             d.removed.insert("ppt/_rels/presentation.xml.rels");
         },
         PresentationThemeError::invalidPackage("no slide masters in ppt/presentation.xml")},
        {"no presentation relationships", [](auto& d) { d.removed.insert("ppt/_rels/presentation.xml.rels"); },
         PresentationThemeError::invalidPackage("ppt/_rels/presentation.xml.rels not found")},
        {"master id without relationship",
         [](auto& d) {
             // The relationships part is present but empty, so the failure moves on from the
             // missing part to the id rId1 that the master list names.
             d.overrides["ppt/_rels/presentation.xml.rels"] =
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>";
         },
         PresentationThemeError::invalidPackage("slide master relationship rId1 not found")},
        {"master without relationships", [&](auto& d) { d.removed.insert(masterRels); },
         PresentationThemeError::invalidPackage(masterRels + " not found")},
        {"external theme relationship", [&](auto& d) { d.overrides[masterRels] = externalTheme; },
         PresentationThemeError::invalidTheme("ppt/slideMasters/slideMaster1.xml", "no theme relationship")},
        {"theme part missing", [](auto& d) { d.removed.insert("ppt/theme/theme1.xml"); },
         PresentationThemeError::invalidPackage("missing part ppt/theme/theme1.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PresentationBuilder deck;
        c.change(deck);
        // The deck is opened inside the lambda, so an error raised while opening is caught and
        // compared as well.
        EXPECT_EQ(themeErrorOf([&] { masterEntries(openDeck(deck)); }), c.expected);
    }
}
