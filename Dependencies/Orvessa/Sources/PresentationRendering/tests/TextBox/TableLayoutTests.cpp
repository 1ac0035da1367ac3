// Growing table rows to their cells' text: single-row cells first, merged
// cells adding only what their rows lack, cells re-placed, refusals reported.
#include <gtest/gtest.h>

#include <cmath>

#include <Orvessa/PresentationRendering/TableLayout.hpp>

#include "TextBoxFixtures.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutNode;
using PresentationModel::LayoutSize;
using PresentationModel::LayoutSlide;
using PresentationModel::LayoutTable;
using PresentationModel::LayoutTableCell;
using PresentationModel::LayoutText;
using PresentationModel::LayoutTransform;
using TextBoxFixtures::measured;
using TextBoxFixtures::probeText;

const std::string grownNotice(const std::string& from, const std::string& to) {
    return "表の文字とセル余白に合わせて行高を拡張しました（" + from + " → " + to +
           " pt）。使用フォントによって原本の表示と差が出る場合があります。";
}
const std::string invalidRows = "表の行情報が不正なため、保存寸法で描画します。";
const std::string duplicateID = "表のIDが重複しているため、行高を解決できません。";
const std::string tableOutsideSlide = "行高の拡張後の表がスライドの外にはみ出します。スライドの境界でクリップします。";

constexpr double cellWidth = 100;

// A one-line text whose top inset makes the cell need exactly `need` points.
LayoutText needing(double need) {
    LayoutText text = probeText({"ab"}, 10, true);
    text.top = need - 1 - std::ceil(measured(text, cellWidth).height);
    return text;
}

LayoutNode cell(const std::string& table, std::int64_t row, std::int64_t span, double column,
                std::optional<LayoutText> text) {
    LayoutNode node;
    node.id = table + "-" + std::to_string(row) + "-" + std::to_string(column);
    node.sourceElementID = table;
    node.size = {cellWidth, 10};
    node.tableCell = LayoutTableCell{table, row, span, column};
    node.text = std::move(text);
    node.imageFallbackAssetID = "kept only while the cell keeps its place";
    return node;
}

LayoutTable table(const std::string& id, std::vector<double> rows, double x = 50, double y = 40) {
    LayoutTable result;
    result.id = id;
    result.width = 2 * cellWidth;
    result.rowHeights = std::move(rows);
    result.originTransform = LayoutTransform::translation(x, y);
    return result;
}

LayoutSlide slideWith(std::vector<LayoutTable> tables, std::vector<LayoutNode> nodes) {
    LayoutSlide slide;
    slide.id = "s1";
    slide.size = {960, 540};
    slide.tables = std::move(tables);
    slide.nodes = std::move(nodes);
    return slide;
}

std::vector<std::string> messages(const ResolvedNodes& resolved, const std::string& id) {
    std::vector<std::string> result;
    for (const RenderNotice& notice : resolved.notices) {
        EXPECT_EQ(notice.elementID, id);
        result.push_back(notice.message);
    }
    return result;
}

TEST(TableLayout, SlidesWithoutTablesOrWithFittingTablesComeBackUnchanged) {
    LayoutSlide plain = slideWith({}, {TextBoxFixtures::textNode("a", {10, 10}, 0, 0, probeText({"abc"}, 40, true))});
    plain.tables.reset();
    EXPECT_EQ(TableLayout::resolve(plain).nodes, plain.nodes);

    const LayoutSlide fitting = slideWith({table("t", {40})}, {cell("t", 0, 1, 0, needing(30))});
    const ResolvedNodes resolved = TableLayout::resolve(fitting);
    EXPECT_EQ(resolved.nodes, fitting.nodes);  // rows never shrink
    EXPECT_TRUE(resolved.notices.empty());
}

