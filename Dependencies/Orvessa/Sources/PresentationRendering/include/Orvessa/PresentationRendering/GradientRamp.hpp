#pragma once
// The colours of a gradient's stops as a lookup that blends with
// premultiplied alpha, so a fade to transparent never passes through the
// transparent stop's colour.
#include <optional>
#include <vector>

#include <Orvessa/PresentationModel/LayoutGradient.hpp>

namespace Orvessa::PresentationRendering {

class GradientRamp {
public:
    /// No ramp for an empty list or for any stop whose position or colour
    /// component is not finite or lies outside 0...1. Stops are sorted by
    /// position; equal positions keep their order.
    static std::optional<GradientRamp> make(const std::vector<PresentationModel::LayoutGradientStop>& stops);

    const std::vector<PresentationModel::LayoutGradientStop>& stops() const { return stops_; }

    /// The colour at `offset`: the end colours before the first and from the last
    /// stop on, a premultiplied blend between. A non-finite offset counts as 0.
    PresentationModel::LayoutColor color(double offset) const;

    /// Stops whose straight (not premultiplied) blending stays within 1/1024 of
    /// color() in every premultiplied channel: each pair is halved at most
    /// eight times, so at most 255 stops are added between two given ones.
    std::vector<PresentationModel::LayoutGradientStop> straightInterpolationStops() const;

    /// The premultiplied blend of two colours at `t`; transparent when the blended alpha is not above 0.
    static PresentationModel::LayoutColor interpolate(const PresentationModel::LayoutColor& from,
                                                      const PresentationModel::LayoutColor& to, double t);

private:
    explicit GradientRamp(std::vector<PresentationModel::LayoutGradientStop> stops) : stops_(std::move(stops)) {}

    std::vector<PresentationModel::LayoutGradientStop> stops_;
};

}  // namespace Orvessa::PresentationRendering
