#pragma once
// The paint of a node: colours resolved in the slide's colour context, strokes
// with dashes, caps, joins and line ends, linear gradients and the one outer
// shadow a node draws. None of these throws: what cannot be drawn is reported
// on the slide and left out, or drawn with the stated substitute.
#include <optional>
#include <string>

#include <SlideCore/Color.hpp>
#include <SlideCore/ElementEffects.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/Stroke.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// The colour by the document core's resolver first, then the viewer's
/// evaluator, whose reasons become "layout.color" notices; `fallback` when neither answers.
PM::LayoutColor layoutColor(BuildContext& context, const SlideCore::Color& color, PM::LayoutColor fallback,
                            const std::optional<std::string>& id);
/// The colour of a solid fill; none for no fill or a fill of another kind
/// (pattern and picture fills are reported as not drawn).
std::optional<PM::LayoutColor> solidFillColor(BuildContext& context, const std::optional<SlideCore::Fill>& fill,
                                              PM::LayoutColor fallback, const std::optional<std::string>& id);

std::optional<PM::LayoutStroke> layoutStroke(BuildContext& context, const std::optional<SlideCore::Stroke>& stroke,
                                             const std::string& id);
/// The linear gradient of a gradient fill; none for other fills and for gradients that cannot be drawn.
std::optional<PM::LayoutGradient> layoutGradient(BuildContext& context, const std::optional<SlideCore::Fill>& fill,
                                                 const std::optional<std::string>& id);
/// The first outer shadow of the effects, offset as `transform` turns the shape.
std::optional<PM::LayoutShadow> layoutShadow(BuildContext& context,
                                             const std::optional<SlideCore::ElementEffects>& effects,
                                             const PM::LayoutTransform& transform, const std::string& id);

}  // namespace Orvessa::PresentationLayout
