#pragma once
// Prepares a stroke so that its dashes and line ends come out the way Office
// draws them: a path is split into subpaths with their end points and end
// directions, the shaft of an open subpath stops short of its line ends, and a
// closed dashed outline with square caps starts its dash pattern on a corner.
// Pure computation on values. The work of one `project` call is bounded
// whatever its input: at most 50,000 planned dash intervals and 50,000
// flattened points, subdivision at most 16 deep. What can only be
// approximated is said by a subpath's status, never by an exception.
#include <optional>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/LayoutPath.hpp>
#include <Orvessa/PresentationModel/LayoutStroke.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationModel::LineStrokeGeometry {

/// One end of an open subpath: the direction from `toward` to `point` points
/// out of the line at that end.
struct Endpoint {
    LayoutPoint point;
    LayoutPoint toward;

    bool operator==(const Endpoint&) const = default;
};

/// What became of the dash pattern of a closed subpath.
enum class ClosedDashStatus {
    /// Nothing to adjust: solid, an SVG dash, or not closed.
    none,
    /// A straight outline re-ordered to start on its last corner, phase shifted.
    adjusted,
    /// An outline with curves re-ordered and phase shifted, placed on the output outline.
    approximatedCurve,
    /// Left as drawn: caps other than square, or no corner to start on.
    unresolved,
    /// Left as drawn: the interval or flattening budget ran out, or the pattern's numbers are unusable.
    budgetExceeded,
};

/// The message the stroke drawing reports for a status; none for `none` and `adjusted`.
std::optional<std::string_view> notice(ClosedDashStatus status);

struct Subpath {
    /// The subpath's commands as read, starting with a move.
    std::vector<LayoutPathCommand> original{};
    /// What to stroke: the original, trimmed under line ends or re-ordered; may be empty.
    std::vector<LayoutPathCommand> shaft{};
    /// Only on open subpaths, and only when line ends are drawn.
    std::optional<Endpoint> start{};
    std::optional<Endpoint> end{};
    /// The trim cut a curve, measured by chords.
    bool approximatedCurveTrim = false;
    double dashPhase = 0;
    ClosedDashStatus closedDashStatus = ClosedDashStatus::none;

    bool operator==(const Subpath&) const = default;
};

/// The subpaths of `commands`, in path order. `decorations` records end points
/// and trims shafts under the line ends. `curveOutputTransform` maps node
/// points to output pixels; without a usable one a closed dotted curve is
/// never flattened.
std::vector<Subpath> project(const std::vector<LayoutPathCommand>& commands, const LayoutStroke& stroke,
                             bool decorations, const std::optional<LayoutTransform>& curveOutputTransform);

/// The dash pattern to draw with: for a DrawingML stroke with round or square
/// caps each dash is shortened and each gap lengthened by the width (an odd
/// pattern repeated once first), so the caps keep the stored lengths; any
/// other stroke keeps its stored pattern.
std::vector<double> dashLengths(const LayoutStroke& stroke);

struct OpenArrow {
    /// Length of each wing.
    double leg = 0;
    /// How far behind the end point the apex sits, so that the outer corner of the stroked wings lies on it.
    double inset = 0;
};

OpenArrow openArrow(const LayoutLineEnd& end, double strokeWidth);

/// The line end drawn at the start (or end) of a stroke: its decoration when
/// present, else a triangle when the end's arrow flag is set and none when it
/// is clear, both of width and length 3.
LayoutLineEnd startEnd(const LayoutStroke& stroke);
LayoutLineEnd endEnd(const LayoutStroke& stroke);

}  // namespace Orvessa::PresentationModel::LineStrokeGeometry
