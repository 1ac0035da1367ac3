#include "ListSizer.hpp"

#include <Platform/Tasks.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

using PPTXAdapter::ListSizer;

namespace {

// An element whose default value shows it was made, not left as moved-from or raw memory.
struct Made {
    std::string text = "made";
};

struct Part {
    std::size_t elements;
    std::size_t xmlBytes;
};

void expectFullLength(const std::vector<Made>& list, std::size_t expected) {
    ASSERT_EQ(list.size(), expected);
    EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](const Made& made) { return made.text == "made"; }));
    // Room is estimated, never reserved for a deck many times larger than this one.
    EXPECT_LE(list.capacity(), 16 * std::max<std::size_t>(expected, 1));
}

std::size_t elementsOf(const std::vector<Part>& parts) {
    return std::accumulate(parts.begin(), parts.end(), std::size_t{0},
                           [](std::size_t sum, const Part& part) { return sum + part.elements; });
}

std::vector<Part> repeated(Part part, std::size_t count) {
    return std::vector<Part>(count, part);
}

std::vector<Part> joined(std::vector<Part> first, const std::vector<Part>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(ListSizer, GrowsToEveryAddedElement) {
    struct Case {
        const char* name;
        std::size_t declaredXMLBytes;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"parts alike", 100 * 1000, repeated({40, 1000}, 100)},
        // The estimate made from the sparse first parts is too small: the list must move.
        {"dense parts after sparse ones", 100 * 1000, joined(repeated({1, 1000}, 20), repeated({500, 1000}, 80))},
        {"dense parts before sparse ones", 100 * 1000, joined(repeated({500, 1000}, 20), repeated({1, 1000}, 80))},
        // A directory may declare sizes of nothing, or less than the parts hold.
        {"no declared sizes", 0, repeated({30, 0}, 50)},
        {"declared sizes too small", 10, repeated({30, 1000}, 50)},
        // Never enough read to estimate from: the list is made whole at the end.
        {"declared sizes far too large", std::size_t{1} << 40, repeated({30, 1000}, 50)},
        {"parts without elements", 5000, repeated({0, 100}, 50)},
        {"one part", 1000, {{12345, 1000}}},
        {"no parts", 0, {}},
    };
    Platform::ThreadPool pool(2);
    for (const bool whileReading : {true, false}) {
        for (const auto& [name, declared, parts] : cases) {
            SCOPED_TRACE(std::string(name) + (whileReading ? ", grown while reading" : ", made at the end"));
            std::vector<Made> list;
            ListSizer<Made> sizer(list, declared, whileReading);
            for (const auto& part : parts) sizer.add(part.elements, part.xmlBytes);
            sizer.finish(pool);
            expectFullLength(list, elementsOf(parts));
        }
    }
}

TEST(ListSizer, PartsAddedFromEveryThreadAtOnce) {
    std::vector<Part> parts;
    for (std::size_t part = 0; part < 3000; ++part) parts.push_back({part * 7 % 61, 500 + part % 13});
    const std::size_t declared = std::accumulate(parts.begin(), parts.end(), std::size_t{0},
                                                 [](std::size_t sum, const Part& part) { return sum + part.xmlBytes; });
    Platform::ThreadPool pool(8);
    for (int round = 0; round < 20; ++round) {
        std::vector<Made> list;
        ListSizer<Made> sizer(list, declared);
        Platform::TaskGroup::forEach(
            parts.size(), [&](std::size_t part) { sizer.add(parts[part].elements, parts[part].xmlBytes); }, pool);
        sizer.finish(pool);
        expectFullLength(list, elementsOf(parts));
    }
}

}  // namespace
