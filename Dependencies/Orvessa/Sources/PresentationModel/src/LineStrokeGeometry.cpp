/*
 * Splits a path into subpaths and works out the shaft to stroke for each: an open one may be
 * shortened under its line ends, and a closed dashed one may get a new starting point. project
 * feeds the commands in order to one Projector, which completes a subpath at each move, at each
 * close and in finished. The current and start points carry over from one subpath to the next. The
 * interval and point budgets belong to the whole call, so an early subpath can leave less for a
 * later one.
 */
#include <Orvessa/PresentationModel/LineStrokeGeometry.hpp>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "StrokeSegment.hpp"

namespace Orvessa::PresentationModel::LineStrokeGeometry {
namespace {

/// Dash intervals one stroked path may plan over all its closed subpaths.
constexpr double intervalBudget = 50'000;
/// Points one stroked path may flatten its closed dotted curves into.
constexpr long pointBudget = 50'000;
/// Width and length factor of a line end that only an arrow flag asks for.
constexpr double defaultLineEndSize = 3;

// Round and square caps reach half the stroke width beyond the end of a line.
bool capExtends(const LayoutStroke& stroke) {
    return stroke.cap == LayoutLineCap::round || stroke.cap == LayoutLineCap::square;
}

bool isSVG(const LayoutStroke& stroke) {
    return stroke.source == LayoutStrokeSource::svg;
}

// An explicit decoration wins over the arrow flag, even when its kind is none.
LayoutLineEnd effectiveEnd(const std::optional<LayoutLineEnd>& decoration, bool arrow) {
    if (decoration) return *decoration;
    return {arrow ? LayoutLineEndKind::triangle : LayoutLineEndKind::none, defaultLineEndSize, defaultLineEndSize};
}

/// How far the shaft stops short of an end, so that its cap hides under the head.
double shaftInset(const LayoutLineEnd& end, const LayoutStroke& stroke) {
    const double w = stroke.width;
    const double cap = capExtends(stroke) ? w / 2 : 0;
    switch (end.kind) {
        case LayoutLineEndKind::none:
        case LayoutLineEndKind::diamond:
        case LayoutLineEndKind::oval:
            return 0;
        case LayoutLineEndKind::triangle:
            // With width 2, length 3 and a round cap this gives 1 + 2 * 2.5 = 6. A length below
            // 0.5 leaves just the cap's share.
            return cap + std::max(w * (end.length - 0.5), 0.0);
        case LayoutLineEndKind::stealth:
            return cap + 0.6 * end.length * w;
        case LayoutLineEndKind::arrow:
            return cap + openArrow(end, w).inset;
    }
    return 0;
}

/// The start: the first point of the first segment that leaves its own first point.
std::optional<Endpoint> startOf(const std::vector<StrokeSegment>& segments, LayoutPoint startPoint) {
    for (const StrokeSegment& segment : segments) {
        // Control points count too, so a curve whose first control point lies on its start still
        // yields a second point away from it.
        for (int i = 1; i < segment.count; ++i) {
            if (!isSamePoint(segment.points[i], segment.first())) return Endpoint{startPoint, segment.points[i]};
        }
    }
    // All points coincide, so there is no direction; the caller then applies no inset at this end.
    return std::nullopt;
}

/// The end: the last point before the end of the last segment that moves toward it.
std::optional<Endpoint> endOf(const std::vector<StrokeSegment>& segments, LayoutPoint current) {
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        for (int i = segment->count - 2; i >= 0; --i) {
            if (!isSamePoint(segment->points[i], segment->last())) return Endpoint{current, segment->points[i]};
        }
    }
    return std::nullopt;
}

/// The stretch of the segments from `startInset` to `endInset` before their
/// end, measured along them; empty when the insets leave nothing.
std::vector<LayoutPathCommand> trimmed(const std::vector<StrokeSegment>& segments, double startInset, double endInset) {
    std::vector<double> lengths;
    double total = 0;
    for (const StrokeSegment& segment : segments) {
        lengths.push_back(segment.length());
        total += lengths.back();
    }
    std::vector<LayoutPathCommand> shaft;
    // Written as a negation so that a NaN inset also ends here, as does a total exactly equal to
    // the two insets.
    if (!std::isfinite(total) || !(total > startInset + endInset)) return shaft;
    double begin = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const double length = lengths[i];
        // lo and hi are distances within this segment. For two segments of length 10 with insets 3
        // and 4, the first keeps 3 to 10 and the second 0 to 6.
        const double lo = std::max(startInset - begin, 0.0);
        const double hi = std::min(total - endInset - begin, length);
        if (length > 0 && hi > lo) {
            const double t1 = segments[i].parameter(hi);
            StrokeSegment piece = segments[i].split(t1).first;
            const double t0 = segments[i].parameter(lo);
            // After the cut at t1 the piece's own parameter runs from 0 to 1 over what was 0 to
            // t1, so t0 must be rescaled: 0.2 with t1 at 0.8 becomes 0.25.
            if (t0 > 0 && t1 > 0) piece = piece.split(t0 / t1).second;
            // Only the first piece needs a move, since each later one begins where the piece
            // before it ended.
            if (shaft.empty()) shaft.push_back(LayoutPathCommand::move(piece.first()));
            shaft.push_back(piece.command());
        }
        begin += length;
    }
    return shaft;
}

