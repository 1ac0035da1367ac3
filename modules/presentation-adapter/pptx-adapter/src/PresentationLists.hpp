#pragma once
// The relationship ids of the presentation part's lists (slides, slide masters, notes and handout
// masters), collected in one parse on first use and shared by the document and all its copies:
// most reads walk one of these lists, and the presentation part of a long deck is large. Only a
// successful parse is kept; a part that fails fails again on the next call.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PPTXAdapter {

class PresentationLists {
public:
    // The local names of the list elements, each carrying one relationship id.
    static constexpr std::array<std::string_view, 4> elements = {"sldId", "sldMasterId", "notesMasterId",
                                                                 "handoutMasterId"};

    struct List {
        std::vector<std::string> ids;  // at most the list limit; the rest only counted
        std::size_t count = 0;
    };
    using Lists = std::array<List, elements.size()>;

    // The lists, collected from the bytes `read` gives the first time. Concurrent first calls may
    // both parse; the first result is the one kept.
    const Lists& lists(const std::function<Lists()>& collect) {
        {
            const std::lock_guard lock(mutex_);
            if (lists_) return *lists_;
        }
        Lists collected = collect();
        const std::lock_guard lock(mutex_);
        if (!lists_) lists_ = std::move(collected);
        return *lists_;
    }

    // The position of a list element's name in `elements`, or none.
    static std::optional<std::size_t> indexOf(std::string_view localName) {
        for (std::size_t index = 0; index < elements.size(); ++index)
            if (elements[index] == localName) return index;
        return std::nullopt;
    }

private:
    std::mutex mutex_;  // guards lists_
    std::optional<Lists> lists_;
};

}  // namespace PPTXAdapter
