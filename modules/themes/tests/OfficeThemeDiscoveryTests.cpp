#include <Themes/OfficeThemeDiscovery.hpp>
#include <Themes/OfficeThemeLocation.hpp>

#include <Platform/Files.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace Themes;
namespace fs = std::filesystem;

const fs::path candidate1 = "Library/Group Containers/UBF8T346G9.Office/User Content.localized/Themes.localized";
const fs::path candidate2 = "Library/Group Containers/UBF8T346G9.Office/User Content/Themes";
const fs::path candidate3 = "Library/Application Support/Microsoft/Office/User Templates/My Themes";

TEST(OfficeThemeLocation, Subfolders) {
    const OfficeThemeLocation location{"/Users/a/Themes"};
    EXPECT_EQ(location.fontsFolder(), fs::path("/Users/a/Themes/Theme Fonts"));
    EXPECT_EQ(location.colorsFolder(), fs::path("/Users/a/Themes/Theme Colors"));
}

TEST(OfficeThemeDiscovery, Candidates) {
    const fs::path home = "/home/ann";
    EXPECT_EQ(OfficeThemeDiscovery::candidateThemesFolders(home),
              (std::vector<fs::path>{home / candidate1, home / candidate2, home / candidate3}));
}

TEST(OfficeThemeDiscovery, ExistingFoldersInCandidateOrder) {
    std::string pattern = (Platform::temporaryFolder() / "home-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path home = pattern;

    EXPECT_TRUE(OfficeThemeDiscovery::existingThemesFolders(home).empty());

    // A plain file where a folder should be does not count.
    fs::create_directories((home / candidate3).parent_path());
    std::ofstream(home / candidate3) << "not a folder";
    EXPECT_TRUE(OfficeThemeDiscovery::existingThemesFolders(home).empty());

    fs::remove(home / candidate3);
    fs::create_directories(home / candidate3);
    EXPECT_EQ(OfficeThemeDiscovery::existingThemesFolders(home), std::vector<fs::path>{home / candidate3});

    fs::create_directories(home / candidate1);
    EXPECT_EQ(OfficeThemeDiscovery::existingThemesFolders(home),
              (std::vector<fs::path>{home / candidate1, home / candidate3}));
    fs::remove_all(home);

    // Through an injected file-system answer.
    const auto asked = OfficeThemeDiscovery::existingThemesFolders(
        "/h", [](const fs::path& path) { return path == fs::path("/h") / candidate2; });
    EXPECT_EQ(asked, std::vector<fs::path>{fs::path("/h") / candidate2});
}

}  // namespace
