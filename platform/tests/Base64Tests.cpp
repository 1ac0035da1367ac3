#include <Platform/Base64.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::base64Decoded;
using Platform::base64Encoded;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, RoundTripsTheStandardVectors) {
    // RFC 4648 section 10, every length of the last group.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(std::string(plain));
        EXPECT_EQ(base64Encoded(bytesOf(plain)), encoded);
        EXPECT_EQ(base64Decoded(encoded), bytesOf(plain));
    }
}

TEST(Base64, UsesTheStandardAlphabetForHighBytes) {
    const std::vector<std::uint8_t> bytes{0xFB, 0xFF, 0xBF};
    EXPECT_EQ(base64Encoded(bytes), "+/+/");
    EXPECT_EQ(base64Decoded("+/+/"), bytes);
}

TEST(Base64, RefusesTextThatIsNotStrictBase64) {
    const std::string_view cases[] = {
        "Zg",        // no padding
        "Zg=",       // length not a multiple of four
        "Z===",      // one digit cannot make a byte
        "Zg==Zg==",  // padding before the end
        "Zm9v\n",    // line break
        " Zm9v",     // space
        "Zm-v",      // URL-safe alphabet
        "Zm9=v===",  // padding inside a group
        "====",
    };
    for (const auto text : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(base64Decoded(text), std::nullopt);
    }
}

}  // namespace
