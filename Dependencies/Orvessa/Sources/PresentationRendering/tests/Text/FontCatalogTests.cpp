// The font catalog over the tests' own font configuration: system fonts per
// language, fallback by character, faces by traits, and faces that cannot open.
#include <gtest/gtest.h>

#include <stdexcept>

#include <Orvessa/PresentationRendering/FontCatalog.hpp>

#include "TestFonts.hpp"

namespace Orvessa::PresentationRendering {
namespace {

class FontCatalogTest : public testing::Test {
protected:
    void SetUp() override { TestFonts::run("", {}, 0); }
};

TEST_F(FontCatalogTest, GivesTheSansSerifFontForALanguage) {
    EXPECT_EQ(FontCatalog::systemFont(std::nullopt, 12).postScriptName(), "DejaVuSans");
    EXPECT_EQ(FontCatalog::systemFont(std::string("en-US"), 12).postScriptName(), "DejaVuSans");
    Font japanese = FontCatalog::systemFont(std::string("ja-JP"), 14);
    EXPECT_TRUE(japanese.hasCharacter(U'\u65E5')) << japanese.postScriptName();
    EXPECT_EQ(japanese.pointSize(), 14);
}

TEST_F(FontCatalogTest, FallsBackToAFaceThatCoversTheCharacter) {
    Font base = FontCatalog::systemFont(std::nullopt, 12);
    Font ideograph = FontCatalog::fontForCharacter(U"\u65E5", std::string("ja"), base);
    EXPECT_TRUE(ideograph.hasCharacter(U'\u65E5')) << ideograph.postScriptName();
    EXPECT_EQ(ideograph.pointSize(), 12);
    // The base family comes first when it has the glyph.
    EXPECT_EQ(FontCatalog::fontForCharacter(U"\u0628", std::string("ar"), base).postScriptName(), "DejaVuSans");
    // No face has a private-use character: the base font stays.
    EXPECT_EQ(FontCatalog::fontForCharacter(U"\U0010FFFD", std::nullopt, base), base);
}

TEST_F(FontCatalogTest, FindsFacesOfAFamilyByTraits) {
    Font carlito = *FontCatalog::fontNamed("Carlito", 12);
    EXPECT_EQ(FontCatalog::withTraits(carlito, {.bold = true, .italic = true})->postScriptName(), "Carlito-BoldItalic");
    EXPECT_EQ(FontCatalog::withTraits(carlito, {})->postScriptName(), "Carlito");
    Font probe = *FontCatalog::fontNamed(TestFonts::probeFamily, 12);
    EXPECT_FALSE(FontCatalog::withTraits(probe, {.bold = true}));
    EXPECT_EQ(FontCatalog::withTraits(probe, {.italic = true})->postScriptName(), "TavolinProbe-Italic");
}

TEST_F(FontCatalogTest, RefusesAFaceItCannotOpenEveryTime) {
    FontDescription missing{.file = "/nonexistent/font.ttf", .postScriptName = "Missing"};
    EXPECT_THROW(Font(missing, 12), std::runtime_error);
    EXPECT_THROW(Font(missing, 12), std::runtime_error);
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
