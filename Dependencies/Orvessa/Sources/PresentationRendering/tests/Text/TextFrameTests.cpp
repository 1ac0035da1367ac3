// The text engine's layout rules: where lines break, how tall they are and
// where their baselines fall. The probe font makes every glyph 5 points wide
// at 10 points, with ascent 8, descent 2 and leading 2.5.
#include <gtest/gtest.h>

#include <Orvessa/PresentationRendering/FontCatalog.hpp>
#include <Orvessa/PresentationRendering/TextFrame.hpp>

#include "TestFonts.hpp"

namespace Orvessa::PresentationRendering {
namespace {

// The result of run() is dropped: the call ties this binary to TestFonts.cpp, whose initializer
// sets FONTCONFIG_FILE. The catalog must find the probe family, since the lookup's result is
// dereferenced directly.
Font probe(double size = 10) {
    TestFonts::run("", {}, 0);  // the tests' font configuration
    return *FontCatalog::fontNamed(TestFonts::probeFamily, size);
}

AttributedText text(std::u16string string, const ParagraphStyle& style = {}, double size = 10) {
    AttributedText result;
    result.append(string, {.font = probe(size), .paragraphStyle = style});
    return result;
}

// Cuts by each line's range, so the spaces and line feeds a line owns appear in the expected
// strings. The text must be the one the frame was laid out from.
std::vector<std::u16string> lineTexts(const AttributedText& text, const TextFrame& frame) {
    std::vector<std::u16string> lines;
    for (const TextLine& line : frame.lines())
        lines.push_back(text.string().substr(line.range.location, line.range.length));
    return lines;
}

std::vector<double> baselines(const TextFrame& frame) {
    std::vector<double> values;
    for (const TextLine& line : frame.lines()) values.push_back(line.origin.y);
    return values;
}

// Widths sit at the edge of a fit: in 45 points the nine glyphs of "aaaa bbbb" take exactly 45,
// and the space after them hangs over. Where no character fits, as in 1 point or under an indent
// of 50 in a column of 10, a line still takes one, so layout moves on.
TEST(TextFrame, BreaksLinesWhereTheColumnEnds) {
    ParagraphStyle clipping{.lineBreakMode = LineBreakMode::clipping};
    // In 40 points the first line has 30, too few for the 35 of "aaa bbb"; the second has 35, just
    // enough for "bbb ccc".
    ParagraphStyle indented{.firstLineHeadIndent = 10, .headIndent = 5};
    struct Case {
        const char* name;
        AttributedText text;
        double width;
        std::vector<std::u16string> lines;
    };
    // Line endings stay in the range of the line they end. In the last case a break between
    // characters must not split an accent from its letter, nor a surrogate pair.
    const std::vector<Case> cases{
        {"trailing space does not count", text(u"aaaa bbbb cccc"), 45, {u"aaaa bbbb ", u"cccc"}},
        {"a word wider than the column breaks between characters",
         text(u"abcdefghijkl xy"),
         30,
         {u"abcdef", u"ghijkl ", u"xy"}},
        {"clipping breaks only at line ends", text(u"aaaa bbbb cccc\ndd", clipping), 20, {u"aaaa bbbb cccc\n", u"dd"}},
        {"indents narrow the column", text(u"aaa bbb ccc", indented), 40, {u"aaa ", u"bbb ccc"}},
        {"a line separator ends a line inside a paragraph", text(u"ab\u2028cd"), 100, {u"ab\u2028", u"cd"}},
        {"an empty paragraph is a line; a final line feed adds none", text(u"a\n\nb\n"), 100, {u"a\n", u"\n", u"b\n"}},
        {"carriage return and line feed end one paragraph", text(u"a\r\nb"), 100, {u"a\r\n", u"b"}},
        {"a narrow column still takes a character", text(u"ab"), 1, {u"a", u"b"}},
        {"an indent wider than the column too", text(u"ab", {.firstLineHeadIndent = 50}), 10, {u"a", u"b"}},
        {"characters stay whole", text(u"e\u0301e\u0301\U0001F600"), 6, {u"e\u0301", u"e\u0301", u"\U0001F600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineTexts(c.text, TextFrame::layout(c.text, c.width)), c.lines);
    }
}

// A column of 10 points holds two glyphs, so the first break would fall after い. Where ぁ may not
// start a line, the break moves back one character: あ, then いぁ, then う.
TEST(TextFrame, BreaksLinesByTheRulesOfEachRunsLanguage) {
    // The probe font has no kana: each shows its 5-point empty glyph.
    auto inLanguages = [](std::vector<std::pair<std::u16string, std::optional<std::string>>> runs) {
        AttributedText result;
        for (const auto& [string, language] : runs) result.append(string, {.font = probe(), .language = language});
        return result;
    };
    struct Case {
        const char* name;
        AttributedText text;
        std::vector<std::u16string> lines;
    };
    // The last two cases turn on the break before ぁ: it is allowed when い is in the Japanese run,
    // even though ぁ is not, and refused when just あ is.
    const std::vector<Case> cases{
        {"without a language a small kana never starts a line",
         inLanguages({{u"あいぁう", std::nullopt}}),
         {u"あ", u"いぁ", u"う"}},
        {"Japanese lets it", inLanguages({{u"あいぁう", "ja-JP"}}), {u"あい", u"ぁう"}},
        {"nor a closing mark, in any language", inLanguages({{u"あい。う", "ja"}}), {u"あ", u"い。", u"う"}},
        {"the language before the break decides",
         inLanguages({{u"あい", "ja"}, {u"ぁう", std::nullopt}}),
         {u"あい", u"ぁう"}},
        {"and only there", inLanguages({{u"あ", "ja"}, {u"いぁう", std::nullopt}}), {u"あ", u"いぁ", u"う"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineTexts(c.text, TextFrame::layout(c.text, 10)), c.lines);
    }
}

// The line height replaces ascent plus descent, here 10, and the difference goes above the text;
// the descent of 2 and the leading of 2.5 stay below. A multiple of 1.5 makes 15: first baseline
// 15 − 2 = 13, second 13 + 4.5 + 13 = 30.5, frame 30.5 + 4.5 = 35.
TEST(TextFrame, PlacesBaselinesByTheLineHeightRules) {
    struct Case {
        const char* name;
        ParagraphStyle style;
        std::vector<double> baselines;
        double height;
    };
    // Fixed at 18, the baselines are 16 and 16 + 4.5 + 16 = 36.5. An adjustment of −2.5 cancels
    // the leading between the lines, giving 34, but not below the last: 34 + 4.5 = 38.5. The
    // style's own 9 and 3 make 1.5 × 12 = 18, so 15, then 15 + 3 + 15 = 33.
    const std::vector<Case> cases{
        {"natural: ascent + descent, then the leading", {}, {8, 20.5}, 25},
        {"a multiple raises the height above the text", {.lineHeightMultiple = 1.5}, {13, 30.5}, 35},
        {"minimum and maximum fix it", {.minimumLineHeight = 18, .maximumLineHeight = 18}, {16, 36.5}, 41},
        {"the adjustment follows every line but the last",
         {.minimumLineHeight = 18, .maximumLineHeight = 18, .lineSpacingAdjustment = -2.5},
         {16, 34},
         38.5},
        {"a maximum below the text", {.maximumLineHeight = 6}, {4, 12.5}, 17},
        {"a line of the style's own, without leading, in place of the font's",
         {.lineHeightMultiple = 1.5, .lineAscent = 9, .lineDescent = 3},
         {15, 33},
         36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedText twoLines = text(u"aaaa bbbb", c.style);
        TextFrame frame = TextFrame::layout(twoLines, 25);
        EXPECT_EQ(baselines(frame), c.baselines);
        EXPECT_DOUBLE_EQ(frame.size().height, c.height);
        EXPECT_DOUBLE_EQ(frame.size().width, 20);
    }
}

// The space after one paragraph and the space before the next add up, 6 + 4, instead of the larger
// winning. The 4 before the first and the 6 after the last are left out.
TEST(TextFrame, SpacesParagraphsButNotTheFrameEdges) {
    AttributedText paragraphs = text(u"a\nb", {.paragraphSpacingBefore = 4, .paragraphSpacing = 6});
    TextFrame frame = TextFrame::layout(paragraphs, 100);
    EXPECT_EQ(baselines(frame), (std::vector<double>{8, 8 + 12.5 + 6 + 4}));
    EXPECT_DOUBLE_EQ(frame.size().height, 8 + 12.5 + 6 + 4 + 2 + 2.5);
}

// The 20-point run sets the first line's 16, 4 and 5, twice the probe's values at 10 points. The
// line feed stays in the "cd" run and adds no width.
TEST(TextFrame, TakesLineMetricsFromTheLargestFontOnTheLine) {
    AttributedText mixed = text(u"ab");
    mixed.append(u"cd\n", {.font = probe(20)});
    mixed.append(u"\n", {.font = probe(40)});
    TextFrame frame = TextFrame::layout(mixed, 100);
    ASSERT_EQ(frame.lines().size(), 2u);
    const TextLine& first = frame.lines()[0];
    EXPECT_EQ(first.ascent, 16);
    EXPECT_EQ(first.descent, 4);
    EXPECT_EQ(first.leading, 5);
    EXPECT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(largestFontSize(&first), 20);
    EXPECT_DOUBLE_EQ(first.width, 10 + 20);
    // The empty line takes its height from its line feed's font.
    EXPECT_EQ(frame.lines()[1].ascent, 32);
    EXPECT_EQ(frame.lines()[1].origin.y, 16 + 4 + 5 + 32);
}

// The trailing space does not count: right alignment starts "ab" at 100 − 10 = 90, not 85, and
// centring at 10 + 40 = 50. Justified text stays at the left because its single line is also the
// paragraph's last.
TEST(TextFrame, OffsetsLinesByAlignmentAndIndent) {
    struct Case {
        TextAlignment alignment;
        double x;
    };
    for (const Case& c : std::vector<Case>{{TextAlignment::left, 10},
                                           {TextAlignment::centered, 10 + (90 - 10) / 2.0},
                                           {TextAlignment::right, 90},
                                           {TextAlignment::justified, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        AttributedText line = text(u"ab ", {.alignment = c.alignment, .firstLineHeadIndent = 10});
        TextFrame frame = TextFrame::layout(line, 100);
        EXPECT_DOUBLE_EQ(frame.lines().front().origin.x, c.x);
    }
}

// Positions are relative to the line's origin, so an indent does not show in them; glyphs of
// trailing spaces are included.
std::vector<double> glyphXs(const TextLine& line) {
    std::vector<double> xs;
    for (const GlyphRun& run : line.runs) {
        for (const PositionedGlyph& glyph : run.glyphs) xs.push_back(glyph.x);
    }
    return xs;
}

// The first line, "aa bb cc ", is 40 wide without its last space. The 5 points left go to the two
// inner spaces, 2.5 each, so "bb" starts at 17.5 and "cc" at 35. The trailing space gets no share,
// and the reported width stays the unstretched 40.
TEST(TextFrame, StretchesJustifiedLinesButAParagraphsLast) {
    ParagraphStyle justified{.alignment = TextAlignment::justified};
    TextFrame spaced = TextFrame::layout(text(u"aa bb cc dd", justified), 45);
    ASSERT_EQ(spaced.lines().size(), 2u);
    EXPECT_EQ(glyphXs(spaced.lines()[0]), (std::vector<double>{0, 5, 10, 17.5, 22.5, 27.5, 35, 40, 45}));
    EXPECT_EQ(glyphXs(spaced.lines()[1]), (std::vector<double>{0, 5}));
    EXPECT_EQ(spaced.lines()[0].width, 40);
    // Without spaces the room is shared among the characters.
    TextFrame unspaced = TextFrame::layout(text(u"abcdefg", justified), 32);
    // Six glyphs take 30 of the 32 points; the other 2 go into the five gaps, 0.4 each, so glyphs
    // start 5.4 apart.
    std::vector<double> xs = glyphXs(unspaced.lines()[0]);
    std::vector<double> expected{0, 5.4, 10.8, 16.2, 21.6, 27};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-9);
}

// Position and cluster carry on across runs: the 20-point glyph starts at 10, and its cluster is
// 2, its place in the whole text, not 0 within its run.
TEST(TextFrame, PositionsGlyphsAlongTheLine) {
    AttributedText line = text(u"ab");
    line.append(u"c", {.font = probe(20)});
    TextFrame frame = TextFrame::layout(line, 100);
    std::vector<double> xs;
    std::vector<std::size_t> clusters;
    for (const GlyphRun& run : frame.lines().front().runs) {
        for (const PositionedGlyph& glyph : run.glyphs) {
            xs.push_back(glyph.x);
            clusters.push_back(glyph.cluster);
        }
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(clusters, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(TextFrame, PutsEachGlyphAdvanceOnAnEighthOfAPoint) {
    // A probe glyph is half an em: 5.15 points at 10.3 points (5.125 on the grid, so
    // "aa a" fits in 20.55), 5.1 at 10.2 (5.125 too, so it no longer fits in 20.45).
    struct Case {
        double size;
        double width;
        std::vector<std::u16string> lines;
        std::vector<double> xs;
    };
    // Four glyphs take 4 × 5.125 = 20.5 at either size. At 10.3 that fits 20.55 where the
    // unrounded 20.6 would not; at 10.2 it misses 20.45 where the unrounded 20.4 would fit.
    // Multiples of 1/8 are exact in binary, so no tolerance is needed.
    const std::vector<Case> cases{
        {10.3, 20.55, {u"aa a ", u"aa"}, {0, 5.125, 10.25, 15.375, 20.5}},
        {10.2, 20.45, {u"aa ", u"a ", u"aa"}, {0, 5.125, 10.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        AttributedText line = text(u"aa a aa", {}, c.size);
        TextFrame frame = TextFrame::layout(line, c.width);
        EXPECT_EQ(lineTexts(line, frame), c.lines);
        std::vector<double> xs;
        for (const PositionedGlyph& glyph : frame.lines().front().runs.front().glyphs) xs.push_back(glyph.x);
        EXPECT_EQ(xs, c.xs);
    }
}

std::vector<TextRange> runRanges(const TextLine& line) {
    std::vector<TextRange> ranges;
    for (const GlyphRun& run : line.runs) ranges.push_back(run.range);
    return ranges;
}

TEST(TextFrame, ShapesEachScriptAndDirectionApartAndOrdersRunsVisually) {
    probe();
    Font dejaVu = *FontCatalog::fontNamed("DejaVu Sans", 10);
    AttributedText leftToRight;
    leftToRight.append(u"ab \u0628\u0627\u0628 cd", {.font = dejaVu});
    const TextLine ltr = TextFrame::layout(leftToRight, 1000).lines().front();
    // In text order "ab " is 0–2, the Arabic letters 3–5, a space 6 and "cd" 7–8. The paragraph
    // runs left to right, so the runs keep this order and just the glyphs inside the Arabic run
    // are reversed.
    EXPECT_EQ(runRanges(ltr), (std::vector<TextRange>{{0, 3}, {3, 3}, {6, 1}, {7, 2}}));
    std::vector<std::size_t> arabicClusters;
    for (const PositionedGlyph& glyph : ltr.runs[1].glyphs) arabicClusters.push_back(glyph.cluster);
    EXPECT_EQ(arabicClusters, (std::vector<std::size_t>{5, 4, 3}));

    // A paragraph that starts right to left runs its pieces from the right.
    AttributedText rightToLeft;
    rightToLeft.append(u"\u0628\u0627 ab \u0628", {.font = dejaVu});
    const TextLine rtl = TextFrame::layout(rightToLeft, 1000).lines().front();
    EXPECT_EQ(runRanges(rtl), (std::vector<TextRange>{{6, 1}, {5, 1}, {3, 2}, {0, 3}}));
    // Starts below zero so that the first glyph may sit at 0. Strictly rising positions show that
    // the runs are listed from the left, though this text is read from the right.
    double x = -1;
    for (const GlyphRun& run : rtl.runs) {
        for (const PositionedGlyph& glyph : run.glyphs) {
            EXPECT_GT(glyph.x, x);
            x = glyph.x;
        }
    }
}

TEST(TextFrame, ShapesByTheLanguageAFontsGlyphFormsFollow) {
    probe();
    Font cjk = *FontCatalog::fontNamed("Noto Sans CJK JP", 10);
    // Every text uses the same face, so glyph ids can be compared directly: a difference shows
    // that the language reached the shaper.
    auto glyphs = [&](std::optional<std::string> language) {
        AttributedText han;
        han.append(u"\u76F4\u9AA8", {.font = cjk, .language = language});
        std::vector<std::uint32_t> ids;
        const TextFrame frame = TextFrame::layout(han, 100);
        for (const GlyphRun& run : frame.lines().front().runs) {
            for (const PositionedGlyph& glyph : run.glyphs) ids.push_back(glyph.glyph);
        }
        return ids;
    };
    EXPECT_NE(glyphs("ja-JP"), glyphs("zh-TW"));
    // Only the language, and for Chinese the region or script, reach the shaper.
    EXPECT_EQ(glyphs("ja-JP-x-slide7"), glyphs("ja"));
    EXPECT_EQ(glyphs("zh-Hant-TW"), glyphs("zh-TW"));
    EXPECT_EQ(glyphs("x-none"), glyphs(std::nullopt));
}

TEST(TextFrame, MovesWhiteSpaceAtALinesEndToItsTrailingEdge) {
    // The probe font shows Arabic letters as its 5-point empty glyph; each
    // case wraps after the space that follows the first Arabic word.
    struct Case {
        const char* name;
        std::u16string string;
        std::vector<std::size_t> visualClusters;
    };
    // In the first case 25 points hold five glyphs and the space at 5 hangs over. It lies between
    // Arabic words, so in one long line it would sit to the left of cluster 4; at the line's end
    // it takes the paragraph's direction and goes last. The second case mirrors this, with the
    // space at x 0.
    const std::vector<Case> cases{
        {"left to right: the space after Arabic text goes right", u"ab بب بب", {0, 1, 2, 4, 3, 5}},
        {"right to left: the space after Latin text goes left", u"بب ab cd", {5, 3, 4, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFrame frame = TextFrame::layout(text(c.string), 25);
        ASSERT_EQ(frame.lines().size(), 2u);
        std::vector<std::size_t> clusters;
        std::vector<double> xs;
        for (const GlyphRun& run : frame.lines().front().runs) {
            for (const PositionedGlyph& glyph : run.glyphs) {
                clusters.push_back(glyph.cluster);
                xs.push_back(glyph.x);
            }
        }
        EXPECT_EQ(clusters, c.visualClusters);
        EXPECT_EQ(xs, (std::vector<double>{0, 5, 10, 15, 20, 25}));
    }
}

TEST(TextFrame, MovesTabsToTheNextStopAndDrawsNoOtherControls) {
    ParagraphStyle ownStops{.tabStops = {12}, .defaultTabInterval = 20};
    struct Case {
        const char* name;
        AttributedText text;
        std::vector<double> xs;
    };
    // Stops count from the column's edge but x from the line's origin: with an indent of 10 the
    // stop at 28 is x 18, and with 28 the tab goes on to 56, x 28. After 68 glyphs the tab is at
    // 340, past 12 × 28 = 336, and takes 5 points instead of reaching 364.
    const std::vector<Case> cases{
        {"stops every 28 points by default", text(u"a\tb"), {0, 5, 28}},
        {"stops are measured from the column's edge", text(u"a\tb", {.firstLineHeadIndent = 10}), {0, 5, 18}},
        {"a tab on a stop goes to the next", text(u"\tb", {.firstLineHeadIndent = 28}), {0, 28}},
        {"past the last default stop a tab is a space", text(std::u16string(68, u'a') + u"\tb"), {340, 345}},
        {"a hanging indent is a stop", text(u"a\tb", {.headIndent = 20}), {0, 5, 20}},
        {"past a hanging indent the next stop", text(u"aaaaa\tb", {.headIndent = 20}), {20, 25, 28}},
        {"a style's own stops, then its interval", text(u"a\tb\tc\td", ownStops), {0, 5, 12, 17, 20, 25, 40}},
        {"other controls draw nothing", text(u"a\u0001b"), {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> xs = glyphXs(TextFrame::layout(c.text, 1000).lines().front());
        // Keeps as many glyphs from the end as the case lists, so the 68 letters need not be
        // spelled out. The min stops the offset from passing the start when there are fewer. A
        // drawn control would still show, as {5, 10}.
        xs.erase(xs.begin(), xs.end() - static_cast<std::ptrdiff_t>(std::min(xs.size(), c.xs.size())));
        EXPECT_EQ(xs, c.xs);
    }
}

TEST(TextFrame, BreaksLinesByTheWidthTabsTakeToTheirStops) {
    // As spaces, "aa bb" would fit the first line.
    AttributedText tabbed = text(u"aa\tbb\tc");
    // The first tab moves "bb" to 28, and 28 + 10 = 38 exceeds 35, so the line breaks after the
    // tab. At the line's end a tab counts like a trailing space and leaves the width at 10.
    TextFrame frame = TextFrame::layout(tabbed, 35);
    EXPECT_EQ(lineTexts(tabbed, frame), (std::vector<std::u16string>{u"aa\t", u"bb\tc"}));
    EXPECT_EQ(frame.lines()[0].width, 10);
    // The second line starts at the column's edge again: "bb", then a tab to 28.
    EXPECT_EQ(glyphXs(frame.lines()[1]), (std::vector<double>{0, 5, 10, 28}));
    EXPECT_EQ(frame.lines()[1].width, 33);
}

// Clusters are not part of the comparison: a line laid out alone counts them from 0, the same line
// in a longer text from its place there.
struct GlyphFacts {
    std::uint32_t glyph;
    double x;
    double advance;
    bool operator==(const GlyphFacts&) const = default;
};

std::vector<GlyphFacts> glyphFacts(const TextLine& line) {
    std::vector<GlyphFacts> facts;
    for (const GlyphRun& run : line.runs) {
        for (const PositionedGlyph& glyph : run.glyphs) facts.push_back({glyph.glyph, glyph.x, glyph.advance});
    }
    return facts;
}

TEST(TextFrame, ShapesALineEdgeThatCutsALigatureOrAKernedPairOnItsOwn) {
    // DejaVu Sans kerns "AV" and joins "ffi" into one glyph; these words are
    // wider than the column, so they break between characters inside them.
    probe();
    Font dejaVu = *FontCatalog::fontNamed("DejaVu Sans", 20);
    struct Case {
        const char* name;
        std::u16string string;
        double width;
    };
    const std::vector<Case> cases{
        {"kerned pairs", u"AVAVAVAVAVAV", 45},
        {"ligatures", u"ffiffiffiffiffi", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedText word;
        word.append(c.string, {.font = dejaVu});
        TextFrame frame = TextFrame::layout(word, c.width);
        ASSERT_GT(frame.lines().size(), 1u);
        for (const TextLine& line : frame.lines()) {
            // Each line has the glyphs and the width of its own text shaped alone.
            AttributedText alone = word.substring(line.range);
            // A column of 1000 keeps the cut-out text on one line. Glyphs merely cut from the
            // whole word's shaping could keep a ligature or a kern that reaches across the break,
            // and would then differ from this.
            const TextLine expected = TextFrame::layout(alone, 1000).lines().front();
            EXPECT_EQ(glyphFacts(line), glyphFacts(expected));
            EXPECT_DOUBLE_EQ(line.width, expected.width);
            EXPECT_LE(line.width, c.width);
        }
    }
}

TEST(TextFrame, FramesAShapedTextAtAnyWidthAndAnyParagraphStyleAsAFreshShapingDoes) {
    probe();
    Font dejaVu = *FontCatalog::fontNamed("DejaVu Sans", 12);
    AttributedText original;
    original.append(u"AVery waffle\tofficial Text, ", {.font = dejaVu});
    original.append(u"\u0628\u0627\u0628 mixed AV\nsecond paragraph", {.font = probe(12), .underline = true});
    // Shaped once and used for both texts below, which works because the restyling changes
    // paragraph styles but not characters or fonts.
    const ShapedText shaped(original);
    // Restyled after shaping, line by line, as text preparation does.
    AttributedText restyled = original;
    // Ranges are a location and a length, so these cover 0–9 and 10–29. The border falls inside
    // "waffle", and the second range reaches into the next run.
    restyled.setParagraphStyle({0, 10}, {.alignment = TextAlignment::centered, .lineSpacingAdjustment = 3});
    restyled.setParagraphStyle({10, 20}, {.alignment = TextAlignment::justified, .headIndent = 4});
    for (const AttributedText* text : {&original, &restyled}) {
        for (double width : {30.0, 55.0, 80.0, 1000.0}) {
            SCOPED_TRACE(width);
            const TextFrame fresh = TextFrame::layout(*text, width);
            const TextFrame framed = TextFrame::layout(*text, shaped, width);
            ASSERT_EQ(framed.lines().size(), fresh.lines().size());
            for (std::size_t i = 0; i < fresh.lines().size(); ++i) {
                EXPECT_EQ(framed.lines()[i].range, fresh.lines()[i].range);
                EXPECT_EQ(glyphFacts(framed.lines()[i]), glyphFacts(fresh.lines()[i]));
                EXPECT_EQ(framed.lines()[i].origin.x, fresh.lines()[i].origin.x);
                EXPECT_EQ(framed.lines()[i].origin.y, fresh.lines()[i].origin.y);
            }
            EXPECT_EQ(framed.size().width, fresh.size().width);
            EXPECT_EQ(framed.size().height, fresh.size().height);
        }
    }
}

// At 12.5 points a line, two lines need 25 and fit a height of 26, while a third would end at
// 37.5. A height of 1 is less than the first line needs, yet that line stays.
TEST(TextFrame, LeavesOutLinesBelowTheFrameButAlwaysKeepsTheFirst) {
    EXPECT_EQ(TextFrame::layout(text(u"aaaa bbbb cccc"), 25, 26).lines().size(), 2u);
    EXPECT_EQ(TextFrame::layout(text(u"aaaa bbbb"), 25, 1).lines().size(), 1u);
    EXPECT_TRUE(TextFrame::layout(AttributedText{}, 25).lines().empty());
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
