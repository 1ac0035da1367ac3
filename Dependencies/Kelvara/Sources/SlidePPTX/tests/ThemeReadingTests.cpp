/*
 * Writes small decks into memory as zipped packages, opens them and checks what reading their
 * theme parts gives: names, colours, fonts, effect styles, warnings and errors. Tests that need a
 * theme pass its XML to readerWith, which adds the part and its content type to the minimal deck,
 * and then hand the reader and its package's part list to readThemes. Warnings gather on the
 * reader while themes are read, so they can be checked only afterwards, and a reader serves one
 * input.
 */
#include <gtest/gtest.h>

#include "ReaderFixture.hpp"
#include "ThemeReading.hpp"

namespace SlidePPTX {
namespace {

using namespace Testing;

/// The minimal deck with more parts, each with its content-type override.
PPTXReader readerWith(const std::vector<ExtraPart>& extra, const PackageLimits& limits = {}) {
    ZIPWriter::Parts parts = minimalDeck();
    // The content-types part is replaced as a whole further down, so the deck's own two overrides
    // are repeated here. Without them the presentation and the slide would fall back to the
    // default for the xml extension, plain application/xml.
    std::string overrides = overrideEntry("/ppt/presentation.xml", presentationType) +
                            overrideEntry("/ppt/slides/slide1.xml",
                                          "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    for (const ExtraPart& part : extra) {
        // Package entries are stored without a leading slash while override names need one:
        // ppt/theme/theme1.xml is declared as /ppt/theme/theme1.xml.
        overrides += overrideEntry("/" + part.path, part.contentType);
        parts[part.path] = bytesOf(part.xml);
    }
    parts["[Content_Types].xml"] =
        bytesOf(contentTypesXML(defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
                                defaultEntry("xml", "application/xml") + defaultEntry("png", "image/png") + overrides));
    auto data = std::make_shared<const Bytes>(ZIPWriter::write(parts, true));
    return PPTXReader::open(data, ReadOptions(limits, true));
}

// Binds the prefix a to the given namespace, so the same elements can be read as transitional or
// as strict markup. Both strings go in unescaped: the name must not hold a quote, and the elements
// must be well-formed and use the prefix a.
std::string themeXML(std::string_view ns, const std::string& elements, const std::string& name = "Office") {
    return R"(<a:theme xmlns:a=")" + std::string(ns) + R"(" name=")" + name + R"("><a:themeElements>)" + elements +
           "</a:themeElements></a:theme>";
}

// Holds all twelve colour slots, two of them system colours, which are what the reader warns
// about. Among the script fonts Hang comes twice and Thai has no typeface. The three effect styles
// are one with a bare effect list, one with no list, and one with a shadow. It has no namespace
// declaration of its own and parses only inside themeXML.
const std::string fullScheme =
    R"(<a:clrScheme name="Office"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
    R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="44546A"/></a:dk2>)"
    R"(<a:lt2><a:srgbClr val="E7E6E6"/></a:lt2><a:accent1><a:srgbClr val="4472C4"/></a:accent1>)"
    R"(<a:accent2><a:srgbClr val="ED7D31"/></a:accent2><a:accent3><a:srgbClr val="A5A5A5"/></a:accent3>)"
    R"(<a:accent4><a:srgbClr val="FFC000"/></a:accent4><a:accent5><a:srgbClr val="5B9BD5"/></a:accent5>)"
    R"(<a:accent6><a:srgbClr val="70AD47"/></a:accent6><a:hlink><a:srgbClr val="0563C1"/></a:hlink>)"
    R"(<a:folHlink><a:srgbClr val="954F72"/></a:folHlink></a:clrScheme>)"
    R"(<a:fontScheme name="Office"><a:majorFont><a:latin typeface="Calibri Light"/><a:ea typeface=""/>)"
    R"(<a:font script="Jpan" typeface="游ゴシック Light"/><a:font script="Hang" typeface="맑은 고딕"/>)"
    R"(<a:font script="Hang" typeface="Batang"/><a:font script="Thai"/></a:majorFont>)"
    R"(<a:minorFont><a:latin typeface="Calibri"/><a:cs typeface="Arial"/></a:minorFont></a:fontScheme>)"
    R"(<a:fmtScheme name="Office"><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle>)"
    R"(<a:effectStyle/><a:effectStyle><a:effectLst><a:outerShdw blurRad="57150" dist="19050" dir="5400000">)"
    R"(<a:srgbClr val="000000"><a:alpha val="63000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>)"
    R"(</a:effectStyleLst></a:fmtScheme>)";

