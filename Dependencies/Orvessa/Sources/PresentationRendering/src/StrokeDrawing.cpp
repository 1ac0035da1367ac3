#include "StrokeDrawing.hpp"

#include <cmath>
#include <set>

#include <Orvessa/PresentationModel/LineStrokeGeometry.hpp>

#include "CairoHandles.hpp"
#include "PixelGridStroke.hpp"
#include "ShapeGeometry.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutLineCap;
using PresentationModel::LayoutLineEnd;
using PresentationModel::LayoutLineEndKind;
using PresentationModel::LayoutLineJoin;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutStroke;
using PresentationModel::LayoutStrokeSource;
using PresentationModel::LayoutTransform;
namespace Geometry = PresentationModel::LineStrokeGeometry;

constexpr const char* separateTranslucentDashMessage =
    "透明な線と線端を含む複合パスの未確定な閉じた破線は別々に描画するため、重なりの透明度に差が出る場合があります。";
constexpr const char* curveTrimMessage = "曲線の線端に接する軸線の短縮は、32区間の弦長とBezier分割で近似します。";
constexpr const char* openArrowMessage =
    "開いた矢印の先端と丸い翼端を描きます。翼の長さはPowerPoint比較に基づく近似です。";

cairo_line_cap_t capOf(const LayoutStroke& stroke) {
    if (stroke.cap == LayoutLineCap::round) return CAIRO_LINE_CAP_ROUND;
    if (stroke.cap == LayoutLineCap::square) return CAIRO_LINE_CAP_SQUARE;
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t joinOf(const LayoutStroke& stroke) {
    if (stroke.join == LayoutLineJoin::round) return CAIRO_LINE_JOIN_ROUND;
    if (stroke.join == LayoutLineJoin::bevel) return CAIRO_LINE_JOIN_BEVEL;
    return CAIRO_LINE_JOIN_MITER;
}

/// Cairo refuses, and stays broken after, a dash with a negative or non-finite
/// length or one that sums to zero: such a pattern draws a solid line.
bool isUsableDash(const std::vector<double>& dash) {
    double sum = 0;
    for (double length : dash) {
        if (!std::isfinite(length) || length < 0) return false;
        sum += length;
    }
    return !dash.empty() && sum > 0 && std::isfinite(sum);
}

void setDash(cairo_t* context, const std::vector<double>& lengths, double phase) {
    if (isUsableDash(lengths) && std::isfinite(phase)) {
        cairo_set_dash(context, lengths.data(), static_cast<int>(lengths.size()), phase);
    } else {
        cairo_set_dash(context, nullptr, 0, 0);
    }
}

/// Turns the local x axis onto the outward direction of the end and puts the origin on its point.
LayoutTransform endTransform(const Geometry::Endpoint& end) {
    const double angle = std::atan2(end.point.y - end.toward.y, end.point.x - end.toward.x);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, end.point.x, end.point.y};
}

PathCommands polygon(std::initializer_list<PresentationModel::LayoutPoint> points) {
    PathCommands commands;
    for (const auto& point : points) {
        commands.push_back(commands.empty() ? LayoutPathCommand::move(point) : LayoutPathCommand::line(point));
    }
    commands.push_back(LayoutPathCommand::close());
    return commands;
}

/// Draws one stroke's shafts and heads into a context whose line settings are the stroke's.
class StrokePainter {
public:
    StrokePainter(cairo_t* context, const LayoutStroke& stroke)
        : context_(context), stroke_(stroke), lengths_(Geometry::dashLengths(stroke)) {}

    /// The shaft dashed from `phase` (a solid stroke stays solid).
    void strokeShaft(const Geometry::Subpath& subpath, double phase) const {
        setDash(context_, lengths_, phase);
        setPath(context_, subpath.shaft);
        cairo_stroke(context_);
    }

    void drawHeads(const Geometry::Subpath& subpath) const {
        if (subpath.start) drawHead(Geometry::startEnd(stroke_), *subpath.start);
        if (subpath.end) drawHead(Geometry::endEnd(stroke_), *subpath.end);
    }

private:
    /// The head lies behind its tip at the end point.
    void drawHead(const LayoutLineEnd& end, const Geometry::Endpoint& at) const {
        if (end.kind == LayoutLineEndKind::none) return;
        const double w = stroke_.width;
        const double length = w * end.length;
        const double halfWidth = w * end.width / 2;
        if (!std::isfinite(length) || !std::isfinite(halfWidth)) return;
        CairoStateGuard state(context_);
        if (!concatTransform(context_, endTransform(at))) return;
        switch (end.kind) {
            case LayoutLineEndKind::none:
                return;
            case LayoutLineEndKind::triangle:
                return fill(polygon({{0, 0}, {-length, -halfWidth}, {-length, halfWidth}}));
            case LayoutLineEndKind::stealth:
                return fill(polygon({{0, 0}, {-length, -halfWidth}, {-0.6 * length, 0}, {-length, halfWidth}}));
            case LayoutLineEndKind::diamond:
                return fill(polygon({{length / 2, 0}, {0, -halfWidth}, {-length / 2, 0}, {0, halfWidth}}));
            case LayoutLineEndKind::oval:
                return fill(ShapeGeometry::path(PresentationModel::LayoutShape::ellipse,
                                                {-length / 2, -halfWidth, length, 2 * halfWidth}));
            case LayoutLineEndKind::arrow:
                return strokeOpenArrow(end, halfWidth);
        }
    }

