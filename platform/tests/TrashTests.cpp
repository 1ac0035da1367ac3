#include <Platform/Files.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace Platform;
namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    const auto bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> textBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A scratch folder that is also the data home, so the Trash lands inside it.
class Trash : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavolin-trash-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(Trash, MovesItemsWithRecordsUnderUniqueNames) {
    const fs::path first = folder / "My Brand%.xml";
    const fs::path second = folder / "sub" / "My Brand%.xml";
    fs::create_directories(second.parent_path());
    std::ofstream(first) << "one";
    std::ofstream(second) << "two";

    moveToTrash(first);
    moveToTrash(second);

    const fs::path trash = folder / "data" / "Trash";
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(fileText(trash / "files" / "My Brand%.xml"), "one");
    EXPECT_EQ(fileText(trash / "files" / "My Brand% 2.xml"), "two");

    const std::string record = fileText(trash / "info" / "My Brand% 2.xml.trashinfo");
    const std::string expectedStart = "[Trash Info]\nPath=" + folder.string() + "/sub/My%20Brand%25.xml\nDeletionDate=";
    ASSERT_EQ(record.substr(0, expectedStart.size()), expectedStart);
    // YYYY-MM-DDThh:mm:ss and a final line feed.
    const std::string date = record.substr(expectedStart.size());
    ASSERT_EQ(date.size(), 20U);
    EXPECT_EQ(date[10], 'T');
    EXPECT_EQ(date.back(), '\n');
}

TEST_F(Trash, MissingItemFailsAndLeavesNoRecord) {
    EXPECT_THROW(moveToTrash(folder / "absent.xml"), std::system_error);
    const fs::path info = folder / "data" / "Trash" / "info";
    EXPECT_TRUE(!fs::exists(info) || fs::is_empty(info));
}

TEST_F(Trash, WriteNewFileRefusesAnExistingFileAndReplaceFileKeepsTheMode) {
    const fs::path target = folder / "a.xml";
    writeNewFile(target, textBytes("old"));
    EXPECT_THROW(writeNewFile(target, textBytes("new")), std::system_error);
    EXPECT_EQ(fileText(target), "old");

    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path replacement = folder / ".a.tmp";
    writeNewFile(replacement, textBytes("new"));
    replaceFile(replacement, target);
    EXPECT_EQ(fileText(target), "new");
    EXPECT_FALSE(fs::exists(replacement));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
