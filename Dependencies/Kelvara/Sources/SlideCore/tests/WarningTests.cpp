/*
 * Checks that repeated findings fold into one counted warning, and that warnings and their
 * counters keep their rules at the edges. Findings go into a collector one at a time or by taking
 * in another collector, and come out as a list in first-seen order. The order of taking in
 * matters, because the earliest message for a finding is the one kept. Counts saturate at the
 * largest 64-bit value instead of overflowing. The warnings themselves are then checked for their
 * JSON form and for what decoding refuses.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/SaturatingCount.hpp>
#include <SlideCore/WarningCollector.hpp>

namespace SlideCore {
namespace {

using Code = SlideWarning::Code;

// Code, element and feature are fixed, so findings made here are told apart by part, or by slide
// ID when one is given. The message varies freely, because it takes no part in the matching.
void addAt(WarningCollector& collector, const char* part, const char* message,
           std::optional<CanonicalText> slideID = std::nullopt) {
    collector.add(Code::unsupportedContent, part, "graphicFrame", message, FeatureID("OBJ-011"), slideID, std::nullopt);
}

TEST(WarningCollector, FoldsRepeatsInFirstSeenOrderKeepingTheFirstMessage) {
    WarningCollector collector;
    EXPECT_TRUE(collector.result().empty());
    // A, B, A, C, B must fold to A twice, B twice and C once. The repeats bring new messages,
    // which are dropped.
    addAt(collector, "A", "first A");
    addAt(collector, "B", "first B");
    addAt(collector, "A", "second A");
    addAt(collector, "C", "first C");
    addAt(collector, "B", "second B");

    const auto& warnings = collector.result();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].part, "A");
    EXPECT_EQ(warnings[0].count, 2);
    EXPECT_EQ(warnings[0].message, "first A");
    EXPECT_EQ(warnings[1].part, "B");
    EXPECT_EQ(warnings[1].count, 2);
    EXPECT_EQ(warnings[1].message, "first B");
    EXPECT_EQ(warnings[2].part, "C");
    EXPECT_EQ(warnings[2].count, 1);
    EXPECT_EQ(warnings[2].feature, FeatureID("OBJ-011"));
}

TEST(WarningCollector, EveryKeyFieldSeparatesFindings) {
    WarningCollector collector;
    const std::optional<CanonicalText> none;
    // The baseline finding. Each add below differs from it in one key field, so a field left out
    // of the key would merge two of them, giving fewer than 8 results and a count above 1.
    collector.add(Code::unsupportedPart, "p", "e", "m", std::nullopt, none, none);
    collector.add(Code::unsupportedPart, "p", "e", "m", std::nullopt, CanonicalText(""), none);  // empty ≠ absent
    collector.add(Code::unsupportedPart, "p", "e", "m", std::nullopt, CanonicalText("256"), none);
    collector.add(Code::unsupportedPart, "p", "e", "m", std::nullopt, none, CanonicalText("7"));
    collector.add(Code::unsupportedPart, "p", "e", "m", FeatureID("SEC-006"), none, none);
    collector.add(Code::unsupportedPart, "p", "f", "m", std::nullopt, none, none);
    collector.add(Code::unsupportedPart, "q", "e", "m", std::nullopt, none, none);
    collector.add(Code::orphanedParts, "p", "e", "m", std::nullopt, none, none);
    EXPECT_EQ(collector.result().size(), 8u);
    for (const SlideWarning& warning : collector.result()) EXPECT_EQ(warning.count, 1);
}

TEST(WarningCollector, CanonicallyEqualSpellingsAreOneFinding) {
    WarningCollector collector;
    // The two part names spell the same accented letter as one code point and as a letter plus
    // combining accent, so they are one finding with count 2, not two.
    collector.add(Code::uninterpretedFormatting, "ppt/slides/caf\u00E9.xml", "rPr", "m", std::nullopt, std::nullopt,
                  std::nullopt);
    collector.add(Code::uninterpretedFormatting, "ppt/slides/cafe\u0301.xml", "rPr", "m", std::nullopt, std::nullopt,
                  std::nullopt);
    ASSERT_EQ(collector.result().size(), 1u);
    EXPECT_EQ(collector.result()[0].count, 2);
}

TEST(WarningCollector, ResultIsASnapshotAndCollectingGoesOn) {
    WarningCollector collector;
    addAt(collector, "A", "m");
    // Held by value: the later adds raise A to 2 and bring in B, but this copy must still show one
    // warning with count 1.
    const std::vector<SlideWarning> before = collector.result();
    addAt(collector, "A", "m");
    addAt(collector, "B", "m");
    EXPECT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].count, 1);
    EXPECT_EQ(collector.result().size(), 2u);
}

TEST(WarningCollector, CollectorsTakenInOrderGiveWhatOneCollectorGives) {
    // Repeats within a piece, across pieces, and a first message that only a
    // later piece sees.
    const std::vector<std::pair<const char*, const char*>> findings = {
        {"A", "a1"}, {"B", "b1"}, {"A", "a2"}, {"C", "c1"}, {"B", "b2"}, {"D", "d1"}, {"A", "a3"}, {"D", "d2"},
    };
    WarningCollector whole;
    for (const auto& [part, message] : findings) addAt(whole, part, message);
    // Tries each pair of cut points from 0 to 8 with first <= second, 45 splits in all, including
    // those that leave one or two pieces empty.
    for (std::size_t first = 0; first <= findings.size(); ++first) {
        for (std::size_t second = first; second <= findings.size(); ++second) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(second));
            WarningCollector pieces[3];
            for (std::size_t i = 0; i < findings.size(); ++i) {
                // Indices below first go to piece 0, those below second to piece 1 and the rest to
                // piece 2. With cuts at 2 and 5 the pieces are a1 b1, then a2 c1 b2, then d1 a3
                // d2.
                addAt(pieces[i < first ? 0 : i < second ? 1 : 2], findings[i].first, findings[i].second);
            }
            // Piece 1 must be taken in before piece 2 to keep first-seen order and first messages.
            // For cuts 2 and 5, A adds up to 1 + 1 + 1 = 3 and keeps "a1", while D arrives last
            // with "d1".
            pieces[0].add(pieces[1]);
            pieces[0].add(pieces[2]);
            EXPECT_EQ(pieces[0].result(), whole.result());
        }
    }
}

TEST(WarningCollector, TakenInCountsStopAtTheLargestValue) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    WarningCollector many;
    addAt(many, "A", "m");
    WarningCollector more = many;
    // Taking in a copy of itself doubles the count: 1, 2, 4 and so on up to 2^62 after 62 rounds.
    // The 63rd would give 2^63, one more than the maximum, so it must stop there, and the 64th
    // must stay there. The copy keeps the source apart from the collector being changed.
    for (int doubling = 0; doubling < 64; ++doubling) more.add(WarningCollector(more));
    EXPECT_EQ(more.result().at(0).count, max);
    many.add(more);
    EXPECT_EQ(many.result().at(0).count, max);
}

TEST(SlideWarning, JSONLeavesOutAbsentFieldsAndRoundTrips) {
    const SlideWarning bare{
        Code::notesOmitted, "ppt/notesSlides/notesSlide1.xml", "notes", "ノートを省略しました", 3, {}, {}, {}};
    const JSONValue json = encodeJSON(bare);
    // Three optional fields are absent, which leaves the five others as keys.
    EXPECT_EQ(json.size(), 5u);
    EXPECT_FALSE(json.contains("feature") || json.contains("slideID") || json.contains("elementID"));
    EXPECT_EQ(json["code"], "notesOmitted");
    EXPECT_EQ(decodeJSON<SlideWarning>(json), bare);

    // The element ID is present but empty, so it must come back as an empty string and not as
    // absent.
    const SlideWarning full{Code::unsupportedPart, "p", "e", "m", 1, FeatureID("SEC-006"), CanonicalText("256"),
                            CanonicalText("")};
    EXPECT_EQ(encodeJSON(full)["feature"], "SEC-006") << "a bare string";
    EXPECT_EQ(decodeJSON<SlideWarning>(encodeJSON(full)), full);

    JSONValue withNulls = json;
    // Explicit nulls decode to the same warning as missing keys.
    withNulls["feature"] = nullptr;
    withNulls["slideID"] = nullptr;
    EXPECT_EQ(decodeJSON<SlideWarning>(withNulls), bare);
}

TEST(SlideWarning, DecodingRefusesUnknownCodesAndMissingKeys) {
    JSONValue json = encodeJSON(SlideWarning{Code::macrosPreserved, "p", "e", "m", 1, {}, {}, {}});
    json["code"] = "MacrosPreserved";
    EXPECT_THROW(decodeJSON<SlideWarning>(json), DecodingError);
    // The valid code is put back first, so the second failure can come only from the missing
    // count.
    json["code"] = "macrosPreserved";
    json.erase("count");
    EXPECT_THROW(decodeJSON<SlideWarning>(json), DecodingError);
}

TEST(SaturatingCount, CountersStopAtTheLargestValue) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(saturatingAdd(1, 1), 2);
    // Reaches the maximum exactly, without passing it; the last check below would pass it by 997
    // and is held at the same value.
    EXPECT_EQ(saturatingAdd(max - 1, 1), max);
    EXPECT_EQ(saturatingAdd(max, 1), max);
    EXPECT_EQ(saturatingAdd(max - 3, 1000), max);
}

}  // namespace
}  // namespace SlideCore
