// The page parser's text, character property, colour, fill and table readers.
#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>

#include "ParserFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlideODP {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using namespace SlideODP::Testing;

// Keeps the borders between runs visible; joined text would hide whether a tab or a row of spaces
// became a run of its own.
std::vector<std::string> runTexts(const Paragraph& paragraph) {
    std::vector<std::string> texts;
    for (const TextRun& run : paragraph.runs) texts.push_back(run.text);
    return texts;
}

// The counterpart for character properties: they go into a text-properties element, and the family
// is chosen by the caller.
std::string textStyle(const std::string& name, const std::string& family, const std::string& properties) {
    return R"(<style:style style:name=")" + name + R"(" style:family=")" + family + R"("><style:text-properties )" +
           properties + "/></style:style>";
}

TEST(ODPText, ExpandsSpacesTabsAndLineBreaksIntoRunsOfTheirOwn) {
    ParserFixture fixture;
    EXPECT_EQ(
        runTexts(fixture.parser.paragraph(*ParserFixture::node(R"(<text:p>Hello<text:s text:c="3"/>World</text:p>)"))),
        (std::vector<std::string>{"Hello", "   ", "World"}));
    // Without text:c the element stands for one space.
    EXPECT_EQ(runTexts(fixture.parser.paragraph(*ParserFixture::node(R"(<text:p><text:s/></text:p>)"))),
              std::vector<std::string>{" "});
    EXPECT_EQ(runTexts(fixture.parser.paragraph(
                  *ParserFixture::node(R"(<text:p>a<text:tab/>b<text:line-break/>c</text:p>)"))),
              (std::vector<std::string>{"a", "\t", "b", "\n", "c"}));
    // Zero, a negative number, a word and a count that is too large are all refused with the same
    // limit error; none of them falls back to one space.
    for (const std::string count : {"0", "-2", "x", "134217729"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(slideErrorOf([&] {
                      (void)fixture.parser.paragraph(
                          *ParserFixture::node(R"(<text:p><text:s text:c=")" + count + R"("/></text:p>)"));
                  }),
                  SlideError::limitExceeded("ODPのtext:sの空白数"));
    }
}

TEST(ODPText, ExpansionsAreChargedBeforeTheyAreBuilt) {
    PackageLimits limits;
    // The text before the element takes 8 of the 10 bytes, so three spaces would make 11 and fail,
    // while two make exactly 10 and pass: the limit itself is still allowed.
    limits.maxPartBytes = 10;
    const auto spaces = [&](int count) {
        // A new fixture for each count, since a parser keeps its budgets from call to call. The
        // fixture opens its archive without these limits; they reach the style index and the
        // parser.
        ParserFixture fixture("", limits);
        return slideErrorOf([&] {
            (void)fixture.parser.paragraph(
                *ParserFixture::node("<text:p>abcdefgh<text:s text:c=\"" + std::to_string(count) + "\"/></text:p>"));
        });
    };
    EXPECT_EQ(spaces(3), SlideError::limitExceeded("ODP展開文字数")) << "at the paragraph limit";
    EXPECT_EQ(spaces(2), std::nullopt);

    PackageLimits small;
    // The budget counts UTF-8 bytes, not characters: the two kana take 3 bytes each, and 6 exceeds
    // 5. This is a separate budget from the paragraph limit above, with its own message.
    small.maxExpandedBytes = 5;
    ParserFixture fixture("", small);
    EXPECT_EQ(slideErrorOf([&] { (void)fixture.parser.paragraph(*ParserFixture::node("<text:p>あい</text:p>")); }),
              SlideError::limitExceeded("ODP表示文字の展開予算"));
}

TEST(ODPText, LinksAimAtSlidesOrOutsideAndReachNestedSpans) {
    ParserFixture fixture(textStyle("T1", "text", R"(fo:font-weight="bold")"));
    // A target that starts with # is a slide name, taken without the #; other targets are
    // external. The link has to be handed down into the span, which adds its bold style to it
    // rather than starting afresh. A link without a target is an error, not plain text.
    const Paragraph paragraph = fixture.parser.paragraph(*ParserFixture::node(
        R"(<text:p><text:a xlink:href="#Slide 2">a<text:span text:style-name="T1">b</text:span></text:a>)"
        R"(<text:a xlink:href="doc.odp">c</text:a></text:p>)"));
    ASSERT_EQ(paragraph.runs.size(), 3u);
    EXPECT_EQ(paragraph.runs[0].link, Link::slide("Slide 2"));
    EXPECT_EQ(paragraph.runs[1].link, Link::slide("Slide 2"));
    EXPECT_EQ(paragraph.runs[1].style.bold, true);
    EXPECT_EQ(paragraph.runs[2].link, Link::external("doc.odp"));
    EXPECT_EQ(slideErrorOf(
                  [&] { (void)fixture.parser.paragraph(*ParserFixture::node("<text:p><text:a>x</text:a></text:p>")); }),
              SlideError::corruptedPackage("ODPリンク参照がありません"));
}

TEST(ODPText, OnlyTheOwnAutomaticStyleSetsCharacterAndParagraphProperties) {
    // P1 sets size, colour, language and font for the whole paragraph, and the spans lay their own
    // styles over that. T1 tries to change the language too; T2 uses values that the reader does
    // not turn into a size, bold or italic.
    ParserFixture fixture(
        R"(<style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/>)"
        R"(<style:text-properties fo:font-size="18pt" fo:color="#a1b2c3" fo:language="ja" fo:font-family="'A B'"/></style:style>)" +
        textStyle("T1", "text", R"(fo:font-weight="bold" fo:language="en")") +
        textStyle("T2", "text", R"(fo:font-size="120%" fo:font-weight="700" fo:font-style="oblique")"));
    const Paragraph paragraph = fixture.parser.paragraph(*ParserFixture::node(
        R"(<text:p text:style-name="P1"><text:span text:style-name="T1">b</text:span><text:span text:style-name="T2">c</text:span></text:p>)"));
    // The logical value end is read as right.
    EXPECT_EQ(paragraph.style.alignment, TextAlignment::right);
    const TextStyle& bold = paragraph.runs.at(0).style;
    EXPECT_EQ(bold.bold, true);
    EXPECT_EQ(bold.font.size, 18);
    // The quotes around the font name are kept as they stand in the file, while the colour's
    // digits are turned into upper case.
    EXPECT_EQ(bold.font.family, CanonicalText("'A B'"));
    EXPECT_EQ(bold.color, Color::rgb("A1B2C3"));
    EXPECT_EQ(bold.language, CanonicalText("ja")) << "a span's language does not replace the paragraph's";
    const TextStyle& relative = paragraph.runs.at(1).style;
    EXPECT_EQ(relative.font.size, 18) << "a relative size is left to the paragraph";
    // Weight 700 and oblique leave bold and italic unset, which is different from false: an unset
    // value makes no statement about the text.
    EXPECT_EQ(relative.bold, std::nullopt);
    EXPECT_EQ(relative.italic, std::nullopt);
    ParserFixture relativeOnly(textStyle("T2", "text", R"(fo:font-size="120%")"));
    (void)relativeOnly.parser.textStyle(*ParserFixture::node(R"(<text:span text:style-name="T2"/>)"));
    // A percentage needs a base size that the span's style alone does not have, so it gives a
    // warning and reading goes on. A size of 0pt, below, is an error instead.
    EXPECT_EQ(relativeOnly.parser.warnings.result().at(0).message, CanonicalText("相対font-sizeは未解決です"));

    ParserFixture zero(textStyle("T0", "text", R"(fo:font-size="0pt")"));
    EXPECT_EQ(slideErrorOf([&] {
                  (void)zero.parser.paragraph(
                      *ParserFixture::node(R"(<text:p><text:span text:style-name="T0">x</text:span></text:p>)"));
              }),
              SlideError::corruptedPackage("不正なODP文字サイズ"));
}

TEST(ODPText, ListsGiveTheirParagraphsAndOtherContentIsReported) {
    ParserFixture fixture;
    // The inner list sits inside an item of the outer one. Paragraphs are collected in document
    // order whatever their depth, so the nesting is lost in the text, and the heading counts as a
    // paragraph like the others.
    const TextBody body = fixture.parser.text(*ParserFixture::node(
        R"(<draw:text-box><text:list><text:list-item><text:p>1</text:p><text:list><text:list-item><text:p>2</text:p>)"
        R"(</text:list-item></text:list></text:list-item></text:list><draw:other/><text:h>3</text:h></draw:text-box>)"));
    EXPECT_EQ(body.plainText(), "1\n2\n3");
    // Two lists and one unknown element leave just two entries, so the number of entries is not
    // the number of places concerned.
    ASSERT_EQ(fixture.parser.warnings.result().size(), 2u);
    EXPECT_EQ(fixture.parser.warnings.result()[0].element, CanonicalText("list"));
    EXPECT_EQ(fixture.parser.warnings.result()[1].message, CanonicalText("未対応テキスト内容を原本に保持します"));
    EXPECT_EQ(fixture.parser.warnings.result()[1].slideID, CanonicalText("s1"));
}

TEST(ODPColorsAndFills, ReadSixDigitColoursAndSolidOrNoFill) {
    EXPECT_EQ(ODPPageParser::color("#ff8000"), Color::rgb("FF8000"));
    // A colour is # and exactly six hex digits. Short forms, names and longer values are errors
    // and are not guessed at.
    for (const std::string bad : {"#fff", "red", "#ff80001", "#gg0000", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(slideErrorOf([&] { (void)ODPPageParser::color(bad); }), SlideError::corruptedPackage("不正なODP色"));
    }
    const std::string draw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0|";
    // An empty optional means that no fill could be read, which differs from Fill::none, an
    // explicit wish for no fill. Solid needs its colour to count, and a gradient stays unread even
    // when a fill colour stands beside it, as that colour would misrepresent it.
    EXPECT_EQ(ODPPageParser::fill({}), std::nullopt);
    EXPECT_EQ(ODPPageParser::fill({{draw + "fill", "none"}}), Fill::none());
    EXPECT_EQ(ODPPageParser::fill({{draw + "fill", "solid"}}), std::nullopt);
    EXPECT_EQ(ODPPageParser::fill({{draw + "fill", "gradient"}, {draw + "fill-color", "#000000"}}), std::nullopt);
    EXPECT_EQ(ODPPageParser::fill({{draw + "fill", "solid"}, {draw + "fill-color", "#00ff00"}}),
              Fill::solid(Color::rgb("00FF00")));
}

std::string tableOf(const std::string& content) {
    return "<table:table>" + content + "</table:table>";
}

// Attributes are pasted straight after the element name, so a caller has to begin them with a
// space.
std::string row(int cells, const std::string& attributes = "") {
    std::string result = "<table:table-row" + attributes + ">";
    for (int i = 0; i < cells; ++i) result += "<table:table-cell><text:p>c</text:p></table:table-cell>";
    return result + "</table:table-row>";
}

// ro1 has no height of its own. It gets one from its parent Rows in styles.xml, which shows that
// row sizes go through full style resolution and not just through the cell table's own automatic
// styles. The negative width of co2 is for the failure cases.
const std::string columnStyles =
    R"(<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="2cm"/></style:style>)"
    R"(<style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="-1cm"/></style:style>)"
    R"(<style:style style:name="ro1" style:family="table-row" style:parent-style-name="Rows"/>)";
const std::string namedRowStyle =
    R"(<style:style style:name="Rows" style:family="table-row"><style:table-row-properties style:row-height="1in"/></style:style>)";

TEST(ODPTable, ReadsRepeatedColumnsRowsAndTheirResolvedSizes) {
    ParserFixture fixture(columnStyles, {}, namedRowStyle);
    // One column element stands for two columns, and one row element for two rows. The third row
    // lies inside a table-rows group, which must be opened up for the row to be found, and has no
    // style, so its height becomes 0 with a warning. Three rows of two cells charge 6 cells to the
    // parser.
    const Table table = fixture.parser.table(*ParserFixture::node(
        tableOf(R"(<table:table-column table:style-name="co1" table:number-columns-repeated="2"/>)" +
                row(2, R"( table:style-name="ro1" table:number-rows-repeated="2")") + R"(<table:table-rows>)" + row(2) +
                "</table:table-rows>")));
    EXPECT_EQ(table.columnWidths, (std::vector<double>{ODF::length("2cm"), ODF::length("2cm")}));
    EXPECT_EQ(table.rowHeights, (std::vector<double>{72, 72, 0}));
    EXPECT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(fixture.parser.tableCells, 6);
    EXPECT_EQ(fixture.parser.warnings.result().back().message,
              CanonicalText("表のrow-heightは未解決で0として投影します"));

    // Shape errors count as a corrupted package, exhausted repetition as a limit. 1024 cells times
    // 1000 rows give 1,024,000, just above the default million, although neither factor is too
    // large alone; 1048576 is refused as a single number, before any multiplication. A row without
    // cells also ends in the limit error.
    const struct {
        std::string name;
        std::string content;
        SlideError error;
    } failures[] = {
        {"three cells per row", R"(<table:table-column table:number-columns-repeated="2"/>)" + row(3),
         SlideError::corruptedPackage("ODP table列宣言とセル数が不一致")},
        {"rows of different lengths", row(2) + row(3), SlideError::corruptedPackage("空または非矩形ODP table")},
        {"no rows", "<table:table-column/>", SlideError::corruptedPackage("空または非矩形ODP table")},
        {"negative width", R"(<table:table-column table:style-name="co2"/>)" + row(1),
         SlideError::corruptedPackage("負のODP表寸法")},
        {"zero span", R"(<table:table-row><table:table-cell table:number-columns-spanned="0"/></table:table-row>)",
         SlideError::corruptedPackage("ODPの表の結合範囲")},
        {"row without cells", "<table:table-row/>", SlideError::limitExceeded("ODP table反復展開予算")},
        {"1024 cells repeated 1000 times", row(1024, R"( table:number-rows-repeated="1000")"),
         SlideError::limitExceeded("ODP table反復展開予算")},
        {"a repetition above the budget", row(1, R"( table:number-rows-repeated="1048576")"),
         SlideError::limitExceeded("ODP table反復")},
        {"a repetition that is no number", row(1, R"( table:number-rows-repeated="1e3")"),
         SlideError::limitExceeded("ODP table反復")},
    };
    for (const auto& test : failures) {
        SCOPED_TRACE(test.name);
        // A fresh parser for each case, so that cells charged by one table cannot use up the
        // budget of the next and change which error comes first.
        ParserFixture local(columnStyles, {}, namedRowStyle);
        EXPECT_EQ(slideErrorOf([&] { (void)local.parser.table(*ParserFixture::node(tableOf(test.content))); }),
                  test.error);
    }
}

TEST(ODPTable, OneCellRepeatedToTheBudgetUsesTheWholePageBudget) {
    // The default budget of a million cells behaves alike; a thousand keeps
    // the test small.
    PackageLimits limits;
    // 1 cell times 1000 rows uses the budget exactly, which is allowed. The budget belongs to the
    // parser and not to the table, so a second table with a single cell then fails.
    limits.maxTableCells = 1000;
    ParserFixture fixture("", limits);
    const Table table =
        fixture.parser.table(*ParserFixture::node(tableOf(row(1, R"( table:number-rows-repeated="1000")"))));
    EXPECT_EQ(table.rows.size(), 1000u);
    EXPECT_EQ(fixture.parser.tableCells, 1000);
    EXPECT_EQ(slideErrorOf([&] { (void)fixture.parser.table(*ParserFixture::node(tableOf(row(1)))); }),
              SlideError::limitExceeded("ODP table反復展開予算"));
    // The first row's million cells would fit; the one extra cell in the second row does not.
    // Cells of all rows are added up before anything is expanded or charged, which is why the
    // counter is still 0 after the failure.
    ParserFixture bomb;
    EXPECT_EQ(slideErrorOf([&] {
                  (void)bomb.parser.table(
                      *ParserFixture::node(tableOf(row(1, R"( table:number-rows-repeated="1000000")") + row(1))));
              }),
              SlideError::limitExceeded("ODP table反復展開予算"))
        << "a later row fails the table before the first is expanded";
    EXPECT_EQ(bomb.parser.tableCells, 0);
    PackageLimits none;
    // With no budget at all the table is refused with a message of its own, not the one for
    // repetition.
    none.maxTableCells = 0;
    ParserFixture empty("", none);
    EXPECT_EQ(slideErrorOf([&] { (void)empty.parser.table(*ParserFixture::node(tableOf(row(1)))); }),
              SlideError::limitExceeded("ODP table予算"));
}

TEST(ODPTable, RepeatedTextIsChargedBeforeItIsCopied) {
    // Ten megabytes of text in one cell, repeated a million times, would be
    // ten terabytes if every copy were made.
    ParserFixture fixture;
    // A million copies are within the cell budget, so that check cannot stop this table. The size
    // of the text times the number of copies has to be charged first.
    const std::string big(10'000'000, 'x');
    EXPECT_EQ(slideErrorOf([&] {
                  (void)fixture.parser.table(*ParserFixture::node(
                      tableOf(R"(<table:table-row><table:table-cell table:number-columns-repeated="1000000"><text:p>)" +
                              big + "</text:p></table:table-cell></table:table-row>")));
              }),
              SlideError::limitExceeded("ODP表示文字の展開予算"));
    // Repeating the row is the second way to multiply the same text and needs the same charge; a
    // guard on repeated columns alone would miss it.
    ParserFixture rows;
    EXPECT_EQ(slideErrorOf([&] {
                  (void)rows.parser.table(*ParserFixture::node(
                      tableOf(R"(<table:table-row table:number-rows-repeated="1000000"><table:table-cell><text:p>)" +
                              big + "</text:p></table:table-cell></table:table-row>")));
              }),
              SlideError::limitExceeded("ODP表示文字の展開予算"));
}

TEST(ODPTable, CellsKeepTypedValuesFormulasAndMergeState) {
    ParserFixture fixture(
        R"(<style:style style:name="ce1" style:family="table-cell"><style:graphic-properties draw:fill="solid" draw:fill-color="#123456"/></style:style>)");
    // The five cells are a formula with a cached result, a covered cell, a float and a string
    // without a stored value, and a cell of an unknown type. The table declares no columns, which
    // is allowed: the cells of the row give their number.
    const Table table = fixture.parser.table(*ParserFixture::node(tableOf(
        R"(<table:table-row><table:table-cell office:value-type="float" office:value="1.5" table:formula="of:=1+0.5" table:style-name="ce1"><text:p>1.50</text:p></table:table-cell>)"
        R"(<table:covered-table-cell><text:p>kept</text:p></table:covered-table-cell>)"
        R"(<table:table-cell office:value-type="float"/><table:table-cell office:value-type="string"/>)"
        R"(<table:table-cell office:value-type="void"/></table:table-row>)")));
    const auto& cells = table.rows.at(0);
    // The stored value stays text, "1.5", and is kept apart from the displayed "1.50". The formula
    // is passed on as written and is not used to work out the value.
    EXPECT_EQ(cells[0].value, (TableCellValue{"float", CanonicalText("1.5"), std::nullopt}));
    EXPECT_EQ(cells[0].formula, CanonicalText("of:=1+0.5"));
    EXPECT_EQ(cells[0].text.plainText(), "1.50");
    EXPECT_EQ(cells[0].fill, Fill::solid(Color::rgb("123456")));
    EXPECT_TRUE(cells[1].isMergeContinuation);
    // A covered cell keeps its text although a merge hides it, so the content is not lost.
    EXPECT_EQ(cells[1].text.plainText(), "kept");
    // An unknown value type is kept under its own name, without a value, and does not fail the
    // table.
    EXPECT_EQ(cells[4].value, (TableCellValue{"void", std::nullopt, std::nullopt}));
    std::vector<std::string> messages;
    for (const SlideWarning& warning : fixture.parser.warnings.result()) messages.push_back(warning.message);
    // Messages appear in the order of their first occurrence: cells are read first, then the
    // missing row height and column widths are reported. Later cell warnings are merged into the
    // first entry and raise its count, so their own text does not show up here.
    EXPECT_EQ(messages, (std::vector<std::string>{"式とキャッシュを読みます。式は再計算しません",
                                                  "表のrow-heightは未解決で0として投影します",
                                                  "列幅を解決できない表を0幅として投影します"}));
    EXPECT_EQ(fixture.parser.warnings.result().front().count, 3)
        << "the uncached and unknown types count into the cells' first warning";
}

}  // namespace
}  // namespace SlideODP
