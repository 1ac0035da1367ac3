// Font resolution: script classes, lookups by name with the Office stand-ins,
// fallback by script and language, traits, and how characters form spans.
#include <gtest/gtest.h>

#include <Orvessa/PresentationRendering/FontCatalog.hpp>
#include <Orvessa/PresentationRendering/FontResolver.hpp>

#include "TestFonts.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using Script = FontResolver::Script;
using PresentationModel::LayoutRun;

// Looks fonts up by name and splits runs of text into spans, then compares the PostScript names,
// notices and remembered lookups with what the tests' font configuration should give. Span tests
// pass a run through spansOf, which resolves it with a new FontResolver and reduces the result to
// comparable values. Name tests call the resolver directly, so they can also look at its cache and
// its set of missing names. The fixture's setup has to run before these lookups, since the
// expected faces depend on that configuration.
std::string fallbackNotice(const std::string& families, const std::string& font) {
    return "フォント " + families + " または必要な字形が使えないため、" + font + " を使用しました。";
}
std::string traitNotice(const std::string& font, const std::string& traits) {
    return font + " は指定された" + traits + "を持たないため、利用できる書式で描画します。";
}

// Keeps only what the tests compare. The notice stays optional, so a span without one differs from
// a span with an empty one.
struct SpanView {
    std::u16string text;
    std::string font;
    std::optional<std::string> notice;
    bool operator==(const SpanView&) const = default;
};
// Lets a failed comparison print its spans. UTF-16 text cannot be written to a narrow stream, so
// its length in code units stands for it, and "-" marks a missing notice.
std::ostream& operator<<(std::ostream& out, const SpanView& span) {
    return out << "{" << span.text.size() << " units, " << span.font << ", " << span.notice.value_or("-") << "}";
}

// Each call makes its own resolver, so fonts cached or names found missing in one run cannot
// affect the next expectation.
std::vector<SpanView> spansOf(const LayoutRun& run) {
    FontResolver resolver;
    std::vector<SpanView> views;
    for (const ResolvedFontSpan& span : resolver.spans(run)) {
        views.push_back({span.text, span.font.postScriptName(), span.notice});
    }
    return views;
}

class FontResolverTest : public testing::Test {
protected:
    // The returned run is dropped: the call is made for its side effect of putting the tests' font
    // configuration in place.
    void SetUp() override { TestFonts::run("", {}, 0); }
};

TEST_F(FontResolverTest, ClassesCharactersByScriptAndLanguage) {
    struct Case {
        std::u16string character;
        std::optional<std::string> language;
        std::optional<Script> expected;
    };
    // The ideograph U+6F22 follows the language and counts as Japanese when none is given, while
    // kana stay Japanese under zh-CN and Hangul stays East Asian under ja-JP. The full-width
    // letter U+FF41 is Japanese only under a Japanese tag, in either letter case. A space, "!" and
    // the Arabic digit U+0663 have no class of their own, although the digit 7 is Latin.
    const std::vector<Case> cases{
        {u"\u6F22", "zh-CN", Script::eastAsian},
        {u"\u6F22", "ko", Script::eastAsian},
        {u"\u6F22", "ja-JP", Script::japanese},
        {u"\u6F22", std::nullopt, Script::japanese},
        {u"\u3042", "zh-CN", Script::japanese},
        {u"\uAC00", "ja-JP", Script::eastAsian},
        {u"\uAC00", std::nullopt, Script::eastAsian},
        {u"\uFF41", "ja", Script::japanese},
        {u"\uFF41", "en", Script::eastAsian},
        {u"\uFF41", "JA-jp", Script::japanese},
        {u"\u3001", "en-US", Script::japanese},
        {u"e\u0301", "en", Script::latin},
        {u"7", std::nullopt, Script::latin},
        {u"\u00E9", std::nullopt, Script::latin},
        {u"\U0001F600", std::nullopt, Script::complexScript},
        {u"\u0628", "ar", Script::complexScript},
        {u"\u0905", std::nullopt, Script::complexScript},
        {u" ", std::nullopt, std::nullopt},
        {u"!", "en", std::nullopt},
        {u"\u0663", "ar", std::nullopt},
    };
    for (const Case& c : cases) {
        // Only the first code unit is shown, so U+1F600 appears in the trace as its high
        // surrogate, d83d. The cast makes it print as a number.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.character[0]) << " "
                                        << c.language.value_or("none"));
        EXPECT_EQ(FontResolver::script(c.character, c.language), c.expected);
    }
}

TEST_F(FontResolverTest, NormalizesNamesToLettersMarksAndNumbers) {
    EXPECT_EQ(FontResolver::normalized("SF Pro-Text"), "sfprotext");
    // Full-width letters are lowered but stay full-width, so this name does not become the same
    // key as one typed in ASCII letters.
    EXPECT_EQ(FontResolver::normalized("ＭＳ Ｐゴシック"), "ｍｓｐゴシック");
    EXPECT_EQ(FontResolver::normalized("Noto_Sans (CJK) 2"), "notosanscjk2");
    // A name made only of separators leaves an empty key.
    EXPECT_EQ(FontResolver::normalized(" .-"), "");
}

