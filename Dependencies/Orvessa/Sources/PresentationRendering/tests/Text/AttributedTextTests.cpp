// Attributed text: runs always cover the text in order and equal neighbours merge.
#include <gtest/gtest.h>

#include <Orvessa/PresentationRendering/AttributedText.hpp>

namespace Orvessa::PresentationRendering {
namespace {

struct RunView {
    std::size_t location;
    std::size_t length;
    bool underline;
    std::optional<double> adjustment;
    bool operator==(const RunView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RunView& run) {
    return out << "{" << run.location << "+" << run.length << (run.underline ? " u" : "") << " "
               << run.adjustment.value_or(0) << "}";
}

std::vector<RunView> runsOf(const AttributedText& text) {
    std::vector<RunView> views;
    for (const auto& run : text.runs()) {
        auto style = run.attributes.paragraphStyle;
        views.push_back({run.range.location, run.range.length, run.attributes.underline,
                         style ? style->lineSpacingAdjustment : std::nullopt});
    }
    return views;
}

ParagraphStyle adjusted(double value) {
    return {.lineSpacingAdjustment = value};
}

TEST(AttributedText, MergesEqualNeighboursAndSplitsRunsItChanges) {
    AttributedText text;
    text.append(u"ab", {});
    text.append(u"cd", {});
    text.append(u"ef", {.underline = true});
    EXPECT_EQ(runsOf(text), (std::vector<RunView>{{0, 4, false, {}}, {4, 2, true, {}}}));

    text.setParagraphStyle({1, 4}, adjusted(-3));
    EXPECT_EQ(runsOf(text),
              (std::vector<RunView>{{0, 1, false, {}}, {1, 3, false, -3}, {4, 1, true, -3}, {5, 1, true, {}}}));
    text.setParagraphStyle({0, 100}, adjusted(-3));
    EXPECT_EQ(runsOf(text), (std::vector<RunView>{{0, 4, false, -3}, {4, 2, true, -3}}));

    text.setParagraphStyles({{{0, 2}, adjusted(1)}, {{3, 2}, adjusted(2)}});
    EXPECT_EQ(runsOf(text),
              (std::vector<RunView>{
                  {0, 2, false, 1}, {2, 1, false, -3}, {3, 1, false, 2}, {4, 1, true, 2}, {5, 1, true, -3}}));
    EXPECT_EQ(text.attributesAt(4).paragraphStyle->lineSpacingAdjustment, 2);

    AttributedText middle = text.substring({1, 3});
    EXPECT_EQ(middle.string(), u"bcd");
    EXPECT_EQ(runsOf(middle), (std::vector<RunView>{{0, 1, false, 1}, {1, 1, false, -3}, {2, 1, false, 2}}));
    EXPECT_TRUE(text.substring({9, 2}).empty());
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
