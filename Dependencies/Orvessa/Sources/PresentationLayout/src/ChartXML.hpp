#pragma once
// The readers the chart projection applies to the raw XML the chart model
// keeps (a plot group, a series, an axis), parsed as raw package XML: child
// lookup in the chart namespace, Boolean and bounded number values, DrawingML
// colours, data labels and axis styles. A value the readers cannot accept
// throws ChartGeometryError; XML that does not parse throws what
// InheritanceXML::parse throws.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <Orvessa/PresentationModel/LayoutChart.hpp>
#include <SlideCore/Chart.hpp>
#include <SlideCore/Color.hpp>

namespace Orvessa::PresentationLayout {

namespace ChartXML {

bool isChartNamespace(std::string_view uri);

/// The first child with this local name in a chart namespace.
const InheritanceXML* child(const InheritanceXML* node, std::string_view name);

/// An element's "val" as a flag: absent element none; no "val" true; "1" or
/// "true", "0" or "false"; anything else throws.
std::optional<bool> boolean(const InheritanceXML* node);
/// An element's "val" as a number in [low, high]; absent element none; a
/// missing, unparsable or out-of-range "val" throws.
std::optional<double> number(const InheritanceXML* node, double low, double high);
/// The colour element inside a fill element, as a document colour.
std::optional<SlideCore::Color> colorValue(const InheritanceXML* fill);

/// Reports an approximation notice with the chart element's identifier.
using Report = std::function<void(std::string message)>;

/// The labels of `node`'s "dLbls" element over `inherited`.
std::optional<PresentationModel::LayoutChartDataLabels> dataLabels(
    const InheritanceXML* node, const std::optional<PresentationModel::LayoutChartDataLabels>& inherited,
    const Report& report);

/// The orientation, major unit and number format of an axis; its raw XML is
/// parsed here, under the part name given for error texts.
std::optional<PresentationModel::LayoutChartAxisStyle> axisStyle(const SlideCore::ChartAxis* axis,
                                                                 const std::string& part);

}  // namespace ChartXML

}  // namespace Orvessa::PresentationLayout
