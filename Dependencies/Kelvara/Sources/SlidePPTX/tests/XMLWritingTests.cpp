// The XML builders against exact expected text: units and rounding, colours,
// fills, transforms, outlines, the theme and core parts, and the text and
// table builders.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;

const PPTXXML::Relationship noLinks = [](const Link&) -> std::string {
    ADD_FAILURE() << "no link expected";
    return "";
};

std::string body(const TextBody& text) {
    return PPTXXML::text(text, true, noLinks);
}

std::string paragraphOf(TextRun run, ParagraphStyle style = {}) {
    Paragraph paragraph;
    paragraph.runs = {std::move(run)};
    paragraph.style = std::move(style);
    return PPTXXML::paragraph(paragraph, noLinks);
}

constexpr const char* plainPPr = "<a:pPr><a:defRPr></a:defRPr></a:pPr>";
constexpr const char* plainEnd = "<a:endParaRPr></a:endParaRPr>";

TEST(PPTXXML, LengthsAreEMURoundedHalfAwayFromZero) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"}, {72, "914400"}, {-1, "-12700"}, {-0.5, "-6350"}, {2.5 / 12700, "3"}, {-2.5 / 12700, "-3"},
    };
    for (const auto& [points, expected] : cases) EXPECT_EQ(PPTXXML::emu(points), expected) << points;
}

TEST(PPTXXML, ColoursFillsAndOutlines) {
    EXPECT_EQ(PPTXXML::color(Color::rgb("a1b2c3")), R"(<a:srgbClr val="A1B2C3"/>)");
    EXPECT_EQ(PPTXXML::color(Color::theme("accent1")), R"(<a:schemeClr val="accent1"/>)");
    EXPECT_EQ(slideErrorOf([] { PPTXXML::color(Color::value(ColorValue{ColorBase::sRGB("FF0000")})); }),
              SlideError::unsafeEdit("色変換を持つ色の書換えは未対応です"));

    EXPECT_EQ(PPTXXML::fill(std::nullopt), "");
    EXPECT_EQ(PPTXXML::fill(Fill::none()), "<a:noFill/>");
    EXPECT_EQ(PPTXXML::fill(Fill::solid(Color::theme("tx1"))),
              R"(<a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)");
    EXPECT_EQ(slideErrorOf([] { PPTXXML::fill(Fill::gradient(GradientFill{})); }),
              SlideError::unsafeEdit("追加の塗りは読取専用です"));

    EXPECT_EQ(PPTXXML::line(std::nullopt, "ln"), "<a:ln><a:noFill/></a:ln>");
    const Stroke stroke{Color::rgb("000000"), 1.5, Stroke::Dash::sysDash, Arrowhead::none, Arrowhead::triangle};
    EXPECT_EQ(PPTXXML::line(stroke, "lnL"),
              R"(<a:lnL w="19050"><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="sysDash"/>)"
              R"(<a:headEnd type="none"/><a:tailEnd type="triangle"/></a:lnL>)");
}

TEST(PPTXXML, TransformsWriteRotationFlipsAndChildSpaceOfGroupsOnly) {
    Element element;
    element.rotation = 45;
    element.flipHorizontal = true;
    EXPECT_EQ(PPTXXML::transform(element, false),
              R"(<a:xfrm rot="2700000" flipH="1" flipV="0"><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></a:xfrm>)");

    element = Element{};
    element.rotation = -90;
    element.frame = Rect{1, 2, 3, 4};
    element.childFrame = Rect{0, 0, 1, 1};
    const std::string slideTransform = PPTXXML::transform(element, true);
    EXPECT_EQ(slideTransform, R"(<p:xfrm rot="-5400000" flipH="0" flipV="0"><a:off x="12700" y="25400"/>)"
                              R"(<a:ext cx="38100" cy="50800"/></p:xfrm>)");
    element.kind = Element::Kind::group;
    EXPECT_NE(PPTXXML::transform(element, false).find(R"(<a:chOff x="0" y="0"/><a:chExt cx="12700" cy="12700"/>)"),
              std::string::npos);
}

