/*
 * Feeds small hand-written XML parts to RunPropertyCollector and compares the fonts, languages and
 * colours it reports, in document order, with expected records. A test passes its XML through
 * collect(), which wraps it in a PartJob with a fixed part index and path and, by default, the
 * theme fonts of scheme(). slide() supplies the surrounding shape when a test is about one text
 * body. at() builds the expected location and must agree with the index in collect() and the slide
 * name in slide(). The tests share no mutable state, so they can run in any order.
 */
#include "AdapterTestHelpers.hpp"

#include <PPTXAdapter/RunPropertyCollector.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PartInventory;
using PPTXAdapter::PartJob;
using PPTXAdapter::PartScope;
using PPTXAdapter::RunPropertyCollector;
using PresentationModel::ColorReference;
using PresentationModel::LanguageProperty;
using PresentationModel::ObjectContext;
using PresentationModel::PresentationLocation;
using PresentationModel::PresentationObjectKind;
using PresentationModel::PresentationPartKind;
using PresentationModel::RunPropertySite;
using PresentationModel::TextRole;
using Themes::FontName;
using Themes::FontReference;
using Themes::FontScript;
using Themes::ThemeFontRole;

namespace {

// Starts with a space so that it can follow a root element's name directly. The URIs are short
// dummies, so the expectations hold only while the collector does not insist on the real namespace
// URIs.
const std::string ns = R"( xmlns:a="a" xmlns:p="p" xmlns:c="c" xmlns:dgm="d" xmlns:mc="m")";

// Leaves the minor complex-script face unset, so that a test can point a theme token at an empty
// slot and see it stay unresolved.
Themes::ThemeFontScheme scheme() {
    Themes::ThemeFontScheme fonts;
    fonts.id = Themes::ThemeID("ppt/theme/theme1.xml#fonts");
    fonts.major.latin = FontName("Heading Face");
    fonts.minor.latin = FontName("Body Face");
    fonts.minor.eastAsian = FontName("Body EA");
    return fonts;
}

// Passing std::nullopt as fonts gives the job a null scheme pointer, which is how a part without a
// theme is tested; leaving the argument out gives scheme().
PartInventory collect(const std::string& xml, PresentationPartKind kind = PresentationPartKind::slide,
                      PartScope scope = PartScope::whole, std::optional<Themes::ThemeFontScheme> fonts = scheme()) {
    const PartJob job{0,
                      kind,
                      4,
                      "ppt/part.xml",
                      fonts ? std::make_shared<const Themes::ThemeFontScheme>(std::move(*fonts)) : nullptr,
                      scope};
    // The span views the caller's bytes without copying them. Many callers pass a temporary string
    // that is gone once the statement ends, and read the inventory afterwards, so the inventory
    // has to own its text.
    return RunPropertyCollector::collect(std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), job);
}

// A slide with one shape around the given text body content.
std::string slide(const std::string& body, const std::string& nvPr = "<p:nvPr/>") {
    // The name "Intro", the id 7 and the shape name "Body 2" come back in expected locations and
    // object contexts. nvPr replaces the whole element, so a caller passes a complete p:nvPr to
    // make the shape a placeholder.
    return "<p:sld" + ns + R"(><p:cSld name="Intro"><p:spTree><p:sp><p:nvSpPr><p:cNvPr id="7" name="Body 2"/>)" +
           "<p:cNvSpPr/>" + nvPr + "</p:nvSpPr><p:txBody>" + body + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// Paragraphs and runs count from 1, so at(1, 1) is the first run of the first paragraph. The 4
// repeats the index set in collect(), and partName must be nullopt for parts that have no named
// p:cSld.
PresentationLocation at(std::optional<std::int64_t> paragraph, std::optional<std::int64_t> run,
                        std::optional<std::int64_t> level = std::nullopt,
                        PresentationPartKind kind = PresentationPartKind::slide,
                        std::optional<std::string> partName = "Intro") {
    return {kind,      4,   partName ? std::optional<PresentationModel::CanonicalText>(*partName) : std::nullopt,
            paragraph, run, level};
}

// A reference to a theme font has no named value and shows up as "theme", so a list can mix both
// sorts and still prove order and count.
std::vector<std::string> typefaces(const PartInventory& inventory) {
    std::vector<std::string> names;
    for (const auto& font : inventory.fonts)
        names.push_back(font.reference.namedValue() ? font.reference.namedValue()->rawValue : "theme");
    return names;
}

}  // namespace

