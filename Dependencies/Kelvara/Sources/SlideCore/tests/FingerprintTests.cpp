/*
 * Pins down the text form of fingerprints, which is SHA-256 in lower-case hex, and the canonical
 * JSON that feeds it. The tests build up in layers: raw bytes through hash, JSON values through
 * canonicalJSON, then whole values through encode, whose result must equal hashing the canonical
 * text by hand. A change in key order, number spelling or hex case would alter fingerprints, so
 * the expected strings are written out in full.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/Fingerprint.hpp>
#include <SlideCore/SlideWarning.hpp>
#include <SlideCore/WriteOptions.hpp>

#include "SlideErrorMatching.hpp"
#include "TemporaryFolder.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

bool isFingerprint(const std::string& text) {
    // SHA-256 yields 32 bytes, hence 64 hex digits; upper-case digits are rejected.
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(Fingerprint, HashIsSHA256InLowerCaseHex) {
    // These are the well-known digests of "abc" and of the empty message.
    EXPECT_EQ(Fingerprint::hash(bytesOf("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Fingerprint::hash({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Fingerprint, HashEqualsSha256sumOnALargeFile) {
    if (!toolAvailable("sha256sum")) GTEST_SKIP() << "sha256sum not installed";
    const TemporaryFolder folder;
    // 5'000'003 is 78'125 blocks of 64 bytes plus 3, so the final, partly filled block is
    // exercised as well.
    Bytes large(5'000'003);
    // A fixed arithmetic pattern keeps the input identical from run to run.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    writeFile(folder / "large.bin", large);
    // sha256sum prints the file name after the digest; cut keeps the first 64 characters and ends
    // the line, hence the "\n" in the comparison.
    ASSERT_TRUE(
        runCommand("sha256sum " + quoted(folder / "large.bin") + " | cut -c1-64 > " + quoted(folder / "sum.txt")));
    EXPECT_EQ(textOf(readFile(folder / "sum.txt")), Fingerprint::hash(large) + "\n");
}

TEST(Fingerprint, CanonicalJSONSortsKeysAndSpellsNonFiniteNumbers) {
    JSONValue json = JSONValue::parse(R"({"b":{"z":1,"a":[true,null]},"a":"é"})");
    // JSON has no literal for infinities or NaN, so the canonical form spells them as strings.
    json["c"] = std::numeric_limits<double>::infinity();
    json["d"] = -std::numeric_limits<double>::infinity();
    json["e"] = JSONValue::array({std::nan(""), 1.5});
    EXPECT_EQ(Fingerprint::canonicalJSON(json),
              R"({"a":"é","b":{"a":[true,null],"z":1},"c":"+Infinity","d":"-Infinity","e":["NaN",1.5]})");
    // A NaN written as null would give two different values the same fingerprint.
    EXPECT_NE(Fingerprint::hash(bytesOf(Fingerprint::canonicalJSON(JSONValue{{"x", nullptr}}))),
              Fingerprint::hash(bytesOf(Fingerprint::canonicalJSON(JSONValue{{"x", std::nan("")}}))));
    // The byte 0xFF never occurs in valid UTF-8.
    EXPECT_EQ(slideErrorOf([] { Fingerprint::canonicalJSON(JSONValue("\xFF")); }),
              SlideError::invalidModel("UTF-8でない文字列は指紋にできません"));
}

TEST(Fingerprint, EncodeFollowsTheValueNotItsLayout) {
    const std::string options = Fingerprint::encode(WriteOptions(true, false));
    EXPECT_TRUE(isFingerprint(options));
    // The constructor takes strict first, but the hashed text has its keys sorted, so compress
    // leads.
    EXPECT_EQ(options, Fingerprint::hash(bytesOf(R"({"compress":false,"strict":true})")));
    EXPECT_NE(options, Fingerprint::encode(WriteOptions(true, true)));

    SlideWarning warning{SlideWarning::Code::unsupportedPart, "p", "e", "m", 1, {}, {}, {}};
    const std::string withoutFeature = Fingerprint::encode(warning);
    // Nothing but the optional changes between the two fingerprints.
    warning.feature = FeatureID("SEC-006");
    EXPECT_NE(Fingerprint::encode(warning), withoutFeature) << "an absent optional differs from a present one";
}

}  // namespace
}  // namespace SlideCore
