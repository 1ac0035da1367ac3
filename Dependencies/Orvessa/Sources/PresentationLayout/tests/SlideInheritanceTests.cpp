#include <gtest/gtest.h>

#include <Orvessa/PresentationLayout/TextStyleOverlay.hpp>
#include <SlideCore/TableCell.hpp>

#include "InheritanceFixture.hpp"

namespace Orvessa::PresentationLayout {
namespace {

using PresentationModel::LayoutHorizontalTextOverflow;
using PresentationModel::LayoutNotice;
using PresentationModel::LayoutTextOverflow;
using PresentationModel::LayoutVerticalTextOverflow;
using SlideCore::Color;
using SlideCore::Element;
using SlideCore::Fill;
using SlideCore::SlideError;
using Testing::chainDeck;
using Testing::ChainXML;
using Testing::Deck;

using Testing::layoutPath;
using Testing::masterPath;

/// A raw shape with cNvPr id `id`, optionally a placeholder (`ph` is the ph element), and `inner` after nvSpPr.
std::string sp(const std::string& id, const std::string& inner, const std::string& ph = "") {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="s"/><p:cNvSpPr/><p:nvPr>)" + ph +
           "</p:nvPr></p:nvSpPr>" + inner + "</p:sp>";
}

std::string xfrm(const std::string& inside, const std::string& attributes = "") {
    return "<p:spPr><a:xfrm" + attributes + ">" + inside + "</a:xfrm></p:spPr>";
}

Element element(const std::string& id, Element::Kind kind = Element::Kind::shape) {
    Element result;
    result.id = id;
    result.kind = kind;
    return result;
}

Element withText(Element element, std::vector<SlideCore::Paragraph> paragraphs) {
    element.text = SlideCore::TextBody{.paragraphs = std::move(paragraphs)};
    return element;
}

SlideCore::Paragraph paragraph(std::optional<std::int64_t> level = std::nullopt) {
    SlideCore::Paragraph result;
    result.style.level = level;
    result.runs.push_back(SlideCore::TextRun{.text = "x"});
    return result;
}

InheritedSlide resolve(const Deck& deck, SlideCore::Slide model) {
    PPTXInheritance inheritance(deck.build({model}), Testing::testOptions(), deck.reads());
    return inheritance.resolve(model);
}

InheritedSlide resolve(const Deck& deck, std::vector<Element> elements) {
    return resolve(deck, Testing::slide("256", std::move(elements)));
}

std::vector<std::string> codes(const InheritedSlide& slide) {
    std::vector<std::string> found;
    for (const auto& notice : slide.notices) found.push_back(notice.code);
    return found;
}

TEST(EffectiveElement, PlaceholdersMatchLayoutsByIndexAndMastersByType) {
    const std::string body = R"(<p:ph type="body" idx="1"/>)";
    ChainXML xml{
        .slideTree = sp("2", "<p:spPr/>", R"(<p:ph idx="1"/>)") + sp("3", "<p:spPr/>", R"(<p:ph idx="01"/>)") +
                     sp("4", "<p:spPr/>", R"(<p:ph type="ctrTitle"/>)") + sp("5", "<p:spPr/>", R"(<p:ph idx="10"/>)"),
        .layoutTree = sp("7", xfrm(R"(<a:off x="12700" y="25400"/><a:ext cx="127000" cy="254000"/>)"), body) +
                      sp("8", xfrm(R"(<a:off x="0" y="0"/><a:ext cx="1270" cy="1270"/>)"), R"(<p:ph type="title"/>)") +
                      sp("9", "<p:spPr/>", R"(<p:ph idx="10"/>)") + sp("10", "<p:spPr/>", R"(<p:ph idx="10"/>)"),
        .masterTree = sp("20", R"(<p:spPr><a:prstGeom prst="roundRect"/></p:spPr>)", R"(<p:ph type="body"/>)") +
                      sp("21", R"(<p:spPr><a:prstGeom prst="ellipse"/></p:spPr>)", R"(<p:ph type="title"/>)"),
    };
    const auto result = resolve(chainDeck(xml), {element("2"), element("3"), element("4"), element("5")});
    const auto& elements = result.slide.elements;
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].frame, (SlideCore::Rect{1, 2, 10, 20}));
    EXPECT_EQ(elements[0].geometry, SlideCore::ShapeGeometry("roundRect"));
    EXPECT_EQ(elements[1].frame, std::nullopt);  // "01" is not "1"
    EXPECT_EQ(elements[1].geometry, std::nullopt);
    EXPECT_EQ(elements[2].frame, (SlideCore::Rect{0, 0, 0.1, 0.1}));  // ctrTitle finds title
    EXPECT_EQ(elements[2].geometry, SlideCore::ShapeGeometry("ellipse"));
    EXPECT_EQ(elements[3].frame, std::nullopt);
    EXPECT_EQ(result.notices,
              (std::vector<LayoutNotice>{
                  {"layout.placeholderMissing", "同じidxのレイアウト・プレースホルダーがありません。", "256", "3"},
                  {"layout.placeholderAmbiguous", "プレースホルダーの継承元が複数あります。曖昧な値は継承しません。",
                   "256", "5"},
                  {"layout.placeholderMissing", "同じidxのレイアウト・プレースホルダーがありません。", "256", "5"},
              }));
}