TEST_F(FontResolverTest, FindsFontsByAnyOfTheirNamesOnce) {
    FontResolver resolver;
    struct Case {
        std::string name;
        std::string postScriptName;
    };
    // Covers a family name, a PostScript name and a family with its style words, with changes of
    // case and separators that must not matter.
    const std::vector<Case> cases{
        {"Carlito", "Carlito"},
        {"liberation-sans", "LiberationSans"},
        {"LiberationSans-Bold", "LiberationSans-Bold"},
        {"liberation serif bold italic", "LiberationSerif-BoldItalic"},
        {"DEJAVU SANS", "DejaVuSans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Font> font = resolver.named(c.name, 18);
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->postScriptName(), c.postScriptName);
        EXPECT_EQ(font->pointSize(), 18);
    }
    // A cache key is the name and the size with one decimal, so 18 is written as 18.0 and 10.5
    // stays as it is.
    EXPECT_TRUE(resolver.cache().contains("Carlito/18.0"));
    std::size_t cached = resolver.cache().size();
    // Asking again for the same name and size must reuse the entry; a new size below gets an entry
    // of its own.
    resolver.named("Carlito", 18);
    EXPECT_EQ(resolver.cache().size(), cached);
    ASSERT_TRUE(resolver.named("Carlito", 24).has_value());
    EXPECT_TRUE(resolver.cache().contains("Carlito/24.0"));
    EXPECT_TRUE(resolver.named("Carlito", 10.5).has_value());
    EXPECT_TRUE(resolver.cache().contains("Carlito/10.5"));
}

TEST_F(FontResolverTest, RemembersMissingFamiliesButNotThemeReferences) {
    FontResolver resolver;
    EXPECT_FALSE(resolver.named("Aptos", 18));
    EXPECT_FALSE(resolver.named("Aptos", 18));
    // Two failed lookups leave one entry, keyed by name and size in the same form as the cache.
    EXPECT_EQ(resolver.unavailable(), (std::set<std::string>{"Aptos/18.0"}));
    // A theme reference and an empty name also give no font, but neither is recorded as a missing
    // family, so the count stays at one.
    EXPECT_FALSE(resolver.named("+mn-lt", 18));
    EXPECT_FALSE(resolver.named("", 18));
    EXPECT_EQ(resolver.unavailable().size(), 1u);
    EXPECT_TRUE(resolver.cache().empty());
}

TEST_F(FontResolverTest, GivesTheSystemFontForSFProNames) {
    Font system = FontCatalog::systemFont(std::string("en"), 12);
    for (std::string name : {"SF Pro Text", "sf-pro", "SFPro", "SF Pro Display"}) {
        SCOPED_TRACE(name);
        // A new resolver for each spelling makes every lookup find the font by itself, not through
        // an earlier entry.
        FontResolver resolver;
        std::optional<Font> font = resolver.named(name, 12);
        ASSERT_TRUE(font.has_value());
        EXPECT_TRUE(FontResolver::sameFont(*font, system));
    }
}

TEST_F(FontResolverTest, ResolvesOfficeFamiliesToMetricCompatibleFonts) {
    // The Latin and the native spelling of a family must reach the same face, as the two names of
    // Malgun Gothic do.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Calibri", "Carlito"},
        {"Cambria", "Caladea-Regular"},
        {"Arial", "LiberationSans"},
        {"Times New Roman", "LiberationSerif"},
        {"Courier New", "LiberationMono"},
        {"MS Gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"Meiryo", "NotoSansCJKjp-Regular"},
        {"游明朝", "NotoSerifCJKjp-Regular"},
        {"Malgun Gothic", "NotoSansCJKkr-Regular"},
        {"맑은 고딕", "NotoSansCJKkr-Regular"},
        {"Batang", "NotoSerifCJKkr-Regular"},
    };
    for (const auto& [family, postScriptName] : cases) {
        SCOPED_TRACE(family);
        FontResolver resolver;
        std::optional<Font> font = resolver.named(family, 12);
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->postScriptName(), postScriptName);
    }
    LayoutRun run = TestFonts::run("Hi", "Calibri", 12);
    run.bold = true;
    EXPECT_EQ(spansOf(run), (std::vector<SpanView>{{u"Hi", "Carlito-Bold", std::nullopt}}));
}

TEST_F(FontResolverTest, KeepsJapaneseFamiliesForTheSpaceAfterJapaneseText) {
    LayoutRun run = TestFonts::run(" A\u65E5\u672C A", "Carlito", 12);
    run.eastAsianFontFamily = "MS Gothic";
    run.language = "ja-JP";
    // A space has no script, so it joins the text around it: the leading one goes with the "A"
    // after it, and the one after the ideographs stays in their font. The six characters therefore
    // form three spans.
    EXPECT_EQ(spansOf(run), (std::vector<SpanView>{{u" A", "Carlito", std::nullopt},
                                                   {u"\u65E5\u672C ", "IPAGothic", std::nullopt},
                                                   {u"A", "Carlito", std::nullopt}}));
}