    void fill(const PathCommands& head) const {
        setPath(context_, head);
        cairo_set_fill_rule(context_, CAIRO_FILL_RULE_WINDING);
        cairo_fill(context_);
    }

    /// Two wings meeting at an apex set back so that the stroked wings' outer corner lies on the end point.
    void strokeOpenArrow(const LayoutLineEnd& end, double halfWidth) const {
        const auto [leg, inset] = Geometry::openArrow(end, stroke_.width);
        if (!std::isfinite(leg) || !std::isfinite(inset)) return;
        setPath(context_, {LayoutPathCommand::move({-inset - leg, -halfWidth}), LayoutPathCommand::line({-inset, 0}),
                           LayoutPathCommand::line({-inset - leg, halfWidth})});
        cairo_set_line_cap(context_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(context_, 10);
        cairo_set_dash(context_, nullptr, 0, 0);
        cairo_stroke(context_);
    }

    cairo_t* context_;
    const LayoutStroke& stroke_;
    std::vector<double> lengths_;
};

bool hasHead(const LayoutStroke& stroke, const Geometry::Subpath& subpath) {
    return (subpath.start && Geometry::startEnd(stroke).kind != LayoutLineEndKind::none) ||
           (subpath.end && Geometry::endEnd(stroke).kind != LayoutLineEndKind::none);
}

}  // namespace

std::vector<std::string> drawStroke(const LayoutStroke& stroke, const PathCommands& path, cairo_t* context,
                                    bool decorations, const std::optional<LayoutTransform>& curveOutputTransform) {
    if (!(stroke.width > 0) || !std::isfinite(stroke.width)) return {};
    CairoStateGuard state(context);
    setSourceColor(context, stroke.color);
    cairo_set_line_width(context, stroke.width);
    cairo_set_line_cap(context, capOf(stroke));
    cairo_set_line_join(context, joinOf(stroke));
    cairo_set_miter_limit(context, stroke.source == LayoutStrokeSource::svg ? 4 : 10);

    LayoutTransform outputTransform = curveOutputTransform.value_or(currentTransform(context));
    if (!curveOutputTransform) outputTransform.tx = outputTransform.ty = 0;
    std::vector<Geometry::Subpath> subpaths = Geometry::project(path, stroke, decorations, outputTransform);
    bool headed = false;
    for (const Geometry::Subpath& subpath : subpaths) headed = headed || hasHead(stroke, subpath);

    // Heads are drawn where the exact shaft ends, so only a stroke without
    // them is moved onto the pixel grid.
    if (!headed) {
        std::vector<PathCommands*> shafts;
        for (Geometry::Subpath& subpath : subpaths) shafts.push_back(&subpath.shaft);
        if (const std::optional<double> gridWidth = alignToPixelGrid(context, stroke.width, shafts))
            cairo_set_line_width(context, *gridWidth);
    }

    // A translucent stroke with heads is painted as one shape: its parts are
    // drawn opaque into a group that is painted once with the stroke's alpha.
    const bool joined = headed && stroke.color.alpha < 1;

    std::set<std::string> messages;
    const StrokePainter painter(context, stroke);
    std::vector<const Geometry::Subpath*> united;
    for (const Geometry::Subpath& subpath : subpaths) {
        if (const auto notice = Geometry::notice(subpath.closedDashStatus)) messages.emplace(*notice);
        if (!joined) {
            painter.strokeShaft(subpath, subpath.dashPhase);
            painter.drawHeads(subpath);
        } else if (subpath.dashPhase == 0 && !stroke.dash.empty() && !subpath.start && !subpath.end) {
            painter.strokeShaft(subpath, 0);
            if (subpath.closedDashStatus != Geometry::ClosedDashStatus::none) {
                messages.emplace(separateTranslucentDashMessage);
            }
        } else {
            united.push_back(&subpath);
        }
        if (subpath.approximatedCurveTrim) messages.emplace(curveTrimMessage);
    }
    if (joined) {
        cairo_push_group(context);
        cairo_set_source_rgb(context, stroke.color.red, stroke.color.green, stroke.color.blue);
        for (const Geometry::Subpath* subpath : united) {
            painter.strokeShaft(*subpath, subpath->dashPhase);
            painter.drawHeads(*subpath);
        }
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, stroke.color.alpha);
    }

    if (decorations && (Geometry::startEnd(stroke).kind == LayoutLineEndKind::arrow ||
                        Geometry::endEnd(stroke).kind == LayoutLineEndKind::arrow)) {
        messages.emplace(openArrowMessage);
    }
    return {messages.begin(), messages.end()};
}

}  // namespace Orvessa::PresentationRendering
