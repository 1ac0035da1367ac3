/*
 * Turns small text bodies into laid-out text and compares paragraphs, runs and notices with exact
 * expected values. A case builds a TextBody from paragraph() and run(), passes it to laidOut() and
 * reads the returned Laid. Text and slide travel together there because notices are collected on
 * the slide, not on the text they concern. Values that cannot be used are replaced, clamped or
 * dropped, and in many cases the notice code is checked as well. The field case at the end builds
 * its own deck, since its result depends on the slide's position.
 */
#include <limits>

#include "LayoutTestSupport.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

using SlideCore::Bullet;
using SlideCore::Paragraph;
using SlideCore::ParagraphStyle;
using SlideCore::TextBody;
using SlideCore::TextRun;
using SlideCore::TextStyle;

// Sets both family and size, so a run built from it causes no missing-size notice. Cases about a
// missing size start from this style and reset the size.
TextStyle sized(double size = 12) {
    TextStyle style;
    style.font.family = "Aptos";
    style.font.size = size;
    return style;
}

Paragraph paragraph(std::vector<TextRun> runs, ParagraphStyle style = {}) {
    Paragraph result;
    result.runs = std::move(runs);
    result.style = std::move(style);
    return result;
}

TextRun run(std::string text, TextStyle style = sized()) {
    return TextRun{std::move(text), std::move(style)};
}

// The laid-out text of one text box with this body.
struct Laid {
    PM::LayoutText text;
    PM::LayoutSlide slide;
};

// Replaces whatever slides the template holds with one slide "S1", whose one element is the text
// box "T". What a caller passes as the template therefore counts only for the rest of the
// presentation, such as its theme.
Laid laidOut(TextBody body, Presentation presentationTemplate = deck({})) {
    Element element = textBox("T", "");
    element.text = std::move(body);
    presentationTemplate.slides = {slide("S1", {element})};
    // layout() returns a temporary, so the slide is copied out before node() looks into it. at(0)
    // throws if no slide came back instead of reading past the end.
    PM::LayoutSlide laidOutSlide = layout(presentationTemplate).slides.at(0);
    return {*node(laidOutSlide, "T").text, laidOutSlide};
}

TEST(TextProjection, BodyDefaults) {
    const Laid plain = laidOut(TextBody{});
    EXPECT_EQ(plain.text.top, 3.6);
    EXPECT_EQ(plain.text.left, 7.2);
    EXPECT_EQ(plain.text.bottom, 3.6);
    EXPECT_EQ(plain.text.right, 7.2);
    EXPECT_TRUE(plain.text.wrap);
    EXPECT_EQ(plain.text.verticalAlignment, "t");

    TextBody odd;
    // The first two insets, one negative and one infinite, both come out as 0, while the bottom
    // keeps its 1. A bad side is replaced on its own and does not discard the others.
    odd.insets = SlideCore::Insets{-2, std::numeric_limits<double>::infinity(), 1, 2};
    odd.verticalAlignment = SlideCore::VerticalAlignment::bottom;
    odd.wrap = false;
    const Laid laid = laidOut(odd);
    EXPECT_EQ(laid.text.top, 0);
    EXPECT_EQ(laid.text.left, 0);
    EXPECT_EQ(laid.text.bottom, 1);
    EXPECT_FALSE(laid.text.wrap);
    EXPECT_EQ(laid.text.verticalAlignment, "b");
}

TEST(TextProjection, NumberedParagraphsCountByPosition) {
    const ParagraphStyle numbered{.bullet = Bullet::numbered("arabicPeriod", 1)};
    TextBody body;
    // The first two paragraphs have no bullet but still count: the third sits at index 2 and the
    // numbering starts at 1, so its marker is 1 + 2 = 3.
    body.paragraphs = {paragraph({run("a")}), paragraph({run("b")}), paragraph({run("c")}, numbered)};
    const Laid laid = laidOut(body);
    EXPECT_EQ(laid.text.paragraphs[2].runs[0].text, "3. ");
    EXPECT_EQ(messages(laid.slide, "layout.numbering"),
              std::vector<std::string>{"箇条書き arabicPeriod は段落順の数字で近似します。"});

    // Start numbers on either side of the accepted range. The paragraph keeps a marker, but a
    // plain bullet instead of a number, and the refusal adds a second notice to the one about
    // approximate numbering.
    for (std::int64_t start : {0, 40000}) {
        TextBody invalid;
        invalid.paragraphs = {
            paragraph({run("a")}, ParagraphStyle{.bullet = Bullet::numbered("romanUcPeriod", start)})};
        const Laid refused = laidOut(invalid);
        EXPECT_EQ(refused.text.paragraphs[0].runs[0].text, "\u2022 ") << start;
        EXPECT_EQ(messages(refused.slide, "layout.numbering").size(), 2u) << start;
    }
}