TEST(EffectiveElement, AbsentIndexIsZero) {
    ChainXML xml{.slideTree = sp("2", "<p:spPr/>", R"(<p:ph type="title"/>)"),
                 .layoutTree = sp("7", xfrm(R"(<a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/>)"),
                                  R"(<p:ph type="title" idx="0"/>)")};
    EXPECT_EQ(resolve(chainDeck(xml), {element("2")}).slide.elements[0].frame, (SlideCore::Rect{0, 0, 1, 1}));
}

TEST(EffectiveElement, PositionTakesTheNearestOffsetExtentRotationAndFlips) {
    const std::string ph = R"(<p:ph idx="1"/>)";
    const auto layout = sp(
        "7", xfrm(R"(<a:off x="0" y="0"/><a:ext cx="127000" cy="127000"/>)", R"( rot="5400000" flipH="1" flipV="1")"),
        ph);
    const auto frameOf = [&](const std::string& own) {
        ChainXML xml{.slideTree = sp("2", own, ph), .layoutTree = layout};
        return resolve(chainDeck(xml), {element("2")}).slide.elements[0];
    };
    const Element offset = frameOf(xfrm(R"(<a:off x="12700" y="12700"/>)", R"( rot="0" flipV="0")"));
    EXPECT_EQ(offset.frame, (SlideCore::Rect{1, 1, 10, 10}));
    EXPECT_EQ(offset.rotation, 0);
    EXPECT_TRUE(offset.flipHorizontal);
    EXPECT_FALSE(offset.flipVertical);
    const Element inherited = frameOf("<p:spPr/>");
    EXPECT_EQ(inherited.rotation, 90);
    EXPECT_EQ(frameOf(xfrm(R"(<a:off x="12700"/>)")).frame, std::nullopt);
}

TEST(EffectiveElement, ShapesWithRepeatedIDsFindTheirOwnXML) {
    // Decks repeat cNvPr ids; the reader names the repeats by position and
    // count, depth first, and each must still find its own XML.
    const auto at = [](int points) {
        const std::string emu = std::to_string(points * 12700);
        return xfrm(R"(<a:off x=")" + emu + R"(" y="0"/><a:ext cx="12700" cy="12700"/>)");
    };
    const std::string group = R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="4" name="g"/><p:cNvGrpSpPr/><p:nvPr/>)"
                              R"(</p:nvGrpSpPr><p:grpSpPr/>)" +
                              sp("4", at(3)) + "</p:grpSp>";
    // Members of other kinds always get a made id, whatever their non-visual properties say.
    const std::string ink = R"(<p:contentPart><p:nvContentPartPr><p:cNvPr id="9" name="i"/><p:cNvContentPartPr/>)"
                            R"(<p:nvPr/></p:nvContentPartPr></p:contentPart>)";
    ChainXML xml{.slideTree = sp("4", at(1)) + sp("4", at(2)) + group + sp("x", at(4)) + ink + sp("9", at(5))};
    Element members = element("opaque-2-2", Element::Kind::group);
    members.children = {element("opaque-0-3")};
    const auto result = resolve(chainDeck(xml), {element("4"), element("opaque-1-1"), members, element("opaque-3-4"),
                                                 element("opaque-4-5", Element::Kind::opaque), element("9")});
    const auto left = [](const Element& shape) { return shape.frame ? shape.frame->x : -1; };
    const auto& drawn = result.slide.elements;
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(left(drawn[0]), 1);
    EXPECT_EQ(left(drawn[1]), 2);
    EXPECT_EQ(left(drawn[2].children[0]), 3);
    EXPECT_EQ(left(drawn[3]), 4);
    EXPECT_EQ(left(drawn[5]), 5);
}

