/*
 * Checks that XMLPatcher::apply swaps byte ranges of a part for new bytes and keeps the bytes
 * between them. Two tables list accepted patch lists with their output and refused ones with their
 * error text, and a seeded random test compares the result with plain string replacement. Offsets
 * refer to the original part, not to text already patched. Cases go through patch and applied, so
 * they can be written as text.
 */
#include <OOXMLCore/XMLPatcher.hpp>

#include "XMLTestHelpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace OOXMLCore;
using namespace OOXMLCoreTests;

namespace {

// The range is half-open: equal bounds insert without removing anything, and an empty replacement
// deletes. The bytes are copied, so the view may point into a temporary.
XMLPatch patch(std::int64_t lower, std::int64_t upper, std::string_view replacement) {
    const auto bytes = bytesOf(replacement);
    return {{lower, upper}, {bytes.begin(), bytes.end()}};
}

std::string applied(const std::vector<XMLPatch>& patches, std::string_view part) {
    return textOf(XMLPatcher::apply(patches, bytesOf(part), "part.xml"));
}

TEST(XMLPatcher, AppliesPatchesInOffsetOrder) {
    struct Case {
        std::vector<XMLPatch> patches;
        std::string part;
        std::string expected;
    };
    // Patches that share a lower bound are written in list order, so an insertion at byte 1 may
    // precede a replacement of 1..2. Otherwise list order is free, and ranges may touch, as 1..2
    // and 2..3 do.
    const std::vector<Case> cases = {
        {{}, "", ""},
        {{}, "<a/>", "<a/>"},
        {{patch(2, 2, "A"), patch(2, 2, "B")}, "<a/>", "<aAB/>"},
        {{patch(2, 2, "B"), patch(2, 2, "A")}, "<a/>", "<aBA/>"},
        {{patch(1, 1, "I"), patch(1, 2, "R")}, "<a/>", "<IR/>"},
        {{patch(3, 4, ""), patch(0, 1, "[")}, "<a/>", "[a/"},
        {{patch(1, 2, "x"), patch(2, 3, "y")}, "<a/>", "<xy>"},
        {{patch(4, 4, "<b/>")}, "<a/>", "<a/><b/>"},
        {{patch(0, 4, "")}, "<a/>", ""},
        {{patch(9, 10, "n"), patch(1, 2, "longer"), patch(5, 5, "+")}, "<a x='y'/>", "<longer x=+'y'/n"},
    };
    for (const auto& c : cases) EXPECT_EQ(applied(c.patches, c.part), c.expected) << c.part;
}

TEST(XMLPatcher, RefusesOverlapsAndRangesOutsideThePart) {
    // The first row is an accepted pair in reverse: once 1..2 is replaced, an insertion at 1 falls
    // inside it. The byte named is the lower bound of the offending patch.
    const std::vector<std::pair<std::vector<XMLPatch>, std::string>> cases = {
        {{patch(1, 2, "R"), patch(1, 1, "I")}, "overlapping patches at byte 1"},
        {{patch(0, 3, ""), patch(2, 4, "")}, "overlapping patches at byte 2"},
        {{patch(4, 5, "")}, "patch outside the part at byte 4"},
        {{patch(2, 5, "")}, "patch outside the part at byte 2"},
        {{patch(-1, 0, "")}, "patch outside the part at byte -1"},
        {{patch(3, 2, "")}, "inverted patch range at byte 3"},
    };
    for (const auto& [patches, detail] : cases) EXPECT_EQ(malformedDetail([&] { applied(patches, "<a/>"); }), detail);
}

// The output is built front to back in one pass; it must equal replacing each range in
// place from the last patch to the first, which keeps every earlier offset valid.
TEST(XMLPatcher, MatchesBackToFrontReplacement) {
    std::mt19937 random(20240611);
    const std::string part = "<p:sld><a:rPr lang=\"en-US\"/><a:t>text</a:t></p:sld>";
    for (int round = 0; round < 200; ++round) {
        std::vector<std::int64_t> cuts;
        // The upper limit is inclusive, so a cut can fall at the very end of the part.
        for (int i = 0; i < 8; ++i)
            cuts.push_back(
                std::uniform_int_distribution<std::int64_t>(0, static_cast<std::int64_t>(part.size()))(random));
        std::sort(cuts.begin(), cuts.end());
        std::vector<XMLPatch> patches;
        // Pairing sorted cuts gives four ranges that cannot overlap, though they may be empty or
        // touch. Replacements are zero to three copies of A, C, E or G.
        for (std::size_t i = 0; i + 1 < cuts.size(); i += 2)
            patches.push_back(patch(cuts[i], cuts[i + 1], std::string(random() % 4, static_cast<char>('A' + i))));

        std::string expected = part;
        for (auto it = patches.rbegin(); it != patches.rend(); ++it)
            expected.replace(static_cast<std::size_t>(it->range.lower), static_cast<std::size_t>(it->range.size()),
                             textOf(it->replacement));
        // Listed last first; patches that share a lower bound keep their order.
        std::stable_sort(patches.begin(), patches.end(),
                         [](const XMLPatch& a, const XMLPatch& b) { return a.range.lower > b.range.lower; });
        EXPECT_EQ(applied(patches, part), expected) << "round " << round;
    }
}

}  // namespace
