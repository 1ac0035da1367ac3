#include <Platform/Text.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Platform;

const std::string precomposed = "caf\xC3\xA9";  // é as U+00E9
const std::string decomposed = "cafe\xCC\x81";  // e + U+0301

TEST(Text, CanonicalEquivalenceAndHashAgree) {
    EXPECT_EQ(toNFC(decomposed), precomposed);
    EXPECT_TRUE(canonicallyEqual(precomposed, decomposed));
    EXPECT_EQ(canonicalHash(precomposed), canonicalHash(decomposed));
    EXPECT_EQ(canonicalCompare(precomposed, decomposed), 0);
    // The Kelvin sign is canonically an ASCII "K": the ASCII fast path must not hide that.
    EXPECT_TRUE(canonicallyEqual("\xE2\x84\xAA", "K"));
    EXPECT_EQ(canonicalHash("\xE2\x84\xAA"), canonicalHash("K"));
    EXPECT_FALSE(canonicallyEqual("cafe", precomposed));
    EXPECT_LT(canonicalCompare("a", "b"), 0);
    EXPECT_GT(canonicalCompare(precomposed, "cafe"), 0);
}

TEST(Text, ASCIIAndInvalidBytes) {
    EXPECT_EQ(toNFC("plain text"), "plain text");
    EXPECT_EQ(repairUTF8("ok"), "ok");
    EXPECT_EQ(repairUTF8("a\xFF"
                         "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(repairUTF8("\xED\xA0\x80"), std::string("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"));  // encoded surrogate
    EXPECT_EQ(toNFC("\xC3"), "\xEF\xBF\xBD");
}

TEST(Text, Graphemes) {
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // regional indicators F R
    struct Case {
        std::string text;
        std::size_t count;
    };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"a\r\nb", 3}, {decomposed, 4}, {flag + "x", 2}, {flag + flag, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
    EXPECT_EQ(graphemePrefix(decomposed + "!", 4), decomposed);
    EXPECT_EQ(graphemePrefix(flag + flag, 1), flag);
    EXPECT_EQ(graphemePrefix("ab", 5), "ab");
    EXPECT_EQ(graphemePrefix("ab", 0), "");
}

TEST(Text, CaseFold) {
    EXPECT_EQ(caseFold("HeLLo"), "hello");
    EXPECT_EQ(caseFold("Stra\xC3\x9F"
                       "E"),
              "strasse");
    EXPECT_EQ(caseFold("\xC3\x89"), "\xC3\xA9");
}

TEST(Text, LocalizedStandardCompare) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Slide 2", "Slide 10", -1},  // numbers by value
        {"apple", "Banana", -1},      // case does not lead
        {"Apple", "apple", 1},        // but breaks ties (lower first)
        {"resume", "r\xC3\xA9sum\xC3\xA9", -1},
        {"r\xC3\xA9sum\xC3\xA9", "resumes", -1},  // accents only when nothing else differs
        {"same", "same", 0},
    };
    for (const auto& c : cases) {
        const int result = localizedStandardCompare(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Text, LocalizedStandardContains) {
    struct Case {
        std::string haystack;
        std::string needle;
        bool found;
    };
    const Case cases[] = {
        {"Corporate Theme", "theme", true},
        {"Corporate Theme", "THEMES", false},
        {"anything", "", true},
        {"", "x", false},
        {"Caf\xC3\xA9 Noir", "cafe", true},
        {"Cafe Noir", "CAF\xC3\x89", true},
        {decomposed, "CAF\xC3\x89", true},
        {"Caf\xC3\xA9", "tea", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localizedStandardContains(c.haystack, c.needle), c.found) << c.haystack << " / " << c.needle;
    }
}

TEST(Text, BlankTextIsWhiteSpaceAndLineBreaksOnly) {
    const struct {
        const char* text;
        bool blank;
    } cases[] = {
        {"", true},       {" \t\r\n\v\f", true}, {"\u3000\u00A0\u2028", true},
        {" x ", false},   {"\u200B", false},  // a zero-width space is not white space
        {" \xFF", false}, {"\u3000あ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::isBlank(c.text), c.blank) << c.text;
}

TEST(Text, XMLCharacters) {
    for (char32_t c : {U'\t', U'\n', U'\r', U' ', U'\xD7FF', U'\xE000', U'\xFFFD', U'\x10000', U'\x10FFFF'}) {
        EXPECT_TRUE(isXMLChar(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'\0', U'\x1F', U'\xFFFE', U'\xFFFF', char32_t{0xD800}, char32_t{0x110000}}) {
        EXPECT_FALSE(isXMLChar(c)) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(firstNonXMLChar("fine \xC3\xA9\t"), std::nullopt);
    EXPECT_EQ(firstNonXMLChar(std::string("ab\x01", 3)), 2u);
    EXPECT_EQ(firstNonXMLChar("\xC3\xA9\xEF\xBF\xBF"), 2u);  // U+FFFF
    EXPECT_EQ(firstNonXMLChar("a\xC3"), 1u);                 // truncated sequence
}

}  // namespace