TEST(EffectiveElement, PresetAdjustmentsComeFromTheNearestPresetOnly) {
    const std::string ph = R"(<p:ph idx="1"/>)";
    const auto layout = sp("7",
                           R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 1"/>)"
                           R"(</a:avLst></a:prstGeom></p:spPr>)",
                           ph);
    const auto adjustments = [&](const std::string& own) {
        ChainXML xml{.slideTree = sp("2", own, ph), .layoutTree = layout};
        return resolve(chainDeck(xml), {element("2")}).presetAdjustments;
    };
    EXPECT_EQ(adjustments("<p:spPr/>").at("2"), (std::vector<SlideCore::GeometryGuide>{{"adj", "val 1"}}));
    EXPECT_EQ(adjustments(R"(<p:spPr><a:prstGeom prst="roundRect"/></p:spPr>)").at("2"),
              std::vector<SlideCore::GeometryGuide>{});
}

TEST(EffectiveElement, FillsAreRefilledOnlyWhereTheReaderTookThemOver) {
    ChainXML xml{
        .slideTree = sp("2", R"(<p:spPr><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></p:spPr>)") +
                     sp("3", R"(<p:spPr/><p:style><a:fillRef idx="1"><a:srgbClr val="00FF00"/></a:fillRef></p:style>)"),
        .formatScheme = R"(<a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>)",
    };
    Element own = element("2");
    own.fill = Fill::solid(Color::theme("accent1"));
    Element gradient = element("2");
    gradient.fill = Fill::gradient(SlideCore::GradientFill{.rawXML = "<a:gradFill/>"});
    const auto deck = chainDeck(xml);
    EXPECT_EQ(resolve(deck, {own}).slide.elements[0].fill, Fill::solid(Color::theme("accent1")));
    EXPECT_EQ(resolve(deck, {gradient}).slide.elements[0].fill, gradient.fill);
    EXPECT_EQ(resolve(deck, {element("3")}).slide.elements[0].fill, Fill::solid(Color::rgb("00FF00")));
}

TEST(EffectiveText, BodyPlaceholderLevelsCascadeFromMasterToSlide) {
    const std::string ph = R"(<p:ph type="body" idx="1"/>)";
    ChainXML xml{
        .slideTree = sp("2", R"(<p:txBody><a:bodyPr/><a:lstStyle><a:lvl2pPr algn="r"/></a:lstStyle><a:p/></p:txBody>)",
                        R"(<p:ph idx="1"/>)"),
        .layoutTree = sp("7",
                         R"(<p:txBody><a:bodyPr/><a:lstStyle><a:lvl2pPr marL="127000"/></a:lstStyle>)"
                         R"(<a:p><a:pPr lvl="1" indent="-12700"/></a:p></p:txBody>)",
                         ph),
        .masterExtra =
            R"(<p:clrMap bg1="lt1"/><p:txStyles><p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="3200"/>)"
            R"(</a:lvl1pPr><a:lvl2pPr marL="254000"><a:buChar char="–"/><a:defRPr sz="2400"/></a:lvl2pPr>)"
            R"(</p:bodyStyle></p:txStyles>)",
    };
    const auto result = resolve(chainDeck(xml), {withText(element("2"), {paragraph(1), paragraph(9)})});
    const auto& paragraphs = result.slide.elements[0].text->paragraphs;
    EXPECT_EQ(paragraphs[0].defaultTextStyle.font.size, 24);
    EXPECT_EQ(paragraphs[0].runs[0].style.font.size, 24);
    EXPECT_EQ(paragraphs[0].style.bullet, SlideCore::Bullet::character("–"));
    EXPECT_EQ(paragraphs[0].style.leftMargin, 10);  // the layout's list style over the master's
    EXPECT_EQ(paragraphs[0].style.indent, -1);      // the layout's sample paragraph at that level
    EXPECT_EQ(paragraphs[0].style.alignment, SlideCore::TextAlignment::right);
    EXPECT_EQ(paragraphs[1], paragraph(9));  // out of range: left as read
    EXPECT_EQ(codes(result), std::vector<std::string>{"layout.textLevel"});
}

