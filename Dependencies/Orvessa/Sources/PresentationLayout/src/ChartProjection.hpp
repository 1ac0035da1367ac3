#pragma once
// A document chart as a chart description for the chart geometry: the chart
// model's groups, series, cached points and axes, completed from the raw XML
// of groups, series and axes. Only single bar, line, area, pie, doughnut and
// scatter plots and one bar-line combination are taken; any other chart, or
// data that cannot be placed, is one "layout.chart" notice and no chart.
#include <optional>
#include <string>

#include <SlideCore/Chart.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// The chart as the chart geometry takes it, or none (after one "layout.chart"
/// notice) when it cannot be drawn.
std::optional<PM::LayoutChart> layoutChart(BuildContext& context, const SlideCore::Chart& chart, const std::string& id);

}  // namespace Orvessa::PresentationLayout