// A deck need not have a theme: the result is then an empty list, not an error.
TEST(ThemeReading, APackageWithoutThemePartsHasNone) {
    const PPTXReader reader = deckReader();
    EXPECT_TRUE(readThemes(reader, reader.package.parts()).empty());
}

TEST(ThemeReading, AThemeGivesItsNameFontsColoursAndEffectStyles) {
    // The same scheme must read alike in both namespaces; the one expected value that differs is
    // the namespace kept with the alpha transform below.
    for (const std::string_view ns : {NS::a, NS::strictA}) {
        SCOPED_TRACE(ns);
        const PPTXReader reader = readerWith({{"ppt/theme/theme1.xml", themeType, themeXML(ns, fullScheme)}});
        const std::vector<ThemePart> themes = readThemes(reader, reader.package.parts());
        ASSERT_EQ(themes.size(), 1u);
        const ThemePart& theme = themes[0];
        EXPECT_EQ(theme.path, CanonicalText("ppt/theme/theme1.xml"));
        EXPECT_EQ(theme.name, CanonicalText("Office"));
        EXPECT_EQ(theme.isOverride, false);

        std::vector<std::string> slots;
        for (const auto& [slot, color] : theme.colors) slots.push_back(slot.str());
        // The names come in byte order, not in document order, where dk1 is first and folHlink
        // follows hlink.
        EXPECT_EQ(slots, (std::vector<std::string>{"accent1", "accent2", "accent3", "accent4", "accent5", "accent6",
                                                   "dk1", "dk2", "folHlink", "hlink", "lt1", "lt2"}));
        EXPECT_EQ(theme.colors.at("dk1"), Color::value({ColorBase::system("windowText", CanonicalText("000000"))}));
        EXPECT_EQ(theme.colors.at("accent1"), Color::rgb("4472C4"));

        Font title;
        title.family = CanonicalText("Calibri Light");
        title.eastAsianFamily = CanonicalText("");
        // Of the two Hang entries the later one, Batang, wins, and Thai is dropped for want of a
        // typeface. The scheme gives no complex-script font here, so that field stays unset.
        title.supplementalFamilies = {{"Jpan", "游ゴシック Light"}, {"Hang", "Batang"}};
        EXPECT_EQ(theme.titleFont, title);
        Font body;
        body.family = CanonicalText("Calibri");
        body.complexScriptFamily = CanonicalText("Arial");
        EXPECT_EQ(theme.bodyFont, body);

        ASSERT_TRUE(theme.effectStyles);
        ASSERT_EQ(theme.effectStyles->size(), 3u);
        // An empty effect list and a style with no list at all read the same: a list with no
        // effects, so the style keeps its place and the third one stays at index 2.
        const ElementEffects empty{std::vector<VisualEffect>{}, std::nullopt};
        EXPECT_EQ((*theme.effectStyles)[0], empty);
        EXPECT_EQ((*theme.effectStyles)[1], empty);
        OuterShadow shadow;
        // Lengths turn from EMU into points at 12700 to the point: 57150 gives 4.5 and 19050 gives
        // 1.5. Angles are in 60000ths of a degree, so 5400000 gives 90.
        shadow.blurRadius = 4.5;
        shadow.distance = 1.5;
        shadow.direction = 90;
        // The transform's value stays as written, 63000, and is not turned into a fraction.
        shadow.color = Color::value({ColorBase::sRGB("000000"), {ColorTransform{"alpha", CanonicalText("63000"), ns}}});
        EXPECT_EQ((*theme.effectStyles)[2],
                  (ElementEffects{std::vector{VisualEffect::outerShadow(shadow)}, std::nullopt}));

        // Only the colour reader reports, and only about the system colours.
        EXPECT_EQ(warningTexts(reader),
                  std::vector<std::string>{"sysClr: この基本色の実効値計算は未対応です [PNT-001] x2"});
        // The warnings for dk1 and lt1 are merged into one entry with a count of two, so index 0
        // is the only entry.
        EXPECT_EQ(reader.warnings->result()[0].part, CanonicalText("ppt/theme/theme1.xml"));
    }
}