TEST(EffectiveText, BodyPropertiesInheritPerSide) {
    const std::string ph = R"(<p:ph idx="1"/>)";
    ChainXML xml{
        .slideTree = sp("2", R"(<p:txBody><a:bodyPr lIns="0" anchor="dist"/><a:p/></p:txBody>)", ph),
        .layoutTree =
            sp("7",
               R"(<p:txBody><a:bodyPr tIns="91440" anchor="ctr" wrap="square"><a:normAutofit/></a:bodyPr></p:txBody>)",
               ph),
    };
    Element shape = withText(element("2"), {paragraph()});
    shape.text->insets = SlideCore::Insets{.top = 3.6, .left = 0, .bottom = 3.6, .right = 7.2};
    const auto result = resolve(chainDeck(xml), {shape});
    const auto& body = *result.slide.elements[0].text;
    EXPECT_EQ(body.insets, (SlideCore::Insets{.top = 7.2, .left = 0, .bottom = 3.6, .right = 7.2}));
    EXPECT_EQ(body.verticalAlignment, SlideCore::VerticalAlignment::center);
    EXPECT_EQ(body.wrap, true);
    EXPECT_EQ(codes(result), std::vector<std::string>{"layout.textBodyFormatting"});

    shape.text->insets = SlideCore::Insets{.top = 1, .left = 1, .bottom = 1, .right = 1};
    EXPECT_EQ(resolve(chainDeck(xml), {shape}).slide.elements[0].text->insets, shape.text->insets);
}

TEST(EffectiveText, OverlayKeepsWhatTheOverlayLeavesOut) {
    SlideCore::TextStyle base;
    base.font.family = "Aptos";
    base.font.supplementalFamilies = {{"Jpan", "Yu Gothic"}};
    base.italic = true;
    SlideCore::TextStyle bold;
    bold.bold = true;
    bold.font.supplementalFamilies = {{"Hang", "Malgun"}};
    SlideCore::TextStyle expected = base;
    expected.bold = true;
    overlay(base, bold);
    EXPECT_EQ(base, expected);
}

TEST(SlideInheritance, DecorationsComeFromMasterThenLayoutUnderTheirPartPaths) {
    ChainXML xml{.slideTree = sp("2", "<p:spPr/>"),
                 .layoutTree = sp("6", "<p:spPr/>"),
                 .masterTree = sp("5", R"(<p:spPr/><p:txBody><a:bodyPr vertOverflow="clip"/><a:p/></p:txBody>)") +
                               sp("9", "<p:spPr/>", R"(<p:ph type="title"/>)")};
    Deck deck = chainDeck(xml);
    Element title = element("9");
    title.placeholder = SlideCore::Placeholder{.kind = "title"};
    deck.masters.insert_or_assign(masterPath,
                                  Testing::masterPart(masterPath, {withText(element("5"), {paragraph()}), title}));
    deck.layouts.insert_or_assign(layoutPath, Testing::layoutPart(layoutPath, masterPath, {element("6")}));
    const auto result = resolve(deck, {element("2")});
    std::vector<std::string> ids;
    for (const auto& drawn : result.slide.elements) ids.push_back(drawn.id.str());
    EXPECT_EQ(ids, (std::vector<std::string>{masterPath + "#5", layoutPath + "#6", "2"}));
    EXPECT_EQ(result.textOverflows.at(masterPath + "#5").vertical, LayoutVerticalTextOverflow::clip);
    EXPECT_FALSE(result.textOverflows.contains("5"));

    auto hidden = Testing::slide("256", {element("2")});
    hidden.showMasterShapes = false;
    EXPECT_EQ(resolve(deck, hidden).slide.elements.size(), 1u);
    ChainXML hiddenByXML = xml;
    hiddenByXML.slideAttributes = R"( showMasterSp="0")";
    Deck hiddenDeck = chainDeck(hiddenByXML);
    hiddenDeck.masters = deck.masters;
    hiddenDeck.layouts = deck.layouts;
    EXPECT_EQ(resolve(hiddenDeck, {element("2")}).slide.elements.size(), 1u);

    auto layoutHides = Testing::layoutPart(layoutPath, masterPath, {element("6")});
    layoutHides.showMasterShapes = false;
    deck.layouts.insert_or_assign(layoutPath, layoutHides);
    EXPECT_EQ(resolve(deck, {element("2")}).slide.elements.size(), 2u);
}

