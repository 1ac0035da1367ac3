/*
 * Turns a slide ID's place in the ordered list into its number, counting from firstSlideNumber, or
 * from 1 when that is absent.
 */
#include "SlideCore/SlideNumbering.hpp"

#include <SlideCore/SlideError.hpp>

namespace SlideCore {

std::int64_t slideNumber(const CanonicalText& slideID, std::span<const CanonicalText> slideIDs,
                         std::optional<std::int64_t> firstSlideNumber) {
    std::optional<std::int64_t> position;
    for (std::size_t index = 0; index < slideIDs.size(); ++index) {
        if (slideIDs[index] != slideID) continue;
        // The loop runs on past the first match so that a duplicate ID is refused.
        if (position) throw SlideError::invalidModel("番号対象のスライドIDが不在または重複しています");
        position = static_cast<std::int64_t>(index);
    }
    if (!position) throw SlideError::invalidModel("番号対象のスライドIDが不在または重複しています");
    std::int64_t number = 0;
    // Index 2 with first number 5 gives 7; a sum beyond 64 bits throws.
    if (__builtin_add_overflow(*position, firstSlideNumber.value_or(1), &number)) {
        throw SlideError::invalidModel("スライド番号の範囲外");
    }
    return number;
}

}  // namespace SlideCore
