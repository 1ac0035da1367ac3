#include <Platform/Text.hpp>
#include <Platform/UTF8.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(canonicalCompare("\xE2\x84\xAA", "K"), 0);
    EXPECT_EQ(canonicalCompare("ppt/slides/slide10.xml", "ppt/slides/slide10.xml"), 0);
    EXPECT_LT(canonicalCompare("ppt/slides/slide1", "ppt/slides/slide10"), 0);
    EXPECT_LT(canonicalCompare("z", precomposed.substr(3)), 0);  // U+007A before U+00E9
}

// Names are compared up to their first difference only, unless a combining mark next to it
// may change the character there: then the bytes' order is not the NFC forms' order.
TEST(Text, ComparisonEndingAtTheFirstDifferenceAgreesWithTheNormalForms) {
    struct Case {
        std::string a, b;
        int order;
    };
    const std::string invalid = "\xC3";  // a lead byte with nothing after it
    const std::vector<Case> cases = {
        {"ppt/slides/slide2.xml", "ppt/slides/slide10.xml", 1},
        {decomposed + "x", precomposed + "x", 0},  // the difference is a combining mark
        {"e\xCC\x81", "f", 1},                     // é after f, though "e" comes before "f"
        {"f", "e\xCC\x81", -1},
        {"cafe", decomposed, -1},                // the longer adds a mark to the shorter's end
        {"caf\xC3\xA9/a", "caf\xC3\xA9/b", -1},  // the same non-ASCII text before the difference
        {invalid + "a", invalid + "b", -1},      // the same invalid byte before the difference
        {"e\xCC\x81x", "e\xCC\x81x", 0},
    };
    for (const Case& c : cases) {
        const int expected = (toNFC(c.a) > toNFC(c.b)) - (toNFC(c.a) < toNFC(c.b));
        ASSERT_EQ(expected, c.order) << c.a << " / " << c.b;
        EXPECT_EQ(canonicalCompare(c.a, c.b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(canonicallyEqual(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    }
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

// Two repairs written apart, ICU's and the byte-level one the package reader uses: each
// maximal ill-formed subpart becomes one U+FFFD in both, and the byte-level one keeps what the
// string already held.
TEST(Text, ByteLevelRepairAgreesWithICU) {
    const std::string cases[] = {
        "",
        "plain ascii",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",  // two-, three- and four-byte scalars
        "\xFF",
        "\xFFlead",
        "trail\xFF",
        "a\xE2\x82",               // truncated at the end
        "a\xE2\x82z\xE2\x82\xAC",  // truncated, then valid
        "\xC0\xAF",                // overlong
        "\xED\xA0\x80x",           // encoded surrogate
        "\xF4\x90\x80\x80",        // past U+10FFFF
        "\x80\x80\xBF"
        "abc\xFE\xFF",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        std::string appended = "kept:";
        UTF8::appendReplacingInvalid(appended, bytes);
        EXPECT_EQ(appended, "kept:" + repairUTF8(bytes));
    }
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
        {"Apple", "apple", 0},        // nor break ties: a stable sort keeps the order it was given
        {"brand", "Brand", 0},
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

// The choosers' search: case folds (ß and SS, Σ and ς), accents still count.
TEST(Text, CaseInsensitiveContains) {
    const struct {
        const char* haystack;
        const char* needle;
        bool found;
    } cases[] = {
        {"Japanese (Japan)", "japan", true},
        {"ja-JP", "JA-jp", true},
        {"anything", "", true},
        {"", "x", false},
        {"Stra\xC3\x9F"
         "e",
         "STRASSE", true},
        {"\xCE\xA3\xCE\x9F\xCE\xA3", "\xCF\x82", true},
        {"Caf\xC3\xA9", "cafe", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(caseInsensitiveContains(test.haystack, test.needle), test.found)
            << test.haystack << " / " << test.needle;
    }
}

TEST(Text, BlanksAreTheTabAndTheSpaceSeparators) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {" \t Brand \t ", "Brand"},
        {"\xC2\xA0"
         "Brand"
         "\xE3\x80\x80",
         "Brand"},  // no-break space, ideographic space
        {"\xE2\x80\x8A"
         "a b"
         "\xE2\x81\x9F",
         "a b"},                     // hair space, medium mathematical space
        {"\nBrand\r", "\nBrand\r"},  // line breaks are no blanks
        {"\xE2\x80\x8B"
         "Brand",
         "\xE2\x80\x8B"
         "Brand"},                 // zero width space is not Zs
        {" \xC2", "\xC2"},         // a cut sequence stays
        {"\xC0\xA0", "\xC0\xA0"},  // an overlong space is no space
        {" \xC2\xA0 ", ""},
        {"\t Arial \t", "Arial"},
        {"\u00A0Arial\u3000", "Arial"},              // no-break space, ideographic space
        {"\u202F\u200AA B", "A B"},                  // narrow no-break space, hair space
        {"\nArial\r\n", "\nArial\r\n"},              // line breaks are no blanks
        {"\u2028Arial\u0085", "\u2028Arial\u0085"},  // nor are the line separator and NEL
        {"\u200BArial", "\u200BArial"},              // the zero-width space is a format character
        {" \u3000 ", ""},
        {"", ""},
        {" \xFF ", "\xFF"},  // invalid bytes are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimmingBlanks(c.text), c.trimmed);
    }
}

TEST(Text, ASCIICaseAndLowerCase) {
    EXPECT_TRUE(equalsIgnoringASCIICase(".XmL", ".xml"));
    EXPECT_FALSE(equalsIgnoringASCIICase(".xml", ".xm"));
    EXPECT_FALSE(equalsIgnoringASCIICase("\xC3\x89", "\xC3\xA9"));  // É and é: not ASCII
    EXPECT_EQ(asciiLowercased("Slide1.XML"), "slide1.xml");
    EXPECT_EQ(lowercased("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(lowercased("\xC4\xB0"), "i\xCC\x87");  // İ: i and a combining dot above
}

TEST(Text, QuotedEscapesWhatWouldBlurTheText) {
    EXPECT_EQ(Platform::quoted("a.xml"), "\"a.xml\"");
    EXPECT_EQ(Platform::quoted("say \"hi\"\\"), R"("say \"hi\"\\")");
    EXPECT_EQ(Platform::quoted(std::string("a\nb\tc\rd\0e\x01", 10)), R"("a\nb\tc\rd\0e\u{1}")");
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
    for (const auto& c : cases) EXPECT_EQ(Platform::isWhiteSpaceOnly(c.text), c.blank) << c.text;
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
