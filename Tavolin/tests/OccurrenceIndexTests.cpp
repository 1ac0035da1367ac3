#include <Tavolin/OccurrenceIndex.hpp>

#include "InventorySamples.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace TavolinTesting;
using Tavolin::OccurrenceIndex;

// Key to (shown counts in order, remaining occurrences).
using Digest = std::map<std::string, std::pair<std::vector<std::int64_t>, std::int64_t>>;

Digest digest(const OccurrenceIndex& index) {
    Digest result;
    for (const auto& [key, places] : index.entries) {
        auto& [counts, remaining] = result[key];
        for (const auto& place : places.shown) counts.push_back(place.count);
        remaining = places.remainingOccurrences;
    }
    return result;
}

TEST(OccurrenceIndex, KeysOfEveryKindOfOccurrence) {
    PresentationInventory inventory;
    inventory.fonts = {namedFont("Arial"), themeFont("Calibri"), themeFont(std::nullopt), themeFont(std::nullopt)};
    inventory.colors = {rgbColor("ff0000"), schemeColor("accent1")};
    inventory.languages = {language("ja-JP"), language("JA-jp")};

    const Digest expected = {
        {"font:Arial", {{1}, 0}}, {"direct-font:Arial", {{1}, 0}},   {"font:Calibri", {{1}, 0}},
        {"unresolved", {{2}, 0}}, {"direct-color:FF0000", {{1}, 0}}, {"lang:ja-JP", {{1}, 0}},
        {"lang:JA-jp", {{1}, 0}},
    };
    EXPECT_EQ(digest(OccurrenceIndex::build(inventory, 50)), expected);
    EXPECT_TRUE(OccurrenceIndex::build({}, 50).entries.empty());
}

TEST(OccurrenceIndex, MergesOnePlaceAndKeepsFirstPlacesUpToTheLimit) {
    PresentationInventory inventory;
    // A run whose Latin and East Asian faces resolve to one font: one place, count 2.
    inventory.fonts = {themeFont("Meiryo", onSlide(1)), themeFont("Meiryo", onSlide(1))};
    // Two places of count 1, then places of counts 1, 4 and 2 beyond a limit of 2.
    for (auto [slide, times] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 2}})
        for (int time = 0; time < times; ++time) inventory.languages.push_back(language("en-US", onSlide(slide)));
    // Exactly at the limit.
    inventory.colors = {rgbColor("00FF00", onSlide(1)), rgbColor("00FF00", onSlide(2))};

    const struct {
        std::size_t limit;
        Digest expected;
    } cases[] = {
        {2, {{"font:Meiryo", {{2}, 0}}, {"lang:en-US", {{1, 1}, 7}}, {"direct-color:00FF00", {{1, 1}, 0}}}},
        {0, {{"font:Meiryo", {{}, 2}}, {"lang:en-US", {{}, 9}}, {"direct-color:00FF00", {{}, 2}}}},
        {50, {{"font:Meiryo", {{2}, 0}}, {"lang:en-US", {{1, 1, 1, 4, 2}, 0}}, {"direct-color:00FF00", {{1, 1}, 0}}}},
    };
    for (const auto& [limit, expected] : cases)
        EXPECT_EQ(digest(OccurrenceIndex::build(inventory, limit)), expected) << "limit " << limit;

    const auto index = OccurrenceIndex::build(inventory, 2);
    const auto* places = index.places("lang:en-US");
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->shown[1].place.location, onSlide(2));
    EXPECT_EQ(index.places("lang:fr-FR"), nullptr);
}

// Only the first places are kept while building: a shown place met again after the limit is
// reached still counts on that place, and a later place met twice adds both to the remainder.
TEST(OccurrenceIndex, ShownPlaceMetAgainAfterTheLimitCountsOnItself) {
    PresentationInventory inventory;
    for (const int slide : {1, 2, 3, 1, 3, 2, 1}) inventory.languages.push_back(language("de-DE", onSlide(slide)));
    EXPECT_EQ(digest(OccurrenceIndex::build(inventory, 2)), (Digest{{"lang:de-DE", {{3, 2}, 2}}}));
}

TEST(OccurrenceIndex, PlacesDifferingInAnyFieldStaySeparate) {
    FontOccurrence base = themeFont("Arial");
    FontOccurrence otherSite = base, otherObject = base, otherText = base;
    otherSite.site = RunPropertySite::endParagraph;
    otherObject.object = ObjectContext{PresentationObjectKind::textBox, CanonicalText("Box"), 4};
    otherText.previewText = CanonicalText("Hello");
    FontOccurrence sameButScript = base;  // script is not part of the place
    sameButScript.script = Themes::FontScript::complexScript;

    PresentationInventory inventory;
    inventory.fonts = {base, otherSite, otherObject, otherText, sameButScript};
    EXPECT_EQ(digest(OccurrenceIndex::build(inventory, 50)), (Digest{{"font:Arial", {{2, 1, 1, 1}, 0}}}));
}

}  // namespace
