// Text preparation: how layout paragraphs become one attributed text, and how
// line spacing is corrected so baselines fall where Office's metrics put them.
// The probe font at 12 points has engine metrics 9.6/2.4/3 and Office metrics 9/3/1.2;
// at single spacing its line is 1.2 × 12 = 14.4 high: 10.2 above the baseline, 4.2 below.
#include <gtest/gtest.h>

#include <Orvessa/PresentationRendering/FontCatalog.hpp>
#include <Orvessa/PresentationRendering/OfficeFontMetrics.hpp>
#include <Orvessa/PresentationRendering/TextFrame.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include "TestFonts.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutParagraph;
using PresentationModel::LayoutRun;
using PresentationModel::LayoutSpacing;
using PresentationModel::LayoutText;
using TestFonts::paragraph;
using TestFonts::run;
using TestFonts::wrapped;

namespace Message {
// These must match the notices character for character. This one says that an empty paragraph
// gives no format, so its line height is approximated by the format before it or by the engine's
// default.
const std::string emptyParagraph =
    "空段落の文字書式が未指定のため、直前の書式またはCore Textの既定書式で行高を近似します。";
// The end format is kept, but its effect on the line when it differs from the last visible
// character is not supported; the visible characters' metrics are used.
const std::string endFormat =
    "非空段落の終端書式は保持しています。可視最終文字と異なる終端字体・字号・書式の行配置への影響は未対応のため、"
    "可視文字の指標で近似します。";
const std::string zeroSpacing = "0の行送りはCore Textの自然行高で近似します。指定値はレイアウトに保持しています。";
const std::string noFont = "実フォントの行高指標を取得できないため、Core Textの行送りで近似します。";
// For a percentage that changes between lines: the step is approximated by the real font's line
// height ratio. The next message is for the same boundary when the font, the size or an empty line
// also comes in; there the engine's own spacing stays.
const std::string multipleBoundary =
    "割合の倍率境界を実フォントのCore Text行高比で近似します。PowerPointのベースライン配分と差が残る場合があります。";
const std::string multipleBoundaryMixed =
    "字体・文字サイズ・空行を伴う割合の倍率境界は未対応のため、Core Textの行送りで近似します。";
const std::string metricsChange =
    "行境界で字体の行高指標・文字サイズが変わるため、実フォントの前行descentと次行ascentで行送りを近似します。"
    "PowerPointの行配置と差が残る場合があります。";
const std::string variableFont =
    "可変フォント TavolinOS2Variable-Regular の行高指標は未対応のため、Core Textの行送りで近似します。";
const std::string aptosFallback = "フォント Aptos または必要な字形が使えないため、DejaVuSans を使用しました。";
}  // namespace Message

const std::string probeName = TestFonts::probeFamily;

// Also checks that each notice carries the element's ID, so tests must pass "sp7" to prepareText.
// Order and repeats are kept, so comparing the result also shows how often a notice is given.
std::vector<std::string> messages(const PreparedText& prepared) {
    std::vector<std::string> texts;
    for (const RenderNotice& notice : prepared.notices) {
        EXPECT_EQ(notice.elementID, "sp7");
        texts.push_back(notice.message);
    }
    return texts;
}

// Gives the PostScript name of the resolved face, so a substitute shows; the size is cut to a
// whole number.
std::string fontAt(const PreparedText& prepared, std::size_t index) {
    const auto& font = prepared.attributed.attributesAt(index).font;
    return font ? font->postScriptName() + "/" + std::to_string(static_cast<int>(font->pointSize())) : "none";
}

// An empty result means that the style carries no correction; a character without a paragraph
// style makes value() throw.
std::optional<double> adjustmentAt(const PreparedText& prepared, std::size_t index) {
    return prepared.attributed.attributesAt(index).paragraphStyle.value().lineSpacingAdjustment;
}

// Distances between neighbouring baselines: one fewer than the lines, and none for a single line.
// The huge height keeps lines from being left out. The width is that of the column, so callers
// take off the text's insets first.
std::vector<double> advances(const PreparedText& prepared, double width) {
    TextFrame frame = TextFrame::layout(prepared.attributed, width, 1'000'000);
    std::vector<double> result;
    for (std::size_t k = 1; k < frame.lines().size(); ++k) {
        result.push_back(frame.lines()[k].origin.y - frame.lines()[k - 1].origin.y);
    }
    return result;
}

