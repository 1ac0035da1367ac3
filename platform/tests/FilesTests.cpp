#include <Platform/Files.hpp>

#include "../src/FileReading.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Platform;
namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string contents(const fs::path& path) {
    const auto bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

void write(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Sets an environment variable for the scope's lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavolin-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::size_t entryCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    static int errorOf(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().category(), std::generic_category());
            return error.code().value();
        }
        return 0;
    }

    fs::path folder;
};

TEST_F(Files, ReadFile) {
    write(folder / "a", std::string("x\0y", 3));
    EXPECT_EQ(readFile(folder / "a"), (std::vector<std::uint8_t>{'x', 0, 'y'}));
    write(folder / "empty", "");
    EXPECT_TRUE(readFile(folder / "empty").empty());
    EXPECT_NE(contents("/proc/self/status").find("Pid:"), std::string::npos);  // measures 0 bytes

    std::vector<std::uint8_t> large((9u << 20) + 5);  // large enough for large pages
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i % 253);
    writeNewFile(folder / "large", large);
    const auto read = readFile(folder / "large");
    EXPECT_TRUE(read == large);
    EXPECT_EQ(read.capacity(), large.size());
    EXPECT_EQ(errorOf([&] { readFile(folder / "missing"); }), ENOENT);
    EXPECT_EQ(errorOf([&] { readFile(folder); }), EISDIR);
    try {
        readFile(folder / "missing");
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find((folder / "missing").string()), std::string::npos);
    }
}

TEST_F(Files, ReadFileWithCapRefusesLargerFilesAndNonRegularOnes) {
    write(folder / "four", "abcd");
    EXPECT_EQ(readFile(folder / "four", 4), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(errorOf([&] { readFile(folder / "four", 3); }), EFBIG);
    // A file of a few megabytes, whose buffer asks for the large pages inside it, reads the same,
    // up to a cap of exactly its size.
    std::vector<std::uint8_t> large((3u << 20) + 5);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i % 251);
    writeNewFile(folder / "large", large);
    EXPECT_TRUE(readFile(folder / "large", large.size()) == large);
    EXPECT_EQ(errorOf([&] { readFile(folder / "large", large.size() - 1); }), EFBIG);
    write(folder / "empty", "");
    EXPECT_TRUE(readFile(folder / "empty", 0).empty());
    EXPECT_EQ(errorOf([&] { readFile(folder / "missing", 4); }), ENOENT);
    EXPECT_EQ(errorOf([&] { readFile(folder, 4); }), EISDIR);
    // A character device measures 0 bytes but never ends: refused before reading.
    EXPECT_EQ(errorOf([&] { readFile("/dev/zero", 4); }), EINVAL);
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(errorOf([&] { readFile(folder / "fifo", 4); }), EINVAL);
}

// A file that changes between being measured and being read: the pipe holds what the file
// holds now, the expected size is what it measured.
TEST(FileReading, ReadsWhatTheFileHoldsWhenItChangedSinceMeasured) {
    struct Case {
        std::size_t actual;
        std::size_t expected;
    };
    for (const Case c : {Case{0, 0}, Case{10, 10}, Case{5, 100}, Case{0, 100}, Case{100, 5}, Case{100, 0},
                         Case{300'000, 4096}, Case{300'000, 299'999}}) {
        SCOPED_TRACE(std::to_string(c.actual) + " bytes, expected " + std::to_string(c.expected));
        std::vector<std::uint8_t> content(c.actual);
        for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&] {
            for (std::size_t at = 0; at < content.size();) {
                const ssize_t written = ::write(ends[1], content.data() + at, content.size() - at);
                if (written <= 0) break;
                at += static_cast<std::size_t>(written);
            }
            ::close(ends[1]);
        });
        const auto bytes = readAll(ends[0], c.expected, "pipe");
        writer.join();
        ::close(ends[0]);
        EXPECT_EQ(bytes, content);
        EXPECT_EQ(bytes.capacity(), bytes.size());
    }
}

