// Looking inside elements: a diagram drawn from the shape tree its
// presentation stored for it, and the plain text of a slide's elements.
#include <cmath>

#include "Builder.hpp"
#include "VisualProjection.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using PM::LayoutTransform;

bool isUsableFrame(const std::optional<SlideCore::Rect>& frame) {
    return frame && std::isfinite(frame->x) && std::isfinite(frame->y) && std::isfinite(frame->width) &&
           std::isfinite(frame->height) && frame->width > 0 && frame->height > 0;
}

// The stored element with its tree's identifiers placed under the host's.
SlideCore::Element hosted(SlideCore::Element element, const std::string& hostID) {
    element.id = hostID + "/diagram/" + element.id.str();
    for (auto& child : element.children) child = hosted(std::move(child), hostID);
    return element;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) result += '\n';
        result += lines[i];
    }
    return result;
}

std::string chartText(const SlideCore::Chart& chart) {
    std::vector<std::string> lines{chart.title ? chart.title->str() : std::string()};
    for (const auto& group : chart.groups) {
        for (const auto& series : group.series) {
            std::string line = series.title ? series.title->str() : std::string();
            line += ' ';
            if (series.values) {
                for (std::size_t i = 0; i < series.values->points.size(); ++i) {
                    if (i > 0) line += ' ';
                    line += series.values->points[i].text.str();
                }
            }
            lines.push_back(std::move(line));
        }
    }
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return joinedLines(lines);
}

}  // namespace

bool Builder::appendDiagram(const SlideCore::Diagram& diagram, const SlideCore::Element& element,
                            const LayoutTransform& transform, PM::LayoutSize size,
                            PM::LayoutTextReflection reflection) {
    const std::string id = element.id.str();
    if (!diagram.drawing || !diagram.drawing->path) {
        context_.warn("layout.diagram", "SmartArtの保存済み描画がありません。データの文字を説明枠に残します。", id);
        return false;
    }
    if (diagram.elements.empty() || !isUsableFrame(diagram.drawingFrame) || !isUsableFrame(diagram.drawingChildFrame)) {
        context_.warn("layout.diagram", "SmartArtの保存済み座標領域を解決できません。", id);
        return false;
    }
    const SlideCore::Rect& frame = *diagram.drawingFrame;
    const SlideCore::Rect& child = *diagram.drawingChildFrame;
    LayoutTransform drawing = LayoutTransform::translation(-child.x, -child.y);
    for (const auto& step : {LayoutTransform::scale(frame.width / child.width, frame.height / child.height),
                             LayoutTransform::translation(frame.x, frame.y),
                             LayoutTransform::scale(size.width / frame.width, size.height / frame.height), transform}) {
        drawing = step.multiplied(drawing);
    }
    for (const auto& stored : diagram.elements) append(hosted(stored, id), drawing, reflection);
    if (element.effects) {
        context_.warn("layout.effects", "SmartArt全体の効果は未対応です。保存済み個別要素の効果を使用します。", id);
    }
    return true;
}

std::string Builder::extractedText(const std::vector<SlideCore::Element>& elements) const {
    std::vector<std::string> texts;
    for (const auto& element : elements) {
        std::string text;
        if (element.text) {
            std::vector<std::string> paragraphs;
            for (const auto& paragraph : element.text->paragraphs) {
                std::string line;
                for (const auto& run : paragraph.runs) {
                    line +=
                        run.field
                            ? SlideCore::TextFieldEvaluator::evaluate(*run.field, context_.fieldContext()).text.str()
                            : run.text.str();
                }
                paragraphs.push_back(std::move(line));
            }
            text = joinedLines(paragraphs);
        } else if (element.diagram) {
            std::vector<std::string> lines;
            for (const auto& line : element.diagram->dataTexts) lines.push_back(line.str());
            text = joinedLines(lines);
        } else if (element.chart) {
            text = chartText(*element.chart);
        } else if (element.table) {
            text = element.table->plainText();
        } else {
            text = extractedText(element.children);
        }
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return joinedLines(texts);
}

}  // namespace Orvessa::PresentationLayout