// The family must be found and have known Office metrics, since both results are dereferenced
// directly.
OfficeLineMetrics singleLine(const std::string& family, double size) {
    auto metrics = officeMetrics(*FontCatalog::fontNamed(family, size));
    return singleSpacedLine(*metrics.known(), size);
}

LayoutParagraph spaced(LayoutParagraph paragraph, LayoutSpacing lineSpacing) {
    paragraph.lineSpacingValue = lineSpacing;
    return paragraph;
}

class TextPreparationTest : public testing::Test {
protected:
    // The run is dropped; the call ties this binary to the tests' font configuration.
    void SetUp() override { run("", {}, 0); }
};

TEST_F(TextPreparationTest, GivesNothingForATextWithoutParagraphs) {
    PreparedText prepared = prepareText(wrapped({}), 100, "sp7");
    EXPECT_TRUE(prepared.attributed.empty());
    EXPECT_TRUE(prepared.notices.empty());
}

TEST_F(TextPreparationTest, JoinsParagraphsWithALineFeedInTheLastCharactersFormat) {
    LayoutRun a = run("A", probeName, 12);
    a.color = PresentationModel::LayoutColor{.red = 1, .green = 0, .blue = 0, .alpha = 1};
    a.underline = true;
    a.language = "en-GB";
    PreparedText prepared = prepareText(wrapped({paragraph({a}), paragraph({run("B", "Carlito", 12)})}), 100, "sp7");
    EXPECT_EQ(prepared.attributed.string(), u"A\nB");
    // The joining line feed has the whole attribute set of the character before it, underline and
    // language included, not just its font.
    EXPECT_EQ(prepared.attributed.attributesAt(1), prepared.attributed.attributesAt(0));
    const TextAttributes& first = prepared.attributed.attributesAt(0);
    EXPECT_TRUE(first.underline);
    EXPECT_EQ(first.language, "en-GB");
    EXPECT_EQ(first.color, a.color);
    EXPECT_EQ(fontAt(prepared, 2), "Carlito/12");
    // The two lines' fonts differ, so the second baseline is placed by both fonts' metrics.
    EXPECT_EQ(messages(prepared), std::vector<std::string>{Message::metricsChange});
}

