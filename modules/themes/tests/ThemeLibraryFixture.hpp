#pragma once
// A scratch home for theme library tests: HOME and XDG_DATA_HOME point into a
// fresh temporary folder, so backups and the Trash land there too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <PresentationModel/PresentationThemeError.hpp>
#include <Themes/FileSystem.hpp>
#include <Themes/ThemeLibrary.hpp>

namespace ThemeLibraryTesting {

namespace fs = std::filesystem;
using PresentationModel::PresentationThemeError;
using Kind = PresentationThemeError::Kind;

inline std::string contents(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

/// The names in a folder, sorted; empty when the folder is missing.
inline std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

/// Every leftover temporary file (".<anything>.tmp") below a folder.
inline std::vector<fs::path> temporaryFilesBelow(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.ends_with(".tmp")) found.push_back(entry.path());
    }
    return found;
}

/// Runs `operation` and checks that it throws exactly this error.
inline void expectError(const std::function<void()>& operation, Kind kind, const std::string& detail) {
    try {
        operation();
        ADD_FAILURE() << "no error; expected " << PresentationModel::toString(kind) << ": " << detail;
    } catch (const PresentationThemeError& error) {
        EXPECT_EQ(error.kind(), kind) << error.description();
        EXPECT_EQ(error.detail(), detail);
    }
}

/// 2024-05-01T12:34:56Z, a fixed moment for backup names.
inline std::chrono::system_clock::time_point fixedMoment() {
    using namespace std::chrono;
    return sys_days{year{2024} / May / 1} + hours{12} + minutes{34} + seconds{56};
}

class ScratchHome : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavolin-library-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "home" / ".local" / "share").c_str(), 1);
        themes = Themes::OfficeThemeLocation{root / "home" / "Themes"};
    }
    void TearDown() override {
        EXPECT_TRUE(temporaryFilesBelow(root).empty());
        fs::remove_all(root);
    }

    fs::path colorsFolder() const { return themes.colorsFolder(); }
    fs::path fontsFolder() const { return themes.fontsFolder(); }
    fs::path backups() const { return root / "backups"; }

    Themes::ThemeLibrary::Configuration configuration(bool withBackups = true, bool useTrash = false) const {
        return {themes, withBackups ? std::optional<fs::path>(backups()) : std::nullopt, useTrash};
    }

    fs::path root;
    Themes::OfficeThemeLocation themes;
};

}  // namespace ThemeLibraryTesting