// An absent, non-finite or singular transform is unusable; the translation is not examined.
bool isUsableOutputTransform(const std::optional<LayoutTransform>& transform) {
    if (!transform) return false;
    const LayoutTransform& t = *transform;
    const double determinant = t.a * t.d - t.b * t.c;
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(determinant) && determinant != 0;
}

/// Splits a path into subpaths and prepares each under the budgets of one call.
class Projector {
public:
    // The stroke is kept by reference and must outlive the projector, while the transform is
    // copied.
    Projector(const LayoutStroke& stroke, bool decorations, const std::optional<LayoutTransform>& outputTransform)
        : stroke_(stroke), decorations_(decorations), outputTransform_(outputTransform) {}

    void read(const LayoutPathCommand& command) {
        if (const auto* move = std::get_if<LayoutPathCommand::Move>(&command.value)) {
            // Completes a subpath left open. A move with nothing drawn after it still yields a
            // subpath of that single command.
            finish(false);
            commands_.push_back(command);
            current_ = startPoint_ = move->point;
        } else if (std::holds_alternative<LayoutPathCommand::Close>(command.value)) {
            // A close straight after another close makes a subpath of its own, a move to the start
            // point and the close. With no start point yet, the command is ignored.
            if (commands_.empty()) {
                if (!startPoint_) return;
                commands_.push_back(LayoutPathCommand::move(*startPoint_));
            }
            commands_.push_back(command);
            finish(true);
            current_ = startPoint_;
        } else if (current_) {
            // Drawing that follows a close without a move starts a new subpath at the current
            // point, so the missing move is supplied. Drawing before the first move has no current
            // point and is skipped.
            if (commands_.empty()) {
                commands_.push_back(LayoutPathCommand::move(*current_));
                startPoint_ = current_;
            }
            // Moves and closes are taken by the branches above, and the unchecked dereference
            // relies on make getting only drawing commands.
            const StrokeSegment segment = *StrokeSegment::make(*current_, command);
            segments_.push_back(segment);
            commands_.push_back(command);
            current_ = segment.last();
        }
    }

    // Completes the last open subpath and then moves the list out, so call it once, after all
    // commands are read.
    std::vector<Subpath> finished() {
        finish(false);
        return std::move(subpaths_);
    }

private:
    void finish(bool closed) {
        if (commands_.empty()) return;
        // The shaft begins as a copy, so a subpath that needs no adjustment is stroked as written.
        Subpath subpath{.original = commands_, .shaft = commands_};
        if (closed) {
            adjustClosedDash(subpath);
        } else if (decorations_) {
            shortenUnderLineEnds(subpath);
        }
        subpaths_.push_back(std::move(subpath));
        commands_.clear();
        segments_.clear();
    }

