// Theme colours on screen and back, and the colour arithmetic of the colour
// scheme editor. Expected bytes were worked out by hand (exact fractions, a
// different HSV-to-RGB formula) from 4472C4 = HSB(218.4375°, 0.65306, 0.76863).
#include <Tavolin/library/ColorSchemeEditor.hpp>
#include <Tavolin/library/SchemeSupport.hpp>

#include <QColor>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace Tavolin;
using Themes::SRGBColor;
using Themes::SystemThemeColor;
using Themes::ThemeColor;

// Pins down the path of a theme colour to the screen and back, and the arithmetic that derives new
// colours from one accent. Theme colours become bytes or fractions of 255, bytes become hue,
// saturation and brightness, and palettes and adjustments change those three values before going
// back to bytes. Most results are compared as hex text, so one wrong rounding step shows up as a
// different digit. The accent 4472C4 runs through most tests, while white, black and pure red
// cover the limits.
SRGBColor hex(const char* text) {
    return SRGBColor::fromHex(text).value();
}

// Text makes a failed comparison readable, because the test output then shows the hex digits of
// all five colours.
std::array<std::string, 5> hexes(const std::array<SRGBColor, 5>& colors) {
    std::array<std::string, 5> texts;
    for (std::size_t index = 0; index < colors.size(); ++index) texts[index] = colors[index].hexString();
    return texts;
}

TEST(SchemeSupport, SlotLabelsFollowTheSlotOrder) {
    std::vector<std::string> labels;
    for (const auto slot : Themes::allThemeColorSlots) labels.push_back(slotDisplayName(slot));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Dark 1", "Light 1", "Dark 2", "Light 2", "Accent 1", "Accent 2", "Accent 3",
                                        "Accent 4", "Accent 5", "Accent 6", "Hyperlink", "Followed Hyperlink"}));
}

