// The test program's fontconfig sees only DejaVu and the IPA Gothic fonts.
#include <Tavolin/InstalledFonts.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using Tavolin::installedFontNames;
using Themes::FontName;

// A family, full or PostScript name finds its font by exact spelling. The decomposed row writes
// U+30B3 U+3099 for U+30B4, so it is found only if canonically equal spellings count as one name.
TEST(InstalledFonts, NamesCoverFamilyFullPostScriptAndLocalizedNames) {
    const struct {
        const char* name;
        bool installed;
    } cases[] = {
        {"IPAGothic", true},
        {"IPA\u30B4\u30B7\u30C3\u30AF", true},        // IPAゴシック, the Japanese family name
        {"IPA\u30B3\u3099\u30B7\u30C3\u30AF", true},  // the same with ゴ decomposed
        {"IPAPGothic", true},
        {"DejaVu Sans", true},
        {"DejaVuSans", true},        // PostScript name
        {"DejaVu Sans Bold", true},  // full name
        {"dejavu sans", false},      // case matters
        {"IPAGothic ", false},       // nothing is trimmed
        {"Arial", false},
    };
    const auto& names = installedFontNames();
    for (const auto& [name, installed] : cases) EXPECT_EQ(names.contains(FontName(name)), installed) << name;
}

TEST(InstalledFonts, OnlyATypedNameNoFontAnswersToIsWarnedAbout) {
    EXPECT_EQ(Tavolin::installationWarning("IPAPGothic"), std::nullopt);
    EXPECT_EQ(Tavolin::installationWarning(""), std::nullopt);
    EXPECT_EQ(Tavolin::installationWarning("Arial"), "Not installed on this computer");
}

TEST(InstalledFonts, FamiliesAreSortedAndBuiltOnceUnderConcurrentFirstUse) {
    // The vector has its four slots before a thread starts, so the references stay valid, and each
    // thread writes its own slot without a lock.
    std::vector<const std::vector<std::string>*> seen(4);
    std::vector<std::thread> readers;
    for (auto& slot : seen) readers.emplace_back([&slot] { slot = &Tavolin::installedFontFamilies(); });
    for (auto& reader : readers) reader.join();
    // These are addresses: equal ones mean that the four callers got one list, not equal copies.
    for (const auto* families : seen) EXPECT_EQ(families, seen.front());

    const auto& families = *seen.front();
    EXPECT_NE(std::find(families.begin(), families.end(), "IPAGothic"), families.end());
    const auto sans = std::find(families.begin(), families.end(), "DejaVu Sans");
    const auto mono = std::find(families.begin(), families.end(), "DejaVu Sans Mono");
    ASSERT_NE(sans, families.end());
    // Vector iterators compare by position. "DejaVu Sans" is a prefix of "DejaVu Sans Mono", so
    // sorting puts it first.
    EXPECT_LT(sans, mono);
    // Duplicates in a sorted list are neighbours, so finding no equal pair rules them out.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

}  // namespace
