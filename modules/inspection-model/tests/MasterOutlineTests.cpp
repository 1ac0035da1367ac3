#include <gtest/gtest.h>

#include <Platform/JSON.hpp>

#include <PresentationModel/MasterMerge.hpp>
#include <PresentationModel/MasterOutline.hpp>

namespace PresentationModel {
namespace {

using Text = std::optional<CanonicalText>;

LayoutOutline layout(std::int64_t index, Text name, Text type, std::vector<std::int64_t> slides = {}) {
    return {index, std::move(name), std::move(type), std::move(slides)};
}

MasterOutline masterWith(std::vector<LayoutOutline> layouts) {
    return {2, std::nullopt, "Office Theme", false, false, std::move(layouts)};
}

TEST(MasterOutline, AutomaticDestination) {
    const struct {
        const char* name;
        LayoutOutline source;
        std::vector<LayoutOutline> layouts;
        std::optional<std::int64_t> expectedIndex;
        LayoutMatch expectedMatch;
    } cases[] = {
        {"no layouts", layout(1, "Cover", "title"), {}, std::nullopt, LayoutMatch::fallback},
        {"a type match beats an earlier name match",
         layout(1, "Cover", "title"),
         {layout(10, "Cover", "obj"), layout(11, "Other", "title")},
         11,
         LayoutMatch::layoutType},
        {"the first of two of the same type",
         layout(1, std::nullopt, "obj"),
         {layout(10, "A", "obj"), layout(11, "B", "obj")},
         10,
         LayoutMatch::layoutType},
        {"no type match and no name",
         layout(1, std::nullopt, "title"),
         {layout(10, std::nullopt, "obj"), layout(11, std::nullopt, "tx")},
         10,
         LayoutMatch::fallback},
        {"a name match when the type matches nothing",
         layout(1, "Cover", "title"),
         {layout(10, std::nullopt, "obj"), layout(11, "Cover", "tx")},
         11,
         LayoutMatch::name},
        {"an absent type never matches an absent type",
         layout(1, "Cover", std::nullopt),
         {layout(10, std::nullopt, std::nullopt), layout(11, "Cover", std::nullopt)},
         11,
         LayoutMatch::name},
        {"an absent name never matches an absent name",
         layout(1, std::nullopt, std::nullopt),
         {layout(10, std::nullopt, "obj"), layout(11, std::nullopt, std::nullopt)},
         10,
         LayoutMatch::fallback},
        {"names compare with case",
         layout(1, "cover", std::nullopt),
         {layout(10, "Title", std::nullopt), layout(11, "Cover", std::nullopt)},
         10,
         LayoutMatch::fallback},
        {"names compare with spacing",
         layout(1, "Cover ", std::nullopt),
         {layout(10, "Title", std::nullopt), layout(11, "Cover", std::nullopt)},
         10,
         LayoutMatch::fallback},
        {"an empty type is a text like any other",
         layout(1, std::nullopt, ""),
         {layout(10, std::nullopt, "obj"), layout(11, std::nullopt, "")},
         11,
         LayoutMatch::layoutType},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto destination = masterWith(test.layouts).automaticDestination(test.source);
        ASSERT_EQ(destination.has_value(), test.expectedIndex.has_value());
        if (!destination) continue;
        EXPECT_EQ(destination->layout.layoutIndex, *test.expectedIndex);
        EXPECT_EQ(destination->match, test.expectedMatch);
    }
}

TEST(MasterOutline, DestinationIsACompleteCopyOfTheLayout) {
    const LayoutOutline target = layout(7, "Title Slide", "title", {1, 4});
    const auto destination = masterWith({target}).automaticDestination(layout(2, std::nullopt, "title"));
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->layout, target);
}

TEST(MasterOutline, SlideNumbersAndUse) {
    const MasterOutline used =
        masterWith({layout(1, "A", {}, {5, 9}), layout(2, "B", {}, {}), layout(3, "C", {}, {2})});
    EXPECT_EQ(used.slideNumbers(), (std::vector<std::int64_t>{2, 5, 9}));
    EXPECT_FALSE(used.isUnused());
    EXPECT_EQ(masterWith({layout(1, "A", {}, {3}), layout(2, "B", {}, {3})}).slideNumbers(),
              (std::vector<std::int64_t>{3, 3}));
    EXPECT_TRUE(masterWith({layout(1, "A", {}), layout(2, "B", {})}).isUnused());
    EXPECT_TRUE(masterWith({}).isUnused());
}

TEST(MasterOutline, DisplayNames) {
    MasterOutline master = masterWith({});
    EXPECT_EQ(master.displayName(), "Office Theme");
    master.name = "Brand Master";
    EXPECT_EQ(master.displayName(), "Brand Master");

    const struct {
        LayoutOutline layout;
        const char* displayName;
        const char* moveName;
    } layouts[] = {
        {layout(4, std::nullopt, std::nullopt), "", "Layout 4"},
        {layout(4, std::nullopt, "obj"), "obj", "obj"},
        {layout(4, "Title and Content", "obj"), "Title and Content", "Title and Content"},
        {layout(4, "", "obj"), "", "Layout 4"},
        {layout(12, std::nullopt, ""), "", "Layout 12"},
    };
    for (const auto& test : layouts) {
        EXPECT_EQ(test.layout.displayName(), test.displayName);
        EXPECT_EQ(SlideLayoutMove::layoutName(test.layout), test.moveName);
    }
}

TEST(MasterMergeEffect, FallbackSlideNumbersInMoveOrder) {
    const auto move = [](std::int64_t slide, LayoutMatch match) {
        return SlideLayoutMove{slide, 3, 8, "Title", "Title", match};
    };
    MasterMergeEffect effect{3,
                             1,
                             "B",
                             "A",
                             {move(2, LayoutMatch::layoutType), move(4, LayoutMatch::fallback),
                              move(5, LayoutMatch::chosen), move(7, LayoutMatch::fallback)},
                             {3, "B", {}, std::nullopt, false}};
    EXPECT_EQ(effect.fallbackSlideNumbers(), (std::vector<std::int64_t>{4, 7}));
    effect.moves = {move(2, LayoutMatch::layoutType), move(3, LayoutMatch::name)};
    EXPECT_TRUE(effect.fallbackSlideNumbers().empty());
}

TEST(MasterMerge, DestinationsAreKeyedBySlideNumber) {
    MasterMerge merge{2, 1, {}};
    merge.slideMapping[7] = 3;
    merge.slideMapping[4] = 5;
    EXPECT_EQ(merge, (MasterMerge{2, 1, {{4, 5}, {7, 3}}}));
    EXPECT_NE(merge, (MasterMerge{2, 1, {{4, 5}, {7, 4}}}));
    EXPECT_EQ(encodeJSON(merge).dump(), R"({"slideMapping":[4,5,7,3],"sourceMasterIndex":2,"targetMasterIndex":1})");
}

}  // namespace
}  // namespace PresentationModel
