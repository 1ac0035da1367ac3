#include <Platform/ByteSource.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using Platform::ByteSource;
namespace fs = std::filesystem;

const ByteSource::Bytes digits{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// A file of the digits, its time set back so that its identity can be trusted.
class ByteSourceFile : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_);
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(digits.data()), digits.size());
        fs::last_write_time(path_, fs::last_write_time(path_) - std::chrono::minutes(1));
    }
    void TearDown() override { fs::remove_all(folder_); }

    ByteSource opened() const {
        auto file = Platform::UnchangedFile::open(path_);
        if (!file) throw std::runtime_error("no identity for the test file");
        return ByteSource(std::move(*file));
    }

    const fs::path folder_ = fs::temp_directory_path() / ("byte-source-" + std::to_string(::getpid()));
    const fs::path path_ = folder_ / "package.bin";
};

std::string readText(const ByteSource& source, std::int64_t offset, std::size_t length,
                     ByteSource::Read expected = ByteSource::Read::complete) {
    ByteSource::Bytes out(length);
    EXPECT_EQ(source.readAt(offset, out), expected);
    return {out.begin(), out.end()};
}

TEST(ByteSource, MemoryReadsRangesAndANullBufferIsEmpty) {
    const ByteSource source(std::make_shared<const ByteSource::Bytes>(digits));
    EXPECT_EQ(source.size(), 10);
    ASSERT_TRUE(source.memory());
    EXPECT_EQ(source.file(), nullptr);
    EXPECT_TRUE(source.isUnchanged());
    EXPECT_EQ(readText(source, 3, 4), "3456");
    EXPECT_EQ(readText(source, 10, 0), "");

    const ByteSource empty(nullptr);
    EXPECT_EQ(empty.size(), 0);
    ASSERT_TRUE(empty.memory());
    EXPECT_TRUE(empty.memory()->empty());
}

TEST_F(ByteSourceFile, ReadsInPlaceWhileTheFileKeepsItsIdentity) {
    const ByteSource source = opened();
    EXPECT_EQ(source.size(), 10);
    EXPECT_EQ(source.memory(), nullptr);
    ASSERT_NE(source.file(), nullptr);
    EXPECT_EQ(readText(source, 0, 10), "0123456789");
    EXPECT_EQ(readText(source, 7, 3), "789");
    EXPECT_TRUE(source.isUnchanged());
}

TEST_F(ByteSourceFile, AFileCutShortOrChangedSinceItWasOpenedShows) {
    const ByteSource source = opened();
    fs::resize_file(path_, 4);
    EXPECT_FALSE(source.isUnchanged());
    // The bytes still there come back; a read past the new end says the file was cut.
    EXPECT_EQ(readText(source, 0, 4), "0123");
    readText(source, 2, 6, ByteSource::Read::cutShort);
}

}  // namespace