    void shortenUnderLineEnds(Subpath& subpath) const {
        if (startPoint_) subpath.start = startOf(segments_, *startPoint_);
        if (current_) subpath.end = endOf(segments_, *current_);
        const double startInset = subpath.start ? shaftInset(startEnd(stroke_), stroke_) : 0;
        const double endInset = subpath.end ? shaftInset(endEnd(stroke_), stroke_) : 0;
        // With nothing to cut, the shaft stays an exact copy and is not rebuilt from segments.
        if (startInset <= 0 && endInset <= 0) return;
        // Set when any segment is a curve, even if the cuts fall on straight ones.
        subpath.approximatedCurveTrim =
            std::any_of(segments_.begin(), segments_.end(), [](const StrokeSegment& s) { return s.isCurve(); });
        subpath.shaft = trimmed(segments_, startInset, endInset);
    }

    /// Starts the dash pattern of a closed square-capped outline on its last
    /// corner, half a width early, so that every corner gets a whole dash.
    void adjustClosedDash(Subpath& subpath) {
        if (isSVG(stroke_) || stroke_.dash.empty()) return;
        subpath.closedDashStatus = closedDashAdjustment(subpath);
    }

    // Each return that gives up comes before the shaft, dash phase and interval budget are
    // changed, so such a subpath keeps its commands as written.
    ClosedDashStatus closedDashAdjustment(Subpath& subpath) {
        const double width = stroke_.width;
        if (stroke_.cap != LayoutLineCap::square) return ClosedDashStatus::unresolved;
        if (!(width > 0) || !std::isfinite(width) || !startPoint_ || segments_.empty()) {
            return ClosedDashStatus::unresolved;
        }
        const LayoutPoint start = *startPoint_;
        const LayoutPoint last = segments_.back().last();
        // The length of the edge that the close itself draws; it is zero when the path has already
        // returned to its start.
        const double gap = std::hypot(start.x - last.x, start.y - last.y);
        const bool curved =
            std::any_of(segments_.begin(), segments_.end(), [](const StrokeSegment& s) { return s.isCurve(); });
        // Dotted means one dash and one gap, with the dash as long as the stroke is wide. Such a
        // dash shrinks to zero in dashLengths and only its caps are left to show.
        const bool dotted =
            stroke_.dash.size() == 2 && std::abs(stroke_.dash[0] - width) <= std::max(1e-12, 1e-9 * width);
        const bool flattens = dotted && curved && isUsableOutputTransform(outputTransform_);
        // Without a closing edge there is no last corner to start from, unless flattening supplies
        // one.
        if (gap <= samePointDistance && !flattens) return ClosedDashStatus::unresolved;

        const std::vector<double> pattern = dashLengths(stroke_);
        double period = 0;
        for (double length : pattern) {
            if (!std::isfinite(length) || length < 0) return ClosedDashStatus::budgetExceeded;
            period += length;
        }
        // A control polygon is at least as long as its Bézier curve, so the estimate errs on the
        // high side.
        double length = gap;
        for (const StrokeSegment& segment : segments_) length += segment.controlPolygonLength();
        if (!(period > 0) || !std::isfinite(period) || !std::isfinite(length)) {
            return ClosedDashStatus::budgetExceeded;
        }
        // Dashes per period times the periods needed, with one period to spare: two entries,
        // length 100 and period 8 give 1 * (13 + 1) = 14.
        const double intervals = std::floor(static_cast<double>(pattern.size()) / 2) * (std::ceil(length / period) + 1);
        if (!std::isfinite(intervals) || intervals > remainingIntervals_) return ClosedDashStatus::budgetExceeded;

        if (flattens) {
            std::optional<std::vector<LayoutPoint>> polyline =
                flattened(segments_, start, *outputTransform_, remainingPoints_);
            if (!polyline) return ClosedDashStatus::budgetExceeded;
            while (!polyline->empty() && isSamePoint(polyline->back(), start)) polyline->pop_back();
            // Trailing points on the start were dropped above; fewer than two points left make no
            // outline to dash.
            if (polyline->size() < 2) return ClosedDashStatus::unresolved;
            subpath.shaft = {LayoutPathCommand::move(polyline->back()), LayoutPathCommand::line(start)};
            // Point 0 is skipped because the line to start already stands for it.
            for (std::size_t i = 1; i < polyline->size(); ++i) {
                subpath.shaft.push_back(LayoutPathCommand::line((*polyline)[i]));
            }
        } else {
            subpath.shaft = {LayoutPathCommand::move(last), LayoutPathCommand::line(start)};
            // Leaves out the leading move and the final close, which is added again below. Corners
            // A, B, C become a move to C followed by lines to A, B and C.
            subpath.shaft.insert(subpath.shaft.end(), commands_.begin() + 1, commands_.end() - 1);
        }
        subpath.shaft.push_back(LayoutPathCommand::close());
        remainingIntervals_ -= intervals;
        subpath.dashPhase = -width / 2;
        // Curves are reported as approximated even when the outline was not flattened.
        return curved ? ClosedDashStatus::approximatedCurve : ClosedDashStatus::adjusted;
    }

