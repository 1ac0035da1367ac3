#pragma once
// Distances in points between the edges of a box and what it holds.
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct Insets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    /// The same distance on all four sides.
    static constexpr Insets all(double distance) { return {distance, distance, distance, distance}; }
    static const Insets zero;

    friend bool operator==(const Insets&, const Insets&) = default;
};

inline constexpr Insets Insets::zero{};

JSONValue encodeJSON(const Insets& insets);

/// All four keys are required.
template <>
Insets decodeJSON<Insets>(const JSONValue& json);

}  // namespace SlideCore
