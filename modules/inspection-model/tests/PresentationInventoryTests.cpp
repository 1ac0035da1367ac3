#include <gtest/gtest.h>

#include <string>

#include <PresentationModel/PresentationInventory.hpp>

#include "Samples.hpp"

namespace PresentationModel {
namespace {

std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(PreviewText, KeepsTheFirst80UserPerceivedCharacters) {
    const std::string eAcute = "e\xCC\x81";                                     // e + combining acute
    const std::string thumbsUp = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";            // thumbs up + skin tone
    const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman ZWJ girl
    const std::string flagPiece = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";           // regional indicators F, R
    const std::string loneIndicator = "\xF0\x9F\x87\xA6";                       // regional indicator A
    const std::string longCluster = "e" + repeated("\xCC\x81", 5000);           // one character, 10 001 bytes
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"short run", "Quarterly results", "Quarterly results"},
        {"exactly 80", repeated("a", 80), repeated("a", 80)},
        {"81 characters", repeated("a", 81), repeated("a", 80)},
        {"combining marks", repeated(eAcute, 81), repeated(eAcute, 80)},
        {"emoji with modifiers", repeated(thumbsUp, 100), repeated(thumbsUp, 80)},
        {"joined emoji", repeated(family, 90), repeated(family, 80)},
        {"1 MB run", repeated("ab", 512 * 1024), repeated("ab", 40)},
        // Indicators pair from the start: the lone one takes the first F.
        {"1 MB of indicators", loneIndicator + repeated(flagPiece, 128 * 1024),
         (loneIndicator + repeated(flagPiece, 128 * 1024)).substr(0, 160 * 4)},
        {"one character longer than the look-ahead", repeated("a", 79) + longCluster + repeated("z", 500'000),
         repeated("a", 79) + longCluster},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto preview = makePreviewText(test.text);
        ASSERT_TRUE(preview.has_value());
        EXPECT_EQ(preview->str(), test.expected);
    }
    EXPECT_EQ(makePreviewText(""), std::nullopt);
}

TEST(PresentationInventory, OccurrencesCompareEveryField) {
    FontOccurrence withoutPreview = samples::namedFont("Arial");
    withoutPreview.previewText.reset();
    EXPECT_NE(samples::namedFont("Arial"), withoutPreview);
    EXPECT_NE(samples::namedFont("Arial"), samples::namedFont("arial"));
    // A named reference never equals a theme reference.
    FontOccurrence themed = samples::namedFont("Arial");
    themed.reference = Themes::FontReference::theme(Themes::ThemeFontRole::minor, Themes::FontScript::latin);
    EXPECT_NE(samples::namedFont("Arial"), themed);
    EXPECT_NE(samples::schemeColor("accent1"), samples::schemeColor("Accent1"));
    EXPECT_NE(samples::language("en-US"), samples::language("en-us"));
}

TEST(PresentationInventory, ColorReferenceCasesNeverMeet) {
    EXPECT_NE(ColorReference::scheme(SchemeColorName("1F4E79")), ColorReference::rgb({0x1F, 0x4E, 0x79}));
    EXPECT_EQ(ColorReference::rgb({1, 2, 3}), ColorReference::rgb({1, 2, 3}));
}

TEST(PresentationInventory, SequencesKeepOrderWhilePartCountsCompareAsMaps) {
    PresentationInventory inventory{{samples::namedFont("Arial"), samples::themeFont()}, {}, {}, {}};
    PresentationInventory reordered{{samples::themeFont(), samples::namedFont("Arial")}, {}, {}, {}};
    EXPECT_NE(inventory, reordered);

    for (const auto kind : allCases<PresentationPartKind>()) inventory.partCounts[kind] = 0;
    const auto kinds = allCases<PresentationPartKind>();
    for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) reordered.partCounts[*kind] = 0;
    reordered.fonts = inventory.fonts;
    EXPECT_EQ(inventory, reordered);
    EXPECT_EQ(std::hash<PresentationInventory>{}(inventory), std::hash<PresentationInventory>{}(reordered));
}

}  // namespace
}  // namespace PresentationModel