// An empty paragraph needs a line feed of its own, because layout adds no line after a final line
// feed. Its font comes from the end run, else from the last run even if that has no text, else
// from the character before. The end run's text is not used.
TEST_F(TextPreparationTest, GivesEmptyParagraphsALineFeedInTheEndFormat) {
    LayoutParagraph withEndRun;
    withEndRun.endRun = run("ignored", probeName, 40);
    withEndRun.endRun->underline = true;
    LayoutParagraph bare;
    LayoutParagraph emptyRuns = paragraph({run("", probeName, 30)});
    LayoutParagraph endsWithLineFeed = paragraph({run("C\n", probeName, 12)});
    endsWithLineFeed.endRun = run("", probeName, 20);
    struct Case {
        const char* name;
        std::vector<LayoutParagraph> paragraphs;
        std::u16string string;
        std::vector<std::pair<std::size_t, std::string>> fonts;
        std::vector<std::string> notices;
    };
    // The first case changes metrics twice, 12 to 40 points and back, and reports it once, while a
    // missing format is reported for each paragraph. In the last case the first line feed belongs
    // to the run and the second to the paragraph's end, hence 12 and 20 points.
    const std::vector<Case> cases{
        {"an end run sizes the empty line",
         {paragraph({run("A", probeName, 12)}), withEndRun, paragraph({run("B", probeName, 12)})},
         u"A\n\nB",
         {{2, "TavolinProbe-Regular/40"}},
         {Message::metricsChange}},
        {"without an end run the last run's format", {emptyRuns}, u"\n", {{0, "TavolinProbe-Regular/30"}}, {}},
        {"with neither, the previous character's format, and a notice each time",
         {paragraph({run("A", probeName, 12)}), bare, bare},
         u"A\n\n\n",
         {{2, "TavolinProbe-Regular/12"}, {3, "TavolinProbe-Regular/12"}},
         {Message::emptyParagraph, Message::emptyParagraph}},
        {"first of all, no format at all", {bare}, u"\n", {{0, "none"}}, {Message::emptyParagraph, Message::noFont}},
        {"text ending with a line feed gets a second one in the end format",
         {endsWithLineFeed},
         u"C\n\n",
         {{1, "TavolinProbe-Regular/12"}, {2, "TavolinProbe-Regular/20"}},
         {Message::metricsChange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedText prepared = prepareText(wrapped(c.paragraphs), 100, "sp7");
        EXPECT_EQ(prepared.attributed.string(), c.string);
        for (const auto& [index, font] : c.fonts) EXPECT_EQ(fontAt(prepared, index), font) << index;
        EXPECT_EQ(messages(prepared), c.notices);
    }
    PreparedText underlined = prepareText(wrapped({withEndRun}), 100, "sp7");
    // The end run gives the line feed its font, but not its underline.
    EXPECT_FALSE(underlined.attributed.attributesAt(0).underline);
}

TEST_F(TextPreparationTest, SetsALineBreakInTheFontOfTheCharacterBeforeIt) {
    // The Han character is drawn by a fallback font, and the line feed right after it follows that
    // font. The second line feed comes after another line feed and is back in the requested
    // Carlito.
    PreparedText prepared = prepareText(wrapped({paragraph({run("\u6F22\n\nA", "Carlito", 12)})}), 100, "sp7");
    EXPECT_EQ(fontAt(prepared, 0), "NotoSansCJKjp-Regular/12");
    EXPECT_EQ(fontAt(prepared, 1), "NotoSansCJKjp-Regular/12");
    EXPECT_EQ(fontAt(prepared, 2), "Carlito/12");
    EXPECT_EQ(fontAt(prepared, 3), "Carlito/12");
}

// Two runs ask for the same missing font but give one notice. The first paragraph's end run
// differs from its last character and is reported; the second's matches and is not.
TEST_F(TextPreparationTest, ReportsEachFontNoticeOnceAndTheEndFormatWhenItDiffers) {
    LayoutParagraph first = paragraph({run("A", "Aptos", 12), run("B", "Aptos", 12)});
    first.endRun = run("", probeName, 20);
    LayoutParagraph second = paragraph({run("C", probeName, 12)});
    second.endRun = run("", probeName, 12);
    PreparedText prepared = prepareText(wrapped({first, second}), 100, "sp7");
    // Both lines are 14.4 high with the baseline where the probe face of their marks puts it: no change of metrics.
    EXPECT_EQ(messages(prepared), (std::vector<std::string>{Message::aptosFallback, Message::endFormat}));
}

TEST_F(TextPreparationTest, MarksTheTraitsAFontLacksAndKeepsItsWidths) {
    struct Case {
        const char* name;
        std::string family;
        bool bold;
        bool italic;
        FontTraits synthetic;
    };
    const std::vector<Case> cases{
        {"bold without a bold face", probeName, true, false, {.bold = true}},
        {"bold italic with only an italic face", probeName, true, true, {.bold = true}},
        {"italic with its face", probeName, false, true, {}},
        {"bold with its face", "Carlito", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRun styled = run("ab cd", c.family, 12);
        styled.bold = c.bold;
        styled.italic = c.italic;
        PreparedText prepared = prepareText(wrapped({paragraph({styled})}), 100, "sp7");
        const TextAttributes& attributes = prepared.attributed.attributesAt(0);
        EXPECT_EQ(attributes.syntheticTraits, c.synthetic);
        // The face it has decides the widths, so lines break as they would without the imitation.
        FontTraits faces{.bold = c.bold && !c.synthetic.bold, .italic = c.italic && !c.synthetic.italic};
        // The face with just the traits the family really has. For bold italic in the probe that
        // is the italic face: bold is marked as synthetic and must not change the widths.
        Font face = FontCatalog::withTraits(*FontCatalog::fontNamed(c.family, 12), faces).value();
        AttributedText plain;
        plain.append(u"ab cd", {.font = face});
        EXPECT_EQ(TextFrame::layout(prepared.attributed, 100).lines().front().width,
                  TextFrame::layout(plain, 100).lines().front().width);
    }
}

TEST_F(TextPreparationTest, SpacesBeforeByTheLargestSizeOnTheFirstLine) {
    LayoutParagraph p = paragraph({run("a", probeName, 12), run("b", probeName, 24), run(" cccc", probeName, 12)});
    p.spaceBeforeValue = LayoutSpacing::percentage(0.5);
    p.spaceAfterValue = LayoutSpacing::percentage(1);
    // "ab " fits the first line, "cccc" goes to the second.
    PreparedText prepared = prepareText(wrapped({p}), 40, "sp7");
    // The text needs 6 + 12 + 30 = 48 points, over the 40 there are. The largest size on the first
    // line is 24, so the space before is 0.5 × 24 = 12. The space after is 1 × 12, by the size at
    // the paragraph's end, not by the 24.
    ParagraphStyle style = prepared.attributed.attributesAt(0).paragraphStyle.value();
    EXPECT_EQ(style.paragraphSpacingBefore, 12);
    EXPECT_EQ(style.paragraphSpacing, 12);
}

TEST_F(TextPreparationTest, KeepsExactPointSpacingFreeOfTheFontsLeading) {
    LayoutText text = wrapped({spaced(paragraph({run("aaaa bbbb cccc", probeName, 12)}), LayoutSpacing::points(18))});
    text.left = 3;
    text.right = 2;
    // 35 points of column: one word on each line.
    PreparedText prepared = prepareText(text, 40, "sp7");
    // The engine would add the font's leading of 3 to the fixed 18; −3 takes it out again, so
    // baselines are 18 apart. The last line carries no correction, as no line follows it.
    EXPECT_EQ(adjustmentAt(prepared, 0), -3);
    EXPECT_EQ(adjustmentAt(prepared, 5), -3);
    EXPECT_EQ(adjustmentAt(prepared, 10), std::nullopt);
    EXPECT_EQ(advances(prepared, 35), (std::vector<double>{18, 18}));
    EXPECT_TRUE(prepared.notices.empty());
}

TEST_F(TextPreparationTest, SpacesLinesAtAMultipleOfTheOfficeLineHeight) {
    // Calibri resolves to Carlito, whose line breaks and metrics match it.
    LayoutText text = wrapped({spaced(paragraph({run("aaaa bbbb", "Calibri", 18)}), LayoutSpacing::percentage(1.5))});
    PreparedText prepared = prepareText(text, 50, "sp7");
    EXPECT_EQ(fontAt(prepared, 0), "Carlito/18");
    std::vector<double> lines = advances(prepared, 50);
    ASSERT_EQ(lines.size(), 1u);
    // The percentage applies to Office's line of 1.2 times the size: 1.5 × 21.6 = 32.4. Setting
    // Calibri in Carlito gives no notice, unlike the fallback for Aptos.
    EXPECT_NEAR(lines[0], 1.5 * 1.2 * 18, 1e-9);
    EXPECT_TRUE(prepared.notices.empty());
}

TEST_F(TextPreparationTest, SetsTheFirstBaselineAndTheHeightByTheOfficeLine) {
    struct Case {
        const char* name;
        LayoutRun run;
        OfficeLineMetrics line;
    };
    const std::vector<Case> cases{
        {"a face of its own", run("aaaa bbbb", probeName, 12), {10.2, 4.2, 0}},
        // Malgun Gothic's published 2229/495 of 2048: a line 24 high, not its stand-in's own 28.96.
        {"a stand-in, by the face it stands in for", run("\uAC00\uAC00 \uAC00\uAC00", "Malgun Gothic", 20),
         singleLine("Malgun Gothic", 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedText prepared = prepareText(wrapped({paragraph({c.run})}), 50, "sp7");
        TextFrame frame = TextFrame::layout(prepared.attributed, 50, 1'000'000);
        ASSERT_EQ(frame.lines().size(), 2u);
        EXPECT_NEAR(frame.lines()[0].origin.y, c.line.ascent, 1e-9);
        EXPECT_NEAR(frame.lines()[1].origin.y - frame.lines()[0].origin.y, 1.2 * c.run.fontSize, 1e-9);
        // No leading is left below the last line, so two 12-point lines make exactly 28.8.
        EXPECT_NEAR(frame.size().height, 2 * 1.2 * c.run.fontSize, 1e-9);
    }
    // At 20 points 2229/2048 gives 21.77 above the baseline and 495/2048 gives 4.83 below, 26.60
    // together. Half of the 2.60 over 24 comes off each side: 21.77 − 1.30 = 20.47. The probe's 9
    // and 3 fall 2.4 short of 14.4 and gain 1.2 on each side.
    EXPECT_NEAR(singleLine("Malgun Gothic", 20).ascent, 20.47, 0.01);
}

TEST_F(TextPreparationTest, SetsAStandInOnTheAdvancesOfTheFaceItStandsFor) {
    // Malgun Gothic sets each Hangul syllable 1 em wide and its space 720/2048 em
    // (7.03 at 20 points, 7 on the 1/8-point grid); its stand-in's own are narrower.
    auto width = [](const std::string& family) {
        PreparedText prepared = prepareText(wrapped({paragraph({run("\uAC00\uAC00 \uAC00", family, 20)})}), 500, "sp7");
        TextFrame frame = TextFrame::layout(prepared.attributed, 500, 1'000'000);
        return frame.lines().empty() ? 0.0 : frame.lines()[0].width;
    };
    EXPECT_NEAR(width("Malgun Gothic"), 3 * 20 + 7, 1e-9);
    // The same font under its Korean name must give the same advances.
    EXPECT_NEAR(width("맑은 고딕"), 3 * 20 + 7, 1e-9);
    EXPECT_LT(width("Noto Sans CJK KR"), 62);
}

TEST_F(TextPreparationTest, PlacesTheBaselineInTheLineByTheEndMarksFace) {
    // Korean text in Malgun Gothic whose paragraph mark is in another face: the
    // lines stay 1.2 × 20 = 24 high, split above and below the baseline as the
    // mark's face splits its own single line (the probe's 10.2 of 14.4).
    struct Case {
        const char* name;
        LayoutRun mark;
        double ascent;
    };
    // The mark's line gives a proportion, not a size: 24 × 10.2 / 14.4 puts 17 points above the
    // baseline and 7 below, although the mark itself is 12 points. In the text's own face the
    // split is the one a single line has, about 20.47 above.
    const std::vector<Case> cases{
        {"a mark in another face, at another size", run("", probeName, 12), 24 * 10.2 / 14.4},
        {"a mark in the text's face", run("", "Malgun Gothic", 20), singleLine("Malgun Gothic", 20).ascent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutParagraph korean = paragraph({run("\uAC00\uAC00 \uAC00\uAC00", "Malgun Gothic", 20)});
        korean.endRun = c.mark;
        PreparedText prepared = prepareText(wrapped({korean}), 50, "sp7");
        TextFrame frame = TextFrame::layout(prepared.attributed, 50, 1'000'000);
        ASSERT_EQ(frame.lines().size(), 2u);
        EXPECT_NEAR(frame.lines()[0].origin.y, c.ascent, 1e-9);
        EXPECT_NEAR(frame.lines()[1].origin.y - frame.lines()[0].origin.y, 24, 1e-9);
        EXPECT_NEAR(frame.size().height, 48, 1e-9);
    }
}

TEST_F(TextPreparationTest, SpacesMixedJapaneseAndLatinLinesByTheirLargestOfficeMetrics) {
    // The variable hides the builder of the same name, so the call needs the namespace.
    LayoutRun run = TestFonts::run("Plan \u8A08\u753B Plan \u8A08\u753B", "Calibri", 20);
    run.eastAsianFontFamily = "ＭＳ ゴシック";
    run.language = "ja-JP";
    PreparedText prepared =
        prepareText(wrapped({spaced(paragraph({run}), LayoutSpacing::percentage(1.5))}), 100, "sp7");
    EXPECT_EQ(fontAt(prepared, 0), "Carlito/20");
    // Index 5 is the first Han character: it takes the East Asian family, which resolves to
    // IPAGothic without a notice.
    EXPECT_EQ(fontAt(prepared, 5), "IPAGothic/20");
    EXPECT_TRUE(prepared.notices.empty());
    OfficeLineMetrics carlito = singleLine("Carlito", 20);
    OfficeLineMetrics gothic = singleLine("IPAGothic", 20);
    // The highest ascent and the deepest descent may come from different fonts, so the line can be
    // higher than either font's own.
    double height = std::max(carlito.ascent, gothic.ascent) + std::max(carlito.descent, gothic.descent);
    std::vector<double> lines = advances(prepared, 100);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0], 1.5 * height, 1e-9);
}

TEST_F(TextPreparationTest, KeepsTheEnginesSpacingForVariableFonts) {
    LayoutParagraph p =
        spaced(paragraph({run("aaaa bbbb cccc", "Tavolin OS2 Variable", 12)}), LayoutSpacing::percentage(1.5));
    PreparedText prepared = prepareText(wrapped({p}), 35, "sp7");
    EXPECT_EQ(messages(prepared), std::vector<std::string>{Message::variableFont});
    EXPECT_EQ(adjustmentAt(prepared, 0), std::nullopt);
    // The engine's own step: the multiple scales ascent plus descent, 12 here, and the leading of
    // 3 follows unscaled, so 21. Two steps mean three lines, one word on each.
    EXPECT_EQ(advances(prepared, 35), (std::vector<double>{1.5 * 12 + 3, 1.5 * 12 + 3}));
}

TEST_F(TextPreparationTest, UsesTheLargestOfficeMetricsOfALine) {
    // Each line mixes the 12-point probe font and a 20-point fallback font.
    auto mixed = [] { return paragraph({run("ab", probeName, 12), run("cd", "Aptos", 20)}); };
    PreparedText prepared = prepareText(wrapped({mixed(), mixed()}), 200, "sp7");
    OfficeLineMetrics dejaVu = singleLine("DejaVu Sans", 20);
    // 10.2 and 4.2 are the probe's parts at 12 points. Both paragraphs mix the same fonts, so the
    // step is one line's descent plus ascent, and no change of metrics is reported.
    double expected = std::max(10.2, dejaVu.ascent) + std::max(4.2, dejaVu.descent);
    std::vector<double> lines = advances(prepared, 200);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0], expected, 1e-9);
    EXPECT_EQ(messages(prepared), std::vector<std::string>{Message::aptosFallback});
}

TEST_F(TextPreparationTest, BridgesChangesOfFontAndMultipleBetweenLines) {
    struct Case {
        const char* name;
        std::vector<LayoutParagraph> paragraphs;
        std::optional<double> advance;
        std::vector<std::string> notices;
    };
    // The engine's share above the baseline, leading counted in the whole: 9.6 / 15 = 0.64.
    const double ratio = 9.6 / (9.6 + 2.4 + 3);
    // At 24 points the probe has 20.4 above the baseline, so the first step is 4.2 + 20.4 = 24.6.
    // In the second case the new multiple weighs the part above the baseline and the old one the
    // part below: 1.5 × 0.64 + 1 × 0.36 = 1.32, and 1.32 × 14.4 = 19.008. Zero is treated alike in
    // points and in percent.
    const std::vector<Case> cases{
        {"another size: the first line's descent, the second's ascent",
         {paragraph({run("ab", probeName, 12)}), paragraph({run("cd", probeName, 24)})},
         4.2 + 20.4,
         {Message::metricsChange}},
        {"another multiple in one font: shared by the engine's ascent ratio",
         {paragraph({run("ab", probeName, 12)}),
          spaced(paragraph({run("cd", probeName, 12)}), LayoutSpacing::percentage(1.5))},
         (1.5 * ratio + 1 * (1 - ratio)) * 14.4,
         {Message::multipleBoundary}},
        {"another multiple and another font: the engine's spacing",
         {paragraph({run("ab", probeName, 12)}),
          spaced(paragraph({run("cd", probeName, 24)}), LayoutSpacing::percentage(1.5))},
         std::nullopt,
         {Message::multipleBoundaryMixed}},
        {"a zero spacing: a notice for each paragraph",
         {spaced(paragraph({run("ab", probeName, 12)}), LayoutSpacing::points(0)),
          spaced(paragraph({run("cd", probeName, 12)}), LayoutSpacing::percentage(0))},
         std::nullopt,
         {Message::zeroSpacing, Message::zeroSpacing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedText prepared = prepareText(wrapped(c.paragraphs), 200, "sp7");
        EXPECT_EQ(messages(prepared), c.notices);
        if (c.advance) {
            ASSERT_EQ(advances(prepared, 200).size(), 1u);
            EXPECT_NEAR(advances(prepared, 200)[0], *c.advance, 1e-9);
        } else {
            // Without an expected step the engine's spacing stands, which shows as a style that
            // carries no correction.
            EXPECT_EQ(adjustmentAt(prepared, 0), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