TEST_F(Files, WriteFileAtomicallyThroughOutput) {
    const fs::path target = folder / "deck.pptx";
    writeFileAtomically(target, [](FileOutput& output) {
        output.write(bytesOf("one "));
        output.write(bytesOf(""));
        output.write(bytesOf("two"));
    });
    EXPECT_EQ(contents(target), "one two");

    // A producer that fails leaves the destination as it was and no temporary file behind.
    EXPECT_THROW(writeFileAtomically(target,
                                     [](FileOutput& output) {
                                         output.write(bytesOf("partial"));
                                         throw std::runtime_error("producer failed");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(contents(target), "one two");
    EXPECT_EQ(entryCount(), 1u);
}

// The kernel copies at any place within a page, in one piece or many, and a source that ends
// early yields what it had.
TEST_F(Files, CopyFromAFileAppendsItsBytesWhereverTheyLand) {
    std::vector<std::uint8_t> source((3u << 20) + 123);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7 % 251);
    const fs::path from = folder / "source.bin";
    writeNewFile(from, source);
    fs::last_write_time(from, fs::last_write_time(from) - std::chrono::minutes(1));
    const auto file = UnchangedFile::open(from);
    ASSERT_TRUE(file.has_value());

    struct Case {
        const char* name;
        std::size_t written;  // bytes already in the output
        std::int64_t offset;
        std::int64_t length;
        std::int64_t copied;
    };
    const std::int64_t size = static_cast<std::int64_t>(source.size());
    const Case cases[] = {
        {"start of a page in both", 4096, 0, size, size},
        {"same place within a page", 100, 4196, (5 << 20) / 2, (5 << 20) / 2},
        {"another place within a page", 100, 4000, (5 << 20) / 2, (5 << 20) / 2},
        {"source ending early", 5, size - (3 << 20) / 2, 2 << 20, (3 << 20) / 2},
        {"small piece", 1, 3, 1000, 1000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path target = folder / "copy.bin";
        std::int64_t copied = -1;
        writeFileAtomically(target, [&](FileOutput& output) {
            output.write(std::vector<std::uint8_t>(test.written, 'x'));
            copied = output.copyFrom(*file, test.offset, test.length);
        });
        EXPECT_EQ(copied, test.copied);
        std::vector<std::uint8_t> expected(test.written, 'x');
        expected.insert(expected.end(), source.begin() + test.offset, source.begin() + test.offset + test.copied);
        EXPECT_TRUE(readFile(target) == expected);
    }

    // An output the kernel cannot splice into (one opened for appending) still gets every byte.
    const fs::path appended = folder / "appended.bin";
    const int fd = ::open(appended.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const AtomicWriteOptions options;
    FileOutput output(fd, appended, options);
    output.write(bytesOf("xyz"));
    const std::int64_t copied = output.copyFrom(*file, 1, 2 << 20);
    ::close(fd);
    EXPECT_EQ(copied, 2 << 20);
    std::vector<std::uint8_t> expected = bytesOf("xyz");
    expected.insert(expected.end(), source.begin() + 1, source.begin() + 1 + (2 << 20));
    EXPECT_TRUE(readFile(appended) == expected);
}

TEST_F(Files, WriteFileAtomicallyCreatesAndReplaces) {
    const fs::path target = folder / "deck.json";
    writeFileAtomically(target, bytesOf("first"));
    EXPECT_EQ(contents(target), "first");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0644 & ~mask));

    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    writeFileAtomically(target, bytesOf("second"));
    EXPECT_EQ(contents(target), "second");
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0600));  // kept
    EXPECT_EQ(entryCount(), 1u);                                                // no temporary left

    writeFileAtomically(target, bytesOf("third"), Durability::unsynced);
    EXPECT_EQ(contents(target), "third");
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(entryCount(), 1u);
}

