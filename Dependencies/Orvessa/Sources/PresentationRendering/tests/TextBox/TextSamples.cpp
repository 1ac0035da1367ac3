// Renders a slide built in code under each text layout policy, to look at:
// Latin and Japanese text boxes (wrapped, unwrapped, aligned, overflowing) and
// a table with a merged cell. Writes text-<policy>.png into the folder given
// and prints each render's notices. Uses the machine's own fonts.
#include <filesystem>
#include <iostream>

#include <Orvessa/PresentationRendering/SlideRenderer.hpp>
#include <Platform/Files.hpp>

namespace {

using namespace Orvessa::PresentationModel;
namespace Rendering = Orvessa::PresentationRendering;

// Builds one sample slide and renders it once per text layout policy, so the pictures differ only
// by policy. The small builders nest: runs go into paragraphs, paragraphs into a text, and a text
// into a positioned box. The slide takes its free-standing boxes first and then the table's cells,
// which start as ordinary boxes and are adapted afterwards. The main function drives the renders,
// writes each picture and prints the notices that explain what the policy did.
LayoutRun run(std::string text, double size, LayoutColor color = LayoutColor::black) {
    LayoutRun result;
    result.text = std::move(text);
    result.fontFamily = "Calibri";
    result.eastAsianFontFamily = "Meiryo";
    result.language = "ja-JP";
    result.fontSize = size;
    result.color = color;
    return result;
}

LayoutParagraph paragraph(std::vector<LayoutRun> runs, std::string alignment = "l") {
    LayoutParagraph result;
    result.runs = std::move(runs);
    result.alignment = std::move(alignment);
    return result;
}

LayoutText text(std::vector<LayoutParagraph> paragraphs, bool wrap, std::string vertical = "t") {
    LayoutText result;
    result.paragraphs = std::move(paragraphs);
    result.wrap = wrap;
    result.verticalAlignment = std::move(vertical);
    // These insets reduce the usable area: a box of 480 by 60 leaves 465.6 by 52.8 for its text.
    result.left = result.right = 7.2;
    result.top = result.bottom = 3.6;
    return result;
}

LayoutNode box(const std::string& id, double x, double y, double width, double height, LayoutText content) {
    LayoutNode node;
    node.id = id;
    node.sourceElementID = id;
    node.size = {width, height};
    node.transform = LayoutTransform::translation(x, y);
    node.content = LayoutContent::shape(LayoutShape::rectangle);
    node.fill = LayoutColor{0.95, 0.97, 1, 1};
    node.stroke = LayoutStroke{.color = LayoutColor{0.4, 0.5, 0.7, 1}, .width = 1};
    // Repeats the node's own position with no rotation, so both must change together if a box is
    // moved.
    node.textFrame = LayoutTextFrame{node.transform, 0, false, false};
    node.text = std::move(content);
    return node;
}

// Two columns of 180 fill the width of 360, and each row is 24 high. The slide gets its own copy
// of the table, so its fields must be set before that assignment.
void addTable(LayoutSlide& slide) {
    LayoutTable table;
    table.id = "table1";
    table.width = 360;
    table.rowHeights = {24, 24, 24};
    table.originTransform = LayoutTransform::translation(560, 300);
    slide.tables = std::vector<LayoutTable>{table};
    // Each entry is row, row span, column and words. The cell at row 1, column 0 spans two rows,
    // so row 2 lists only its second column.
    const std::vector<std::tuple<int, int, int, std::string>> cells{
        {0, 1, 0, "項目"},
        {0, 1, 1, "Status"},
        {1, 2, 0, "結合セル：二行にまたがる長い説明文です"},
        {1, 1, 1, "On track"},
        {2, 1, 1, "遅延のおそれ、要確認。Needs a second look before Friday."},
    };
    for (const auto& [row, span, column, words] : cells) {
        // The position 0, 0 is provisional and is replaced below. The height follows the span, so
        // the merged cell is 48 high.
        LayoutNode cell = box("table1", 0, 0, 180, 24 * span, text({paragraph({run(words, 14)})}, true));
        // The id becomes unique per cell, while sourceElementID stays "table1" and ties all cells
        // to their table.
        cell.id = "cell-" + std::to_string(row) + "-" + std::to_string(column);
        cell.textFrame.reset();
        cell.fill = row == 0 ? LayoutColor{0.27, 0.45, 0.77, 1} : LayoutColor{0.91, 0.93, 0.97, 1};
        if (row == 0) cell.text->paragraphs[0].runs[0].color = LayoutColor::white;
        cell.tableCell = LayoutTableCell{"table1", row, span, 180.0 * column};
        // Offsets are counted from the table's origin: row 2, column 1 lands at (560 + 180, 300 +
        // 48) = (740, 348).
        cell.transform = table.originTransform.multiplied(LayoutTransform::translation(180.0 * column, 24.0 * row));
        slide.nodes.push_back(cell);
    }
}

LayoutSlide sampleSlide() {
    LayoutSlide slide;
    slide.id = "s1";
    slide.size = {960, 540};
    slide.nodes.push_back(
        box("title", 40, 24, 880, 60,
            text({paragraph({run("Quarterly review ", 36), run("四半期レビュー", 36, {0.8, 0.1, 0.1, 1})}, "ctr")},
                 true, "ctr")));
    slide.nodes.push_back(box(
        "body", 40, 110, 480, 150,
        text({paragraph(
                  {run("日本語の本文が枠に収まらない場合、方針によって縮小・拡張・そのまま切り取りになります。", 22)}),
              paragraph({run("Latin text wraps at word boundaries, ", 22), run("underlined", 22)}),
              paragraph({run("最後の段落。The last paragraph.", 22)})},
             true)));
    // Has to follow the body box directly, because back() means the last node added. The indexes
    // pick the second run of the second paragraph, the word "underlined".
    slide.nodes.back().text->paragraphs[1].runs[1].underline = true;
    slide.nodes.push_back(
        box("right", 560, 110, 200, 40, text({paragraph({run("右揃えの一行 right-aligned line", 18)}, "r")}, false)));
    slide.nodes.push_back(
        box("centre", 560, 170, 200, 40, text({paragraph({run("中央 centred line, too wide", 18)}, "ctr")}, false)));
    slide.nodes.push_back(
        box("bottom", 560, 230, 360, 50, text({paragraph({run("下揃え bottom-aligned", 16)})}, true, "b")));
    // Three 20-point paragraphs need at least 60 points but have 52.8, so this bottom-aligned text
    // overflows even without wrapping.
    slide.nodes.push_back(box("tall", 40, 300, 480, 60,
                              text({paragraph({run("一行目 first", 20)}), paragraph({run("二行目 second", 20)}),
                                    paragraph({run("三行目 third", 20)})},
                                   true, "b")));
    addTable(slide);
    return slide;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is required; otherwise it exits with 2 before rendering anything.
    if (argc != 2) {
        std::cerr << "usage: OrvessaTextSamples <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const LayoutSlide slide = sampleSlide();
    for (Rendering::TextLayoutPolicy policy : Rendering::allTextLayoutPolicies) {
        const std::string name(Platform::toString(policy));
        // Written as 1280.0 to avoid integer division, which would give 1. The factor of 4/3 takes
        // the 960-wide slide to 1280.
        const Rendering::RenderedSlide rendered = Rendering::SlideRenderer::png(slide, {}, 1280.0 / 960, {policy});
        // The policy's stored name goes into the file name, as in text-shrink.png, so the pictures
        // don't overwrite one another.
        Platform::writeFileAtomically(folder / ("text-" + name + ".png"), rendered.png);
        std::cout << name << ":\n";
        for (const Rendering::RenderNotice& notice : rendered.notices) {
            std::cout << "  " << notice.elementID << ": " << notice.message << '\n';
        }
    }
    return 0;
}