TEST(TableLayout, AMergedCellAddsWhatItsRowsStillLackToItsLastRow) {
    struct Case {
        const char* name;
        std::optional<LayoutText> singleRowText;
        std::vector<double> grownRows;
    };
    const std::vector<Case> cases{
        {"alone", std::nullopt, {20, 50, 10}},
        {"after a single-row cell grew its second row to 45", needing(45), {20, 50, 10}},
        {"after a single-row cell grew its second row to 65", needing(65), {20, 65, 10}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The merged cell comes first in node order: it is still measured after the single-row cell.
        const LayoutSlide slide =
            slideWith({table("t", {20, 30, 10})}, {
                                                      cell("t", 0, 2, 0, needing(70)),
                                                      cell("t", 1, 1, cellWidth, test.singleRowText),
                                                      cell("t", 2, 1, 0, probeText({"a"}, 1, true)),
                                                  });
        const ResolvedNodes resolved = TableLayout::resolve(slide);
        const std::vector<double>& rows = test.grownRows;
        const double total = rows[0] + rows[1] + rows[2];
        EXPECT_EQ(messages(resolved, "t"),
                  std::vector<std::string>{grownNotice("60.0", std::to_string(static_cast<int>(total)) + ".0")});
        ASSERT_EQ(resolved.nodes.size(), 3u);
        EXPECT_EQ(resolved.nodes[0].size, (LayoutSize{cellWidth, rows[0] + rows[1]}));
        EXPECT_EQ(resolved.nodes[0].transform, LayoutTransform::translation(50, 40));
        EXPECT_EQ(resolved.nodes[1].size, (LayoutSize{cellWidth, rows[1]}));
        EXPECT_EQ(resolved.nodes[1].transform, LayoutTransform::translation(50 + cellWidth, 40 + rows[0]));
        // The row below moves down by the growth and keeps its height.
        EXPECT_EQ(resolved.nodes[2].size, (LayoutSize{cellWidth, 10}));
        EXPECT_EQ(resolved.nodes[2].transform, LayoutTransform::translation(50, 40 + rows[0] + rows[1]));
        EXPECT_FALSE(resolved.nodes[2].imageFallbackAssetID);
        EXPECT_EQ(resolved.nodes[2].text, slide.nodes[2].text);
    }
}

TEST(TableLayout, TablesThatCannotBeResolvedKeepTheirStoredSize) {
    struct Case {
        const char* name;
        LayoutSlide slide;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"a row of height 0", slideWith({table("t", {20, 0})}, {cell("t", 0, 1, 0, needing(70))}), {invalidRows}},
        {"a span past the last row",
         slideWith({table("t", {20, 30})}, {cell("t", 1, 2, 0, needing(70))}),
         {invalidRows}},
        {"a row out of range", slideWith({table("t", {20})}, {cell("t", -1, 1, 0, needing(70))}), {invalidRows}},
        {"rows beyond the height limit", slideWith({table("t", {600'000, 600'000})}, {}), {invalidRows}},
        {"a cell whose need passes the limit",
         slideWith({table("t", {999'990})}, {cell("t", 0, 1, 0, needing(1'000'020))}),
         {"文字に必要な表の高さが上限を超えるため、該当セルの行高を拡張できません。"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ResolvedNodes resolved = TableLayout::resolve(test.slide);
        EXPECT_EQ(resolved.nodes, test.slide.nodes);
        EXPECT_EQ(messages(resolved, "t"), test.messages);
    }
}

TEST(TableLayout, ARepeatedTableIdentifierLeavesTheSecondTableAlone) {
    const LayoutSlide slide =
        slideWith({table("t", {20}), table("t", {20}, 0, 300)}, {cell("t", 0, 1, 0, needing(25))});
    const ResolvedNodes resolved = TableLayout::resolve(slide);
    EXPECT_EQ(messages(resolved, "t"), (std::vector<std::string>{grownNotice("20.0", "25.0"), duplicateID}));
    EXPECT_EQ(resolved.nodes[0].size.height, 25);
}

TEST(TableLayout, AGrownTableThatLeavesTheSlideIsReported) {
    const LayoutSlide slide = slideWith({table("t", {20}, 50, 500)}, {cell("t", 0, 1, 0, needing(60))});
    const ResolvedNodes resolved = TableLayout::resolve(slide);
    EXPECT_EQ(messages(resolved, "t"), (std::vector<std::string>{grownNotice("20.0", "60.0"), tableOutsideSlide}));
}

TEST(TableLayout, ARotatedTableIsPlacedAgainAboutTheCentreOfItsNewHeight) {
    LayoutTable rotated = table("t", {20}, 100, 100);
    rotated.rotation = 90;
    const LayoutSlide slide = slideWith({rotated}, {cell("t", 0, 1, 0, needing(60))});
    const ResolvedNodes resolved = TableLayout::resolve(slide);
    // The box's centre, (100, 30) in the table, lands where the origin transform puts it.
    const auto centre = resolved.nodes[0].transform.apply(cellWidth, 30);
    EXPECT_NEAR(centre.x, 100 + cellWidth, 1e-9);
    EXPECT_NEAR(centre.y, 100 + 30, 1e-9);
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
