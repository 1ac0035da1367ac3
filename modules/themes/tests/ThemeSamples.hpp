#pragma once
// Values shared by the theme tests.
#include <Themes/ThemeDesign.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ThemeSamples {

/// A file under modules/themes/tests/fixtures.
inline std::filesystem::path fixture(const std::string& name) {
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "modules/themes/tests/fixtures" / name;
}

inline Themes::SRGBColor hex(std::string_view text) {
    return *Themes::SRGBColor::fromHex(text);
}

/// The usual twelve colors, with dark1 and light1 replaceable.
inline Themes::ThemeColorScheme colorScheme(std::string id, std::string name, Themes::ThemeColor dark1,
                                            Themes::ThemeColor light1) {
    using Themes::ThemeColor;
    using Themes::ThemeColorSlot;
    Themes::ThemeColorScheme::Colors colors = {
        {ThemeColorSlot::dark1, std::move(dark1)},
        {ThemeColorSlot::light1, std::move(light1)},
        {ThemeColorSlot::dark2, ThemeColor::rgb(hex("44546A"))},
        {ThemeColorSlot::light2, ThemeColor::rgb(hex("E7E6E6"))},
        {ThemeColorSlot::accent1, ThemeColor::rgb(hex("4472C4"))},
        {ThemeColorSlot::accent2, ThemeColor::rgb(hex("ED7D31"))},
        {ThemeColorSlot::accent3, ThemeColor::rgb(hex("A5A5A5"))},
        {ThemeColorSlot::accent4, ThemeColor::rgb(hex("FFC000"))},
        {ThemeColorSlot::accent5, ThemeColor::rgb(hex("5B9BD5"))},
        {ThemeColorSlot::accent6, ThemeColor::rgb(hex("70AD47"))},
        {ThemeColorSlot::hyperlink, ThemeColor::rgb(hex("0563C1"))},
        {ThemeColorSlot::followedHyperlink, ThemeColor::rgb(hex("954F72"))},
    };
    return *Themes::ThemeColorScheme::make(Themes::ThemeID(std::move(id)), std::move(name), std::move(colors));
}

inline Themes::ThemeColorScheme officeColors() {
    using Themes::ThemeColor;
    return colorScheme("colors-1", "Brand Colors",
                       ThemeColor::system(Themes::SystemThemeColor("windowText"), hex("000000")),
                       ThemeColor::system(Themes::SystemThemeColor("window"), hex("FFFFFF")));
}

/// The two designs of fixtures/Theme Designs.json.
inline std::vector<Themes::ThemeDesign> twoDesigns() {
    using namespace Themes;
    ThemeFontScheme brandFonts{ThemeID("fonts-1"), "Brand Fonts", {}, {}};
    brandFonts.major.latin = FontName("Calibri Light");
    brandFonts.major.eastAsian = FontName("游ゴシック");
    brandFonts.major.supplemental = {{ScriptTag("Jpan"), FontName("メイリオ")},
                                     {ScriptTag("Hang"), FontName("맑은 고딕")}};
    brandFonts.minor.latin = FontName("Calibri");

    ThemeDesign brand{ThemeID("8F0B6A52-1C3D-4E5F-9A7B-0C1D2E3F4A5B"),
                      "Caf\u00e9 & \"Brand\"",
                      brandFonts,
                      officeColors(),
                      "Office",
                      std::nullopt};
    ThemeDesign plain{ThemeID("D2"),
                      "",
                      ThemeFontScheme{ThemeID("fonts-2"), "", {}, {}},
                      colorScheme("colors-2", "Plain", ThemeColor::system(SystemThemeColor("windowText")),
                                  ThemeColor::rgb(hex("FFFFFF"))),
                      std::nullopt,
                      "Blue Warm"};
    return {brand, plain};
}

}  // namespace ThemeSamples
