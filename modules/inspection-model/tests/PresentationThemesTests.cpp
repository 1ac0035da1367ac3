#include <gtest/gtest.h>

#include <PresentationModel/PresentationThemes.hpp>

#include "Samples.hpp"

namespace PresentationModel {
namespace {

MasterThemes master(std::int64_t index, const char* themeName) {
    return {index, themeName, samples::fontScheme("ppt/theme/theme1.xml#fonts"),
            samples::colorScheme("ppt/theme/theme1.xml#colors")};
}

TEST(PresentationThemes, MastersCompareInOrderAndByEveryField) {
    const PresentationThemes themes{{master(1, "Office"), master(2, "Brand")}};
    EXPECT_EQ(themes, (PresentationThemes{{master(1, "Office"), master(2, "Brand")}}));
    EXPECT_NE(themes, (PresentationThemes{{master(2, "Brand"), master(1, "Office")}}));
    EXPECT_NE(master(1, "Office"), master(1, ""));

    MasterThemes otherColors = master(1, "Office");
    otherColors.colors[Themes::ThemeColorSlot::accent3] = Themes::ThemeColor::rgb({1, 2, 3});
    EXPECT_NE(master(1, "Office"), otherColors);
    EXPECT_EQ(std::hash<PresentationThemes>{}(themes),
              std::hash<PresentationThemes>{}(PresentationThemes{{master(1, "Office"), master(2, "Brand")}}));
}

}  // namespace
}  // namespace PresentationModel
