#pragma once
// Shared by the app's tests: the Qt application they run in and a way to let
// queued work arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TavolinTesting {

/// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

/// A new private folder "/tmp/<prefix>-XXXXXX"; throws when none can be made.
std::filesystem::path makeTemporaryFolder(const std::string& prefix);

/// Points HOME and XDG_DATA_HOME into `home` while it lives, so the Trash and the app's data land
/// there; the earlier values come back afterwards.
class ScratchHome {
public:
    explicit ScratchHome(const std::filesystem::path& home);
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    /// "$XDG_DATA_HOME/Trash/files", where a file moved to the Trash lands.
    std::filesystem::path trashFiles() const { return dataHome_ / "Trash" / "files"; }

private:
    std::filesystem::path dataHome_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// A test that works in a fresh folder of its own, removed afterwards.
class TemporaryFolderTest : public testing::Test {
protected:
    void SetUp() override { folder = makeTemporaryFolder("tavolin-test"); }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
};

}  // namespace TavolinTesting
