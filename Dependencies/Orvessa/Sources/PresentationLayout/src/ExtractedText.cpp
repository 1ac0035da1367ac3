/*
 * Collects the readable text of a slide's elements, depth first and in their given order. Each
 * element gives one block, taken from the first kind of content it has, and a group gives the
 * joined text of its children. Blocks without text are left out, so they add no line breaks.
 */
#include "ExtractedText.hpp"

namespace Orvessa::PresentationLayout {

namespace {

// Empty entries keep their line: "a", "" and "b" give "a\n\nb". Callers that want no blank lines
// remove them first.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) result += '\n';
        result += lines[i];
    }
    return result;
}

std::string chartText(const SlideCore::Chart& chart) {
    // The title is the first line and each series adds one, its title followed by its values: a
    // series "Sales" with points 1, 2 and 3 gives "Sales 1 2 3".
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
    // Drops the empty line a missing title leaves, so the text does not open with a line break.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return joinedLines(lines);
}

}  // namespace

std::string extractedText(const std::vector<SlideCore::Element>& elements,
                          const std::function<SlideCore::TextFieldContext()>& fields) {
    std::vector<std::string> texts;
    for (const auto& element : elements) {
        std::string text;
        // The first match decides. An element with a text body never falls through to its diagram,
        // chart, table or children, even when the body is empty.
        if (element.text) {
            std::vector<std::string> paragraphs;
            for (const auto& paragraph : element.text->paragraphs) {
                std::string line;
                for (const auto& run : paragraph.runs) {
                    // The context is requested for each field run, so `fields` may be called many
                    // times.
                    line += run.field ? SlideCore::TextFieldEvaluator::evaluate(*run.field, fields()).text.str()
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
            text = extractedText(element.children, fields);
        }
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return joinedLines(texts);
}

}  // namespace Orvessa::PresentationLayout