TEST(RunPropertyCollector, RunWithThemeFontLanguageAndText) {
    // The element and the token are read separately: a:ea sets the script the font is used for,
    // while "+mn-cs" sets which theme face it refers to. The second font is therefore East Asian
    // in use but refers to the minor complex-script face.
    const auto inventory = collect(slide(
        R"(<a:p><a:r><a:rPr lang="de-DE" altLang="en-US"><a:latin typeface="+mn-lt"/><a:ea typeface="+mn-cs"/></a:rPr>)"
        R"(<a:t>Hallo</a:t></a:r></a:p>)",
        R"(<p:nvPr><p:ph type="body" idx="1"/></p:nvPr>)"));
    const ObjectContext object{PresentationObjectKind::placeholder, "Body 2", 7};
    ASSERT_EQ(inventory.fonts.size(), 2u);
    // "+mn-lt" resolves through the scheme to the minor Latin face, "Body Face". The preview
    // "Hallo" stands after the properties in the XML, so a record cannot be complete until the
    // run's text has been read.
    EXPECT_EQ(inventory.fonts[0],
              (PresentationModel::FontOccurrence{FontReference::theme(ThemeFontRole::minor, FontScript::latin),
                                                 FontName("Body Face"), FontScript::latin, RunPropertySite::run,
                                                 at(1, 1), object, TextRole::body, "Hallo"}));
    // The scheme has no minor complex-script face: the reference stays unresolved.
    EXPECT_EQ(inventory.fonts[1].reference, FontReference::theme(ThemeFontRole::minor, FontScript::complexScript));
    EXPECT_EQ(inventory.fonts[1].script, FontScript::eastAsian);
    EXPECT_EQ(inventory.fonts[1].resolvedFont, std::nullopt);
    // lang and altLang on the same element give two records, in that order.
    ASSERT_EQ(inventory.languages.size(), 2u);
    EXPECT_EQ(inventory.languages[0],
              (PresentationModel::LanguageOccurrence{Themes::LanguageTag("de-DE"), LanguageProperty::language,
                                                     RunPropertySite::run, at(1, 1), object, TextRole::body, "Hallo"}));
    EXPECT_EQ(inventory.languages[1].property, LanguageProperty::alternativeLanguage);
}

TEST(RunPropertyCollector, ThemeTokensWithoutSchemeStayUnresolved) {
    // The token is still understood without a scheme: "+mj-lt" gives a major Latin reference, and
    // just the resolved face is missing.
    const auto inventory = collect(slide(R"(<a:p><a:r><a:rPr><a:latin typeface="+mj-lt"/></a:rPr></a:r></a:p>)"),
                                   PresentationPartKind::slide, PartScope::whole, std::nullopt);
    ASSERT_EQ(inventory.fonts.size(), 1u);
    EXPECT_EQ(inventory.fonts[0].reference, FontReference::theme(ThemeFontRole::major, FontScript::latin));
    EXPECT_EQ(inventory.fonts[0].resolvedFont, std::nullopt);
}

TEST(RunPropertyCollector, EachFontSlotCountsOncePerSite) {
    // The first element for a slot uses it up even when its typeface is empty, so "Second" is not
    // taken as a replacement and "Again" loses to "EA Face". "Nested" is dropped because it sits
    // inside a:hlinkClick and not directly under the run properties.
    const auto inventory = collect(slide(
        R"(<a:p><a:r><a:rPr><a:latin typeface=""/><a:latin typeface="Second"/><a:ea typeface="EA Face"/>)"
        R"(<a:sym typeface="Wingdings"/><a:ea typeface="Again"/><a:hlinkClick><a:latin typeface="Nested"/></a:hlinkClick>)"
        R"(</a:rPr><a:t>x</a:t></a:r></a:p>)"));
    EXPECT_EQ(typefaces(inventory), (std::vector<std::string>{"EA Face", "Wingdings"}));
    EXPECT_EQ(inventory.fonts[1].script, FontScript::symbol);
}

