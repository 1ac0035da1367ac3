#pragma once
// One font description: the typefaces for Latin, East Asian and complex-script
// text, a size in points, and extra typefaces keyed by script tag (one per
// per-script font of a theme's font list). An absent member is not set at this
// level and the inherited value applies; the empty font sets nothing.
#include <map>
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct Font {
    std::optional<CanonicalText> family{};  // Latin typeface
    std::optional<double> size{};           // points
    std::optional<CanonicalText> eastAsianFamily{};
    std::optional<CanonicalText> complexScriptFamily{};
    std::map<CanonicalText, CanonicalText> supplementalFamilies{};  // script tag to typeface

    friend bool operator==(const Font&, const Font&) = default;
};

/// "supplementalFamilies" is always written, and required when reading.
JSONValue encodeJSON(const Font& font);

template <>
Font decodeJSON<Font>(const JSONValue& json);

}  // namespace SlideCore
