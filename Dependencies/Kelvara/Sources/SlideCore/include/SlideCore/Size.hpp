#pragma once
// The extent of a slide or of anything else, in points. Nothing is checked:
// negative, zero and non-finite values can be stored; a NaN makes a size
// unequal to every size, itself included.
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct Size {
    double width = 0;
    double height = 0;

    static const Size widescreen;  // 16:9, 960 × 540
    static const Size standard;    // 4:3, 720 × 540

    friend bool operator==(const Size&, const Size&) = default;
};

inline constexpr Size Size::widescreen{960, 540};
inline constexpr Size Size::standard{720, 540};

JSONValue encodeJSON(const Size& size);

/// Both keys are required.
template <>
Size decodeJSON<Size>(const JSONValue& json);

}  // namespace SlideCore
