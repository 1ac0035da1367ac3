#pragma once
// The colour scheme editor's state: the name and the twelve colours of one
// scheme, with a palette generator that derives Accent 2 to Accent 6 from
// Accent 1 and three quick adjustments per colour. Every colour calculation
// starts from the slot's drawn colour (a system colour counts as its
// fallback, or black or white) and stores a plain RGB colour; the other
// slots, the scheme's identity and its name are left alone. Headless: the
// sheet (TavolinWidgets) draws it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <Tavolin/library/SchemeEditorState.hpp>

#include <Themes/SRGBColor.hpp>
#include <Themes/ThemeColor.hpp>
#include <Themes/ThemeColorScheme.hpp>

namespace Tavolin {

/// The ways "Generate Palette…" derives the accents, in menu order.
enum class PaletteHarmony { complementary, analogous, triadic, monochrome };
/// The adjustments of one colour, in menu order.
enum class ColorAdjustment { complementary, lighten, darken };

struct PaletteHarmonyItem {
    PaletteHarmony harmony;
    const char* label;
};
inline constexpr std::array<PaletteHarmonyItem, 4> paletteHarmonyItems{{
    {PaletteHarmony::complementary, "Complementary"},
    {PaletteHarmony::analogous, "Analogous"},
    {PaletteHarmony::triadic, "Triadic"},
    {PaletteHarmony::monochrome, "Monochrome"},
}};

struct ColorAdjustmentItem {
    ColorAdjustment adjustment;
    const char* label;
};
inline constexpr std::array<ColorAdjustmentItem, 3> colorAdjustmentItems{{
    {ColorAdjustment::complementary, "Complementary"},
    {ColorAdjustment::lighten, "Lighten"},
    {ColorAdjustment::darken, "Darken"},
}};

/// One section of the editor's form: its header and footer (empty for none) and its colour rows.
struct ColorEditorSection {
    const char* header;
    const char* footer;
    std::vector<Themes::ThemeColorSlot> slots;
    /// The section whose header carries "Generate Palette…".
    bool generatesPalette = false;
};
/// The colour sections, after the name's: text and background, accents, links.
const std::vector<ColorEditorSection>& colorEditorSections();

/// The twelve default theme colours under a new identity and an empty name.
Themes::ThemeColorScheme defaultColorScheme();

/// Accent 2 to Accent 6 of a harmony, from the colour of Accent 1.
std::array<Themes::SRGBColor, 5> paletteColors(PaletteHarmony harmony, const Themes::SRGBColor& accent1);
/// A colour adjusted.
Themes::SRGBColor adjustedColor(ColorAdjustment adjustment, const Themes::SRGBColor& color);
/// "#4472C4" for an RGB colour; the stored name of a system colour.
std::string colorValueText(const Themes::ThemeColor& color);

class ColorSchemeEditor : public SchemeEditorState {
    Q_OBJECT

public:
    using Mode = SchemeEditorMode<Themes::ThemeColorScheme>;
    /// The caller's save: the name as typed, the scheme (named so), and the reply to give once done.
    using SaveAction =
        std::function<void(const std::string& displayName, const Themes::ThemeColorScheme& scheme, Reply reply)>;

    static constexpr const char* paletteMenuTitle = "Generate Palette\u2026";
    static constexpr const char* adjustMenuLabel = "Adjust this color";

    ColorSchemeEditor(const Mode& mode, SaveAction onSave, QObject* parent = nullptr);

    const Mode& mode() const { return mode_; }
    const Themes::ThemeColorScheme& scheme() const { return scheme_; }

    /// A colour chosen in a slot's colour well.
    void setColor(Themes::ThemeColorSlot slot, const Themes::SRGBColor& color);
    void adjust(Themes::ThemeColorSlot slot, ColorAdjustment adjustment);
    /// Rewrites Accent 2 to Accent 6 from Accent 1.
    void generatePalette(PaletteHarmony harmony);

    void save() override;

private:
    Mode mode_;
    SaveAction onSave_;
    Themes::ThemeColorScheme scheme_;
};

}  // namespace Tavolin
