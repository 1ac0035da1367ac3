#pragma once
// The outline of a shape, line, connector, table-cell border or chart series:
// colour, width in points, preset dash and the decorations at both ends. Where
// a stroke is optional, absent means no visible outline there.
#include <array>
#include <string_view>
#include <utility>

#include <SlideCore/Color.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

/// A line-end decoration; the raw values are DrawingML's line-end types.
enum class Arrowhead { none, triangle, stealth, diamond, oval, arrow };

constexpr std::array<std::pair<Arrowhead, std::string_view>, 6> enumerationCases(Arrowhead) {
    return {{
        {Arrowhead::none, "none"},
        {Arrowhead::triangle, "triangle"},
        {Arrowhead::stealth, "stealth"},
        {Arrowhead::diamond, "diamond"},
        {Arrowhead::oval, "oval"},
        {Arrowhead::arrow, "arrow"},
    }};
}

struct Stroke {
    /// DrawingML's preset dash values; the raw values are the case names.
    enum class Dash {
        solid,
        dot,
        dash,
        lgDash,
        dashDot,
        lgDashDot,
        lgDashDotDot,
        sysDash,
        sysDot,
        sysDashDot,
        sysDashDotDot,
    };

    Color color;
    double width = 1;  // points
    Dash dash = Dash::solid;
    Arrowhead startArrow = Arrowhead::none;  // DrawingML headEnd
    Arrowhead endArrow = Arrowhead::none;    // DrawingML tailEnd

    friend bool operator==(const Stroke&, const Stroke&) = default;
};

constexpr std::array<std::pair<Stroke::Dash, std::string_view>, 11> enumerationCases(Stroke::Dash) {
    using Dash = Stroke::Dash;
    return {{
        {Dash::solid, "solid"},
        {Dash::dot, "dot"},
        {Dash::dash, "dash"},
        {Dash::lgDash, "lgDash"},
        {Dash::dashDot, "dashDot"},
        {Dash::lgDashDot, "lgDashDot"},
        {Dash::lgDashDotDot, "lgDashDotDot"},
        {Dash::sysDash, "sysDash"},
        {Dash::sysDot, "sysDot"},
        {Dash::sysDashDot, "sysDashDot"},
        {Dash::sysDashDotDot, "sysDashDotDot"},
    }};
}

JSONValue encodeJSON(const Stroke& stroke);

/// All five keys are required; an unknown dash or arrowhead text fails.
template <>
Stroke decodeJSON<Stroke>(const JSONValue& json);

}  // namespace SlideCore
