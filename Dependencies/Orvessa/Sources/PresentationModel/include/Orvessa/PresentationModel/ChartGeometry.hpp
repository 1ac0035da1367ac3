#pragma once
// Turns a chart description into plain drawable nodes in the chart's own box:
// text labels (title, tick labels, data labels, legend texts), and filled or
// stroked path nodes (axes, bars, areas, lines, markers, slices, legend
// swatches). The renderer draws those nodes like any other; it never draws a
// chart itself. Pure and bounded: at most 256 series, 1000 categories, 20000
// points and 1001 ticks per axis; anything outside those limits, or a value
// that cannot be placed, is refused whole with ChartGeometryError.
#include <stdexcept>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/LayoutChart.hpp>
#include <Orvessa/PresentationModel/LayoutNode.hpp>

namespace Orvessa::PresentationModel {

/// A chart, or a chart setting read from a chart part, that cannot be drawn.
/// It has one case and carries nothing: every refusal is the same to callers,
/// who show a placeholder or a notice of their own.
class ChartGeometryError : public std::runtime_error {
public:
    enum class Kind { invalid };

    static ChartGeometryError invalid() { return ChartGeometryError(); }
    Kind kind() const { return Kind::invalid; }
    friend bool operator==(const ChartGeometryError&, const ChartGeometryError&) { return true; }

private:
    ChartGeometryError();
};

namespace ChartGeometry {

/// The nodes of `chart` drawn in a box of `size`, first drawn first. Node ids
/// are "chart-0", "chart-1", ... in emission order. Throws ChartGeometryError
/// when the chart or the size is refused; then nothing is returned.
std::vector<LayoutNode> nodes(const LayoutChart& chart, const LayoutSize& size);

/// Whether the chart drawing reproduces an Office number format code: "General",
/// and "0" or "#,##0" with up to 12 decimal places of "0" or "#" and an optional
/// final "%". Everything else is shown as a plain number.
bool supportsNumberFormat(std::string_view format);

}  // namespace ChartGeometry

}  // namespace Orvessa::PresentationModel
