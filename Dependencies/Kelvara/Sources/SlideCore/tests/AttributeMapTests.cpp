/*
 * Checks AttributeMap against std::map and against hand-written entries. A long run of edits
 * compares order and content after every step, and smaller tests cover building from lists and
 * looking up by string view. The entriesOf overloads turn both map types into the same vector
 * type, so one comparison covers order, keys and values.
 */
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/AttributeMap.hpp>

namespace SlideCore {
namespace {

using Entries = std::vector<AttributeMap::Entry>;

Entries entriesOf(const AttributeMap& map) {
    return Entries(map.begin(), map.end());
}

Entries entriesOf(const std::map<std::string, std::string>& map) {
    return Entries(map.begin(), map.end());
}

// Markup is written in the map's order, so it has to be std::map's order for
// every key the parser makes: prefixes of one another, URIs with "|", bytes
// above 0x7F (which std::string orders as unsigned) and the empty key.
TEST(AttributeMap, EditsLeaveTheEntriesStdMapWouldHold) {
    // The hex escapes end at "t" because it is not a hex digit, so this key is five bytes long.
    const std::vector<std::string> keys = {
        "id", "idx", "i", "", "x", "http://ns|id", "http://ns|i", "\xC3\xA9t\xC3\xA9", "Z", "~",
    };
    AttributeMap map;
    std::map<std::string, std::string> expected;
    std::uint32_t state = 12345;
    for (int step = 0; step < 400; ++step) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined. The first state is
        // 3554416254: shifted by 8 it picks key 8, "Z", and shifted by 20 it gives 3389, which
        // leaves 2 when divided by 3, so step 0 inserts.
        state = state * 1103515245u + 12345u;  // a fixed sequence, the same on every run
        const std::string& key = keys[(state >> 8) % keys.size()];
        SCOPED_TRACE("step " + std::to_string(step) + ", key \"" + key + "\"");
        if ((state >> 20) % 3 == 0) {
            // The return values are compared too, which covers erasing a key that is absent.
            EXPECT_EQ(map.erase(key), expected.erase(key));
        } else {
            const std::string value = std::to_string(step);
            map.insert_or_assign(key, value);
            expected.insert_or_assign(key, value);
        }
        // An assertion rather than an expectation, so the run stops at the first step where the
        // maps differ.
        ASSERT_EQ(entriesOf(map), entriesOf(expected));
        EXPECT_EQ(map.contains(key), expected.contains(key));
    }
}

TEST(AttributeMap, OfDistinctKeysSortsOnceAndRefusesASharedKey) {
    struct Case {
        const char* what;
        Entries given;
        // Empty means the list must be refused, which differs from an empty list of entries.
        std::optional<Entries> expected;
    };
    const std::vector<Case> cases = {
        {"none", {}, Entries{}},
        {"document order",
         {{"y", "1"}, {"x", "2"}, {"http://ns|b", "3"}},
         Entries{{"http://ns|b", "3"}, {"x", "2"}, {"y", "1"}}},
        {"two attributes with one key", {{"x", "1"}, {"y", "2"}, {"x", "3"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<AttributeMap> map = AttributeMap::ofDistinctKeys(c.given);
        // Has to be an assertion: the comparison below dereferences expected, which is only valid
        // if both sides hold a value.
        ASSERT_EQ(map.has_value(), c.expected.has_value());
        if (map) {
            EXPECT_EQ(entriesOf(*map), *c.expected);
        }
    }
}

TEST(AttributeMap, AListKeepsTheFirstValueOfAKeyAsStdMapDoes) {
    // The second "b" is dropped, unlike insert_or_assign, which replaces the value.
    const AttributeMap map{{"b", "1"}, {"a", "2"}, {"b", "3"}};
    EXPECT_EQ(entriesOf(map), (Entries{{"a", "2"}, {"b", "1"}}));
}

TEST(AttributeMap, LookupsMatchWholeKeys) {
    const AttributeMap map{{"id", "4"}, {"idx", "1"}};
    const std::string_view text = "idxy";
    EXPECT_EQ(map.at(text.substr(0, 2)), "4") << "a view into longer text finds only its own length";
    EXPECT_EQ(map.at(text.substr(0, 3)), "1");
    EXPECT_EQ(map.find(text), map.end());
    // "i" is a prefix of both keys, so a lookup that accepted partial matches would fail here.
    EXPECT_FALSE(map.contains("i"));
    EXPECT_THROW((void)map.at("i"), std::out_of_range);
}

}  // namespace
}  // namespace SlideCore
