#include "SVGPathParser.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <Orvessa/PresentationSVG/SVGImageError.hpp>

namespace Orvessa::PresentationSVG {
namespace {

using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;

constexpr double pi = 3.141592653589793;
constexpr double fullTurn = 6.283185307179586;
constexpr double quarterTurn = 1.5707963267948966;
constexpr double curveFactor = 1.3333333333333333;

bool isUpper(char byte) {
    return byte >= 'A' && byte <= 'Z';
}

bool isLower(char byte) {
    return byte >= 'a' && byte <= 'z';
}

bool isPlaceable(LayoutPoint point) {
    return std::fabs(point.x) <= coordinateLimit && std::fabs(point.y) <= coordinateLimit;
}

LayoutPoint reflected(LayoutPoint control, LayoutPoint around) {
    return {2 * around.x - control.x, 2 * around.y - control.y};
}

/// The points a command carries (none for close).
std::vector<LayoutPoint> pointsOf(const LayoutPathCommand& command) {
    return std::visit(
        [](const auto& value) -> std::vector<LayoutPoint> {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, LayoutPathCommand::Move> ||
                          std::is_same_v<Case, LayoutPathCommand::Line>) {
                return {value.point};
            } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Quadratic>) {
                return {value.control, value.end};
            } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Cubic>) {
                return {value.control1, value.control2, value.end};
            } else {
                return {};
            }
        },
        command.value);
}

}  // namespace

std::vector<LayoutPathCommand> SVGPathParser::parse() {
    scanner_.separators();
    // The command a bare number repeats, with its relativity; none at the start and after Z.
    std::optional<std::pair<char, bool>> pending;
    while (!scanner_.atEnd()) {
        char command = 0;
        bool relative = false;
        const char byte = scanner_.peek();
        if (isUpper(byte) || isLower(byte)) {
            relative = isLower(byte);
            command = relative ? static_cast<char>(byte - 'a' + 'A') : byte;
            scanner_.advance();
        } else if (pending) {
            std::tie(command, relative) = *pending;
        } else {
            throw SVGImageError::invalidGeometry("パスの命令");
        }
        if (result_.empty() && command != 'M') throw SVGImageError::invalidGeometry("パスの先頭はM");
        const std::optional<Point> savedCubic = std::exchange(cubicControl_, std::nullopt);
        const std::optional<Point> savedQuad = std::exchange(quadControl_, std::nullopt);
        execute(command, relative, savedCubic, savedQuad);
        previous_ = command;
        if (command == 'Z') {
            pending.reset();
        } else {
            pending = {command == 'M' ? 'L' : command, relative};
        }
        scanner_.separators();
    }
    return std::move(result_);
}

SVGPathParser::Point SVGPathParser::point(bool relative, Point base) {
    const double x = scanner_.number();
    const double y = scanner_.number();
    return relative ? Point{x + base.x, y + base.y} : Point{x, y};
}

void SVGPathParser::execute(char command, bool relative, std::optional<Point> savedCubic,
                            std::optional<Point> savedQuad) {
    const Point base = current_;
    switch (command) {
        case 'M': {
            const Point to = point(relative, base);
            append(LayoutPathCommand::move(to));
            current_ = origin_ = to;
            return;
        }
        case 'L': {
            const Point to = point(relative, base);
            append(LayoutPathCommand::line(to));
            current_ = to;
            return;
        }
        case 'H': {
            const double x = scanner_.number() + (relative ? base.x : 0);
            append(LayoutPathCommand::line({x, current_.y}));
            current_.x = x;
            return;
        }
        case 'V': {
            const double y = scanner_.number() + (relative ? base.y : 0);
            append(LayoutPathCommand::line({current_.x, y}));
            current_.y = y;
            return;
        }
        case 'C':
            cubicTo(point(relative, base), relative, base);
            return;
        case 'S': {
            const bool smooth = (previous_ == 'C' || previous_ == 'S') && savedCubic;
            cubicTo(smooth ? reflected(*savedCubic, current_) : current_, relative, base);
            return;
        }
        case 'Q':
            quadraticTo(point(relative, base), relative, base);
            return;
        case 'T': {
            const bool smooth = (previous_ == 'Q' || previous_ == 'T') && savedQuad;
            quadraticTo(smooth ? reflected(*savedQuad, current_) : current_, relative, base);
            return;
        }
        case 'A': {
            const double rx = scanner_.number();
            const double ry = scanner_.number();
            const double rotation = scanner_.number();
            const bool large = scanner_.flag();
            const bool sweep = scanner_.flag();
            const Point to = point(relative, base);
            arc(rx, ry, rotation, large, sweep, to);
            current_ = to;
            return;
        }
        case 'Z':
            append(LayoutPathCommand::close());
            current_ = origin_;
            return;
        default:
            throw SVGImageError::invalidGeometry("未定義のパス命令");
    }
}

