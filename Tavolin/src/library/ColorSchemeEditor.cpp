#include <Tavolin/library/ColorSchemeEditor.hpp>

#include <Tavolin/library/SchemeSupport.hpp>

#include <Platform/Identity.hpp>

#include <utility>

namespace Tavolin {

using Themes::SRGBColor;
using Themes::ThemeColorScheme;
using Themes::ThemeColorSlot;

namespace {

SRGBColor fromHSB(const HSB& color, double hueTurn = 0, double saturationFactor = 1, double brightnessFactor = 1) {
    return colorFromHSB(color.hue + hueTurn, color.saturation * saturationFactor, color.brightness * brightnessFactor);
}

}  // namespace

const std::vector<ColorEditorSection>& colorEditorSections() {
    using enum ThemeColorSlot;
    static const std::vector<ColorEditorSection> sections{
        {"Text / Background", "", {dark1, light1, dark2, light2}},
        {"Accent",
         "Generates Accent 2\u20136 from Accent 1 as a starting point.",
         {accent1, accent2, accent3, accent4, accent5, accent6},
         true},
        {"Links", "", {hyperlink, followedHyperlink}},
    };
    return sections;
}

ThemeColorScheme defaultColorScheme() {
    using enum ThemeColorSlot;
    static constexpr std::array<std::pair<ThemeColorSlot, const char*>, 12> defaults{{
        {dark1, "000000"},
        {light1, "FFFFFF"},
        {dark2, "44546A"},
        {light2, "E7E6E6"},
        {accent1, "4472C4"},
        {accent2, "ED7D31"},
        {accent3, "A5A5A5"},
        {accent4, "FFC000"},
        {accent5, "5B9BD5"},
        {accent6, "70AD47"},
        {hyperlink, "0563C1"},
        {followedHyperlink, "954F72"},
    }};
    ThemeColorScheme::Colors colors;
    for (const auto& [slot, hex] : defaults)
        colors.emplace(slot, Themes::ThemeColor::rgb(SRGBColor::fromHex(hex).value()));
    return ThemeColorScheme::make(Themes::ThemeID(Platform::makeUUID()), "", std::move(colors)).value();
}

std::array<SRGBColor, 5> paletteColors(PaletteHarmony harmony, const SRGBColor& accent1) {
    const HSB a = hsb(accent1);
    // The complement and the triadic colours are rounded to bytes before anything derives from them.
    const SRGBColor complement = fromHSB(a, 180);
    const HSB c = hsb(complement);
    switch (harmony) {
        case PaletteHarmony::complementary:
            return {complement, fromHSB(a, 0, 0.65, 1.25), fromHSB(c, 0, 0.65, 1.25), fromHSB(a, 0, 1, 0.72),
                    fromHSB(c, 0, 1, 0.72)};
        case PaletteHarmony::analogous:
            return {fromHSB(a, 30), fromHSB(a, -30), fromHSB(a, 60), fromHSB(a, -60), complement};
        case PaletteHarmony::triadic: {
            const SRGBColor first = fromHSB(a, 120);
            const SRGBColor second = fromHSB(a, 240);
            return {first, second, fromHSB(hsb(first), 0, 0.65, 1.25), fromHSB(hsb(second), 0, 0.65, 1.25),
                    fromHSB(a, 0, 1, 0.72)};
        }
        case PaletteHarmony::monochrome:
            return {fromHSB(a, 0, 1, 0.85), fromHSB(a, 0, 1, 0.7), fromHSB(a, 0, 0.6, 0.95), fromHSB(a, 0, 0.4, 1),
                    fromHSB(a, 0, 0.8, 0.55)};
    }
    return {};
}

SRGBColor adjustedColor(ColorAdjustment adjustment, const SRGBColor& color) {
    const HSB value = hsb(color);
    switch (adjustment) {
        case ColorAdjustment::complementary:
            return fromHSB(value, 180);
        case ColorAdjustment::lighten:
            return fromHSB(value, 0, 0.85, 1.2);
        case ColorAdjustment::darken:
            return fromHSB(value, 0, 1, 0.8);
    }
    return color;
}

std::string colorValueText(const Themes::ThemeColor& color) {
    if (const auto* rgb = color.rgbValue()) return "#" + rgb->hexString();
    return color.systemValue()->name.rawValue;
}

ColorSchemeEditor::ColorSchemeEditor(const Mode& mode, SaveAction onSave, QObject* parent)
    : SchemeEditorState(mode.initialDisplayName(), parent),
      mode_(mode),
      onSave_(std::move(onSave)),
      scheme_(mode.initialScheme(defaultColorScheme)) {}

void ColorSchemeEditor::setColor(ThemeColorSlot slot, const SRGBColor& color) {
    const auto colour = Themes::ThemeColor::rgb(color);
    if (scheme_[slot] == colour) return;
    scheme_[slot] = colour;
    Q_EMIT schemeChanged();
}

void ColorSchemeEditor::adjust(ThemeColorSlot slot, ColorAdjustment adjustment) {
    setColor(slot, adjustedColor(adjustment, displayBytes(scheme_[slot])));
}

void ColorSchemeEditor::generatePalette(PaletteHarmony harmony) {
    using enum ThemeColorSlot;
    const auto colors = paletteColors(harmony, displayBytes(scheme_[accent1]));
    const std::array<ThemeColorSlot, 5> targets{accent2, accent3, accent4, accent5, accent6};
    bool changed = false;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        const auto colour = Themes::ThemeColor::rgb(colors[index]);
        if (scheme_[targets[index]] == colour) continue;
        scheme_[targets[index]] = colour;
        changed = true;
    }
    if (changed) Q_EMIT schemeChanged();
}

void ColorSchemeEditor::save() {
    runSave([this](Reply reply) {
        ThemeColorScheme handed = scheme_;
        handed.setName(displayName());
        if (onSave_)
            onSave_(displayName(), handed, std::move(reply));
        else
            reply(false);
    });
}

}  // namespace Tavolin
