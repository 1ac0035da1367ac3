/*
 * Holds UTF-16 text together with runs of attributes that cover it in order, without gaps, equal
 * neighbours being merged. appendRun keeps that rule, and the appends, the setters and substring
 * build their runs through it. The setters change only runs, never the text, so the lengths they
 * feed back must add up to what they took out.
 */
#include "Orvessa/PresentationRendering/AttributedText.hpp"

#include <algorithm>
#include <cassert>

namespace Orvessa::PresentationRendering {

// Touches only the runs; the caller accounts for the text. A length of 3 and then 2 with equal
// attributes leaves one run of 5, and a length of 0 adds nothing.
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

// The index must lie inside the text. The search finds the first run that starts after it, and the
// run before that one holds it: with runs at 0 and 5, index 4 is in the first and 5 in the second.
const TextAttributes& AttributedText::attributesAt(std::size_t index) const {
    assert(index < text_.size());
    auto run = std::ranges::upper_bound(runs_, index, {}, [](const Run& r) { return r.range.location; });
    return std::prev(run)->attributes;
}

// Rebuilds the runs from the range's start on: cheap at the text's end,
// where text is built; many ranges at once go through setParagraphStyles.
template <class Change>
void AttributedText::modify(TextRange range, const Change& change) {
    std::size_t start = std::min(range.location, text_.size());
    std::size_t end = std::min(range.end(), text_.size());
    if (start >= end) return;
    // Stepping back is valid because the first run starts at 0, so the search cannot stop at the
    // beginning.
    auto first = std::ranges::upper_bound(runs_, start, {}, [](const Run& r) { return r.range.location; }) - 1;
    auto last = std::ranges::lower_bound(runs_, end, {}, [](const Run& r) { return r.range.location; });
    // Neighbours are rebuilt too, so equal runs merge across the range's edges.
    if (first != runs_.begin()) --first;
    if (last != runs_.end()) ++last;
    // Both parts are moved out before the erase, which invalidates these iterators. appendRun then
    // needs runs_ to end exactly where the rebuilding starts.
    std::vector<Run> touched(std::make_move_iterator(first), std::make_move_iterator(last));
    std::vector<Run> after(std::make_move_iterator(last), std::make_move_iterator(runs_.end()));
    runs_.erase(first, runs_.end());
    for (const Run& run : touched) {
        std::size_t runEnd = run.range.end();
        // Each run splits into a part before the range, one inside and a rest: a run 0 to 10 with
        // the range 3 to 7 gives 3, 4 and 3. For a neighbour outside the range the inside part is
        // 0, so it returns unchanged.
        std::size_t before = std::clamp(start, run.range.location, runEnd) - run.range.location;
        std::size_t inside = std::clamp(end, run.range.location, runEnd) - run.range.location - before;
        appendRun(before, run.attributes);
        TextAttributes changed = run.attributes;
        change(changed);
        appendRun(inside, changed);
        appendRun(run.range.length - before - inside, run.attributes);
    }
    // No merge is needed: the run before these is the untouched neighbour, which already differed
    // from the first of them.
    for (Run& run : after) runs_.push_back(std::move(run));
}

void AttributedText::setFont(TextRange range, const Font& font) {
    modify(range, [&](TextAttributes& attributes) { attributes.font = font; });
}

void AttributedText::setParagraphStyle(TextRange range, const ParagraphStyle& style) {
    modify(range, [&](TextAttributes& attributes) { attributes.paragraphStyle = style; });
}

// Walks the runs and the changes together in one pass. The changes must be sorted by location, as
// the iterator only moves forward.
void AttributedText::setParagraphStyles(const std::vector<std::pair<TextRange, ParagraphStyle>>& changes) {
    std::vector<Run> old = std::move(runs_);
    runs_.clear();
    auto change = changes.begin();
    for (const Run& run : old) {
        std::size_t position = run.range.location;
        while (position < run.range.end()) {
            while (change != changes.end() && change->first.end() <= position) ++change;
            // No change reaches the rest of this run, so it is kept as it is.
            if (change == changes.end() || change->first.location >= run.range.end()) {
                appendRun(run.range.end() - position, run.attributes);
                break;
            }
            if (change->first.location > position) {
                appendRun(change->first.location - position, run.attributes);
                position = change->first.location;
            }
            // A change may outlast the run and then stays current for the next one. Runs 0 to 5
            // and 5 to 10 with a change 3 to 8 are cut at 3, 5 and 8.
            std::size_t to = std::min(change->first.end(), run.range.end());
            TextAttributes changed = run.attributes;
            changed.paragraphStyle = change->second;
            appendRun(to - position, changed);
            position = to;
        }
    }
}

// The range is clamped to the text, and the copied runs start again from 0.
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