TEST(SlideInheritance, GroupMembersAndTableCellsOfDecorationsMoveUnderThePartPath) {
    const std::string table =
        R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="5" name="t"/><p:cNvGraphicFramePr/><p:nvPr/>)"
        R"(</p:nvGraphicFramePr><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:tcPr/></a:tc></a:tr></a:tbl>)"
        R"(</a:graphicData></a:graphic></p:graphicFrame>)";
    const std::string group =
        R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="6" name="g"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
        R"(<p:grpSpPr/>)" +
        sp("7", R"(<p:spPr/><p:txBody><a:bodyPr/></p:txBody>)", R"(<p:ph idx="4"/>)") + "</p:grpSp>";
    Deck deck = chainDeck({.masterTree = table + group});
    Element frame = element("5", Element::Kind::table);
    frame.table = SlideCore::Table{.rows = {{SlideCore::TableCell::withText("a")}}};
    Element members = element("6", Element::Kind::group);
    members.children = {withText(element("7"), {})};
    deck.masters.insert_or_assign(masterPath, Testing::masterPart(masterPath, {frame, members}));
    const auto result = resolve(deck, Testing::slide("256"));
    std::vector<std::string> keys;
    for (const auto& [key, overflow] : result.textOverflows) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{masterPath + "#5/0/0", masterPath + "#7"}));
    ASSERT_EQ(result.slide.elements.size(), 2u);
    EXPECT_EQ(result.slide.elements[1].children[0].id.str(), masterPath + "#7");
    EXPECT_TRUE(result.notices.empty());  // a member's placeholder looks for no layout placeholder
}

TEST(SlideInheritance, BackgroundsFollowTheChain) {
    const auto background = [](const std::string& layoutBg, std::optional<Fill> model = std::nullopt) {
        ChainXML xml{.layoutBackground = layoutBg,
                     .masterBackground = R"(<p:bg><p:bgPr><a:noFill/></p:bgPr></p:bg>)",
                     .formatScheme = R"(<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
                                     R"(</a:bgFillStyleLst>)"};
        auto model_ = Testing::slide("256");
        model_.background = model;
        return resolve(chainDeck(xml), model_).slide.background;
    };
    const auto reference = [](const std::string& index) {
        return R"(<p:bg><p:bgRef idx=")" + index + R"("><a:schemeClr val="bg2"/></p:bgRef></p:bg>)";
    };
    EXPECT_EQ(background(reference("1001")), Fill::solid(Color::theme("bg2")));
    EXPECT_EQ(background(reference("0")), Fill::none());
    EXPECT_EQ(background(reference("1002")), Fill::solid(Color::white));
    EXPECT_EQ(background("<p:bg/>"), Fill::solid(Color::white));
    EXPECT_EQ(background(""), Fill::none());  // the master's
    const Fill gradient = Fill::gradient(SlideCore::GradientFill{.rawXML = "<a:gradFill/>"});
    EXPECT_EQ(background(reference("1001"), gradient), gradient);
}