TEST(RunPropertyCollector, OnlyTheFirstValidDirectFillColourCounts) {
    struct Case {
        std::string properties;
        std::vector<ColorReference> expected;
    };
    // Unlike an empty typeface, an invalid colour does not use up the slot: "12345G" is not
    // hexadecimal, so the next fill counts, and "#00ff80" is accepted with its hash and lower case
    // as 0, 255, 128. A valid scheme colour ends the search. Outline, highlight and gradient
    // colours are not direct solid fills and give nothing.
    const Case cases[] = {
        {R"(<a:solidFill><a:srgbClr val="12345G"/></a:solidFill><a:solidFill><a:srgbClr val="#00ff80"/></a:solidFill>)",
         {ColorReference::rgb({0x00, 0xFF, 0x80})}},
        {R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)",
         {ColorReference::scheme(PresentationModel::SchemeColorName("accent2"))}},
        {R"(<a:ln><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln><a:highlight><a:srgbClr val="00FF00"/></a:highlight>)",
         {}},
        {R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs></a:gsLst></a:gradFill>)", {}},
        {R"(<a:solidFill><a:srgbClr val=""/></a:solidFill>)", {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.properties);
        const auto inventory =
            collect(slide("<a:p><a:r><a:rPr>" + testCase.properties + "</a:rPr><a:t>x</a:t></a:r></a:p>"));
        std::vector<ColorReference> colors;
        for (const auto& color : inventory.colors) colors.push_back(color.color);
        EXPECT_EQ(colors, testCase.expected);
    }
}

TEST(RunPropertyCollector, AlternateContentReadsTheFirstBranchOnly) {
    const std::string run = R"(<a:p><a:r><a:rPr lang="%"><a:latin typeface="%"/><a:solidFill><a:srgbClr val="111111"/>)"
                            R"(</a:solidFill></a:rPr><a:t>%</a:t></a:r></a:p>)";
    auto body = [&](const std::string& name) {
        std::string text = run;
        // The search restarts at the front after each replacement, so it ends only because the
        // names put in hold no percent sign themselves.
        for (auto at = text.find('%'); at != std::string::npos; at = text.find('%')) text.replace(at, 1, name);
        return "<p:sp><p:txBody>" + text + "</p:txBody></p:sp>";
    };
    // The branch is picked by position and not by its name. The first block starts with Choice and
    // the second, without prefixes, with Fallback, so "Choice" and "Unprefixed" are read while
    // "Fallback" and "Late" are skipped. "After" shows that reading resumes once a block has
    // closed.
    const std::string xml = "<p:sld" + ns + "><p:cSld><p:spTree><mc:AlternateContent><mc:Choice Requires=\"x\">" +
                            body("Choice") + "</mc:Choice><mc:Fallback>" + body("Fallback") +
                            "</mc:Fallback></mc:AlternateContent>" + "<AlternateContent><Fallback>" +
                            body("Unprefixed") + "</Fallback><Choice>" + body("Late") + "</Choice></AlternateContent>" +
                            body("After") + "</p:spTree></p:cSld></p:sld>";
    const auto inventory = collect(xml);
    EXPECT_EQ(typefaces(inventory), (std::vector<std::string>{"Choice", "Unprefixed", "After"}));
    ASSERT_EQ(inventory.languages.size(), 3u);
    EXPECT_EQ(inventory.languages[1].previewText, "Unprefixed");
    // One colour for each of the three bodies read; a skipped branch must not leak its fill any
    // more than its font or language.
    EXPECT_EQ(inventory.colors.size(), 3u);
}

TEST(RunPropertyCollector, ThemePartYieldsOnlyObjectDefaults) {
    // Holds three Latin faces: one in the font scheme, one in the object defaults and one in an
    // extension list. The first is not inside run properties, so it is not reported even when the
    // part is read whole.
    const std::string theme =
        "<a:theme" + ns +
        R"(><a:themeElements><a:fontScheme name="x"><a:majorFont>)"
        R"(<a:latin typeface="Scheme Face"/></a:majorFont></a:fontScheme></a:themeElements>)"
        R"(<a:objectDefaults><a:spDef><a:lstStyle><a:lvl1pPr><a:defRPr lang="fr-FR">)"
        R"(<a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle></a:spDef></a:objectDefaults>)"
        R"(<a:extLst><a:defRPr><a:latin typeface="Outside"/></a:defRPr></a:extLst></a:theme>)";
    const auto inventory = collect(theme, PresentationPartKind::theme, PartScope::objectDefaults);
    ASSERT_EQ(inventory.fonts.size(), 1u);
    EXPECT_EQ(inventory.fonts[0].resolvedFont, FontName("Body Face"));
    EXPECT_EQ(inventory.fonts[0].site, RunPropertySite::defaultRun);
    // Level 1 comes from the element name a:lvl1pPr. A theme has no slide name, and these defaults
    // stand in no paragraph or run.
    EXPECT_EQ(inventory.fonts[0].location,
              at(std::nullopt, std::nullopt, 1, PresentationPartKind::theme, std::nullopt));
    EXPECT_EQ(inventory.languages.size(), 1u);
    // The same part read whole also yields the properties outside the object defaults.
    EXPECT_EQ(typefaces(collect(theme, PresentationPartKind::theme, PartScope::whole)),
              (std::vector<std::string>{"theme", "Outside"}));
}

