#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include <PresentationModel/ObjectContext.hpp>
#include <PresentationModel/PresentationLocation.hpp>

namespace PresentationModel {
namespace {

const PresentationLocation base{PresentationPartKind::slide, 2, std::nullopt, 1, 3, std::nullopt};

PresentationLocation with(void (*change)(PresentationLocation&)) {
    PresentationLocation location = base;
    change(location);
    return location;
}

TEST(PresentationLocation, AbsentDiffersFromEveryPresentValue) {
    const PresentationLocation differing[] = {
        with([](PresentationLocation& l) { l.partName = ""; }),
        with([](PresentationLocation& l) { l.partName = "Title"; }),
        with([](PresentationLocation& l) { l.paragraphIndex.reset(); }),
        with([](PresentationLocation& l) { l.runIndex.reset(); }),
        with([](PresentationLocation& l) { l.listLevel = 0; }),
        with([](PresentationLocation& l) { l.ordinal = 3; }),
        with([](PresentationLocation& l) { l.part = PresentationPartKind::notesSlide; }),
    };
    for (const auto& location : differing) EXPECT_NE(location, base);
    EXPECT_EQ(with([](PresentationLocation&) {}), base);
}

TEST(PresentationLocation, NamesCompareUnderCanonicalEquivalenceButKeepCase) {
    const auto named = [](const char* name) {
        return PresentationLocation{
            PresentationPartKind::slideLayout, 1, name, std::nullopt, std::nullopt, std::nullopt};
    };
    EXPECT_EQ(named("Caf\xC3\xA9"), named("Cafe\xCC\x81"));  // precomposed é, then e + combining acute
    EXPECT_EQ(std::hash<PresentationLocation>{}(named("Caf\xC3\xA9")),
              std::hash<PresentationLocation>{}(named("Cafe\xCC\x81")));
    EXPECT_NE(named("Title"), named("title"));
    EXPECT_NE(named("Title"), named("Title "));
}

TEST(PresentationLocation, CountingPerLocationMergesEqualValues) {
    const auto wholeSlide = PresentationLocation::wholePart(PresentationPartKind::slide, 1);
    std::unordered_map<PresentationLocation, int> hashed;
    std::map<PresentationLocation, int> ordered;
    for (const auto& location : {wholeSlide, base, PresentationLocation::wholePart(PresentationPartKind::slide, 1)}) {
        ++hashed[location];
        ++ordered[location];
    }
    EXPECT_EQ(hashed.at(wholeSlide), 2);
    EXPECT_EQ(ordered.at(wholeSlide), 2);
    EXPECT_EQ(hashed.size(), 2u);
}

TEST(ObjectContext, ComparesEveryField) {
    const ObjectContext context{PresentationObjectKind::textBox, "TextBox 3", 4};
    EXPECT_EQ(context, (ObjectContext{PresentationObjectKind::textBox, "TextBox 3", 4}));
    EXPECT_NE(context, (ObjectContext{PresentationObjectKind::shape, "TextBox 3", 4}));
    EXPECT_NE(context, (ObjectContext{PresentationObjectKind::textBox, std::nullopt, 4}));
    EXPECT_NE(context, (ObjectContext{PresentationObjectKind::textBox, "TextBox 3", std::nullopt}));
}

}  // namespace
}  // namespace PresentationModel
