#include <Platform/Identity.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace {

using namespace Platform;

std::span<const std::uint8_t> viewOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr std::string_view abcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(Identity, SHA256KnownVectors) {
    EXPECT_EQ(SHA256::hex(SHA256::digest(viewOf("abc"))), abcDigest);
    EXPECT_EQ(SHA256::hex(SHA256::digest(viewOf(""))),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    SHA256 streamed;
    streamed.update(viewOf("a"));
    streamed.update(viewOf("bc"));
    EXPECT_EQ(SHA256::hex(streamed.finish()), abcDigest);
}

TEST(Identity, SHA256OfFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-digest-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Larger than one read chunk, so the streaming path is taken.
    const std::string large(3 * 1024 * 1024 + 17, 'x');
    std::ofstream(pattern, std::ios::binary) << large;
    EXPECT_EQ(SHA256::digestOfFile(pattern), SHA256::digest(viewOf(large)));
    std::filesystem::remove(pattern);
    try {
        SHA256::digestOfFile(pattern);
        ADD_FAILURE();
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ENOENT);
    }
}

// 8-4-4-4-12 upper-case hex digits, version 4, RFC 4122 variant.
bool isCanonicalVersion4(const std::string& uuid) {
    if (uuid.size() != 36 || uuid[14] != '4' || std::string_view("89AB").find(uuid[19]) == std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (uuid[i] >= '0' && uuid[i] <= '9') || (uuid[i] >= 'A' && uuid[i] <= 'F');
        if (dash ? uuid[i] != '-' : !hex) return false;
    }
    return true;
}

TEST(Identity, UUIDFormat) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string uuid = makeUUID();
        EXPECT_TRUE(isCanonicalVersion4(uuid)) << uuid;
        EXPECT_TRUE(seen.insert(uuid).second) << uuid;
    }
}

TEST(Identity, ISO8601UTC) {
    using namespace std::chrono;
    const auto time = sys_days(year(2026) / 12 / 16) + hours(3) + minutes(12) + seconds(43) + milliseconds(999);
    EXPECT_EQ(iso8601UTC(time), "2026-12-16T03:12:43Z");
    EXPECT_EQ(iso8601UTC(system_clock::time_point()), "1970-01-01T00:00:00Z");
}

}  // namespace