// A fallback stored with the colour wins over the rule by name: "windowText" with 112233 draws as
// 112233, not as black. Names are compared without regard to case, and a name that does not stand
// for text, such as "hotLight", gives white.
TEST(SchemeSupport, SystemColorsDrawAsTheirFallbackElseBlackForTextAndWhiteOtherwise) {
    const std::pair<ThemeColor, const char*> cases[] = {
        {ThemeColor::rgb(hex("4472C4")), "4472C4"},
        {ThemeColor::system(SystemThemeColor("windowText")), "000000"},
        {ThemeColor::system(SystemThemeColor("captionText")), "000000"},
        {ThemeColor::system(SystemThemeColor("WINDOWTEXT")), "000000"},
        {ThemeColor::system(SystemThemeColor("window")), "FFFFFF"},
        {ThemeColor::system(SystemThemeColor("hotLight")), "FFFFFF"},
        {ThemeColor::system(SystemThemeColor("window"), hex("FFFFFF")), "FFFFFF"},
        {ThemeColor::system(SystemThemeColor("windowText"), hex("112233")), "112233"},
    };
    for (const auto& [color, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(displayBytes(color).hexString(), expected);
    }
    // Each channel is its byte divided by 255: 44, 72 and C4 are 68, 114 and 196.
    EXPECT_EQ(displayColor(ThemeColor::rgb(hex("4472C4"))), (DisplayColor{68 / 255.0, 114 / 255.0, 196 / 255.0}));
}

TEST(SchemeSupport, DrawnColorsRoundHalvesAwayFromZero) {
    EXPECT_EQ(srgbColor(DisplayColor{0.5, 0.25, 1}).hexString(), "8040FF");  // 127.5 → 128, 63.75 → 64
    EXPECT_EQ(srgbColor(DisplayColor{-0.2, 1.3, 0}).hexString(), "00FF00");  // outside 0...1: kept to a byte
    // A colour dialog may hand back any of Qt's colour models; an invalid colour counts as black.
    EXPECT_EQ(srgbColor(QColor::fromHsv(240, 255, 255)).hexString(), "0000FF");
    EXPECT_EQ(srgbColor(QColor::fromCmykF(0, 1, 1, 0)).hexString(), "FF0000");
    EXPECT_EQ(srgbColor(QColor()).hexString(), "000000");
    // Bytes must survive the trip through QColor unchanged, or opening and accepting a colour
    // dialog would alter a scheme.
    EXPECT_EQ(srgbColor(qColor(hex("4472C4"))), hex("4472C4"));
}

// For 4472C4 the largest channel is blue, 196, and the smallest is red, 68, a span of 128. The hue
// is 240 + 60 * (68 - 114) / 128 = 218.4375, the saturation 128 / 196 and the brightness 196 /
// 255. Greys have no span and get hue 0; black must also avoid dividing by a largest channel of 0.
TEST(SchemeSupport, HueSaturationAndBrightnessOfBytes) {
    EXPECT_EQ(hsb(hex("FF0000")), (HSB{0, 1, 1}));
    EXPECT_EQ(hsb(hex("808080")), (HSB{0, 0, 128 / 255.0}));
    EXPECT_EQ(hsb(hex("000000")), (HSB{0, 0, 0}));
    EXPECT_EQ(hsb(hex("0000FF")).hue, 240);
    EXPECT_NEAR(hsb(hex("FF0080")).hue, 360 - 60 * 128 / 255.0, 1e-9);  // below red: within one turn
    const HSB accent = hsb(hex("4472C4"));
    EXPECT_DOUBLE_EQ(accent.hue, 218.4375);
    EXPECT_DOUBLE_EQ(accent.saturation, 128 / 196.0);
    EXPECT_DOUBLE_EQ(accent.brightness, 196 / 255.0);
}

// Hue is an angle and wraps, while the other two values stop at 0 and 1. For 398.4 the hue is
// 38.4, so green is 255 * 38.4 / 60 = 163.2, which rounds to A3.
TEST(SchemeSupport, HuesWrapIntoOneTurnAndSaturationAndBrightnessAreClamped) {
    const std::tuple<double, double, double, const char*> cases[] = {
        {-120, 1, 1, "0000FF"},                           // below 0: 240
        {-30, 1, 1, "FF0080"},                            // 330
        {360, 1, 1, "FF0000"},                            // one turn: 0
        {720, 1, 1, "FF0000"},  {398.4, 1, 1, "FFA300"},  // 38.4
        {0, 1.5, -1, "000000"}, {120, 2, 1.2, "00FF00"}, {200, 0, 0.5, "808080"},
    };
    for (const auto& [hue, saturation, brightness, expected] : cases) {
        SCOPED_TRACE(hue);
        EXPECT_EQ(colorFromHSB(hue, saturation, brightness).hexString(), expected);
    }
}

TEST(SchemeSupport, PalettesFromTheDefaultAccent) {
    const std::pair<PaletteHarmony, std::array<std::string, 5>> cases[] = {
        {PaletteHarmony::complementary, {"C49644", "8DB2F5", "F5D08D", "31528D", "8D6C31"}},
        {PaletteHarmony::analogous, {"5644C4", "44B2C4", "9644C4", "44C496", "C49644"}},
        {PaletteHarmony::triadic, {"C44472", "72C444", "F58DB2", "B2F58D", "31528D"}},
        {PaletteHarmony::monochrome, {"3A61A7", "305089", "718BBA", "91A3C4", "33486C"}},
    };
    for (const auto& [harmony, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(harmony));
        EXPECT_EQ(hexes(paletteColors(harmony, hex("4472C4"))), expected);
    }
}

TEST(SchemeSupport, PalettesOfGreysAndOfAPureRed) {
    // White has no saturation: the brightness factor 1.25 is clamped, 0.72 gives B8.
    EXPECT_EQ(hexes(paletteColors(PaletteHarmony::complementary, hex("FFFFFF"))),
              (std::array<std::string, 5>{"FFFFFF", "FFFFFF", "FFFFFF", "B8B8B8", "B8B8B8"}));
    // White shows the brightness factors alone, as it has no saturation to change: 0.85, 0.7,
    // 0.95, 1 and 0.55 of 255 give D9, B3, F2, FF and 8C.
    EXPECT_EQ(hexes(paletteColors(PaletteHarmony::monochrome, hex("FFFFFF"))),
              (std::array<std::string, 5>{"D9D9D9", "B3B3B3", "F2F2F2", "FFFFFF", "8C8C8C"}));
    // Black has brightness 0, which no factor can raise, so every listed harmony must give five
    // blacks.
    for (const auto& item : paletteHarmonyItems)
        EXPECT_EQ(hexes(paletteColors(item.harmony, hex("000000"))),
                  (std::array<std::string, 5>{"000000", "000000", "000000", "000000", "000000"}));
    // Red's analogous hues 330 and 300 come from hues below 0; its triad's second colour from 240.
    EXPECT_EQ(hexes(paletteColors(PaletteHarmony::analogous, hex("FF0000"))),
              (std::array<std::string, 5>{"FF8000", "FF0080", "FFFF00", "FF00FF", "00FFFF"}));
    // The lighter pair keeps 0.65 of the saturation, so the low channels are 255 * 0.35 = 89.25,
    // or 59.
    EXPECT_EQ(hexes(paletteColors(PaletteHarmony::triadic, hex("FF0000"))),
              (std::array<std::string, 5>{"00FF00", "0000FF", "59FF59", "5959FF", "B80000"}));
}

// Lightening fits 1.2 times the brightness, 196 to 235.2 or EB, with less saturation. Darkening
// fits 0.8, 196 to 156.8 or 9D, and leaves the saturation alone.
TEST(SchemeSupport, AdjustmentsOfTheDefaultAccent) {
    EXPECT_EQ(adjustedColor(ColorAdjustment::complementary, hex("4472C4")).hexString(), "C49644");
    EXPECT_EQ(adjustedColor(ColorAdjustment::lighten, hex("4472C4")).hexString(), "6998EB");
    EXPECT_EQ(adjustedColor(ColorAdjustment::darken, hex("4472C4")).hexString(), "365B9D");
    // The complementary palette's Accent 2 is the complementary adjustment of Accent 1.
    EXPECT_EQ(paletteColors(PaletteHarmony::complementary, hex("4472C4"))[0],
              adjustedColor(ColorAdjustment::complementary, hex("4472C4")));
}

}  // namespace