TEST(RunPropertyCollector, PlaceholderTypesGiveTextRoles) {
    struct Case {
        std::string nvPr;
        PresentationObjectKind kind;
        std::optional<TextRole> role;
    };
    // A p:ph without a type, or with one such as "dt", still makes a placeholder, with the role
    // other. In the last case the p:ph lies inside p:extLst and not directly under p:nvPr, so the
    // object stays a plain shape without a role.
    const Case cases[] = {
        {R"(<p:nvPr><p:ph/></p:nvPr>)", PresentationObjectKind::placeholder, TextRole::other},
        {R"(<p:nvPr><p:ph type="ctrTitle"/></p:nvPr>)", PresentationObjectKind::placeholder, TextRole::title},
        {R"(<p:nvPr><p:ph type="title"/></p:nvPr>)", PresentationObjectKind::placeholder, TextRole::title},
        {R"(<p:nvPr><p:ph type="subTitle"/></p:nvPr>)", PresentationObjectKind::placeholder, TextRole::subtitle},
        {R"(<p:nvPr><p:ph type="dt"/></p:nvPr>)", PresentationObjectKind::placeholder, TextRole::other},
        {R"(<p:nvPr><p:extLst><p:ph type="title"/></p:extLst></p:nvPr>)", PresentationObjectKind::shape, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.nvPr);
        const auto inventory = collect(slide(R"(<a:p><a:r><a:rPr lang="en-US"/></a:r></a:p>)", testCase.nvPr));
        ASSERT_EQ(inventory.languages.size(), 1u);
        EXPECT_EQ(inventory.languages[0].object->kind, testCase.kind);
        EXPECT_EQ(inventory.languages[0].textRole, testCase.role);
    }
}

// A paragraph's index goes to its runs and to its own defaults ("pPr" > "defRPr"); defaults met
// anywhere else inside the paragraph stand for no paragraph.
TEST(RunPropertyCollector, DefaultRunTakesAParagraphIndexOnlyUnderPPr) {
    // The first paragraph has no properties to report but is still counted, which makes the second
    // one number 2.
    const auto inventory = collect(slide(R"(<a:p><a:r><a:t>one</a:t></a:r></a:p>)"
                                         R"(<a:p><a:pPr><a:defRPr lang="own"/></a:pPr><a:defRPr lang="loose"/>)"
                                         R"(<a:r><a:rPr lang="run"/><a:t>x</a:t></a:r></a:p>)"));
    ASSERT_EQ(inventory.languages.size(), 3u);
    EXPECT_EQ(inventory.languages[0].location, at(2, std::nullopt));
    EXPECT_EQ(inventory.languages[1].location, at(std::nullopt, std::nullopt));
    EXPECT_EQ(inventory.languages[2].location, at(2, 1));
}

