#include "Orvessa/PresentationRendering/GradientRamp.hpp"

#include <algorithm>
#include <cmath>

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutColor;
using PresentationModel::LayoutGradientStop;

bool isUnitFraction(double value) {
    return std::isfinite(value) && value >= 0 && value <= 1;
}

bool isUsable(const LayoutGradientStop& stop) {
    const LayoutColor& c = stop.color;
    return isUnitFraction(stop.position) && isUnitFraction(c.red) && isUnitFraction(c.green) &&
           isUnitFraction(c.blue) && isUnitFraction(c.alpha);
}

/// Straight blending loses to the premultiplied blend by more than this in some channel: halve the pair.
constexpr double maxStraightError = 1.0 / 1024;
constexpr int maxHalvingDepth = 8;

void appendDivided(const LayoutGradientStop& a, const LayoutGradientStop& b, int depth,
                   std::vector<LayoutGradientStop>& out) {
    if (b.position > a.position && depth < maxHalvingDepth) {
        const LayoutColor straight{(a.color.red + b.color.red) / 2, (a.color.green + b.color.green) / 2,
                                   (a.color.blue + b.color.blue) / 2, (a.color.alpha + b.color.alpha) / 2};
        const LayoutColor exact = GradientRamp::interpolate(a.color, b.color, 0.5);
        const double error = std::max({std::abs(straight.red * straight.alpha - exact.red * exact.alpha),
                                       std::abs(straight.green * straight.alpha - exact.green * exact.alpha),
                                       std::abs(straight.blue * straight.alpha - exact.blue * exact.alpha)});
        if (error > maxStraightError) {
            const LayoutGradientStop middle{(a.position + b.position) / 2, exact};
            appendDivided(a, middle, depth + 1, out);
            appendDivided(middle, b, depth + 1, out);
            return;
        }
    }
    out.push_back(b);
}

}  // namespace

std::optional<GradientRamp> GradientRamp::make(const std::vector<LayoutGradientStop>& stops) {
    if (stops.empty() || !std::ranges::all_of(stops, isUsable)) return std::nullopt;
    std::vector<LayoutGradientStop> sorted = stops;
    std::ranges::stable_sort(sorted, {}, &LayoutGradientStop::position);
    return GradientRamp(std::move(sorted));
}

LayoutColor GradientRamp::interpolate(const LayoutColor& from, const LayoutColor& to, double t) {
    const double alpha = (1 - t) * from.alpha + t * to.alpha;
    if (!(alpha > 0)) return LayoutColor{0, 0, 0, 0};
    auto channel = [&](double c0, double c1) { return ((1 - t) * c0 * from.alpha + t * c1 * to.alpha) / alpha; };
    return LayoutColor{channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue), alpha};
}

LayoutColor GradientRamp::color(double offset) const {
    const double x = std::isfinite(offset) ? offset : 0;
    if (x < stops_.front().position) return stops_.front().color;
    if (x >= stops_.back().position) return stops_.back().color;
    const auto next = std::ranges::upper_bound(stops_, x, {}, &LayoutGradientStop::position);
    const LayoutGradientStop& s1 = *next;
    const LayoutGradientStop& s0 = *(next - 1);
    return interpolate(s0.color, s1.color, (x - s0.position) / (s1.position - s0.position));
}

std::vector<LayoutGradientStop> GradientRamp::straightInterpolationStops() const {
    std::vector<LayoutGradientStop> out{stops_.front()};
    for (std::size_t i = 1; i < stops_.size(); ++i) appendDivided(stops_[i - 1], stops_[i], 0, out);
    return out;
}

}  // namespace Orvessa::PresentationRendering