TEST(SlideInheritance, PictureBackgroundsOfLayoutsAndMastersComeFromTheirTypedReads) {
    const std::string picture = R"(<p:bg><p:bgPr><a:blipFill><a:blip r:embed="rId9"/><a:stretch><a:fillRect/>)"
                                R"(</a:stretch></a:blipFill></p:bgPr></p:bg>)";
    const Fill typed = Fill::picture(SlideCore::PictureFill{
        .part = masterPath,
        .image = SlideCore::PartReference{.relationshipID = "rId9", .path = "ppt/media/image1.png"},
        .rawXML = {}});
    const auto backgroundOf = [&](const std::string& layoutBackground) {
        Deck deck = chainDeck({.layoutBackground = layoutBackground, .masterBackground = picture});
        auto master = Testing::masterPart(masterPath);
        master.background = typed;
        deck.masters.insert_or_assign(masterPath, master);
        return resolve(deck, Testing::slide("256"));
    };
    const auto inherited = backgroundOf("");
    EXPECT_EQ(inherited.slide.background, typed);
    EXPECT_TRUE(codes(inherited).empty());
    // A nearer background still decides.
    EXPECT_EQ(backgroundOf(R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></p:bgPr></p:bg>)")
                  .slide.background,
              Fill::solid(Color::rgb("00FF00")));
}

TEST(SlideInheritance, ColourMapsThemesAndReaderNotices) {
    ChainXML xml{.slideExtra = R"(<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>)",
                 .layoutExtra = R"(<p:clrMapOvr><a:overrideClrMapping bg1="dk1"/></p:clrMapOvr>)"};
    Deck deck = chainDeck(xml);
    deck.themes[0].colors = {{"accent1", Color::rgb("111111")}};
    deck.readWarnings[layoutPath] = {SlideCore::SlideWarning{.code = SlideCore::SlideWarning::Code::unsupportedContent,
                                                             .part = layoutPath,
                                                             .element = "p:sp",
                                                             .message = "読めません",
                                                             .count = 1,
                                                             .feature = std::nullopt,
                                                             .slideID = std::nullopt,
                                                             .elementID = "4"}};
    const auto result = resolve(deck, Testing::slide("256"));
    EXPECT_EQ(result.colorMap, (std::map<std::string, std::string>{{"bg1", "lt1"}, {"tx1", "dk1"}}));
    ASSERT_TRUE(result.theme);
    EXPECT_EQ(result.theme->colors, deck.themes[0].colors);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].code.rfind("reader.", 0), 0u);
    EXPECT_EQ(result.notices[0].message, "読めません (" + layoutPath + ")");
    EXPECT_EQ(result.notices[0].elementID, "4");

    ChainXML layoutOnly{.layoutExtra = xml.layoutExtra};
    EXPECT_EQ(resolve(chainDeck(layoutOnly), Testing::slide("256")).colorMap,
              (std::map<std::string, std::string>{{"bg1", "dk1"}}));
}

TEST(SlideInheritance, ThemeOverridesReplaceOnlyTheSchemesTheyHold) {
    Deck deck = chainDeck({});
    deck.themes[0].colors = {{"accent1", Color::rgb("111111")}};
    deck.themes[0].titleFont.family = "Master Heading";
    const std::string overridePath = "ppt/theme/themeOverride1.xml";
    deck.parts[overridePath] = R"(<a:themeOverride xmlns:a=")" + Testing::a + R"("><a:clrScheme/></a:themeOverride>)";
    deck.relate(layoutPath, {{"slideMaster", "../slideMasters/slideMaster1.xml"},
                             {"themeOverride", "../theme/themeOverride1.xml"}});
    SlideCore::ThemePart override{.path = overridePath, .name = "override"};
    override.colors = {{"accent1", Color::rgb("222222")}};
    override.titleFont.family = "Override Heading";
    deck.themes.push_back(override);
    const auto theme = resolve(deck, Testing::slide("256")).theme;
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->path.str(), overridePath);
    EXPECT_EQ(theme->name.str(), "Office");
    EXPECT_EQ(theme->colors, override.colors);
    EXPECT_EQ(theme->titleFont.family, "Master Heading");
}

TEST(SlideInheritance, ASlideWithoutLayoutKeepsOnlyWhatItStatesItself) {
    Deck deck = chainDeck({.slideExtra = R"(<p:clrMapOvr><a:overrideClrMapping bg1="dk2"/></p:clrMapOvr>)"});
    deck.parts.erase("ppt/slides/_rels/slide1.xml.rels");
    const auto result = resolve(deck, Testing::slide("256"));
    EXPECT_EQ(result.theme, std::nullopt);
    EXPECT_EQ(result.colorMap, (std::map<std::string, std::string>{{"bg1", "dk2"}}));
    EXPECT_EQ(codes(result), (std::vector<std::string>{"layout.inheritanceReference", "layout.themeReference"}));
}