TEST(PPTXXML, ThemeAndCorePartsHoldTheModelValuesEscaped) {
    Theme theme = Theme::defaultTheme();
    theme.name = "A & B\tC";
    theme.titleFont = Font{};
    theme.titleFont.supplementalFamilies = {{"Jpan", "Yu Gothic"}, {"Hang", "Malgun"}, {"Arab", "Arial"}};
    const std::string text = PPTXXML::theme(theme);
    EXPECT_TRUE(text.starts_with(R"(<?xml version="1.0" encoding="UTF-8"?><a:theme xmlns:a=")"));
    EXPECT_NE(text.find(R"(name="A &amp; B&#9;C")"), std::string::npos);
    EXPECT_NE(text.find(R"(<a:majorFont><a:latin typeface="Aptos"/><a:ea typeface=""/><a:cs typeface=""/>)"
                        R"(<a:font script="Arab" typeface="Arial"/><a:font script="Hang" typeface="Malgun"/>)"
                        R"(<a:font script="Jpan" typeface="Yu Gothic"/></a:majorFont>)"),
              std::string::npos);
    EXPECT_NE(text.find(R"(<a:clrScheme name="Kelvara"><a:dk1><a:srgbClr val=")"), std::string::npos);
    EXPECT_NE(text.find(R"(<a:fmtScheme name="Kelvara">)"), std::string::npos);

    EXPECT_EQ(PPTXXML::core(Metadata{}), R"(<?xml version="1.0" encoding="UTF-8"?><cp:coreProperties xmlns:cp=")" +
                                             std::string(NS::core) + R"(" xmlns:dc=")" + std::string(NS::dc) +
                                             R"("></cp:coreProperties>)");
    Metadata metadata;
    metadata.title = "";
    metadata.keywords = "a<b";
    EXPECT_NE(PPTXXML::core(metadata).find("<dc:title></dc:title><cp:keywords>a&lt;b</cp:keywords>"),
              std::string::npos);
}

TEST(PPTXXML, PresetNamesMatchTheShapeResourceWhichLacksOnlyUpArrow) {
    const auto& presets = PPTXXML::validPresets();
    EXPECT_EQ(presets.size(), 187u);
    for (const char* name : {"rect", "roundRect", "line", "chartPlus", "upArrow"}) EXPECT_TRUE(presets.contains(name));
    for (const char* name : {"Rect", "custom"}) EXPECT_FALSE(presets.contains(name));

    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::string(source) +
                       "/Dependencies/Orvessa/Sources/PresentationLayout/resources/"
                       "OrvessaLab_PresentationLayout.bundle/PresetShapeDefinitions.json");
    ASSERT_TRUE(file);
    const nlohmann::json resource = nlohmann::json::parse(file);
    std::set<std::string, std::less<>> drawn;
    for (const auto& [name, definition] : resource.at("shapes").items()) drawn.insert(name);
    std::set<std::string, std::less<>> missing;
    for (const std::string& name : presets) {
        if (!drawn.contains(name)) missing.insert(name);
    }
    for (const std::string& name : drawn) EXPECT_TRUE(presets.contains(name)) << name;
    EXPECT_EQ(missing, (std::set<std::string, std::less<>>{"upArrow"}));
}

TEST(PPTXXML, RunsSplitAtLineFeedsAndRepeatTheirProperties) {
    TextStyle bold;
    bold.bold = true;
    EXPECT_EQ(paragraphOf(TextRun{"one\ntwo", bold}),
              std::string("<a:p>") + plainPPr +
                  R"(<a:r><a:rPr b="1"></a:rPr><a:t>one</a:t></a:r><a:br><a:rPr b="1"></a:rPr></a:br>)"
                  R"(<a:r><a:rPr b="1"></a:rPr><a:t>two</a:t></a:r>)" +
                  plainEnd + "</a:p>");
    EXPECT_EQ(paragraphOf(TextRun{""}),
              std::string("<a:p>") + plainPPr + "<a:r><a:rPr></a:rPr><a:t></a:t></a:r>" + plainEnd + "</a:p>");
    EXPECT_EQ(paragraphOf(TextRun{"a\n"}), std::string("<a:p>") + plainPPr +
                                               "<a:r><a:rPr></a:rPr><a:t>a</a:t></a:r><a:br><a:rPr></a:rPr></a:br>"
                                               "<a:r><a:rPr></a:rPr><a:t></a:t></a:r>" +
                                               plainEnd + "</a:p>");
}

TEST(PPTXXML, RunPropertiesInTheirOrder) {
    TextStyle style;
    style.font.size = 10.5;
    style.underline = false;
    style.italic = false;
    style.language = "ja-JP";
    style.color = Color::rgb("ff0000");
    style.font.family = "Aptos";
    style.font.eastAsianFamily = "Yu Gothic";
    EXPECT_EQ(PPTXXML::textStyle(style, "rPr"),
              R"(<a:rPr sz="1050" i="0" u="none" lang="ja-JP"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
              R"(<a:latin typeface="Aptos"/><a:ea typeface="Yu Gothic"/></a:rPr>)");
    style = TextStyle{};
    style.font.size = 1;
    style.underline = true;
    EXPECT_EQ(PPTXXML::textStyle(style, "endParaRPr"), R"(<a:endParaRPr sz="100" u="sng"></a:endParaRPr>)");
}

TEST(PPTXXML, LinksTakeTheirIdsFromTheCaller) {
    Paragraph paragraph;
    paragraph.runs = {TextRun{"a", {}, Link::slide("ppt/slides/slide2.xml")},
                      TextRun{"b", {}, Link::external("https://example.com/?a=1&b=2")}};
    std::vector<Link> asked;
    const std::string xml = PPTXXML::paragraph(paragraph, [&](const Link& link) {
        asked.push_back(link);
        return "kvrId" + std::to_string(asked.size() + 1);
    });
    EXPECT_EQ(asked, (std::vector<Link>{paragraph.runs[0].link.value(), paragraph.runs[1].link.value()}));
    EXPECT_NE(xml.find(R"(<a:rPr><a:hlinkClick r:id="kvrId2" action="ppaction://hlinksldjump"/></a:rPr>)"),
              std::string::npos);
    EXPECT_NE(xml.find(R"(<a:rPr><a:hlinkClick r:id="kvrId3"/></a:rPr>)"), std::string::npos);
}

TEST(PPTXXML, ParagraphPropertiesSpacingAndBullets) {
    ParagraphStyle style;
    style.alignment = TextAlignment::center;
    style.level = 1;
    style.indent = -18;
    style.lineSpacing = 1.5;
    style.spaceBefore = 6;
    style.spaceAfterValue = TextSpacing::points(0);
    style.bullet = Bullet::numbered("arabicPeriod", 3);
    EXPECT_EQ(PPTXXML::paragraphProperties(style, {}),
              R"(<a:pPr algn="ctr" lvl="1" indent="-228600"><a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)"
              R"(<a:spcBef><a:spcPts val="600"/></a:spcBef><a:spcAft><a:spcPts val="0"/></a:spcAft>)"
              R"(<a:buAutoNum type="arabicPeriod" startAt="3"/><a:defRPr></a:defRPr></a:pPr>)");

    style = ParagraphStyle{};
    style.lineSpacingValue = TextSpacing::percentage(21474.83648);
    EXPECT_EQ(slideErrorOf([&] { PPTXXML::paragraphProperties(style, {}); }),
              SlideError::invalidModel("間隔が範囲外です"));
    style.lineSpacingValue = TextSpacing::percentage(21474.83647);
    EXPECT_NO_THROW(PPTXXML::paragraphProperties(style, {}));
    // The builders check what they write even when called directly.
    style.level = 9;
    EXPECT_EQ(slideErrorOf([&] { PPTXXML::paragraphProperties(style, {}); }),
              SlideError::invalidModel("段落レベルは0〜8です"));
}

TEST(PPTXXML, FieldsKeepTheirIdAndMustMatchTheirRun) {
    TextField field{"{8D6A5E0C-3B1F-4C2A-9D7E-0A1B2C3D4E5F}", "slidenum", "3"};
    EXPECT_EQ(
        paragraphOf(TextRun{"3", {}, std::nullopt, field}),
        std::string("<a:p>") + plainPPr +
            R"(<a:fld id="{8D6A5E0C-3B1F-4C2A-9D7E-0A1B2C3D4E5F}" type="slidenum"><a:rPr></a:rPr><a:t>3</a:t></a:fld>)" +
            plainEnd + "</a:p>");
    const std::vector<std::pair<TextField, SlideError>> refused = {
        {TextField{field.id, "slidenum", "4"}, SlideError::unsafeEdit("不正なfieldまたはrunとキャッシュが不一致です")},
        {TextField{"not-a-uuid", "slidenum", "3"},
         SlideError::unsafeEdit("不正なfieldまたはrunとキャッシュが不一致です")},
        {TextField{field.id, "", "3"}, SlideError::unsafeEdit("不正なfieldまたはrunとキャッシュが不一致です")},
        {TextField{field.id, "slide\x01num", "3"}, SlideError::invalidModel("XMLに保存できない制御文字")},
    };
    for (const auto& [bad, error] : refused) {
        EXPECT_EQ(slideErrorOf([&] {
                      paragraphOf(TextRun{"3", {}, std::nullopt, bad});
                  }),
                  error)
            << bad.cachedText.str();
    }
}

TEST(PPTXXML, TextBodies) {
    EXPECT_EQ(body(TextBody{}),
              std::string("<p:txBody><a:bodyPr/><a:lstStyle/><a:p>") + plainPPr + plainEnd + "</a:p></p:txBody>");
    TextBody text = TextBody::fromPlainText("x");
    text.insets = Insets{1, 2, 3, 4};
    text.verticalAlignment = VerticalAlignment::bottom;
    text.wrap = false;
    EXPECT_TRUE(
        PPTXXML::text(text, false, noLinks)
            .starts_with(
                R"(<a:txBody><a:bodyPr lIns="25400" tIns="12700" rIns="50800" bIns="38100" anchor="b" wrap="none"/>)"));
    text.listStyle = TextListStyle{};
    EXPECT_EQ(slideErrorOf([&] { body(text); }), SlideError::unsafeEdit("リスト既定書式の書換えは未対応です"));
}

TEST(PPTXXML, TablesWriteGridSpansBordersAndStyle) {
    const Stroke border{Color::theme("tx1"), 1, Stroke::Dash::solid, Arrowhead::none, Arrowhead::none};
    Table table;
    table.columnWidths = {10, 20, 30};
    table.rowHeights = {5};
    table.rows = {{TableCell::withText("a", {}, Fill::solid(Color::rgb("FFFFFF")), border, Insets{1, 2, 3, 4}, 1, 2),
                   TableCell::withText("", {}, {}, {}, {}, 1, 1, true), TableCell::withText("c")}};
    table.styleID = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
    const std::string xml = PPTXXML::table(table, noLinks);
    EXPECT_TRUE(xml.starts_with(
        R"(<a:tbl><a:tblPr><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr>)"
        R"(<a:tblGrid><a:gridCol w="127000"/><a:gridCol w="254000"/><a:gridCol w="381000"/></a:tblGrid>)"
        R"(<a:tr h="63500"><a:tc gridSpan="2"><a:txBody>)"));
    const std::string line = PPTXXML::line(border, "lnL");
    const std::string lines =
        line + PPTXXML::line(border, "lnR") + PPTXXML::line(border, "lnT") + PPTXXML::line(border, "lnB");
    EXPECT_NE(xml.find(R"(<a:tcPr marL="25400" marR="50800" marT="12700" marB="38100">)" + lines +
                       R"(<a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></a:tcPr></a:tc><a:tc hMerge="1">)"),
              std::string::npos);
    EXPECT_NE(xml.find("<a:tcPr></a:tcPr></a:tc></a:tr></a:tbl>"), std::string::npos);

    table.styleID.reset();
    EXPECT_TRUE(PPTXXML::table(table, noLinks).starts_with("<a:tbl><a:tblPr></a:tblPr>"));
    table.rows[0][2].borders = std::vector<TableCellBorder>{};
    EXPECT_EQ(slideErrorOf([&] { PPTXXML::table(table, noLinks); }),
              SlideError::unsafeEdit("個別罫線・型付きセル値・式の新規保存は未対応です"));
}

}  // namespace
}  // namespace SlidePPTX
