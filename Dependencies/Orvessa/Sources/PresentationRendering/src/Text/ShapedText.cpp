#include "Orvessa/PresentationRendering/ShapedText.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "ShapedParagraph.hpp"
#include "UnicodeText.hpp"

namespace Orvessa::PresentationRendering {

namespace {

// Where a line of the paragraph may end, in the whole text; the content's end
// is always one. A break follows the rules of the language of the character
// before it; each set of rules sees the whole paragraph, so the characters
// around a change of language are read in context. Languages that share rules
// share the work, so a paragraph naming many languages costs little more.
std::vector<UnicodeText::LineBreak> breakOpportunities(const AttributedText& text, const TextParagraph& paragraph) {
    std::u16string_view content =
        std::u16string_view(text.string()).substr(paragraph.start, paragraph.contentEnd - paragraph.start);
    std::map<std::string, std::vector<UnicodeText::LineBreak>> byRules;
    std::vector<UnicodeText::LineBreak> result;
    auto firstRun = std::ranges::upper_bound(text.runs(), paragraph.start, {},
                                             [](const AttributedText::Run& run) { return run.range.end(); });
    for (auto run = firstRun; run != text.runs().end() && run->range.location < paragraph.contentEnd; ++run) {
        const std::optional<std::string>& language = run->attributes.language;
        std::string rules = UnicodeText::lineBreakRules(language);
        auto found = byRules.find(rules);
        if (found == byRules.end()) {
            std::vector<UnicodeText::LineBreak> breaks = UnicodeText::lineBreaks(content, language);
            for (auto& opportunity : breaks) opportunity.position += paragraph.start;
            found = byRules.emplace(rules, std::move(breaks)).first;
        }
        // The breaks after the run's characters: (location, end].
        const std::vector<UnicodeText::LineBreak>& breaks = found->second;
        auto after = [](std::size_t position) {
            return [=](const UnicodeText::LineBreak& opportunity) { return opportunity.position <= position; };
        };
        auto from = std::partition_point(breaks.begin(), breaks.end(), after(run->range.location));
        auto to = std::partition_point(from, breaks.end(), after(run->range.end()));
        result.insert(result.end(), from, to);
    }
    result.push_back({paragraph.contentEnd, true});
    return result;
}

}  // namespace

ShapedText::ShapedText(const AttributedText& text) {
    if (text.empty()) return;
    auto data = std::make_shared<ShapedTextData>();
    data->string = text.string();
    std::vector<TextParagraph> paragraphs = textParagraphs(data->string);
    data->paragraphs.reserve(paragraphs.size());
    data->breaks.reserve(paragraphs.size());
    for (const TextParagraph& paragraph : paragraphs) {
        data->paragraphs.emplace_back(data->string, text.runs(), paragraph);
        data->breaks.push_back(breakOpportunities(text, paragraph));
    }
    data_ = std::move(data);
}

}  // namespace Orvessa::PresentationRendering