TEST(EffectiveText, TheMasterTextStyleFollowsThePlaceholderKind) {
    const std::string styles =
        R"(<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"/></a:lvl1pPr></p:titleStyle>)"
        R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"/></a:lvl1pPr></p:bodyStyle>)"
        R"(<p:otherStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:otherStyle></p:txStyles>)";
    const struct {
        std::string slidePlaceholder;
        std::string layoutPlaceholder;
        double size;
    } cases[] = {
        {R"(<p:ph idx="3"/>)", R"(<p:ph type="ctrTitle" idx="3"/>)", 44},
        {R"(<p:ph idx="3"/>)", R"(<p:ph idx="3"/>)", 28},  // no type: obj
        {R"(<p:ph type="subTitle" idx="3"/>)", R"(<p:ph type="subTitle" idx="3"/>)", 18},
        {"", "", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutPlaceholder);
        ChainXML xml{.slideTree = sp("2", "<p:spPr/>", c.slidePlaceholder),
                     .layoutTree = sp("7", "<p:spPr/>", c.layoutPlaceholder),
                     .masterExtra = styles};
        const auto result = resolve(chainDeck(xml), {withText(element("2"), {paragraph()})});
        EXPECT_EQ(result.slide.elements[0].text->paragraphs[0].runs[0].style.font.size, c.size);
    }
}

TEST(EffectiveText, RunColoursAndTheEndOfParagraph) {
    ChainXML xml{
        .slideTree = sp("2", R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr><a:noFill/></a:rPr><a:t>x</a:t></a:r>)"
                             R"(<a:r><a:rPr><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></a:rPr></a:r>)"
                             R"(<a:endParaRPr b="1"/></a:p></p:txBody>)"),
        .masterExtra =
            R"(<p:txStyles><p:otherStyle><a:lvl1pPr><a:defRPr sz="1800" i="1"/></a:lvl1pPr></p:otherStyle></p:txStyles>)",
    };
    SlideCore::Paragraph read = paragraph();
    read.runs.push_back(SlideCore::TextRun{.text = "y"});
    read.runs[1].style.color = Color::rgb("0000FF");  // not the rPr's colour: kept
    const auto result = resolve(chainDeck(xml), {withText(element("2"), {read})});
    const auto& out = result.slide.elements[0].text->paragraphs[0];
    EXPECT_EQ(
        out.runs[0].style.color,
        Color::value({SlideCore::ColorBase::sRGB("000000"),
                      {{.name = "alpha", .value = SlideCore::CanonicalText("0"), .namespaceURI = SlideCore::NS::a}}}));
    EXPECT_EQ(out.runs[0].style.italic, true);
    EXPECT_EQ(out.runs[1].style.color, Color::rgb("0000FF"));
    SlideCore::TextStyle end;
    end.bold = true;
    EXPECT_EQ(out.endTextStyle, end);
}

TEST(TextOverflow, NearestSettingsPerDirection) {
    const std::string ph = R"(<p:ph idx="1"/>)";
    const auto overflow = [&](const std::string& own, const std::string& layout) {
        ChainXML xml{.slideTree = sp("2", "<p:txBody><a:bodyPr" + own + "/></p:txBody>", ph),
                     .layoutTree = sp("7", "<p:txBody><a:bodyPr" + layout + "/></p:txBody>", ph)};
        const auto result = resolve(chainDeck(xml), {withText(element("2"), {})});
        return std::pair{result.textOverflows.at("2"), result.notices.size()};
    };
    using H = LayoutHorizontalTextOverflow;
    using V = LayoutVerticalTextOverflow;
    EXPECT_EQ(overflow("", ""), std::pair(LayoutTextOverflow{H::overflow, V::overflow}, std::size_t{0}));
    EXPECT_EQ(overflow(R"( horzOverflow="clip")", R"( vertOverflow="ellipsis")"),
              std::pair(LayoutTextOverflow{H::clip, V::ellipsis}, std::size_t{0}));
    EXPECT_EQ(overflow(R"( horzOverflow="wrap" vertOverflow="x")", ""),
              std::pair(LayoutTextOverflow{H::overflow, V::overflow}, std::size_t{1}));
}

