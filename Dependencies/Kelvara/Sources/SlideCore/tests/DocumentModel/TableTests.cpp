// Tables: cells from plain text, the table's plain text, the typed value's
// number and Boolean readings, equality and the JSON forms.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/Table.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::roundTrip;

std::vector<std::string> runTexts(const TableCell& cell) {
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : cell.text.paragraphs) {
        for (const TextRun& run : paragraph.runs) texts.push_back(run.text);
    }
    return texts;
}

TEST(TableCell, TextSplitsAtLineFeedsOnly) {
    EXPECT_EQ(runTexts(TableCell::withText("a\nb")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(runTexts(TableCell::withText("")), (std::vector<std::string>{""}));
    EXPECT_EQ(runTexts(TableCell::withText("a\r\nb")), (std::vector<std::string>{"a\r", "b"}));

    const TextStyle bold{.bold = true};
    const TableCell cell = TableCell::withText("x\ny", bold);
    for (const Paragraph& paragraph : cell.text.paragraphs) {
        EXPECT_EQ(paragraph.style, ParagraphStyle{});
        EXPECT_EQ(paragraph.runs.at(0).style, bold);
    }
    EXPECT_EQ(cell.text.insets, std::nullopt);
}

TEST(TableCell, FreshCellWritesOnlyItsRequiredKeys) {
    const TableCell cell = TableCell::withText("A");
    const JSONValue written = encodeJSON(cell);
    EXPECT_EQ(written.size(), 4u);
    for (const char* key : {"text", "rowSpan", "columnSpan", "isMergeContinuation"}) EXPECT_TRUE(written.contains(key));
    EXPECT_EQ(roundTrip(cell), cell);

    TableCell continuation = cell;
    continuation.isMergeContinuation = true;
    EXPECT_NE(continuation, cell);
}

TEST(TableCell, EveryOptionalMemberRoundTrips) {
    TableCell cell = TableCell::withText("5%", {}, Fill::solid(Color::black), Stroke{}, Insets::all(2), 2, 3, false);
    cell.borders = std::vector<TableCellBorder>{
        {.edge = TableCellBorder::Edge::bottomLeftToTopRight, .isExplicitlyNone = true, .rawXML = "<a:lnBlToTr/>"}};
    cell.value = TableCellValue{.type = "percentage", .lexicalValue = CanonicalText("0.05")};
    cell.formula = CanonicalText("=A1/B1");
    EXPECT_EQ(roundTrip(cell), cell);

    TableCell noBorders = cell;
    noBorders.borders = std::vector<TableCellBorder>{};
    EXPECT_EQ(encodeJSON(noBorders)["borders"], json("[]"));
}

TEST(Table, PlainTextJoinsCellsWithTabsAndRowsWithLineFeeds) {
    TableCell continuation = TableCell::withText("");
    continuation.isMergeContinuation = true;
    const Table merged{.rows = {{TableCell::withText("A"), continuation, TableCell::withText("C")},
                                {TableCell::withText("D"), TableCell::withText("E"), TableCell::withText("F")}}};
    EXPECT_EQ(merged.plainText(), "A\t\tC\nD\tE\tF");
    EXPECT_EQ(Table{}.plainText(), "");
    EXPECT_EQ((Table{.rows = {{TableCell::withText("x\ny")}, {}}}).plainText(), "x\ny\n");
}

TEST(TableCellValue, NumberReadsTheWholeTextOfNumericTypes) {
    struct Case {
        const char* type;
        std::optional<std::string> lexical;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"percentage", "0.25", 0.25},   {"float", "1e3", 1000},           {"currency", "-12.5", -12.5},
        {"float", " 1", std::nullopt},  {"float", "1 ", std::nullopt},    {"float", "1,5", std::nullopt},
        {"float", "5%", std::nullopt},  {"float", "", std::nullopt},      {"float", "inf", std::nullopt},
        {"float", "NaN", std::nullopt}, {"float", "1e999", std::nullopt}, {"float", std::nullopt, std::nullopt},
        {"string", "3", std::nullopt},  {"Float", "3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.lexical.value_or("(absent)"));
        const TableCellValue value{
            .type = c.type,
            .lexicalValue = c.lexical ? std::optional<CanonicalText>(*c.lexical) : std::nullopt,
        };
        EXPECT_EQ(value.number(), c.number);
    }
}

TEST(TableCellValue, BooleanAcceptsExactlyFourSpellings) {
    struct Case {
        const char* type;
        std::optional<std::string> lexical;
        std::optional<bool> boolean;
    };
    const Case cases[] = {
        {"boolean", "1", true},
        {"boolean", "true", true},
        {"boolean", "0", false},
        {"boolean", "false", false},
        {"boolean", "TRUE", std::nullopt},
        {"boolean", "yes", std::nullopt},
        {"boolean", " 1", std::nullopt},
        {"boolean", std::nullopt, std::nullopt},
        {"float", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.lexical.value_or("(absent)"));
        const TableCellValue value{
            .type = c.type,
            .lexicalValue = c.lexical ? std::optional<CanonicalText>(*c.lexical) : std::nullopt,
        };
        EXPECT_EQ(value.boolean(), c.boolean);
    }
}

TEST(Table, DecodingAndEquality) {
    EXPECT_NE(decodingFailure<TableCellBorder>(json(R"({"edge":"diagonal","isExplicitlyNone":false,"rawXML":""})")),
              "decoded");
    EXPECT_EQ(
        decodeJSON<TableCellBorder>(json(R"({"edge":"top","isExplicitlyNone":false,"rawXML":"<a:lnT/>"})")).stroke,
        std::nullopt);
    const Table decoded = decodeJSON<Table>(json(R"({"columnWidths":[10],"rowHeights":[],"rows":[],"styleID":null})"));
    EXPECT_EQ(decoded.styleID, std::nullopt);
    EXPECT_NE(decoded, (Table{.columnWidths = {10}, .styleID = CanonicalText("")}));

    const Table table{.columnWidths = {72, 144},
                      .rowHeights = {20},
                      .rows = {{TableCell::withText("a"), TableCell::withText("b")}},
                      .styleID = CanonicalText("{5C22544A}")};
    EXPECT_EQ(roundTrip(table), table);
    EXPECT_NE((Table{.columnWidths = {std::nan("")}}), (Table{.columnWidths = {std::nan("")}}));
}

}  // namespace
}  // namespace SlideCore