    const LayoutStroke& stroke_;
    bool decorations_;
    std::optional<LayoutTransform> outputTransform_;
    double remainingIntervals_ = intervalBudget;
    long remainingPoints_ = pointBudget;

    // finish clears the commands and segments but leaves these two points, because drawing after a
    // close goes on from the start point.
    std::optional<LayoutPoint> current_;
    std::optional<LayoutPoint> startPoint_;
    std::vector<LayoutPathCommand> commands_;
    std::vector<StrokeSegment> segments_;
    std::vector<Subpath> subpaths_;
};

}  // namespace

std::optional<std::string_view> notice(ClosedDashStatus status) {
    switch (status) {
        // Neither state has anything to tell the user.
        case ClosedDashStatus::none:
        case ClosedDashStatus::adjusted:
            return std::nullopt;
        case ClosedDashStatus::approximatedCurve:
            return "閉じた曲線の破線位置は出力用の輪郭で近似します。PowerPointの曲線細分化・出力倍率・画面描画による位"
                   "置差は近似として残ります。";
        case ClosedDashStatus::unresolved:
            return "閉じた輪郭の破線位相はPowerPointの配置規約と一致しない場合があります。";
        case ClosedDashStatus::budgetExceeded:
            return "閉じた輪郭の細分または破線展開が50,"
                   "000区間の累積上限、または細分深度16を超えるため、標準の破線描画で代替します。";
    }
    return std::nullopt;
}

std::vector<Subpath> project(const std::vector<LayoutPathCommand>& commands, const LayoutStroke& stroke,
                             bool decorations, const std::optional<LayoutTransform>& curveOutputTransform) {
    Projector projector(stroke, decorations, curveOutputTransform);
    for (const LayoutPathCommand& command : commands) projector.read(command);
    return projector.finished();
}

std::vector<double> dashLengths(const LayoutStroke& stroke) {
    if (isSVG(stroke) || !capExtends(stroke)) return stroke.dash;
    std::vector<double> pattern = stroke.dash;
    // Even entries are dashes and odd ones gaps, so an odd list is doubled to keep the roles fixed
    // on each repeat. With width 1 and an extending cap, [3] becomes [3, 3] and then [2, 4].
    if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), stroke.dash.begin(), stroke.dash.end());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The caps add the width back when drawn. A dash no longer than the width becomes 0 and
        // shows as caps alone.
        pattern[i] = i % 2 == 0 ? std::max(pattern[i] - stroke.width, 0.0) : pattern[i] + stroke.width;
    }
    return pattern;
}

OpenArrow openArrow(const LayoutLineEnd& end, double strokeWidth) {
    const double leg = end.length * strokeWidth * 0.9;
    const double halfWidth = end.width * strokeWidth * 0.5;
    // The distance from the corner of the two legs to the tip of their mitred outline: half the
    // stroke width divided by the sine of the half angle. For length 3, width 3 and stroke 2, leg
    // is 5.4, halfWidth is 3 and inset about 2.06. A zero halfWidth would divide by zero, so it
    // gives no inset.
    const double inset = halfWidth > 0 ? std::hypot(leg, halfWidth) * (strokeWidth / 2) / halfWidth : 0;
    return {leg, inset};
}

LayoutLineEnd startEnd(const LayoutStroke& stroke) {
    return effectiveEnd(stroke.startDecoration, stroke.startArrow);
}

LayoutLineEnd endEnd(const LayoutStroke& stroke) {
    return effectiveEnd(stroke.endDecoration, stroke.endArrow);
}

}  // namespace Orvessa::PresentationModel::LineStrokeGeometry
