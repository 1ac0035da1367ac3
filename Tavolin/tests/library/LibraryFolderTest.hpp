/*
 * Gives each test its own themes folder and redirects the two environment variables for as long as
 * the test runs. SetUp saves the old values, points both variables into the scratch folder and
 * creates the themes folder; TearDown puts the values back before the base class finishes. The
 * path helpers all derive from the base class's folder, so they are meaningful only after SetUp.
 */
#pragma once
// A test over a real themes folder in a scratch home: HOME and XDG_DATA_HOME
// point into the test's own folder, so backups and the Trash land there too.
#include "../TestEnvironment.hpp"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace TavolinTesting {

class LibraryFolderTest : public TemporaryFolderTest {
protected:
    using Path = std::filesystem::path;

    void SetUp() override {
        TemporaryFolderTest::SetUp();
        // Resolves symbolic links, so that paths built from it compare equal to resolved ones. The
        // folder must exist already, hence the base class goes first.
        folder = std::filesystem::canonical(folder);
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name)) savedEnvironment_.emplace_back(name, value);
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
        // Just the themes folder is made. The home, the backups folder and the Trash do not exist
        // yet, and a test that needs one creates it.
        std::filesystem::create_directories(themes());
    }

    void TearDown() override {
        // Unset first: the saved list holds only variables that had a value, so one that was
        // absent before ends up absent again.
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : savedEnvironment_) setenv(name.c_str(), value.c_str(), 1);
        TemporaryFolderTest::TearDown();
    }

    Path dataHome() const { return folder / "home" / ".local" / "share"; }
    Path themes() const { return folder / "Themes"; }
    Path fonts() const { return themes() / "Theme Fonts"; }
    Path colors() const { return themes() / "Theme Colors"; }
    Path backups() const { return dataHome() / "Tavolin" / "Theme Library Backups"; }
    Path trash() const { return dataHome() / "Trash" / "files"; }
    QString settingsFile() const { return QString::fromStdString((folder / "settings.conf").string()); }

private:
    std::vector<std::pair<std::string, std::string>> savedEnvironment_;
};

}  // namespace TavolinTesting
