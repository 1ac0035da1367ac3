/*
 * Fixes the small value types that callers store or exchange: format names and extensions, default
 * package limits, and the JSON form of write options. Formats are checked in both directions,
 * through strings, JSON and file extensions, with near misses that must not match. The options
 * test ties the JSON encoding to the canonical text used for fingerprints, so renaming a key there
 * changes more than the stored JSON.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/Fingerprint.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/WriteOptions.hpp>

namespace SlideCore {
namespace {

TEST(PresentationFormat, RawValuesAndFileExtensions) {
    struct Case {
        PresentationFormat format;
        std::string rawValue;
        std::string extension;
    };
    // keynote is the row that matters most: its raw value and its extension "key" differ, so
    // mixing up the two lookups fails here.
    for (const Case& c : std::vector<Case>{{PresentationFormat::pptx, "pptx", "pptx"},
                                           {PresentationFormat::pptm, "pptm", "pptm"},
                                           {PresentationFormat::odp, "odp", "odp"},
                                           {PresentationFormat::keynote, "keynote", "key"}}) {
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(toString(c.format), c.rawValue);
        EXPECT_EQ(fromString<PresentationFormat>(c.rawValue), c.format);
        EXPECT_EQ(fileExtension(c.format), c.extension);
        EXPECT_EQ(encodeJSON(c.format), JSONValue(c.rawValue));
        EXPECT_EQ(decodeJSON<PresentationFormat>(JSONValue(c.rawValue)), c.format);
    }
    // Raw values are matched exactly, with no case folding, unlike file extensions in the next
    // test.
    EXPECT_EQ(fromString<PresentationFormat>("key"), std::nullopt) << "an extension is no raw value";
    EXPECT_EQ(fromString<PresentationFormat>("PPTX"), std::nullopt);
    // An unknown string makes decodeJSON throw, where fromString returns an empty optional.
    EXPECT_THROW(decodeJSON<PresentationFormat>(JSONValue("Pptx")), DecodingError);
}

TEST(PresentationFormat, FromFileExtensionLowerCasesFirst) {
    struct Case {
        std::string extension;
        std::optional<PresentationFormat> format;
    };
    // The Kelvin sign U+212A lower-cases to an ordinary "k", so lowering has to follow Unicode and
    // not just ASCII. Nothing is trimmed: a leading dot or a trailing space means no match.
    // "keynote" is a raw value and no extension, and "potx" is not mapped even though template
    // content is detected as pptx.
    const std::vector<Case> cases = {
        {"pptx", PresentationFormat::pptx},
        {"PPTM", PresentationFormat::pptm},
        {"Odp", PresentationFormat::odp},
        {"key", PresentationFormat::keynote},
        {"Key", PresentationFormat::keynote},
        {"\u212Aey", PresentationFormat::keynote},  // Kelvin sign
        {"keynote", std::nullopt},
        {"ppt", std::nullopt},
        {"", std::nullopt},
        {".pptx", std::nullopt},
        {"pptx ", std::nullopt},
        {"potx", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(presentationFormatForFileExtension(c.extension), c.format);
    }
}

TEST(PackageLimits, DefaultsAreTheEngineLimits) {
    const PackageLimits limits;
    EXPECT_EQ(limits.maxEntries, 10000);
    // 536,870,912 bytes for the whole package and 134,217,728 for a part, so one part may take up
    // to a quarter of the total.
    EXPECT_EQ(limits.maxExpandedBytes, 512LL * 1024 * 1024);
    EXPECT_EQ(limits.maxPartBytes, 128LL * 1024 * 1024);
    EXPECT_EQ(limits.maxXMLDepth, 128);
    EXPECT_EQ(limits.maxXMLNodes, 2000000);
    EXPECT_EQ(limits.maxTableCells, 1000000);
    // The second argument switches notes off.
    const ReadOptions options(limits, false);
    EXPECT_FALSE(options.includeNotes);
}

TEST(WriteOptions, JSONHasExactlyBothFlagsAndNeedsBoth) {
    const WriteOptions options(true, false);
    // dump keeps the order in which the keys were written, strict first, while the canonical form
    // sorts them. Both texts are pinned because they differ.
    EXPECT_EQ(encodeJSON(options).dump(), R"({"strict":true,"compress":false})");
    EXPECT_EQ(Fingerprint::canonicalJSON(encodeJSON(options)), R"({"compress":false,"strict":true})")
        << "what a save plan's options fingerprint hashes";
    EXPECT_EQ(decodeJSON<WriteOptions>(encodeJSON(options)), options);
    EXPECT_NE(options, WriteOptions(true, true));
    // A missing flag is an error and gets no default, and the number 1 is not accepted as true.
    EXPECT_THROW(decodeJSON<WriteOptions>(JSONValue::parse(R"({"strict":true})")), DecodingError);
    EXPECT_THROW(decodeJSON<WriteOptions>(JSONValue::parse(R"({"compress":true})")), DecodingError);
    EXPECT_THROW(decodeJSON<WriteOptions>(JSONValue::parse(R"({"strict":1,"compress":true})")), DecodingError);
}

}  // namespace
}  // namespace SlideCore