// A large replaced file is let go of after the rename, not during it; the write holds on to
// nothing once it has let go, and a second name of the old file keeps the old bytes.
TEST_F(Files, ReplacingALargeFileLetsGoOfItAndKeepsItsOtherNames) {
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const std::vector<std::uint8_t> large(std::size_t{17} << 20, 'a');
    const fs::path target = folder / "deck.pptx";
    writeFileAtomically(target, large);
    fs::create_hard_link(target, folder / "second name.pptx");
    writeFileAtomically(target, large);  // the old file has two names: it is not held
    EXPECT_EQ(fs::file_size(folder / "second name.pptx"), large.size());
    fs::remove(folder / "second name.pptx");

    const auto before = openDescriptors();
    for (const char* text : {"second", "third"}) {
        writeFileAtomically(target, bytesOf(text));
        EXPECT_EQ(contents(target), text);
        writeFileAtomically(target, large);
    }
    EXPECT_EQ(entryCount(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (openDescriptors() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(Files, WriteFileAtomicallyFailureLeavesNothing) {
    EXPECT_EQ(errorOf([&] { writeFileAtomically(folder / "missing" / "x", bytesOf("data")); }), ENOENT);

    // Renaming onto a non-empty folder fails after the temporary was written.
    fs::create_directory(folder / "busy");
    write(folder / "busy" / "inside", "keep");
    EXPECT_NE(errorOf([&] { writeFileAtomically(folder / "busy", bytesOf("data")); }), 0);
    EXPECT_EQ(contents(folder / "busy" / "inside"), "keep");
    EXPECT_EQ(entryCount(), 1u);
}

// The destination is replaced, never written through, and only plain permission
// bits pass from a replaced regular file to its successor.
TEST_F(Files, ReplacingTakesPermissionBitsFromRegularFilesAndNeverFollowsALink) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto modeOf = [](const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0);
        return static_cast<unsigned>(info.st_mode & 07777);
    };
    struct Case {
        unsigned before;
        unsigned after;
    };
    for (const Case& c :
         {Case{0644, 0644}, Case{0600, 0600}, Case{04755, 0755}, Case{06775, 0775}, Case{01666, 0666}}) {
        SCOPED_TRACE(c.before);
        const fs::path target = folder / "deck.pptx";
        write(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
        writeFileAtomically(target, bytesOf("new"));
        EXPECT_EQ(modeOf(target), c.after);

        ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
        write(folder / "replacement", "newer");
        replaceFile(folder / "replacement", target);
        EXPECT_EQ(modeOf(target), c.after);
        EXPECT_EQ(contents(target), "newer");
    }

    // A link is replaced by the new file; its target keeps its contents and its mode.
    write(folder / "elsewhere", "theirs");
    ASSERT_EQ(::chmod((folder / "elsewhere").c_str(), 0600), 0);
    fs::create_symlink(folder / "elsewhere", folder / "link");
    writeFileAtomically(folder / "link", bytesOf("mine"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "link")));
    EXPECT_EQ(contents(folder / "link"), "mine");
    EXPECT_EQ(modeOf(folder / "link"), 0644 & ~mask);
    EXPECT_EQ(contents(folder / "elsewhere"), "theirs");
    EXPECT_EQ(modeOf(folder / "elsewhere"), 0600u);

    // So is a pipe, which is never opened (that would block); a folder is refused.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0666), 0);
    writeFileAtomically(folder / "pipe", bytesOf("data"));
    EXPECT_EQ(contents(folder / "pipe"), "data");
    EXPECT_EQ(modeOf(folder / "pipe"), 0644 & ~mask);
    fs::create_directory(folder / "folder");
    EXPECT_EQ(errorOf([&] { writeFileAtomically(folder / "folder", bytesOf("data")); }), EISDIR);
    EXPECT_TRUE(fs::is_directory(folder / "folder"));
    EXPECT_EQ(entryCount(), 5u);  // deck.pptx, elsewhere, link, pipe, folder: no temporary left
}

TEST_F(Files, WriteFileAtomicallyAnnouncesEachChunkAndTheCommit) {
    const fs::path target = folder / "deck.pptx";
    write(target, "old");
    AtomicWriteOptions options;
    options.newFileMode = 0600;
    options.temporaryPrefix = ".saving-";
    options.chunkSize = 4;
    std::vector<std::int64_t> offsets;
    std::vector<std::string> pending;
    options.beforeChunk = [&](std::int64_t offset) { offsets.push_back(offset); };
    options.beforeCommit = [&] {
        EXPECT_EQ(contents(target), "old");
        for (const auto& item : fs::directory_iterator(folder)) pending.push_back(item.path().filename().string());
    };
    writeFileAtomically(target, bytesOf("0123456789"), options);
    EXPECT_EQ(offsets, (std::vector<std::int64_t>{0, 4, 8}));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_TRUE(pending[0].starts_with(".saving-") || pending[1].starts_with(".saving-"));
    EXPECT_EQ(contents(target), "0123456789");

    // What a hook throws ends the write before the rename; nothing is left behind.
    for (const bool failInChunk : {true, false}) {
        SCOPED_TRACE(failInChunk);
        options.beforeChunk = [&](std::int64_t offset) {
            if (failInChunk && offset > 0) throw std::runtime_error("stop");
        };
        options.beforeCommit = [&] {
            if (!failInChunk) throw std::runtime_error("stop");
        };
        EXPECT_THROW(writeFileAtomically(target, bytesOf("abcdefgh"), options), std::runtime_error);
        EXPECT_EQ(contents(target), "0123456789");
        EXPECT_EQ(entryCount(), 1u);
    }

    // A new file takes the mode asked for. The hooks above refer to the loop's flag, gone now.
    options.beforeChunk = nullptr;
    options.beforeCommit = nullptr;
    writeFileAtomically(folder / "fresh.pptx", bytesOf("x"), options);
    EXPECT_EQ(fs::status(folder / "fresh.pptx").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Files, MoveAndCopyNeverReplace) {
    write(folder / "source", "new");
    write(folder / "taken", "old");
    EXPECT_EQ(errorOf([&] { moveNoReplace(folder / "source", folder / "taken"); }), EEXIST);
    EXPECT_EQ(errorOf([&] { copyNoReplace(folder / "source", folder / "taken"); }), EEXIST);
    EXPECT_EQ(contents(folder / "taken"), "old");
    EXPECT_EQ(contents(folder / "source"), "new");
    EXPECT_EQ(errorOf([&] { copyNoReplace(folder / "missing", folder / "copy"); }), ENOENT);
    EXPECT_EQ(entryCount(), 2u);

    ASSERT_EQ(::chmod((folder / "source").c_str(), 0640), 0);
    copyNoReplace(folder / "source", folder / "copy");
    EXPECT_EQ(contents(folder / "copy"), "new");
    EXPECT_EQ(fs::status(folder / "copy").permissions() & fs::perms::group_write, fs::perms::none);

    moveNoReplace(folder / "source", folder / "moved");
    EXPECT_FALSE(fs::exists(folder / "source"));
    EXPECT_EQ(contents(folder / "moved"), "new");

    fs::create_directory(folder / "sub");
    moveNoReplace(folder / "sub", folder / "renamed");
    EXPECT_TRUE(fs::is_directory(folder / "renamed"));
    EXPECT_EQ(entryCount(), 4u);  // taken, copy, moved, renamed
}

TEST_F(Files, IsSameFile) {
    write(folder / "a", "x");
    write(folder / "b", "x");
    fs::create_hard_link(folder / "a", folder / "hard");
    fs::create_symlink(folder / "a", folder / "soft");
    EXPECT_TRUE(isSameFile(folder / "a", folder / "." / "a"));
    EXPECT_TRUE(isSameFile(folder / "a", folder / "hard"));
    EXPECT_TRUE(isSameFile(folder / "soft", folder / "a"));
    EXPECT_TRUE(isSameFile(folder / "new", folder / "sub" / ".." / "new"));
    EXPECT_FALSE(isSameFile(folder / "a", folder / "b"));
    EXPECT_FALSE(isSameFile(folder / "a", folder / "missing"));
}

TEST_F(Files, Folders) {
    {
        ScopedEnvironment home("HOME", folder.c_str());
        ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(applicationSupportFolder(), folder / ".local/share/Tavolin");
        ScopedEnvironment relative("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(applicationSupportFolder(), folder / ".local/share/Tavolin");
        ScopedEnvironment absolute("XDG_DATA_HOME", (folder / "data").c_str());
        EXPECT_EQ(applicationSupportFolder(), folder / "data/Tavolin");
    }
    {
        ScopedEnvironment tmp("TMPDIR", folder.c_str());
        EXPECT_EQ(temporaryFolder(), folder);
        ScopedEnvironment unset("TMPDIR", nullptr);
        EXPECT_EQ(temporaryFolder(), fs::path("/tmp"));
    }
}

}  // namespace