TEST(TextProjection, BulletTakesTheFirstRunsLookWithoutUnderline) {
    TextStyle bold = sized(24);
    bold.bold = true;
    bold.underline = true;
    bold.color = SlideCore::Color::rgb("FF0000");
    const ParagraphStyle bulleted{.bullet = Bullet::character("\u2022")};
    TextBody body;
    // The second paragraph has a bullet but no runs, so its marker has no look to copy. It falls
    // back to 18 pt, black and no font family, as checked on the lone run below.
    body.paragraphs = {paragraph({run("Point", bold)}, bulleted), paragraph({}, bulleted)};
    const Laid laid = laidOut(body);
    const PM::LayoutRun& marker = laid.text.paragraphs[0].runs[0];
    EXPECT_EQ(marker.text, "\u2022 ");
    EXPECT_EQ(marker.fontSize, 24);
    EXPECT_TRUE(marker.bold);
    // Underline is the one property set on the first run that the marker must not take over; size,
    // bold and colour are copied.
    EXPECT_FALSE(marker.underline);
    EXPECT_EQ(marker.color, (PM::LayoutColor{1, 0, 0, 1}));
    const PM::LayoutRun& lone = laid.text.paragraphs[1].runs[0];
    EXPECT_EQ(lone.fontSize, 18);
    EXPECT_EQ(lone.color, PM::LayoutColor::black);
    EXPECT_FALSE(lone.fontFamily);
}

TEST(TextProjection, BulletHangingInTheIndentIsFollowedByATab) {
    // The marker ends in a tab when the first line starts left of the margin, otherwise in a
    // space. Both positions are floored at 0 before they are compared. With 27 and -10 the first
    // line starts at 17, left of 27, so a tab follows; with 27 and 0 both are 27, so a space
    // follows.
    const struct {
        std::optional<double> margin, indent;
        Bullet bullet;
        const char* marker;
    } cases[] = {
        {27, -27, Bullet::character("\u2022"), "\u2022\t"}, {27, -10, Bullet::numbered("arabicPeriod", 1), "1.\t"},
        {27, 0, Bullet::character("\u2022"), "\u2022 "},    {std::nullopt, std::nullopt, Bullet::character("-"), "- "},
        {10, -30, Bullet::character("\u2022"), "\u2022\t"},  // the first line starts at 0, left of the margin
        {-10, -5, Bullet::character("\u2022"), "\u2022 "},   // both start at 0: nothing hangs
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.marker);
        TextBody body;
        body.paragraphs = {paragraph(
            {run("Point")},
            ParagraphStyle{.leftMargin = testCase.margin, .indent = testCase.indent, .bullet = testCase.bullet})};
        EXPECT_EQ(laidOut(body).text.paragraphs[0].runs[0].text, testCase.marker);
    }
}

TEST(TextProjection, NegativeAbsoluteIndentIsReported) {
    // The notice depends on where a line ends up, not on the sign of the indent. 10 - 20 = -10 is
    // reported and so is a margin of -5 by itself, but 20 - 20 = 0 is still in range.
    const struct {
        std::optional<double> margin, indent;
        bool reported;
    } cases[] = {{10, -20, true}, {-5, std::nullopt, true}, {20, -20, false}};
    for (const auto& c : cases) {
        TextBody body;
        body.paragraphs = {paragraph({run("a")}, ParagraphStyle{.leftMargin = c.margin, .indent = c.indent})};
        const Laid laid = laidOut(body);
        EXPECT_EQ(messages(laid.slide, "layout.paragraphFormatting").size(), c.reported ? 1u : 0u);
        // The margin is passed on as given, so -5 stays -5 here even though it is reported. An
        // absent margin reads as 0.
        EXPECT_EQ(laid.text.paragraphs[0].leftMargin, c.margin.value_or(0)) << "kept for the renderer to clamp";
    }
}

TEST(TextProjection, ParagraphMarkRunWhenTheLineIsEmptyOrBroken) {
    TextStyle endStyle = sized(30);
    TextBody body;
    // In order: text ending in a line break, no runs, one run with empty text, plain text, and
    // plain text that gets an explicit end style below. The first three leave an empty last line
    // whose height needs a style, so they get an end run; plain text gets one only through its own
    // end style.
    body.paragraphs = {paragraph({run("line\n")}), paragraph({}), paragraph({run("")}), paragraph({run("text")}),
                       paragraph({run("text")})};
    body.paragraphs[4].endTextStyle = endStyle;
    const Laid laid = laidOut(body);
    EXPECT_TRUE(laid.text.paragraphs[0].endRun);
    // There is no run to take a look from, so the size is the 18 pt default.
    EXPECT_EQ(laid.text.paragraphs[1].endRun->fontSize, 18);
    EXPECT_TRUE(laid.text.paragraphs[2].endRun);
    EXPECT_FALSE(laid.text.paragraphs[3].endRun);
    EXPECT_EQ(laid.text.paragraphs[4].endRun->fontSize, 30);
    EXPECT_EQ(laid.text.paragraphs[0].endRun->fontFamily, "Aptos") << "an empty default takes the last run's look";
}

