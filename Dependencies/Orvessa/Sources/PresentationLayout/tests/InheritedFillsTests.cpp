#include <gtest/gtest.h>

#include "InheritanceFixture.hpp"
#include "InheritedFills.hpp"

namespace Orvessa::PresentationLayout {
namespace {

using SlideCore::Color;
using SlideCore::ColorBase;
using SlideCore::ColorTransform;
using SlideCore::ColorValue;
using SlideCore::Fill;

struct ColourHarness {
    Testing::Snippets xml;
    SlideTheme theme;
    InheritanceNotices notices;
    InheritedFills fills{theme, notices};

    std::vector<std::string> noticeMessages() const {
        std::vector<std::string> messages;
        for (const auto& notice : notices.list()) messages.push_back(notice.code + " " + notice.message);
        return messages;
    }
    void clearNotices() { notices.startSlide({}); }
};

ColorTransform transform(const std::string& name, const std::string& value) {
    return ColorTransform{.name = name, .value = SlideCore::CanonicalText(value), .namespaceURI = SlideCore::NS::a};
}

TEST(InheritedColours, BaseColoursKeepSchemeColoursSymbolic) {
    ColourHarness h;
    const struct {
        std::string xml;
        std::optional<Color> expected;
    } cases[] = {
        {R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill>)", Color::theme("accent1")},
        {R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)",
         Color::value({ColorBase::scheme("accent1"), {transform("lumMod", "75000")}})},
        {R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)", Color::rgb("FF0000")},
        {R"(<a:solidFill><a:srgbClr val="FF0000"><a:alpha val="50%"/></a:srgbClr></a:solidFill>)",
         Color::value({ColorBase::sRGB("FF0000"), {transform("alpha", "50%")}})},
        {R"(<a:solidFill><a:scrgbClr r="50%" g="50000" b="0"/></a:solidFill>)",
         Color::value({ColorBase::scRGB(0.5, 0.5, 0), {}})},
        {R"(<a:solidFill><a:hslClr hue="10800000" sat="100%" lum="50%"/></a:solidFill>)",
         Color::value({ColorBase::hsl(180, 1, 0.5), {}})},
        {R"(<a:solidFill><a:scrgbClr r="inf" g="0" b="0" val="00FF00"/></a:solidFill>)",
         Color::rgb("00FF00")},  // an invalid component falls back to the val text
        {R"(<a:solidFill><a:sysClr val="window" lastClr="FFFFFF"/></a:solidFill>)",
         Color::value({ColorBase::system("window", "FFFFFF"), {}})},
        {R"(<a:solidFill><p:other/><a:prstClr val="red"/><a:srgbClr val="000000"/></a:solidFill>)",
         Color::value({ColorBase::preset("red"), {}})},
        {R"(<a:solidFill><a:schemeClr/></a:solidFill>)", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(baseColor(&h.xml(c.xml)), c.expected);
    }
}

TEST(InheritedFills, FillElementsInTheirOrder) {
    ColourHarness h;
    EXPECT_EQ(h.fills.fill(&h.xml("<p:spPr><a:noFill/><a:solidFill/></p:spPr>"), std::nullopt, "1"), Fill::none());
    EXPECT_EQ(h.fills.fill(&h.xml("<p:spPr><a:ln/></p:spPr>"), std::nullopt, "1"), std::nullopt);
    EXPECT_TRUE(h.notices.list().empty());

    // A solid fill without a usable colour is transparent and says so.
    EXPECT_EQ(h.fills.fill(&h.xml("<p:spPr><a:solidFill><a:other/></a:solidFill></p:spPr>"), std::nullopt, "1"),
              Fill::none());
    EXPECT_EQ(h.fills.fill(&h.xml("<p:spPr><a:pattFill/></p:spPr>"), std::nullopt, "1"), Fill::none());
    EXPECT_EQ(h.noticeMessages(),
              (std::vector<std::string>{"layout.color 未対応または不正な色指定があります。",
                                        "layout.fill 継承した画像・パターンなどの塗りは未対応です。"}));
}

TEST(InheritedFills, Gradients) {
    ColourHarness h;
    const auto gradient = [&](const std::string& inside) {
        return h.fills.fill(
            &h.xml(R"(<p:spPr><a:gradFill flip="x" rotWithShape="1">)" + inside + "</a:gradFill></p:spPr>"),
            std::nullopt, "1");
    };
    SlideCore::GradientFill expected{.angle = 90, .scaled = false, .flip = "x", .rotateWithShape = true, .rawXML = {}};
    expected.stops = {{0, Color::theme("accent1")}, {1.5, Color::rgb("000000")}};
    EXPECT_EQ(gradient(R"(<a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>)"
                       R"(<a:gs pos="150000"><a:srgbClr val="000000"/></a:gs></a:gsLst>)"
                       R"(<a:lin ang="5400000" scaled="0"/><a:tileRect l="0" t="0%"/>)"),
              Fill::gradient(expected));
    EXPECT_EQ(
        gradient(R"(<a:path path="circle"/>)"),
        Fill::gradient(SlideCore::GradientFill{.path = "circle", .flip = "x", .rotateWithShape = true, .rawXML = {}}));
    EXPECT_TRUE(h.notices.list().empty());

    EXPECT_EQ(gradient(R"(<a:tileRect l="-10000"/>)"), Fill::none());
    EXPECT_EQ(gradient(R"(<a:gsLst><a:gs pos="x"><a:srgbClr val="000000"/></a:gs></a:gsLst>)"), Fill::none());
    EXPECT_EQ(gradient(R"(<a:gsLst><a:gs pos="0"/></a:gsLst>)"), Fill::none());
    EXPECT_EQ(h.noticeMessages(),
              (std::vector<std::string>{"layout.fill グラデーションの配置矩形調整は未対応です。透明で代替します。",
                                        "layout.fill グラデーションの位置または色が未解決です。透明で代替します。",
                                        "layout.color 未対応または不正な色指定があります。"}));
}

TEST(InheritedFills, StyleMatrixReferences) {
    ColourHarness h;
    h.theme.formatScheme = &h.xml(
        R"(<a:fmtScheme><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:noFill/></a:fillStyleLst>)"
        R"(<a:bgFillStyleLst><a:solidFill><a:srgbClr val="123456"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme>)");
    const auto reference = [&](const std::string& index) {
        return h.fills.referenceFill(
            h.xml(R"(<a:fillRef idx=")" + index + R"("><a:schemeClr val="accent2"/></a:fillRef>)"), "1");
    };
    EXPECT_EQ(reference("1"), Fill::solid(Color::theme("accent2")));
    EXPECT_EQ(reference("+2"), Fill::none());
    EXPECT_EQ(reference("1001"), Fill::solid(Color::rgb("123456")));
    EXPECT_EQ(reference("0"), Fill::none());
    EXPECT_TRUE(h.notices.list().empty());

    const std::string badIndex = "layout.fillReference テーマ塗りの参照番号が不正です。";
    const std::string noTarget = "layout.fillReference テーマ塗りの参照先がありません。";
    const struct {
        std::string index;
        std::string notice;
    } failures[] = {{"x", badIndex},
                    {"-1", badIndex},
                    {"", badIndex},
                    {"3", noTarget},
                    {"1000", noTarget},
                    {"1002", noTarget},
                    {"99999999999999999999", badIndex}};
    for (const auto& c : failures) {
        SCOPED_TRACE(c.index);
        h.clearNotices();
        EXPECT_EQ(reference(c.index), std::nullopt);
        EXPECT_EQ(h.noticeMessages(), std::vector<std::string>{c.notice});
    }

    h.clearNotices();
    EXPECT_EQ(h.fills.referenceFill(h.xml(R"(<a:fillRef idx="1"/>)"), "1"), Fill::solid(Color::theme("phClr")));
    EXPECT_EQ(h.noticeMessages(), std::vector<std::string>{"layout.color 未対応または不正な色指定があります。"});
}

// The document core evaluates alpha transforms itself; others (shade, lumMod)
// go to the layout builder's lenient evaluator, whose answer takes the same form.
TEST(InheritedFills, PlaceholderColourWithTransformsIsResolvedToAnSRGBValueWithAlpha) {
    ColourHarness h;
    h.theme.theme = SlideCore::ThemePart{.colors = {{"accent2", Color::rgb("ED7D31")}}};
    h.theme.formatScheme = &h.xml(
        R"(<a:fmtScheme><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"><a:alphaMod val="100000"/></a:schemeClr>)"
        R"(</a:solidFill><a:solidFill><a:schemeClr val="phClr"><a:alpha val="25%"/></a:schemeClr></a:solidFill>)"
        R"(</a:fillStyleLst></a:fmtScheme>)");
    const auto resolved = [&](const std::string& index) {
        return h.fills.referenceFill(
            h.xml(R"(<a:fillRef idx=")" + index + R"("><a:schemeClr val="accent2"/></a:fillRef>)"), "1");
    };
    EXPECT_EQ(resolved("1"), Fill::solid(Color::value({ColorBase::sRGB("ED7D31"), {transform("alpha", "100000.0")}})));
    EXPECT_EQ(resolved("2"), Fill::solid(Color::value({ColorBase::sRGB("ED7D31"), {transform("alpha", "25000.0")}})));
    EXPECT_TRUE(h.notices.list().empty());
}

TEST(InheritedFills, ShapeFillPrefersTheShapesOwnFill) {
    ColourHarness h;
    h.theme.formatScheme = &h.xml(R"(<a:fmtScheme><a:fillStyleLst><a:noFill/></a:fillStyleLst></a:fmtScheme>)");
    const auto& own = h.xml(R"(<p:sp><p:spPr><a:solidFill><a:srgbClr val="010203"/></a:solidFill></p:spPr>)"
                            R"(<p:style><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef></p:style></p:sp>)");
    EXPECT_EQ(h.fills.shapeFill(own, "1"), Fill::solid(Color::rgb("010203")));
    const auto& referenced = h.xml(
        R"(<p:sp><p:spPr/><p:style><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef></p:style></p:sp>)");
    EXPECT_EQ(h.fills.shapeFill(referenced, "1"), Fill::none());
    EXPECT_EQ(h.fills.shapeFill(h.xml("<p:sp/>"), "1"), std::nullopt);
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