TEST_F(FontResolverTest, FallsBackWhenNoNamedFamilyHasTheGlyphs) {
    struct Case {
        const char* name;
        LayoutRun run;
        std::vector<SpanView> expected;
    };
    LayoutRun arabic = TestFonts::run("\u0628\u0627", "Carlito", 12);
    arabic.language = "ar";
    LayoutRun missingLatin = TestFonts::run("Ab", "Aptos", 12);
    LayoutRun japanese = TestFonts::run("\u65E5", "Carlito", 12);
    LayoutRun korean = TestFonts::run("\uD55C", std::nullopt, 12);
    korean.language = "ko-KR";
    // The notice names the run's main family even for Arabic or an ideograph, because these runs
    // set no family for those scripts. With no family at all it says 未指定.
    const std::vector<Case> cases{
        {"a Latin family that is not installed uses the English system font",
         missingLatin,
         {{u"Ab", "DejaVuSans", fallbackNotice("Aptos", "DejaVuSans")}}},
        {"Arabic without a complex-script family finds a font that draws it",
         arabic,
         {{u"\u0628\u0627", "DejaVuSans", fallbackNotice("Carlito", "DejaVuSans")}}},
        {"an ideograph without an East Asian family falls back under Japanese",
         japanese,
         {{u"\u65E5", "NotoSansCJKjp-Regular", fallbackNotice("Carlito", "NotoSansCJKjp-Regular")}}},
        {"Hangul with no family at all",
         korean,
         {{u"\uD55C", "NotoSansCJKjp-Regular", fallbackNotice("未指定", "NotoSansCJKjp-Regular")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spansOf(c.run), c.expected);
    }
}

TEST_F(FontResolverTest, AMissingFamilyFallsBackToAFaceOfItsGenericFamily) {
    // The test configuration gives Georgia and Consolas their generic families, as the machine's rules do.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Georgia", "DejaVuSerif"},
        {"Consolas", "DejaVuSansMono"},
        {"Verdana", "DejaVuSans"},
        {"No Such Family Anywhere", "DejaVuSans"},
    };
    for (const auto& [family, face] : cases) {
        SCOPED_TRACE(family);
        // The notice pairs the family asked for with the face used. Verdana and a made-up name
        // both end at DejaVuSans.
        EXPECT_EQ(spansOf(TestFonts::run("Ab", family, 12)),
                  (std::vector<SpanView>{{u"Ab", face, fallbackNotice(family, face)}}));
    }
}

TEST_F(FontResolverTest, UsesTheFacesAFamilyHasAndNamesTheMissingTraits) {
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        SpanView expected;
    };
    // A missing trait is dropped alone: bold italic keeps the italic face, and its notice names
    // only bold.
    const std::vector<Case> cases{
        {"plain", false, false, {u"ab", "TavolinProbe-Regular", std::nullopt}},
        {"italic", false, true, {u"ab", "TavolinProbe-Italic", std::nullopt}},
        {"bold without a bold face",
         true,
         false,
         {u"ab", "TavolinProbe-Regular", traitNotice("TavolinProbe-Regular", "太字")}},
        {"bold italic with only an italic face",
         true,
         true,
         {u"ab", "TavolinProbe-Italic", traitNotice("TavolinProbe-Italic", "太字")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRun run = TestFonts::run("ab", TestFonts::probeFamily, 12);
        run.bold = c.bold;
        run.italic = c.italic;
        EXPECT_EQ(spansOf(run), std::vector<SpanView>{c.expected});
    }
    LayoutRun both = TestFonts::run("ab", "Aptos", 12);
    both.bold = true;
    // Bold is carried over to the fallback family, which has a bold face. The one notice is
    // therefore about the fallback, and it names the bold face.
    EXPECT_EQ(spansOf(both),
              (std::vector<SpanView>{{u"ab", "DejaVuSans-Bold", fallbackNotice("Aptos", "DejaVuSans-Bold")}}));
}

TEST_F(FontResolverTest, NeverMergesOneFontUnderDifferentNotices) {
    // "A" falls back to DejaVu Sans; the Arabic letter gets DejaVu Sans by name.
    LayoutRun run = TestFonts::run("A\u0628", "Aptos", 12);
    run.complexScriptFontFamily = "DejaVu Sans";
    // Both spans use the same font, but only the first is a fallback. Joining them would put its
    // notice on text drawn in the font it asked for, or lose the notice.
    EXPECT_EQ(spansOf(run), (std::vector<SpanView>{{u"A", "DejaVuSans", fallbackNotice("Aptos", "DejaVuSans")},
                                                   {u"\u0628", "DejaVuSans", std::nullopt}}));
    EXPECT_TRUE(spansOf(TestFonts::run("", "Carlito", 12)).empty());
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