TEST(TextProjection, ListStylesMovePlainSpacingIntoSpacingValues) {
    const ParagraphStyle spaced{.spaceBefore = 6, .lineSpacing = 1.5};
    TextBody body;
    body.paragraphs = {paragraph({run("a")}, spaced)};
    // Copied by value, because the Laid it comes from is gone at the end of the statement.
    const PM::LayoutParagraph plain = laidOut(body).text.paragraphs[0];
    EXPECT_EQ(plain.lineSpacing, 1.5);
    EXPECT_EQ(plain.lineSpacingValue, PM::LayoutSpacing::percentage(1.5));
    EXPECT_EQ(plain.spaceBefore, 6);
    EXPECT_EQ(plain.spaceBeforeValue, PM::LayoutSpacing::points(6));

    // An empty list style is enough to switch the form. The spacing then stands in the value
    // fields alone, and the plain fields go to their neutral 1.0 and 0, so a reader of the plain
    // fields must not take them for the real spacing.
    body.listStyle = SlideCore::TextListStyle{};
    const PM::LayoutParagraph listed = laidOut(body).text.paragraphs[0];
    EXPECT_EQ(listed.lineSpacing, 1.0);
    EXPECT_EQ(listed.lineSpacingValue, PM::LayoutSpacing::percentage(1.5));
    EXPECT_EQ(listed.spaceBefore, 0);
    EXPECT_EQ(listed.spaceBeforeValue, PM::LayoutSpacing::points(6));
}

TEST(TextProjection, ListLevelsFormatTheirParagraphs) {
    SlideCore::TextListStyle list;
    list.defaultStyle =
        SlideCore::TextStyleLevel{ParagraphStyle{.alignment = SlideCore::TextAlignment::center}, sized(10)};
    // Stored under the same number as the paragraph's level: the second paragraph has level 1 and
    // takes this entry, while the first sets no level and takes the default style.
    list.levels[1] = SlideCore::TextStyleLevel{ParagraphStyle{}, sized(20)};
    TextBody body;
    body.listStyle = list;
    // The runs use an empty TextStyle instead of sized(), because a size on the run itself would
    // hide the one that comes from the list.
    body.paragraphs = {paragraph({run("a", TextStyle{})}),
                       paragraph({run("b", TextStyle{})}, ParagraphStyle{.level = 1})};
    const Laid laid = laidOut(body);
    EXPECT_EQ(laid.text.paragraphs[0].alignment, "ctr");
    EXPECT_EQ(laid.text.paragraphs[0].runs[0].fontSize, 10);
    EXPECT_EQ(laid.text.paragraphs[1].runs[0].fontSize, 20);
    EXPECT_EQ(laid.text.paragraphs[1].runs[0].fontFamily, "Aptos");
}

TEST(TextProjection, SpacingValuesOutOfRangeAreDropped) {
    // Both ends of the range, 0 and 100000, are accepted. One step outside it the value is
    // dropped, not clamped, and one notice is added.
    for (const auto& [value, accepted] :
         {std::pair{100001.0, false}, std::pair{-1.0, false}, std::pair{100000.0, true}, std::pair{0.0, true}}) {
        TextBody body;
        body.paragraphs = {
            paragraph({run("a")}, ParagraphStyle{.spaceAfterValue = SlideCore::TextSpacing::points(value)})};
        const Laid laid = laidOut(body);
        EXPECT_EQ(laid.text.paragraphs[0].spaceAfterValue.has_value(), accepted) << value;
        EXPECT_EQ(messages(laid.slide, "layout.textSpacing").size(), accepted ? 0u : 1u) << value;
    }
}

TEST(TextProjection, FontSizesAreClampedAndAMissingSizeReported) {
    TextStyle unsized = sized();
    unsized.font.size.reset();
    TextBody body;
    // Size 0 becomes 18 and 5000 becomes 4096 without a notice. The missing size also becomes 18
    // but is reported, which is why exactly one message is expected for the three runs.
    body.paragraphs = {paragraph({run("a", sized(0)), run("b", sized(5000)), run("c", unsized)})};
    const Laid laid = laidOut(body);
    const auto& runs = laid.text.paragraphs[0].runs;
    EXPECT_EQ(runs[0].fontSize, 18);
    EXPECT_EQ(runs[1].fontSize, 4096);
    EXPECT_EQ(runs[2].fontSize, 18);
    EXPECT_EQ(messages(laid.slide, "layout.fontSize"),
              std::vector<std::string>{"文字サイズ未指定のため18 ptを使います。"});
}

