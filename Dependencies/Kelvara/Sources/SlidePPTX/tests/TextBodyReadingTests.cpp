/*
 * Checks how readTextBody turns a txBody element into a TextBody with its body properties, list
 * style, paragraphs, runs, fields and links. The tests feed it a shape from a test deck or a small
 * fragment, then compare the model and the exact list of warnings. Warnings gather on the reader
 * in the order in which parts are read, so each table-driven case makes its own reader. Links are
 * resolved through the relationships passed in, and tests that don't need them pass an empty set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Platform/Tasks.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "TextReaderFixture.hpp"
#include "TextReading.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;

using Lines = std::vector<std::string>;

// The well-formed id, braces included. The field tests compare it as it stands and also use
// variants of it with one character missing or wrong.
const std::string fieldID = "{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}";

TEST(TextBodyReading, ReadsAShapeOfTheDeckInBothConformanceClasses) {
    const std::string shape =
        R"(<p:sp><p:txBody><a:bodyPr anchor="ctr" wrap="square" lIns="0"/><a:lstStyle/>)"
        R"(<a:p><a:pPr algn="ctr"><a:lnSpc><a:spcPct val="120%"/></a:lnSpc><a:buChar char="・"/></a:pPr>)"
        R"(<a:r><a:rPr lang="ja-JP" b="1"/><a:t>日本語の</a:t></a:r><a:br><a:rPr lang="ja-JP"/></a:br>)"
        R"(<a:r><a:rPr lang="en-US"><a:hlinkClick r:id="rId2"/></a:rPr><a:t>link</a:t></a:r></a:p>)"
        R"(<a:p><a:fld id=")" +
        fieldID +
        R"(" type="slidenum"><a:rPr lang="ja-JP"/><a:t>‹#›</a:t></a:fld>)"
        R"(<a:r><a:rPr><a:hlinkClick r:id="rId3"/></a:rPr><a:t>次へ</a:t></a:r>)"
        R"(<a:endParaRPr lang="ja-JP" sz="1400"/></a:p></p:txBody></p:sp>)";
    // The same expectations must hold for both classes, so nothing below depends on the flag.
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "transitional");
        const PPTXReader reader = linkedDeckReader(strict, {}, shape);
        const Node body = reader.tree(slidePart)->descendants("txBody").front();

        const TextBody text = readTextBody(reader, body, reader.package.relationships(slidePart), slidePart);

        EXPECT_EQ(text.verticalAlignment, VerticalAlignment::center);
        EXPECT_EQ(text.wrap, true);
        // lIns="0" is given, and the other three sides are filled with the defaults.
        EXPECT_EQ(text.insets, (Insets{.top = 3.6, .left = 0, .bottom = 3.6, .right = 7.2}));
        // The shape has an a:lstStyle, but an empty one counts as no list style.
        EXPECT_EQ(text.listStyle, std::nullopt);
        // The first newline comes from the a:br run and would be there within a single paragraph.
        // The second joins the two paragraphs.
        EXPECT_EQ(text.plainText(), "日本語の\nlink\n‹#›次へ");
        ASSERT_EQ(text.paragraphs.size(), 2u);

        const Paragraph& first = text.paragraphs[0];
        EXPECT_EQ(first.style.alignment, TextAlignment::center);
        // "120%" is the form with a percent sign and becomes the factor 1.2.
        EXPECT_EQ(first.style.lineSpacingValue, TextSpacing::percentage(1.2));
        EXPECT_EQ(first.style.bullet, Bullet::character("・"));
        ASSERT_EQ(first.runs.size(), 3u);
        EXPECT_EQ(first.runs[0].style.bold, true);
        // A line break is a run of its own whose text is a newline. It carries the style of its
        // own rPr, here the language.
        EXPECT_EQ(first.runs[1].text, CanonicalText("\n"));
        EXPECT_EQ(first.runs[1].style.language, CanonicalText("ja-JP"));
        EXPECT_EQ(first.runs[2].link, Link::external("https://example.com/?a=1"));

        const Paragraph& second = text.paragraphs[1];
        ASSERT_EQ(second.runs.size(), 2u);
        // The id keeps its braces, and the cached text is the placeholder stored in the file, not
        // a computed slide number.
        const TextField expectedField{.id = fieldID, .type = "slidenum", .cachedText = "‹#›"};
        EXPECT_EQ(second.runs[0].field, expectedField);
        EXPECT_EQ(second.runs[1].link, Link::slide("ppt/slides/slide2.xml"));
        // Sizes are in hundredths of a point: 1400 / 100 = 14.
        EXPECT_EQ(second.endTextStyle.font.size, 14.0);
        // endParaRPr fills the end style alone. The default style comes from defRPr in the
        // paragraph properties, which this paragraph does not have.
        EXPECT_EQ(second.defaultTextStyle, TextStyle());
        EXPECT_TRUE(reader.warnings->result().empty());
    }
}

TEST(TextBodyReading, BodyProperties) {
    const std::string kept = "未対応の要素を原本に保持します";
    struct Case {
        std::string bodyProperties;
        std::optional<Insets> insets;
        std::optional<VerticalAlignment> alignment;
        std::optional<bool> wrap;
        Lines warnings;
    };
    // Insets are listed as top, left, bottom, right. One inset attribute is enough to fill all
    // four sides, even when its value can't be used: rIns="inf" with tIns="1e999" gives the four
    // defaults, while no attribute at all gives none. In the mixed case bIns is 12700 / 12700 = 1
    // and the unreadable tIns becomes 3.6. An unknown anchor is dropped without a warning.
    const std::vector<Case> cases = {
        {"", std::nullopt, std::nullopt, std::nullopt, {}},
        {"<a:bodyPr/>", std::nullopt, std::nullopt, std::nullopt, {}},
        {R"(<a:bodyPr lIns="0"/>)", Insets{3.6, 0, 3.6, 7.2}, std::nullopt, std::nullopt, {}},
        {R"(<a:bodyPr tIns="wide" bIns="12700"/>)", Insets{3.6, 7.2, 1, 7.2}, std::nullopt, std::nullopt, {}},
        {R"(<a:bodyPr rIns="inf" tIns="1e999"/>)", Insets{3.6, 7.2, 3.6, 7.2}, std::nullopt, std::nullopt, {}},
        {R"(<a:bodyPr anchor="dist" wrap="none"/>)", std::nullopt, std::nullopt, false, {}},
        {R"(<a:bodyPr anchor="b" wrap="square"/>)", std::nullopt, VerticalAlignment::bottom, true, {}},
        {R"(<a:bodyPr rot="5400000" vert="eaVert"><a:normAutofit fontScale="92500"/></a:bodyPr>)",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"uninterpretedFormatting rot テキスト領域の追加属性を原本で保持します",
          "uninterpretedFormatting vert テキスト領域の追加属性を原本で保持します",
          "uninterpretedFormatting normAutofit " + kept}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyProperties);
        const PPTXReader reader = linkedDeckReader();
        const TextBody body =
            readTextBody(reader, MarkupNode::fragment("<p:txBody>" + c.bodyProperties + "</p:txBody>"), {}, slidePart);
        EXPECT_EQ(body.insets, c.insets);
        EXPECT_EQ(body.verticalAlignment, c.alignment);
        EXPECT_EQ(body.wrap, c.wrap);
        // None of the cases has an a:p, and no empty paragraph is made up for them.
        EXPECT_TRUE(body.paragraphs.empty());
        EXPECT_EQ(warningLines(reader), c.warnings);
    }
}

// Children of a paragraph that can't be modelled are reported and skipped, while the runs around
// them keep their order.
TEST(TextBodyReading, ParagraphChildren) {
    const PPTXReader reader = linkedDeckReader();
    const TextBody body = readTextBody(
        reader,
        MarkupNode::fragment(
            R"(<a:txBody xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")"
            R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
            R"(<a:p><a:r/><a:br/><mc:AlternateContent><mc:Fallback><a:r><a:t>x</a:t></a:r></mc:Fallback></mc:AlternateContent>)"
            R"(<m:oMath/><a:r><a:t>後</a:t></a:r></a:p>)"
            R"(<a:p><a:pPr lvl="1"><a:defRPr sz="2000"/></a:pPr><a:endParaRPr lang="ja-JP"/></a:p><a:extLst/></a:txBody>)"),
        {}, slidePart);
    ASSERT_EQ(body.paragraphs.size(), 2u);
    const auto& runs = body.paragraphs[0].runs;
    // Five children give three runs. AlternateContent is not opened, so the "x" in its fallback
    // does not show up as a run, and oMath is skipped as well.
    ASSERT_EQ(runs.size(), 3u);
    // A run without a:t is kept with an empty text. Comparing the whole TextRun also checks that
    // style, link and field are at their defaults.
    EXPECT_EQ(runs[0], TextRun{.text = ""});
    EXPECT_EQ(runs[1], TextRun{.text = "\n"});
    EXPECT_EQ(runs[2].text, CanonicalText("後"));

    const Paragraph& empty = body.paragraphs[1];
    EXPECT_TRUE(empty.runs.empty());
    // The level is taken over as written, with no shift by one.
    EXPECT_EQ(empty.style.level, 1);
    // 2000 / 100 = 20. This paragraph has no runs, yet its default and end styles are still read.
    EXPECT_EQ(empty.defaultTextStyle.font.size, 20.0);
    EXPECT_EQ(empty.endTextStyle.language, CanonicalText("ja-JP"));
    // The extLst at the end of the body gives no warning, unlike an extLst in cell properties or
    // in a list style.
    EXPECT_EQ(warningLines(reader), (Lines{
                                        "unsupportedContent AlternateContent 未対応の要素を原本に保持します",
                                        "unsupportedContent oMath 未対応の要素を原本に保持します",
                                    }));
}

TEST(TextBodyReading, FieldsAreKeptAndUnrecognisedOnesReported) {
    const std::string unsupported =
        "unsupportedContent fld 不正または未対応のフィールドをキャッシュ付きで保持します TXT-020";
    struct Case {
        std::string attributes;
        bool recognised;
    };
    // An id is accepted in either letter case and with no, single or doubled braces. It is refused
    // when it is missing, one digit short, has a wrong character in place of a hyphen, or has a
    // digit that is not hexadecimal. For the type, datetime13 is recognised but datetime14 and ftr
    // are not.
    const std::vector<Case> cases = {
        {R"(id=")" + fieldID + R"(" type="slidenum")", true},
        {R"(id="b6f15528-21de-4faa-801e-634dddaf4b2b" type="datetime13")", true},
        {R"(id="{{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}}" type="datetimeFigureOut")", true},
        {R"(id=")" + fieldID + R"(" type="ftr")", false},
        {R"(id=")" + fieldID + R"(" type="datetime14")", false},
        {R"(type="slidenum")", false},
        {R"(id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2}" type="slidenum")", false},
        {R"(id="{B6F15528021DE-4FAA-801E-634DDDAF4B2B}" type="slidenum")", false},
        {R"(id="{G6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const PPTXReader reader = linkedDeckReader();
        const TextBody body = readTextBody(
            reader,
            MarkupNode::fragment("<p:txBody><a:p><a:fld " + c.attributes + "><a:t>3</a:t></a:fld></a:p></p:txBody>"),
            {}, slidePart);
        // Unrecognised fields must still give a run with its field and cached text. The sole
        // difference is the warning checked at the end.
        ASSERT_EQ(body.paragraphs.at(0).runs.size(), 1u);
        const TextRun& run = body.paragraphs[0].runs[0];
        EXPECT_EQ(run.text, CanonicalText("3"));
        ASSERT_TRUE(run.field.has_value());
        EXPECT_EQ(run.field->cachedText, CanonicalText("3"));
        EXPECT_EQ(warningLines(reader), c.recognised ? Lines{} : Lines{unsupported});
    }
}

TEST(TextBodyReading, FieldParagraphPropertiesAndWarningOrder) {
    const PPTXReader reader = linkedDeckReader();
    // The slide's relationships are passed, so rId1 is looked up among them. It still gives no
    // link, and its warning differs from the one for an id that has no relationship.
    const TextBody body = readTextBody(
        reader,
        MarkupNode::fragment(R"(<p:txBody><a:bodyPr numCol="2"/><a:lstStyle><a:lvl1pPr marR="1"/></a:lstStyle><a:p>)"
                             R"(<a:fld type="ftr"><a:rPr kern="0"><a:hlinkClick r:id="rId1"/></a:rPr>)"
                             R"(<a:pPr algn="r" rtl="1"><a:defRPr b="1"/></a:pPr><a:t>フッター</a:t></a:fld>)"
                             R"(</a:p></p:txBody>)"),
        reader.package.relationships(slidePart), slidePart);
    const TextRun& run = body.paragraphs.at(0).runs.at(0);
    ASSERT_TRUE(run.field.has_value());
    // The missing id is stored as an empty text, so the field itself stays present.
    EXPECT_EQ(run.field->id, CanonicalText(""));
    EXPECT_EQ(run.field->type, CanonicalText("ftr"));
    EXPECT_EQ(run.field->cachedText, CanonicalText("フッター"));
    // The pPr inside a field gives both a paragraph style and a text style, the latter from its
    // defRPr.
    ASSERT_TRUE(run.field->paragraphStyle.has_value());
    EXPECT_EQ(run.field->paragraphStyle->paragraph.alignment, TextAlignment::right);
    EXPECT_EQ(run.field->paragraphStyle->text.bold, true);
    EXPECT_EQ(run.link, std::nullopt);
    ASSERT_TRUE(body.listStyle.has_value());
    // Levels are keyed from zero: lvl1pPr is stored under 0.
    EXPECT_TRUE(body.listStyle->levels.contains(0));
    // Run properties, its link, the field, then the body properties and the list style.
    EXPECT_EQ(warningLines(reader),
              (Lines{
                  "uninterpretedFormatting kern 未対応の文字属性を原本で保持します",
                  "unsupportedContent hlinkClick 未対応の要素を原本に保持します",
                  "uninterpretedFormatting rtl 段落属性を原本に保持します",
                  "unsupportedContent fld 不正または未対応のフィールドをキャッシュ付きで保持します TXT-020",
                  "uninterpretedFormatting numCol テキスト領域の追加属性を原本で保持します",
                  "uninterpretedFormatting marR 段落属性を原本に保持します",
              }));
}

TEST(TextBodyReading, RunLinks) {
    struct Case {
        std::string hyperlink;
        bool strict;
        std::optional<Link> link;
        Lines warnings;
    };
    // A link with an action and no target is dropped quietly, while an id without a relationship
    // is reported. rId4 points inside the document but at no part, so its target is kept as an
    // external link and a warning is added. A mouse-over link gives no run link even though rId2
    // is a usable target.
    const std::vector<Case> cases = {
        {R"(<a:hlinkClick r:id="rId2"/>)", false, Link::external("https://example.com/?a=1"), {}},
        {R"(<a:hlinkClick r:id="rId3"/>)", true, Link::slide("ppt/slides/slide2.xml"), {}},
        {R"(<a:hlinkClick r:id="rId1"/>)",
         false,
         std::nullopt,
         {"unsupportedContent hlinkClick 未対応の要素を原本に保持します"}},
        {R"(<a:hlinkClick action="ppaction://hlinkshowjump?jump=nextslide"/>)", false, std::nullopt, {}},
        {R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=firstslide"/>)", false, std::nullopt, {}},
        {R"(<a:hlinkClick r:id="rId9"/>)",
         false,
         std::nullopt,
         {"unsupportedContent hlinkClick 参照先のないテキストリンクを原本に保持します"}},
        {R"(<a:hlinkClick r:id="rId4"/>)",
         false,
         Link::external("#_ftn1"),
         {"unsupportedContent hlinkClick パーツを指さない内部リンクを原本に保持します"}},
        {R"(<a:hlinkMouseOver r:id="rId2"/>)",
         false,
         std::nullopt,
         {"uninterpretedFormatting hlinkMouseOver 未対応の要素を原本に保持します"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hyperlink);
        // The same flag goes to the deck and to the fragment below, so both use the same
        // conformance class.
        const PPTXReader reader = linkedDeckReader(c.strict);
        const TextBody body = readTextBody(reader,
                                           MarkupNode::fragment("<p:txBody><a:p><a:r><a:rPr>" + c.hyperlink +
                                                                    "</a:rPr><a:t>リンク</a:t></a:r></a:p></p:txBody>",
                                                                c.strict),
                                           reader.package.relationships(slidePart), slidePart);
        // Whatever happens to the link, the text of the run must survive.
        EXPECT_EQ(body.paragraphs.at(0).runs.at(0).text, CanonicalText("リンク"));
        EXPECT_EQ(body.paragraphs.at(0).runs.at(0).link, c.link);
        EXPECT_EQ(warningLines(reader), c.warnings);
    }
}

TEST(TextBodyReading, ListStyleOnlyWhenItHoldsALevel) {
    const PPTXReader reader = linkedDeckReader();
    // Called directly, readListStyle gives an empty style for an empty element. Here that result
    // must become "no list style".
    EXPECT_EQ(readTextBody(reader, MarkupNode::fragment("<p:txBody><a:lstStyle/></p:txBody>"), {}, slidePart).listStyle,
              std::nullopt);
    // The list style is taken out of the temporary TextBody by value, so it stays valid after that
    // body is gone.
    const auto levelled =
        readTextBody(reader,
                     MarkupNode::fragment(R"(<p:txBody><a:lstStyle><a:lvl1pPr algn="l"/></a:lstStyle></p:txBody>)"), {},
                     slidePart)
            .listStyle;
    ASSERT_TRUE(levelled.has_value());
    EXPECT_EQ(levelled->levels.at(0).paragraph.alignment, TextAlignment::left);
}

TEST(TextBodyReading, StopsWhenCancelled) {
    const PPTXReader reader = linkedDeckReader();
    // The reader and the markup are prepared before the cancellation takes effect, so the
    // exception below can come from readTextBody alone.
    const Node body = MarkupNode::fragment("<p:txBody><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody>");
    Platform::CancellationToken token;
    token.cancel();
    // The scope needs a name. An unnamed one would end with this statement, and the read would no
    // longer see the cancelled token.
    const Platform::CancellationScope scope(token);
    EXPECT_THROW(readTextBody(reader, body, {}, slidePart), Platform::CancellationError);
}

}  // namespace
}  // namespace SlidePPTX