void SVGPathParser::cubicTo(Point control1, bool relative, Point base) {
    const Point control2 = point(relative, base);
    const Point to = point(relative, base);
    append(LayoutPathCommand::cubic(control1, control2, to));
    current_ = to;
    cubicControl_ = control2;
}

void SVGPathParser::quadraticTo(Point control, bool relative, Point base) {
    const Point to = point(relative, base);
    append(LayoutPathCommand::quadratic(control, to));
    current_ = to;
    quadControl_ = control;
}

void SVGPathParser::append(LayoutPathCommand command) {
    if (static_cast<std::int64_t>(result_.size()) >= budget_) throw SVGImageError::limitExceeded("パス命令数");
    for (const LayoutPoint& point : pointsOf(command)) {
        if (!isPlaceable(point)) throw SVGImageError::invalidGeometry("パス座標の上限");
    }
    result_.push_back(std::move(command));
}

// The endpoint-to-centre conversion of the SVG implementation notes, then one
// cubic per at most a quarter turn.
void SVGPathParser::arc(double rx, double ry, double rotation, bool large, bool sweep, Point end) {
    const Point start = current_;
    if (end == start) return;
    if (rx == 0 || ry == 0) {
        append(LayoutPathCommand::line(end));
        return;
    }
    usedArc_ = true;
    const double phi = std::fmod(rotation, 360.0) * pi / 180;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double dx = (start.x - end.x) / 2;
    const double dy = (start.y - end.y) / 2;
    const double xp = c * dx + s * dy;
    const double yp = -s * dx + c * dy;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const double lambda = (xp / rx) * (xp / rx) + (yp / ry) * (yp / ry);
    if (!std::isfinite(lambda)) throw SVGImageError::invalidGeometry("arc radius");
    if (lambda > 1) {
        rx = std::sqrt(lambda) * rx;
        ry = std::sqrt(lambda) * ry;
    }
    const double t = (xp / rx) * (xp / rx) + (yp / ry) * (yp / ry);
    const double q = (1 - t) / t;
    double m = std::sqrt(std::max(q, 0.0));
    if (large == sweep) m = -m;
    const double cxp = m * rx * yp / ry;
    const double cyp = -m * ry * xp / rx;
    const double cx = c * cxp - s * cyp + (start.x + end.x) / 2;
    const double cy = s * cxp + c * cyp + (start.y + end.y) / 2;
    const double ux = (xp - cxp) / rx;
    const double uy = (yp - cyp) / ry;
    const double vx = (-xp - cxp) / rx;
    const double vy = (-yp - cyp) / ry;
    const double theta = std::atan2(uy, ux);
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (sweep && delta < 0) delta += fullTurn;
    if (!sweep && delta > 0) delta -= fullTurn;
    for (const double value : {rx, ry, cx, cy, theta, delta}) {
        if (!std::isfinite(value)) throw SVGImageError::invalidGeometry("arc変換");
    }
    const double quarters = std::ceil(std::fabs(delta) / quarterTurn);
    if (quarters > 4) throw SVGImageError::invalidGeometry("arc sweep");
    const int segments = std::max(static_cast<int>(quarters), 1);
    const double step = delta / segments;
    const double k = curveFactor * std::tan(step / 4);
    const auto onEllipse = [&](double a, double b) -> Point {
        return {cx + rx * a * c - ry * b * s, cy + rx * a * s + ry * b * c};
    };
    for (int i = 0; i < segments; ++i) {
        const double alpha = theta + i * step;
        const double beta = step + alpha;
        const Point control1 = onEllipse(std::cos(alpha) - k * std::sin(alpha), std::sin(alpha) + k * std::cos(alpha));
        const Point control2 = onEllipse(std::cos(beta) + k * std::sin(beta), std::sin(beta) - k * std::cos(beta));
        const Point to = i == segments - 1 ? end : onEllipse(std::cos(beta), std::sin(beta));
        append(LayoutPathCommand::cubic(control1, control2, to));
    }
}

}  // namespace Orvessa::PresentationSVG