TEST(TextOverflow, TableCellsClipByDefaultAndTakeTheirAnchor) {
    const std::string frame =
        R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="t"/><p:cNvGraphicFramePr/><p:nvPr/>)"
        R"(</p:nvGraphicFramePr><a:graphic><a:graphicData><a:tbl><a:tr>)"
        R"(<a:tc><a:txBody><a:bodyPr horzOverflow="clip"/></a:txBody><a:tcPr horzOverflow="overflow" anchor="ctr"/></a:tc>)"
        R"(<a:tc><a:tcPr anchor="just"/></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>)";
    Element table = element("2", Element::Kind::table);
    table.table = SlideCore::Table{.rows = {{SlideCore::TableCell::withText("a"), SlideCore::TableCell::withText("b")},
                                            {SlideCore::TableCell::withText("c")}}};
    const auto result = resolve(chainDeck({.slideTree = frame}), {table});
    using H = LayoutHorizontalTextOverflow;
    EXPECT_EQ(result.textOverflows.at("2/0/0").horizontal, H::overflow);
    EXPECT_EQ(result.textOverflows.at("2/0/1").horizontal, H::clip);
    EXPECT_FALSE(result.textOverflows.contains("2/1/0"));
    const auto& rows = result.slide.elements[0].table->rows;
    EXPECT_EQ(rows[0][0].text.verticalAlignment, SlideCore::VerticalAlignment::center);
    EXPECT_EQ(rows[0][1].text.verticalAlignment, std::nullopt);
    EXPECT_EQ(result.notices,
              (std::vector<LayoutNotice>{{"layout.tableAnchor", "表セルの縦配置 just は未対応です。", "256", "2"}}));
}

TEST(PicturePlacement, StretchTilesAndSVGForms) {
    const std::string svg = "http://schemas.microsoft.com/office/drawing/2016/SVG/main";
    const auto picture = [&](const std::string& fill) {
        return R"(<p:pic><p:nvPicPr><p:cNvPr id="2" name="p"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>)" + fill +
               "</p:blipFill><p:spPr/></p:pic>";
    };
    const auto svgBlip = [&](const std::string& id) {
        return R"(<a:ext uri="x"><asvg:svgBlip xmlns:asvg=")" + svg + R"(" r:embed=")" + id + R"("/></a:ext>)";
    };
    const auto resolved = [&](const std::string& fill) {
        Deck deck = chainDeck({.slideTree = picture(fill)});
        deck.relate("ppt/slides/slide1.xml", {{"slideLayout", "../slideLayouts/slideLayout1.xml"},
                                              {"image", "../media/image2.svg"},
                                              {"hyperlink", "../x.xml"}});
        return resolve(deck, {element("2", Element::Kind::image)});
    };
    const auto withSVG = resolved(R"(<a:blip><a:extLst>)" + svgBlip("rId2") +
                                  R"(</a:extLst></a:blip><a:stretch><a:fillRect l="0%"/></a:stretch>)");
    EXPECT_EQ(withSVG.svgImagePaths.at("2"), "ppt/media/image2.svg");
    EXPECT_TRUE(withSVG.notices.empty());
    EXPECT_EQ(resolved(R"(<a:tile/><a:stretch><a:fillRect t="1000"/></a:stretch>)").notices.size(), 1u);

    const std::string slidePath = "ppt/slides/slide1.xml";
    const auto failure = [&](const std::string& fill) {
        try {
            resolved(fill);
        } catch (const SlideError& error) {
            return error.description();
        }
        return std::string();
    };
    EXPECT_EQ(failure("<a:blip><a:extLst>" + svgBlip("rId2") + svgBlip("rId2") + "</a:extLst></a:blip>"),
              SlideError::invalidRelationship(slidePath, "SVG画像参照が複数あります").description());
    EXPECT_EQ(failure("<a:blip><a:extLst>" + svgBlip("rId3") + "</a:extLst></a:blip>"),
              SlideError::invalidRelationship(slidePath, "SVG画像の埋込参照が不正です").description());
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
