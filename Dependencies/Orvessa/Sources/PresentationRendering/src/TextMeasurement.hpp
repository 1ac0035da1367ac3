#pragma once
// The one measurement every text step makes of a prepared text: its suggested
// size. Drawing, fitting, table sizing and the text box metrics all ask it the
// same way, so they agree on line breaks and heights.
#include <optional>
#include <string>

#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

namespace Orvessa::PresentationRendering {

/// A side this long stands for "no limit" wherever text is measured.
inline constexpr double unconstrainedLength = 1'000'000;

/// The widest line and the height to the bottom of the last line, with the text
/// laid out in a column `availableWidth` wide when `wrap` is set (at least 1 point;
/// not a number counts as 1) and unconstrainedLength wide when it is not.
PresentationModel::LayoutSize suggestedSize(const PreparedText& text, bool wrap, double availableWidth);

/// Prepares `text` for a box `boxWidth` wide (text units) and measures it in
/// the width its insets leave. The preparation's notices are dropped: the
/// drawing of the same text reports them. None when the prepared text is empty.
std::optional<PresentationModel::LayoutSize> measureText(const PresentationModel::LayoutText& text, double boxWidth,
                                                         const std::string& id);

/// measureText for a box that is to grow around its text: none as well when the
/// insets leave no width (or not a number) to lay the text out in.
std::optional<PresentationModel::LayoutSize> measureForGrowth(const PresentationModel::LayoutText& text,
                                                              double boxWidth, const std::string& id);

/// The box, in the node's own units before `scale`, that holds text measuring
/// `needed`: the measure rounded up, one point more, and the insets.
PresentationModel::LayoutSize boxHolding(const PresentationModel::LayoutText& text,
                                         PresentationModel::LayoutSize needed, PresentationModel::LayoutSize scale);

}  // namespace Orvessa::PresentationRendering
