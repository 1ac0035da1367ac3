#pragma once
// The presentation's summary theme: a name, the title (major) and body (minor)
// fonts and the colour scheme as six-digit hex texts by slot name. Nothing is
// validated: an unknown slot or a text that is not hex is stored as given.
#include <map>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Font.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

using ThemeHexColors = std::map<CanonicalText, CanonicalText>;

struct Theme {
    CanonicalText name{};
    Font titleFont{};
    Font bodyFont{};
    ThemeHexColors colors = defaultColors();  // "dk1" ... "folHlink" to "RRGGBB"

    /// The twelve slots of the default scheme, upper-case hex.
    static ThemeHexColors defaultColors();
    /// What a presentation made without a theme carries, and what the readers
    /// leave in Presentation::theme: "Kelvara", Aptos Display and Aptos with
    /// Yu Gothic for East Asian text, the default colours.
    static Theme defaultTheme();

    friend bool operator==(const Theme&, const Theme&) = default;
};

JSONValue encodeJSON(const Theme& theme);

/// All four keys are required.
template <>
Theme decodeJSON<Theme>(const JSONValue& json);

}  // namespace SlideCore