TEST(ThemeReading, AnOverrideIsItsOwnSchemeContainer) {
    // In an override the colour scheme sits directly under the root, with no themeElements around
    // it as in a theme. The indexes checked below need theme1.xml to come before
    // themeOverride1.xml, as it does in this list and in byte order.
    const PPTXReader reader =
        readerWith({{"ppt/theme/theme1.xml", themeType, themeXML(NS::a, "", "")},
                    {"ppt/theme/themeOverride1.xml", overrideType,
                     R"(<a:themeOverride xmlns:a=")" + std::string(NS::a) +
                         R"("><a:clrScheme name="x"><a:accent1><a:schemeClr val="accent2"/></a:accent1><a:dk1/>)"
                         R"(<a:accent1><a:srgbClr val="FF0000"/></a:accent1></a:clrScheme></a:themeOverride>)"}});
    const std::vector<ThemePart> themes = readThemes(reader, reader.package.parts());
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].isOverride, false);
    EXPECT_EQ(themes[0].name, CanonicalText(""));
    EXPECT_TRUE(themes[0].colors.empty());

    const ThemePart& override = themes[1];
    EXPECT_EQ(override.path, CanonicalText("ppt/theme/themeOverride1.xml"));
    EXPECT_EQ(override.isOverride, true);
    EXPECT_EQ(override.name, CanonicalText(""));
    // A later slot of the same name replaces the earlier one; a slot without a colour is left out.
    EXPECT_EQ(override.colors, (ThemeColors{{"accent1", Color::rgb("FF0000")}}));
    EXPECT_EQ(override.titleFont, Font{});
    EXPECT_EQ(override.bodyFont, Font{});
    // No format scheme gives no value, which is not the same as a scheme whose list of styles is
    // empty.
    EXPECT_EQ(override.effectStyles, std::nullopt);
}

TEST(ThemeReading, TheRootDecidesAndTheContentTypeMustMatchExactly) {
    // The first type differs only in the capital T of Theme, so the part is passed over and its
    // broken XML is never parsed; otherwise the read would fail. The second part is picked by its
    // override type, but its root is a theme, and that settles isOverride.
    const PPTXReader reader =
        readerWith({{"ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.Theme+xml", "<broken"},
                    {"ppt/theme/theme2.xml", overrideType, themeXML(NS::a, "", "Typed as override")}});
    const std::vector<ThemePart> themes = readThemes(reader, reader.package.parts());
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0].name, CanonicalText("Typed as override"));
    EXPECT_EQ(themes[0].isOverride, false);
}

TEST(ThemeReading, ARootThatIsNoThemeFailsTheRead) {
    const std::string a(NS::a);
    // In turn: themeElements is missing, themeElements is in another namespace, the root is in
    // another namespace, and the root has the wrong name. The list's element type is deduced, so
    // its entries must share one type; that is why the plain literal is wrapped in std::string.
    for (const std::string& root : {
             R"(<a:theme xmlns:a=")" + a + R"(" name="x"><a:objectDefaults/></a:theme>)",
             R"(<a:theme xmlns:a=")" + a + R"("><p:themeElements xmlns:p="urn:other"/></a:theme>)",
             std::string(R"(<t:theme xmlns:t="urn:other"><t:themeElements/></t:theme>)"),
             R"(<a:clrScheme xmlns:a=")" + a + R"("/>)",
         }) {
        SCOPED_TRACE(root);
        const PPTXReader reader = readerWith({{"ppt/theme/theme1.xml", themeType, root}});
        EXPECT_EQ(slideErrorOf([&] { readThemes(reader, reader.package.parts()); }),
                  SlideError::corruptedPackage("不正なテーマ"));
    }
}

TEST(ThemeReading, PartLoadingErrorsPassThrough) {
    PackageLimits shallow;
    // The theme root, themeElements and the twenty nested styles reach 22 levels, well past 8. The
    // reader is opened outside slideErrorOf, so the error must come from readThemes, and it must
    // arrive as a limit error, not reworded as an invalid theme.
    shallow.maxXMLDepth = 8;
    std::string deep;
    for (int level = 0; level < 20; ++level) deep += "<a:effectStyle>";
    for (int level = 0; level < 20; ++level) deep += "</a:effectStyle>";
    const PPTXReader reader = readerWith({{"ppt/theme/theme1.xml", themeType, themeXML(NS::a, deep)}}, shallow);
    EXPECT_EQ(slideErrorOf([&] { readThemes(reader, reader.package.parts()); }),
              SlideError::limitExceeded("XML深さ/要素数: ppt/theme/theme1.xml"));
}

}  // namespace
}  // namespace SlidePPTX
