#pragma once
// Layout path commands and colours handed to a Cairo context.
#include <cairo.h>

#include <optional>
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Orvessa/PresentationModel/LayoutPath.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

using PathCommands = std::vector<PresentationModel::LayoutPathCommand>;

/// Replaces the context's current path with the commands; a quadratic becomes the equal cubic.
void setPath(cairo_t* context, const PathCommands& commands);

/// A closed rectangle as commands.
PathCommands rectanglePath(const RenderRect& rect);

void setSourceColor(cairo_t* context, const PresentationModel::LayoutColor& color);

/// Even-odd for evenodd, else (also when absent) non-zero winding.
cairo_fill_rule_t fillRuleFor(std::optional<PresentationModel::LayoutFillRule> rule);

/// Concatenates a layout transform to the context's current transform. A
/// transform Cairo cannot invert (degenerate or not finite) would put the
/// context into a lasting error state: it is refused and false returned.
bool concatTransform(cairo_t* context, const PresentationModel::LayoutTransform& transform);

PresentationModel::LayoutTransform currentTransform(cairo_t* context);

}  // namespace Orvessa::PresentationRendering
