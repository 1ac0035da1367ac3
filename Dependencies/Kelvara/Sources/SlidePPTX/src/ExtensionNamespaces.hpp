#pragma once
// Namespace and relationship-type URIs the advanced readers and the reference
// inventory compare with, beyond the PresentationML and DrawingML ones of
// SlideCore::NS: charts, diagrams, their saved drawings and the Office
// extension namespaces.
#include <string_view>

namespace SlidePPTX::ExtensionNS {

/// PowerPoint 2010 extensions (p14).
inline constexpr std::string_view p14 = "http://schemas.microsoft.com/office/powerpoint/2010/main";
/// The diagram drawing saved beside a diagram's data model (dsp).
inline constexpr std::string_view dsp = "http://schemas.microsoft.com/office/drawing/2008/diagram";
inline constexpr std::string_view dgm = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
inline constexpr std::string_view strictDgm = "http://purl.oclc.org/ooxml/drawingml/diagram";
inline constexpr std::string_view chart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
inline constexpr std::string_view strictChart = "http://purl.oclc.org/ooxml/drawingml/chart";

/// The media relationship type of the 2007 Office extensions, kept whole by the package layer.
inline constexpr std::string_view mediaRelationship = "http://schemas.microsoft.com/office/2007/relationships/media";
/// The comments relationship type of the 2018 Office extensions (threaded comments).
inline constexpr std::string_view threadedCommentsRelationship =
    "http://schemas.microsoft.com/office/2018/10/relationships/comments";

constexpr bool isDiagram(std::string_view uri) {
    return uri == dgm || uri == strictDgm;
}
constexpr bool isChart(std::string_view uri) {
    return uri == chart || uri == strictChart;
}

}  // namespace SlidePPTX::ExtensionNS
