#pragma once
// Vector paths in node-local points. Arcs are no commands: whoever produces a
// path turns them into cubic segments first.
#include <optional>
#include <variant>
#include <vector>

#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Platform/Enumeration.hpp>

namespace Orvessa::PresentationModel {

struct LayoutPathCommand {
    /// Starts a new subpath at the point.
    struct Move {
        LayoutPoint point;
        bool operator==(const Move&) const = default;
    };
    /// A straight segment to the point.
    struct Line {
        LayoutPoint point;
        bool operator==(const Line&) const = default;
    };
    struct Quadratic {
        LayoutPoint control;
        LayoutPoint end;
        bool operator==(const Quadratic&) const = default;
    };
    struct Cubic {
        LayoutPoint control1;
        LayoutPoint control2;
        LayoutPoint end;
        bool operator==(const Cubic&) const = default;
    };
    /// Closes the current subpath with a straight segment to its start.
    struct Close {
        bool operator==(const Close&) const = default;
    };
    using Case = std::variant<Move, Line, Quadratic, Cubic, Close>;

    Case value;

    LayoutPathCommand() = default;
    template <class C>
    requires std::is_constructible_v<Case, C> LayoutPathCommand(C command) : value(std::move(command)) {}

    static LayoutPathCommand move(LayoutPoint point) { return Move{point}; }
    static LayoutPathCommand line(LayoutPoint point) { return Line{point}; }
    static LayoutPathCommand quadratic(LayoutPoint control, LayoutPoint end) { return Quadratic{control, end}; }
    static LayoutPathCommand cubic(LayoutPoint control1, LayoutPoint control2, LayoutPoint end) {
        return Cubic{control1, control2, end};
    }
    static LayoutPathCommand close() { return Close{}; }

    bool operator==(const LayoutPathCommand&) const = default;
};

enum class LayoutFillRule { nonzero, evenodd };

constexpr std::array<std::pair<LayoutFillRule, std::string_view>, 2> enumerationCases(LayoutFillRule) {
    return {{{LayoutFillRule::nonzero, "nonzero"}, {LayoutFillRule::evenodd, "evenodd"}}};
}

/// One drawable path of a node. A flag whose node has no fill (or no stroke)
/// paints nothing for that flag.
struct LayoutPath {
    std::vector<LayoutPathCommand> commands{};
    bool fill = false;
    bool stroke = false;
    /// Winding rule for filling and for clipping a gradient to the path; absent means nonzero.
    std::optional<LayoutFillRule> fillRule{};

    bool operator==(const LayoutPath&) const = default;
};

}  // namespace Orvessa::PresentationModel
