#pragma once
// The chart XML that the chart model keeps raw (a plot group, a series, an
// axis), parsed into a small element tree, and the readers the chart
// projection applies to it: child lookup in the chart namespace, Boolean and
// bounded number values, DrawingML colours, data labels and axis styles.
// A value the readers cannot accept throws ChartGeometryError; a text that is
// not well-formed XML throws Platform::XMLParseError.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/LayoutChart.hpp>
#include <SlideCore/Chart.hpp>
#include <SlideCore/Color.hpp>

namespace Orvessa::PresentationLayout {

struct ChartXMLElement {
    std::string name;  // local name
    std::string namespaceURI;
    std::map<std::string, std::string> attributes;  // unqualified attributes by local name
    std::vector<ChartXMLElement> children;
    std::string text;  // the element's own character data

    /// The unqualified attribute, when present.
    const std::string* attribute(std::string_view localName) const;
};

namespace ChartXML {

/// Parses a whole document (namespaces processed, no DOCTYPE, bounded depth)
/// into its root element. A text without a root element does not parse.
ChartXMLElement parse(std::string_view xml);

bool isChartNamespace(std::string_view uri);
bool isDrawingNamespace(std::string_view uri);

/// The first child with this local name in a chart namespace.
const ChartXMLElement* child(const ChartXMLElement* node, std::string_view name);
/// The first child with this local name in a DrawingML or PresentationML namespace.
const ChartXMLElement* drawingChild(const ChartXMLElement* node, std::string_view name);

/// An element's "val" as a flag: absent element none; no "val" true; "1" or
/// "true", "0" or "false"; anything else throws.
std::optional<bool> boolean(const ChartXMLElement* node);
/// An element's "val" as a number in [low, high]; absent element none; a
/// missing, unparsable or out-of-range "val" throws.
std::optional<double> number(const ChartXMLElement* node, double low, double high);
/// The colour element inside a fill element, as a document colour.
std::optional<SlideCore::Color> colorValue(const ChartXMLElement* fill);

/// Reports an approximation notice with the chart element's identifier.
using Report = std::function<void(std::string message)>;

/// The labels of `node`'s "dLbls" element over `inherited`.
std::optional<PresentationModel::LayoutChartDataLabels> dataLabels(
    const ChartXMLElement* node, const std::optional<PresentationModel::LayoutChartDataLabels>& inherited,
    const Report& report);

/// The orientation, major unit and number format of an axis; its raw XML is parsed here.
std::optional<PresentationModel::LayoutChartAxisStyle> axisStyle(const SlideCore::ChartAxis* axis);

}  // namespace ChartXML

}  // namespace Orvessa::PresentationLayout
