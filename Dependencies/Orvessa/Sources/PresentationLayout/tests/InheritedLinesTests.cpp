/*
 * Checks how the outline of a shape is worked out from a chain of `a:ln` elements and theme line
 * references. A test builds XML snippets through the harness, hands them farthest first to
 * `resolve`, and compares the stroke, the formatting that the stroke cannot carry and the notices
 * raised. Formatting is that of the latest call, while notices pile up over calls until
 * `startSlide` empties them, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "InheritanceFixture.hpp"
#include "InheritedLines.hpp"

namespace Orvessa::PresentationLayout {
namespace {

using SlideCore::Arrowhead;
using SlideCore::Color;
using SlideCore::Stroke;

// `lines` is built from `theme` and `notices`, so both must be declared before it. The constructor
// body sets the format scheme only afterwards, so the tests rely on `lines` seeing that later
// change. Chain pointers point at what `xml` returns and are used only while the harness lives.
struct LineHarness {
    Testing::Snippets xml;
    SlideTheme theme;
    InheritanceNotices notices;
    InheritedLines lines{theme, notices};
    /// The formatting of the last line resolved.
    InheritedLineFormatting formatting;

    LineHarness() {
        // Two theme lines, which `idx` counts from 1: the first is 6350 EMU (0.5 pt), the second
        // 12700 EMU (1 pt) and dotted. `phClr` stands for the colour that the reference brings.
        // The first one's ends state sizes but no arrow type.
        theme.formatScheme = &xml(
            R"(<a:fmtScheme><a:lnStyleLst>)"
            R"(<a:ln w="6350" cap="rnd" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
            R"(<a:headEnd w="med" len="med"/><a:tailEnd w="med" len="med"/></a:ln>)"
            R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="sysDot"/></a:ln>)"
            R"(</a:lnStyleLst></a:fmtScheme>)");
    }

    /// A shape whose spPr holds `line` and whose style holds `reference`.
    const InheritanceXML* shape(const std::string& line, const std::string& reference = "") {
        // The style element is left out when there is no reference, so such a shape says nothing
        // about the theme, which differs from `idx="0"`.
        return &xml("<p:sp><p:spPr>" + line + "</p:spPr>" +
                    (reference.empty() ? "" : "<p:style>" + reference + "</p:style>") + "</p:sp>");
    }

    /// The stroke of element "e" whose chain holds these shapes, farthest first.
    std::optional<Stroke> stroke(const std::vector<const InheritanceXML*>& members) {
        // Formatting is replaced on each call, even when no stroke comes back, so check it before
        // resolving another chain.
        InheritedLines::Line line = lines.resolve(InheritanceChain{.members = members, .id = "e"});
        formatting = line.formatting;
        return line.stroke;
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (const auto& notice : notices.list()) found.push_back(notice.message);
        return found;
    }
};

// Width is in points, while `w` in the XML is in EMU, 12700 to the point.
Stroke line(Color color, double width, Stroke::Dash dash = Stroke::Dash::solid) {
    return Stroke{.color = std::move(color), .width = width, .dash = dash};
}

const std::string solidRed = R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";

TEST(InheritedLines, NearerLinesChangeOnlyWhatTheyState) {
    LineHarness h;
    // The nearer line states only a dash, so colour and width come from the farther one: 25400 /
    // 12700 = 2.
    EXPECT_EQ(h.stroke({h.shape(R"(<a:ln w="25400">)" + solidRed + "</a:ln>"),
                        h.shape(R"(<a:ln><a:prstDash val="dash"/></a:ln>)")}),
              line(Color::rgb("FF0000"), 2, Stroke::Dash::dash));

    // Neither line states `w`, and the expected width is then 1.
    Stroke arrows = line(Color::rgb("FF0000"), 1);
    arrows.startArrow = Arrowhead::triangle;
    // Ends merge attribute by attribute: the nearer `headEnd` gives a size but no type, and the
    // farther triangle stays.
    EXPECT_EQ(h.stroke({h.shape(R"(<a:ln><a:headEnd type="triangle"/>)" + solidRed + "</a:ln>"),
                        h.shape(R"(<a:ln><a:headEnd w="lg"/></a:ln>)")}),
              arrows);
    // A stroke has no place for the arrow size, so it comes out in the formatting.
    EXPECT_EQ(h.formatting, InheritedLineFormatting{.startWidth = "lg"});
    EXPECT_TRUE(h.messages().empty());
}

TEST(InheritedLines, VisibilityFollowsTheNearestFill) {
    LineHarness h;
    // A nearer fill brings back a line that a farther `noFill` had hidden.
    EXPECT_TRUE(h.stroke({h.shape("<a:ln><a:noFill/></a:ln>"), h.shape("<a:ln>" + solidRed + "</a:ln>")}));
    EXPECT_EQ(h.stroke({h.shape("<a:ln>" + solidRed + "</a:ln>"), h.shape("<a:ln><a:noFill/></a:ln>")}), std::nullopt);
    EXPECT_EQ(h.stroke({h.shape("<a:ln><a:gradFill/></a:ln>")}), std::nullopt);
    // The nearest line has a width but no fill, so the `noFill` in the middle still decides.
    EXPECT_EQ(h.stroke({h.shape("<a:ln>" + solidRed + "</a:ln>"), h.shape("<a:ln><a:noFill/></a:ln>"),
                        h.shape(R"(<a:ln w="25400"/>)")}),
              std::nullopt);
    EXPECT_EQ(h.stroke({}), std::nullopt);
    EXPECT_EQ(h.formatting, InheritedLineFormatting{});
    // Notices cover all the calls above. Only the gradient raised one; `noFill` is an ordinary
    // choice and is not reported.
    EXPECT_EQ(h.messages(),
              std::vector<std::string>{"グラデーション・パターンなどの線の塗りは未対応です。透明で代替します。"});
}

// An ln that states no fill draws nothing unless a farther line or a style reference gives one;
// its width, dash and ends still shape the line that is drawn.
TEST(InheritedLines, LinesWithoutAFillAnywhereAreNotDrawn) {
    LineHarness h;
    const std::string bareLine = R"(<a:ln w="25400"><a:prstDash val="dash"/><a:tailEnd type="arrow"/></a:ln>)";
    const auto bare = h.shape(bareLine);
    const std::string reference = R"(<a:lnRef idx="1"><a:schemeClr val="accent2"/></a:lnRef>)";
    // Colour comes from the farther line, while width (25400 / 12700 = 2), dash and arrow come
    // from the bare one.
    Stroke fromLayout = line(Color::rgb("FF0000"), 2, Stroke::Dash::dash);
    fromLayout.endArrow = Arrowhead::arrow;
    // The reference picks the 0.5 pt theme line, and the shape's own `ln` then overrides its width
    // with 2 and adds dash and arrow. Only the fill is left from the theme, with `phClr` turned
    // into accent2.
    Stroke fromTheme = line(Color::theme("accent2"), 2, Stroke::Dash::dash);
    fromTheme.endArrow = Arrowhead::arrow;
    const struct {
        const char* name;
        std::vector<const InheritanceXML*> chain;
        std::optional<Stroke> expected;
    } cases[] = {
        {"alone", {bare}, std::nullopt},
        {"under unfilled lines", {h.shape("<a:ln/>"), bare}, std::nullopt},
        {"under a filled layout line", {h.shape("<a:ln>" + solidRed + "</a:ln>"), bare}, fromLayout},
        {"after a theme reference", {h.shape(bareLine, reference)}, fromTheme},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(h.stroke(test.chain), test.expected);
    }
}

TEST(InheritedLines, ThemeLineStylesTakeTheReferenceColour) {
    LineHarness h;
    const std::string reference = R"(<a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)";
    // Index 2 is the second theme line: 1 pt, dotted, with accent1 in place of `phClr`.
    EXPECT_EQ(h.stroke({h.shape("", reference)}), line(Color::theme("accent1"), 1, Stroke::Dash::sysDot));

    // A reference on a nearer shape discards what farther ones said, its own ln still applies after it.
    const auto layout = h.shape(R"(<a:ln w="50800" cap="sq"><a:round/>)" + solidRed + "</a:ln>");
    // Index 0 asks for no theme line. It is valid, so it raises no notice, yet it still wipes what
    // farther shapes said.
    const std::string hidden = R"(<a:lnRef idx="0"/>)";
    EXPECT_EQ(h.stroke({layout, h.shape("", hidden)}), std::nullopt);
    // The layout's square cap and round join are gone along with its stroke.
    EXPECT_EQ(h.formatting, InheritedLineFormatting{});
    // Width falls back to 1 instead of the layout's 50800 / 12700 = 4, which shows that only the
    // shape's own `ln` counted.
    EXPECT_EQ(h.stroke({layout, h.shape("<a:ln>" + solidRed + "</a:ln>", hidden)}), line(Color::rgb("FF0000"), 1));
    EXPECT_TRUE(h.messages().empty());

    // The theme has two lines, so 3 is past the end; -1 is below the range and x is no number.
    for (const std::string index : {"3", "-1", "x"}) {
        SCOPED_TRACE(index);
        // Empties the notices, so each index is checked against its own message alone.
        h.notices.startSlide({});
        EXPECT_EQ(h.stroke({h.shape("", R"(<a:lnRef idx=")" + index + R"("/>)")}), std::nullopt);
        EXPECT_EQ(h.messages(), std::vector<std::string>{"テーマ線の参照番号または参照先が不正です。"});
    }
}

TEST(InheritedLines, UnsupportedLineFeaturesAreReportedOnce) {
    LineHarness h;
    // Nearly every attribute here is unknown or unsupported. The line states no fill, so the red
    // one beneath it keeps it visible.
    const auto odd = h.shape(R"(<a:ln cap="round" cmpd="dbl" algn="in"><a:prstDash val="dashes"/><a:custDash/>)"
                             R"(<a:miter lim="800000"/><a:headEnd type="circle" w="huge"/></a:ln>)");
    // `odd` is in the chain twice to show that a repeated problem gives one notice. Nothing it
    // states reaches the stroke, which stays solid, 1 pt and without arrows.
    EXPECT_EQ(h.stroke({h.shape("<a:ln>" + solidRed + "</a:ln>"), odd, odd}), line(Color::rgb("FF0000"), 1));
    // Cap and arrow size are passed on as written, even though they are reported as invalid.
    EXPECT_EQ(h.formatting, (InheritedLineFormatting{.cap = "round", .join = "miter", .startWidth = "huge"}));
    // The lists are compared in order, so the order in which notices are raised is part of what is
    // checked.
    EXPECT_EQ(h.messages(), (std::vector<std::string>{
                                "破線の種類 dashes は不正または未対応です。",
                                "線端の種類 circle は不正または未対応です。",
                                "線端cap round は不正または未対応です。",
                                "線端のサイズ huge は不正です。既定値で近似します。",
                                "任意の破線間隔は未対応です。既定の線で近似します。",
                                "複合線 dbl は単線で近似します。",
                                "線の内側配置は中央配置で近似します。",
                                "線のmiter制限は描画側の既定値で近似します。",
                            }));
    h.notices.startSlide({});
    // The first theme line states `cap`, `cmpd` and `algn` with supported values, and its ends
    // have no type; none of this may raise a notice.
    h.stroke({h.shape("", R"(<a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef>)")});
    EXPECT_TRUE(h.messages().empty());
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