TEST(RunPropertyCollector, SitesOfParagraphsListLevelsAndTextStyles) {
    const std::string master =
        "<p:sldMaster" + ns +
        R"(><p:cSld><p:spTree><p:sp><p:nvSpPr><p:cNvPr id="+3" name=""/><p:cNvSpPr txBox="1"/>)"
        R"(</p:nvSpPr><p:txBody><a:lstStyle><a:lvl2pPr><a:defRPr lang="l2"/></a:lvl2pPr><a:lvlXpPr><a:defRPr lang="lx"/>)"
        R"(</a:lvlXpPr></a:lstStyle><a:p><a:r><a:t>one</a:t></a:r></a:p><a:p><a:pPr><a:defRPr lang="ppr"/></a:pPr>)"
        R"(<a:r><a:t>a</a:t></a:r><a:fld><a:rPr lang="fld"/><a:t>b</a:t></a:fld><a:br><a:rPr lang="br"/></a:br>)"
        R"(<a:endParaRPr lang="end"/></a:p></p:txBody></p:sp></p:spTree></p:cSld>)"
        R"(<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr lang="title"/></a:lvl1pPr></p:titleStyle>)"
        R"(<p:otherStyle><a:defPPr><a:defRPr lang="other"/></a:defPPr></p:otherStyle></p:txStyles></p:sldMaster>)";
    // Runs, fields and line breaks share one counter: in the second paragraph a:r is 1, a:fld is 2
    // and a:br is 3. The end-of-paragraph properties belong to the paragraph and get no run
    // number.
    const auto inventory = collect(master, PresentationPartKind::slideMaster);
    struct Row {
        std::string tag;
        RunPropertySite site;
        PresentationLocation location;
        std::optional<TextRole> role;
        std::optional<std::string> preview;
    };
    // The master's p:cSld has no name attribute, so its locations carry no part name.
    const auto in = [](std::optional<std::int64_t> paragraph, std::optional<std::int64_t> run,
                       std::optional<std::int64_t> level = std::nullopt) {
        return at(paragraph, run, level, PresentationPartKind::slideMaster, std::nullopt);
    };
    // Rows follow document order. "lvlXpPr" has no readable number, yet its language is still
    // recorded, just without a level. Only the field has a preview: the break holds no text, and
    // the paragraph defaults and end properties do not borrow text from nearby runs. The roles of
    // the last two rows come from p:titleStyle and p:otherStyle.
    const Row expected[] = {
        {"l2", RunPropertySite::defaultRun, in(std::nullopt, std::nullopt, 2), std::nullopt, std::nullopt},
        {"lx", RunPropertySite::defaultRun, in(std::nullopt, std::nullopt), std::nullopt, std::nullopt},
        {"ppr", RunPropertySite::defaultRun, in(2, std::nullopt), std::nullopt, std::nullopt},
        {"fld", RunPropertySite::run, in(2, 2), std::nullopt, "b"},
        {"br", RunPropertySite::run, in(2, 3), std::nullopt, std::nullopt},
        {"end", RunPropertySite::endParagraph, in(2, std::nullopt), std::nullopt, std::nullopt},
        {"title", RunPropertySite::defaultRun, in(std::nullopt, std::nullopt, 1), TextRole::title, std::nullopt},
        {"other", RunPropertySite::defaultRun, in(std::nullopt, std::nullopt), TextRole::other, std::nullopt},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(inventory.languages.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& language = inventory.languages[i];
        SCOPED_TRACE(expected[i].tag);
        EXPECT_EQ(language.tag.rawValue, expected[i].tag);
        EXPECT_EQ(language.site, expected[i].site);
        EXPECT_EQ(language.location, expected[i].location);
        EXPECT_EQ(language.textRole, expected[i].role);
        EXPECT_EQ(language.previewText, expected[i].preview);
        // The first six rows lie inside the text box and the last two in p:txStyles, which belongs
        // to no object. A row added for the shape has to move this bound. The expected context
        // also shows that the id "+3" reads as 3 and that an empty name counts as no name.
        const bool inShape = i < 6;
        EXPECT_EQ(language.object, inShape
                                       ? std::optional(ObjectContext{PresentationObjectKind::textBox, std::nullopt, 3})
                                       : std::nullopt);
    }
}

// Shape identifiers and list levels are decimal integers with at most one sign.
TEST(RunPropertyCollector, IdentifiersAndListLevelsReadOneOptionalSign) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> value;
    };
    // Leading zeros are fine, but a second sign, a sign alone, a leading space or trailing letters
    // make the whole value unreadable. The last entry has twenty digits, more than the 19 of the
    // largest 64-bit integer, and gives no value instead of a clamped one.
    const Case identifiers[] = {
        {"3", 3},
        {"+3", 3},
        {"-3", -3},
        {"03", 3},
        {"+-3", std::nullopt},
        {"-+3", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"3x", std::nullopt},
        {" 3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& testCase : identifiers) {
        SCOPED_TRACE("id " + testCase.text);
        const auto inventory =
            collect("<p:sld" + ns + R"(><p:cSld><p:spTree><p:sp><p:nvSpPr><p:cNvPr id=")" + testCase.text +
                    R"(" name=""/></p:nvSpPr><p:txBody><a:p><a:endParaRPr lang="x"/>)"
                    R"(</a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>)");
        // The language is still recorded when the identifier cannot be read, so a bad id costs the
        // identifier alone.
        ASSERT_EQ(inventory.languages.size(), 1u);
        EXPECT_EQ(inventory.languages[0].object->identifier, testCase.value);
    }
    // Element names cannot hold "+" or a space, so only these signs can reach a list level.
    const Case levels[] = {{"3", 3}, {"03", 3}, {"-1", -1}, {"--1", std::nullopt}, {"3-", std::nullopt}};
    for (const auto& testCase : levels) {
        SCOPED_TRACE("level " + testCase.text);
        // The text between "lvl" and "pPr" is what gets parsed: "03" makes a:lvl03pPr and level 3,
        // while "3-" makes a:lvl3-pPr, whose trailing hyphen leaves no level.
        const std::string style = "a:lvl" + testCase.text + "pPr";
        const auto inventory =
            collect(slide("<a:lstStyle><" + style + R"(><a:defRPr lang="x"/></)" + style + "></a:lstStyle>"));
        ASSERT_EQ(inventory.languages.size(), 1u);
        // No range is applied to the level, so -1 comes through as it stands.
        EXPECT_EQ(inventory.languages[0].location.listLevel, testCase.value);
    }
}

