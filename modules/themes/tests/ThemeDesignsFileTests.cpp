#include <Themes/ThemeDesignsFile.hpp>

#include <Platform/Files.hpp>
#include <Platform/JSON.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ThemeSamples.hpp"

namespace {

using namespace Themes;
namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

using ThemeSamples::fixture;

/// A fresh XDG_DATA_HOME for each test, removed afterwards.
class ThemeDesignsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (Platform::temporaryFolder() / "designs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataHome_ = pattern;
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(dataHome_);
    }

    fs::path folder() const { return dataHome_ / "Tavolin"; }

    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder())) {
            if (entry.path().filename().string().starts_with("Theme Designs (unreadable "))
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dataHome_;
};

TEST(ThemeDesignsFileCoding, MatchesTheHandWrittenFile) {
    const std::string golden = readText(fixture("Theme Designs.json"));
    ASSERT_FALSE(golden.empty());
    const auto designs = ThemeSamples::twoDesigns();
    EXPECT_EQ(ThemeDesignsFile::encode(designs), golden);
    EXPECT_EQ(ThemeDesignsFile::decode(golden), designs);

    // Written by another tool: no whitespace, members in another order.
    const auto compact = Platform::JSON::parse(golden).dump();
    EXPECT_EQ(ThemeDesignsFile::decode(compact), designs);
    EXPECT_EQ(ThemeDesignsFile::encode({}), "[]\n");
    EXPECT_TRUE(ThemeDesignsFile::decode("[]").empty());
}

TEST(ThemeDesignsFileCoding, RefusesTheWholeFileOnAnyFault) {
    const auto designs = ThemeSamples::twoDesigns();
    auto json = Platform::JSON::parse(ThemeDesignsFile::encode(designs));
    struct Case {
        std::string what;
        std::string text;
        std::optional<std::string> message;
    };
    auto lackingSlot = json;
    auto& pairs = lackingSlot[1]["colors"]["colors"];
    pairs.erase(pairs.size() - 1);
    pairs.erase(pairs.size() - 1);
    auto bothCases = json;
    bothCases[0]["colors"]["colors"][1]["rgb"] = bothCases[0]["colors"]["colors"][5]["rgb"];
    auto noSupplemental = json;
    noSupplemental[0]["fonts"]["minor"].erase("supplemental");
    const std::vector<Case> cases = {
        {"second design lacks a slot", lackingSlot.dump(), "ThemeColorScheme requires all 12 slots"},
        {"color with both cases", bothCases.dump(), "Invalid number of keys found, expected one."},
        {"font set without supplemental", noSupplemental.dump(), std::nullopt},
        {"top level not an array", json[0].dump(), std::nullopt},
        {"not JSON", "[{", std::nullopt},
        // Found by fuzzing: the number escaped as the JSON library's own error and ended the app.
        {"number too large for a double", "[1e309]", std::nullopt},
    };
    for (const auto& [what, text, message] : cases) {
        try {
            ThemeDesignsFile::decode(text);
            ADD_FAILURE() << what << ": decoded";
        } catch (const Platform::JSON::DecodingError& error) {
            if (message) {
                EXPECT_EQ(error.what(), *message) << what;
            }
        }
    }
}

TEST_F(ThemeDesignsFileTest, WritesAndReadsInApplicationSupport) {
    const ThemeDesignsFile file;
    EXPECT_EQ(file.path(), folder() / "Theme Designs.json");

    const auto missing = file.read();
    EXPECT_TRUE(missing.designs.empty());
    EXPECT_EQ(missing.failure, std::nullopt);

    const auto designs = ThemeSamples::twoDesigns();
    file.write(designs);  // creates the folder
    EXPECT_EQ(readText(file.path()), readText(fixture("Theme Designs.json")));
    const auto back = file.read();
    EXPECT_EQ(back.designs, designs);
    EXPECT_EQ(back.failure, std::nullopt);
}

TEST_F(ThemeDesignsFileTest, UnreadableFileIsSetAsideNotOverwritten) {
    const ThemeDesignsFile file;
    fs::create_directories(folder());
    const std::string damaged = readText(fixture("Theme Designs.json")).substr(0, 300);
    writeText(file.path(), damaged);

    const auto result = file.read();
    EXPECT_TRUE(result.designs.empty());
    ASSERT_TRUE(result.failure);
    EXPECT_TRUE(result.failure->starts_with("Saved themes could not be read. (")) << *result.failure;
    ASSERT_TRUE(result.setAsideAt);
    EXPECT_NE(result.failure->find(result.setAsideAt->filename().string()), std::string::npos) << *result.failure;
    EXPECT_EQ(readText(*result.setAsideAt), damaged);
    EXPECT_FALSE(fs::exists(file.path()));

    // The next save starts a new file and leaves the set-aside one alone.
    file.write({ThemeSamples::twoDesigns()[1]});
    EXPECT_EQ(file.read().designs.size(), 1u);
    EXPECT_EQ(setAsideFiles(), std::vector<fs::path>{*result.setAsideAt});
    EXPECT_EQ(readText(*result.setAsideAt), damaged);
}

TEST_F(ThemeDesignsFileTest, SaveSetsAsideAFileDamagedSinceItWasRead) {
    const ThemeDesignsFile file;
    file.write(ThemeSamples::twoDesigns());
    writeText(file.path(), "{ not the designs");  // another program wrote over it

    file.write({});
    EXPECT_EQ(readText(file.path()), "[]\n");
    const auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), "{ not the designs");
}

}  // namespace