TEST(TextProjection, ThemeFontReferencesResolveThroughTheTheme) {
    Presentation presentation = deck({});
    presentation.theme.bodyFont = SlideCore::Font{.family = "Aptos", .eastAsianFamily = ""};
    // Used for the first run: its East Asian reference leads to the body font's empty slot, and
    // its language ja-JP then selects this entry.
    presentation.theme.bodyFont.supplementalFamilies["Jpan"] = "Yu Gothic";
    presentation.theme.titleFont =
        SlideCore::Font{.family = "Aptos Display", .eastAsianFamily = "Meiryo", .complexScriptFamily = "Arial"};
    TextStyle minor = sized();
    minor.font.family = "+mn-lt";
    minor.font.eastAsianFamily = "+mn-ea";
    minor.language = "ja-JP";
    // Sets no East Asian or complex script family. Both are filled from the title font because the
    // Latin family is a reference to it.
    TextStyle major = sized();
    major.font.family = "+mj-lt";
    TextStyle unknown = sized();
    // Has the form of a reference but names no known slot. The text is kept as the family name and
    // one notice is added.
    unknown.font.family = "+mj-xx";
    TextBody body;
    body.paragraphs = {paragraph({run("a", minor), run("b", major), run("c", unknown)})};
    const Laid laid = laidOut(body, presentation);
    const auto& runs = laid.text.paragraphs[0].runs;
    EXPECT_EQ(runs[0].fontFamily, "Aptos");
    EXPECT_EQ(runs[0].eastAsianFontFamily, "Yu Gothic") << "an empty East Asian slot falls back by script";
    EXPECT_EQ(runs[1].fontFamily, "Aptos Display");
    EXPECT_EQ(runs[1].eastAsianFontFamily, "Meiryo") << "the Latin reference names the other slots";
    EXPECT_EQ(runs[1].complexScriptFontFamily, "Arial");
    EXPECT_EQ(runs[2].fontFamily, "+mj-xx");
    EXPECT_EQ(messages(laid.slide, "layout.themeFont"),
              std::vector<std::string>{"テーマフォント +mj-xx は未解決です。"});
}

TEST(TextProjection, NoticesOfAParagraphComeInReadingOrder) {
    TextStyle unsized = sized();
    unsized.font.size.reset();
    TextRun linked = run("link", unsized);
    linked.link = SlideCore::Link::external("https://example.com");
    TextBody body;
    // One paragraph that triggers several notices at once. Those of the run come first, then the
    // bullet's, then the margin's and the spacing's. The start number 0 is refused, which accounts
    // for the two numbering codes in a row.
    body.paragraphs = {paragraph({linked}, ParagraphStyle{.leftMargin = -1,
                                                          .spaceAfterValue = SlideCore::TextSpacing::points(-1),
                                                          .bullet = Bullet::numbered("arabicPeriod", 0)})};
    std::vector<std::string> codes;
    // The loop binds to a member of the temporary Laid, which keeps the whole object alive until
    // the loop ends. Going through a function that returns a reference would not extend its life
    // in the same way.
    for (const auto& notice : laidOut(body).slide.notices) codes.push_back(notice.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"layout.fontSize", "layout.link", "layout.numbering", "layout.numbering",
                                               "layout.paragraphFormatting", "layout.textSpacing"}));
}

TEST(TextProjection, FieldsShowTheSlidesOwnNumber) {
    TextRun number = run("99");
    // Both the run and the field store "99", so a "7" in the result can only have come from the
    // slide's position.
    number.field = SlideCore::TextField{"{B6F15528-19B5-4C5C-9F4E-B2A5F0C1B1B7}", "slidenum", "99"};
    Element element = textBox("T", "");
    element.text->paragraphs = {paragraph({number})};
    std::vector<Slide> slides;
    // Seven slides, of which only the last holds the text box; the six before it are there to be
    // counted. laidOut() cannot be used, as it lays out a single slide.
    for (int i = 1; i <= 7; ++i)
        slides.push_back(slide("S" + std::to_string(i), i == 7 ? std::vector{element} : std::vector<Element>{}));
    const PM::LayoutSlide seventh = layout(deck(slides)).slides.at(6);
    EXPECT_EQ(node(seventh, "T").text->paragraphs[0].runs[0].text, "7");
    EXPECT_EQ(seventh.extractedText, "7");
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