TEST(RunPropertyCollector, PreviewKeepsTheFirstEightyCharacters) {
    std::string text;
    // Nine blocks of ten make 90 characters. Each literal is split after \x81 because the b that
    // follows is a hexadecimal digit and would be taken into the escape.
    for (int i = 0; i < 9; ++i)
        text +=
            "e\xCC\x81"
            "bcdefghij";  // ten user-perceived characters, one with a combining accent
    const auto inventory =
        collect(slide("<a:p><a:r><a:rPr lang=\"x\"/><a:t>" + text + "</a:t><a:t>more</a:t></a:r></a:p>"));
    ASSERT_EQ(inventory.languages.size(), 1u);
    std::string expected;
    // Eight blocks are 80 characters but 88 code points and 96 bytes, since the accented e takes
    // two code points and three bytes. A cut at 80 bytes or 80 code points would end too early and
    // fail here. The second a:t, "more", comes after the limit and adds nothing.
    for (int i = 0; i < 8; ++i)
        expected +=
            "e\xCC\x81"
            "bcdefghij";
    // Compares plain strings, so the accent has to come through as a separate combining mark, just
    // as it was written.
    EXPECT_EQ(inventory.languages[0].previewText->str(), expected);
}

TEST(RunPropertyCollector, TablesGroupsChartsAndDiagramPoints) {
    const std::string slideXML =
        "<p:sld" + ns +
        R"(><p:cSld><p:spTree><p:grpSp><p:nvGrpSpPr><p:cNvPr id="10" name="Group"/></p:nvGrpSpPr>)"
        R"(<p:sp><p:nvSpPr><p:cNvPr id="11" name="Inner"/></p:nvSpPr><p:txBody><a:p><a:r><a:rPr lang="inner"/></a:r></a:p>)"
        R"(</p:txBody></p:sp><p:txBody><a:p><a:r><a:rPr lang="group"/></a:r></a:p></p:txBody></p:grpSp>)"
        R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="12" name="Table"/><p:nvPr><p:ph idx="3"/></p:nvPr>)"
        R"(</p:nvGraphicFramePr><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:txBody><a:p><a:r><a:rPr lang="cell"/>)"
        R"(<a:t>c</a:t></a:r></a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>)"
        R"(</p:spTree></p:cSld></p:sld>)";
    // The group's own text body comes after the inner shape has closed, so the collector has to go
    // back to the group's context, id 10, and not keep id 11 or lose the object.
    const auto slideInventory = collect(slideXML);
    ASSERT_EQ(slideInventory.languages.size(), 3u);
    EXPECT_EQ(slideInventory.languages[0].object, (ObjectContext{PresentationObjectKind::shape, "Inner", 11}));
    EXPECT_EQ(slideInventory.languages[1].object, (ObjectContext{PresentationObjectKind::shape, "Group", 10}));
    // The frame holds both a placeholder and a table. The table decides the object kind, while the
    // placeholder, which has no type, still gives the role other.
    EXPECT_EQ(slideInventory.languages[2].object, (ObjectContext{PresentationObjectKind::table, "Table", 12}));
    EXPECT_EQ(slideInventory.languages[2].textRole, TextRole::other);

    const std::string chart = "<c:chartSpace" + ns +
                              R"(><c:chart><c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r>)"
                              R"(<a:rPr lang="title"/><a:t>T</a:t></a:r></a:p></c:rich></c:tx></c:title></c:chart>)"
                              R"(<c:txPr><a:p><a:pPr><a:defRPr lang="axis"/></a:pPr></a:p></c:txPr></c:chartSpace>)";
    // c:rich and c:txPr each count as a text body of their own, so the paragraph number starts
    // again and both records say 1.
    const auto chartInventory = collect(chart, PresentationPartKind::chart);
    ASSERT_EQ(chartInventory.languages.size(), 2u);
    EXPECT_EQ(chartInventory.languages[0].location.paragraphIndex, 1);
    EXPECT_EQ(chartInventory.languages[0].previewText, "T");
    EXPECT_EQ(chartInventory.languages[1].location.paragraphIndex, 1);

    const std::string diagram =
        "<dgm:dataModel" + ns +
        R"(><dgm:ptLst><dgm:pt><dgm:t><a:bodyPr/><a:p><a:r>)"
        R"(<a:rPr lang="point"/><a:t>P</a:t></a:r></a:p></dgm:t></dgm:pt></dgm:ptLst></dgm:dataModel>)";
    // In a diagram the text body is dgm:t, and its paragraphs are counted from 1 in the same way.
    const auto diagramInventory = collect(diagram, PresentationPartKind::diagram);
    ASSERT_EQ(diagramInventory.languages.size(), 1u);
    EXPECT_EQ(diagramInventory.languages[0].location.paragraphIndex, 1);
    EXPECT_EQ(diagramInventory.languages[0].previewText, "P");
}

