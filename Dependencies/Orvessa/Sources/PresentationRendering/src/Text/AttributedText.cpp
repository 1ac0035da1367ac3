#include "Orvessa/PresentationRendering/AttributedText.hpp"

#include <algorithm>
#include <cassert>

namespace Orvessa::PresentationRendering {

void AttributedText::appendRun(std::size_t length, const TextAttributes& attributes) {
    if (length == 0) return;
    if (!runs_.empty() && runs_.back().attributes == attributes) {
        runs_.back().range.length += length;
        return;
    }
    std::size_t start = runs_.empty() ? 0 : runs_.back().range.end();
    runs_.push_back({{start, length}, attributes});
}

void AttributedText::append(std::u16string_view text, const TextAttributes& attributes) {
    text_.append(text);
    appendRun(text.size(), attributes);
}

void AttributedText::append(const AttributedText& other) {
    text_.append(other.text_);
    for (const Run& run : other.runs_) appendRun(run.range.length, run.attributes);
}

const TextAttributes& AttributedText::attributesAt(std::size_t index) const {
    assert(index < text_.size());
    auto run = std::ranges::upper_bound(runs_, index, {}, [](const Run& r) { return r.range.location; });
    return std::prev(run)->attributes;
}

template <class Change>
void AttributedText::modify(TextRange range, const Change& change) {
    std::size_t start = std::min(range.location, text_.size());
    std::size_t end = std::min(range.end(), text_.size());
    if (start >= end) return;
    std::vector<Run> old = std::move(runs_);
    runs_.clear();
    for (const Run& run : old) {
        std::size_t runEnd = run.range.end();
        std::size_t before = std::clamp(start, run.range.location, runEnd) - run.range.location;
        std::size_t inside = std::clamp(end, run.range.location, runEnd) - run.range.location - before;
        appendRun(before, run.attributes);
        TextAttributes changed = run.attributes;
        change(changed);
        appendRun(inside, changed);
        appendRun(run.range.length - before - inside, run.attributes);
    }
}

void AttributedText::setFont(TextRange range, const Font& font) {
    modify(range, [&](TextAttributes& attributes) { attributes.font = font; });
}

void AttributedText::setParagraphStyle(TextRange range, const ParagraphStyle& style) {
    modify(range, [&](TextAttributes& attributes) { attributes.paragraphStyle = style; });
}

AttributedText AttributedText::substring(TextRange range) const {
    AttributedText result;
    std::size_t start = std::min(range.location, text_.size());
    std::size_t end = std::min(range.end(), text_.size());
    if (start >= end) return result;
    result.text_ = text_.substr(start, end - start);
    for (const Run& run : runs_) {
        std::size_t from = std::max(run.range.location, start);
        std::size_t to = std::min(run.range.end(), end);
        if (from < to) result.appendRun(to - from, run.attributes);
    }
    return result;
}

}  // namespace Orvessa::PresentationRendering
