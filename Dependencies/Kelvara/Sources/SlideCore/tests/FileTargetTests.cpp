/*
 * Writes through FileTarget into a throwaway folder and then inspects the disk: content, mode
 * bits, and names that start with ".kelvara-". Two optional callbacks serve as probes, one
 * receiving chunk offsets and the other counting commits, and a throw from either must leave the
 * earlier content in place. The remaining tests pin down which permissions the result gets, what
 * happens to a symbolic link, and which destinations are refused. Every test owns its folder, so a
 * leftover found there comes from that test's own writes.
 */
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>
#include <SlideCore/FileTarget.hpp>

#include "SlideErrorMatching.hpp"
#include "TemporaryFolder.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

namespace fs = std::filesystem;
using namespace Testing;

bool hasTemporaryFiles(const fs::path& folder) {
    // Covers the folder's direct entries and not its subfolders, which is enough because the
    // destinations checked this way sit directly in the folder.
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().filename().string().starts_with(".kelvara-")) return true;
    }
    return false;
}

unsigned modeOf(const fs::path& path) {
    // lstat does not follow a link, so a link left in place would report its own mode. The zeroed
    // struct makes a failed call read as mode 0, which no test here expects.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // Drops the file-type bits but keeps set-user-ID, set-group-ID and sticky, which the 04755
    // case needs to see.
    return info.st_mode & 07777;
}

TEST(FileTarget, ChunksAreAnnouncedByOffset) {
    const TemporaryFolder folder;
    struct Case {
        std::size_t size;
        std::vector<std::int64_t> offsets;
    };
    // Chunks are 65'536 bytes: one byte more gives a second chunk at offset 65'536, an exact fit
    // gives no empty trailing chunk, and an empty input announces none yet still commits once.
    for (const Case& c : std::vector<Case>{{65'537, {0, 65'536}}, {65'536, {0}}, {0, {}}}) {
        SCOPED_TRACE(c.size);
        const Bytes bytes(c.size, 'k');
        std::vector<std::int64_t> offsets;
        int commits = 0;
        // All passes write the same path and the sizes shrink, so the content check would also
        // catch a tail left over from the longer file before.
        FileTarget(folder / "deck.pptx")
            .write(
                bytes, [&](std::int64_t offset) { offsets.push_back(offset); }, [&] { ++commits; });
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(commits, 1);
        EXPECT_EQ(readFile(folder / "deck.pptx"), bytes);
        EXPECT_FALSE(hasTemporaryFiles(folder.path()));
    }
}

TEST(FileTarget, AFailedCallbackLeavesTheOldFileAndNoTemporaryFile) {
    const TemporaryFolder folder;
    const fs::path destination = folder / "deck.pptx";
    writeFile(destination, bytesOf("old"));
    const Bytes bytes(100'000, 'n');
    // 100'000 bytes need two chunks. The first write fails at commit, after the data has been
    // handed over; the second fails at offset 65'536, partway through. "old" surviving both means
    // the destination is not touched until commit has returned.
    EXPECT_THROW(FileTarget(destination).write(bytes, nullptr, [] { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_THROW(FileTarget(destination)
                     .write(bytes,
                            [](std::int64_t offset) {
                                if (offset > 0) throw std::logic_error("second chunk");
                            }),
                 std::logic_error);
    EXPECT_EQ(textOf(readFile(destination)), "old");
    EXPECT_FALSE(hasTemporaryFiles(folder.path()));

    // write takes no token argument, so the cancelled token reaches it through the scope, which
    // has to stay alive during the call.
    Platform::CancellationToken token;
    token.cancel();
    const Platform::CancellationScope scope(token);
    EXPECT_THROW(FileTarget(destination).write(bytes), Platform::CancellationError);
    EXPECT_EQ(textOf(readFile(destination)), "old");
}

TEST(FileTarget, PermissionsComeFromARegularDestinationOnly) {
    const TemporaryFolder folder;
    struct Case {
        unsigned before;
        unsigned after;
    };
    // The plain permission bits carry over from the old file, while set-user-ID is dropped: 04755
    // becomes 0755.
    for (const Case& c : std::vector<Case>{{0644, 0644}, {04755, 0755}, {0600, 0600}}) {
        SCOPED_TRACE(c.before);
        const fs::path destination = folder / "deck.pptx";
        writeFile(destination, bytesOf("old"));
        // An explicit chmod makes the starting mode independent of the process umask.
        ASSERT_EQ(::chmod(destination.c_str(), c.before), 0);
        FileTarget(destination).write(bytesOf("new"));
        EXPECT_EQ(modeOf(destination), c.after);
    }
    // With no old file to take a mode from, the result is readable and writable by the owner
    // alone.
    FileTarget(folder / "fresh.pptx").write(bytesOf("new"));
    EXPECT_EQ(modeOf(folder / "fresh.pptx"), 0600u);
}

TEST(FileTarget, ASymbolicLinkIsReplacedNotFollowed) {
    const TemporaryFolder folder;
    writeFile(folder / "target.pptx", bytesOf("target"));
    // 0644 differs from the 0600 expected below, so a mode taken through the link would show up.
    ASSERT_EQ(::chmod((folder / "target.pptx").c_str(), 0644), 0);
    fs::create_symlink(folder / "target.pptx", folder / "link.pptx");
    FileTarget(folder / "link.pptx").write(bytesOf("new"));
    // symlink_status examines the entry itself; a status call that follows links would report a
    // regular file even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "link.pptx")));
    EXPECT_EQ(modeOf(folder / "link.pptx"), 0600u);
    EXPECT_EQ(textOf(readFile(folder / "link.pptx")), "new");
    EXPECT_EQ(textOf(readFile(folder / "target.pptx")), "target");
}

TEST(FileTarget, BadDestinations) {
    const TemporaryFolder folder;
    // None of these names a file: the path is empty, ends in a separator, or ends in a dot name.
    for (const fs::path& path : {fs::path(), folder / "", folder / "..", folder / "."}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(slideErrorOf([&] { FileTarget(path).write(bytesOf("x")); }),
                  SlideError::invalidModel("FileTargetにはfile URLが必要です"));
    }
    // Caught by hand because the error code matters too: a missing parent folder is reported and
    // not created.
    try {
        FileTarget(folder / "missing" / "deck.pptx").write(bytesOf("x"));
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
    fs::create_directory(folder / "folder.pptx");
    // An existing directory must survive as a directory, and the last check covers leftovers from
    // every failed write in this test.
    EXPECT_THROW(FileTarget(folder / "folder.pptx").write(bytesOf("x")), std::system_error);
    EXPECT_TRUE(fs::is_directory(folder / "folder.pptx"));
    EXPECT_FALSE(hasTemporaryFiles(folder.path()));
}

}  // namespace
}  // namespace SlideCore