TEST(RunPropertyCollector, UntrackedRunsWaitForTheNextTrackedRun) {
    // A run inside a:sdt is not a direct child of the paragraph, so it is not counted and its own
    // text is ignored. Its properties are held until the next counted run ends and then take that
    // run's preview. In the second paragraph no counted run follows, so "lost" is dropped.
    const auto inventory = collect(slide(
        R"(<a:p><a:sdt><a:r><a:rPr lang="loose"/><a:t>hidden</a:t></a:r></a:sdt><a:r><a:rPr lang="x"/><a:t>seen</a:t></a:r>)"
        R"(</a:p><a:p><a:sdt><a:r><a:rPr lang="lost"/></a:r></a:sdt></a:p>)"));
    ASSERT_EQ(inventory.languages.size(), 2u);
    EXPECT_EQ(inventory.languages[0].tag.rawValue, "loose");
    // The preview is "seen" and not "hidden", as it belongs to the run that released the record.
    EXPECT_EQ(inventory.languages[0].previewText, "seen");
    // Counted runs start at 1, so 0 marks properties met before the first of them.
    EXPECT_EQ(inventory.languages[0].location.runIndex, 0);
}

TEST(RunPropertyCollector, MalformedPartNamesThePart) {
    // a:p is still open when p:sld closes, which is not well-formed XML. The error must carry the
    // path from the job, so that a caller reading many parts can tell which one failed.
    const auto error = themeErrorOf([] { collect("<p:sld><a:p></p:sld>"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), PresentationThemeError::Kind::malformedXML);
    EXPECT_EQ(error->part(), "ppt/part.xml");
}

namespace {

// A name beyond ASCII late in the part makes our own reader hand the whole part to expat after it
// has already reported the runs before it: those runs are still recorded once each.
TEST(RunPropertyCollector, APartReadAgainByExpatRecordsEachRunOnce) {
    // The element name with é stands after both runs, so they have been reported by the time the
    // first reader gives up.
    const auto inventory = collect(slide(R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="Arial"/></a:rPr>)"
                                         R"(<a:t>first</a:t></a:r></a:p><a:p><a:r><a:rPr lang="fr-FR"/>)"
                                         "<a:t>second</a:t></a:r><a:extLst><a:ext uri=\"x\"><zé/></a:ext></a:extLst>"
                                         "</a:p>"));
    // Keeping the records of both passes would give four languages here, and Arial twice in the
    // font list below.
    ASSERT_EQ(inventory.languages.size(), 2u);
    EXPECT_EQ(inventory.languages[0].tag.rawValue, "en-US");
    EXPECT_EQ(inventory.languages[1].tag.rawValue, "fr-FR");
    EXPECT_EQ(inventory.languages[1].previewText, PresentationModel::CanonicalText("second"));
    EXPECT_EQ(typefaces(inventory), std::vector<std::string>{"Arial"});
}

}  // namespace
