/*
 * Returns small pieces of PresentationML and DrawingML as strings for callers to join into whole
 * parts. The functions share no state. The pieces use the `a` and `p` prefixes, so they belong
 * under a root that declares both.
 */
#include "PartTemplates.hpp"

#include "XMLWriting.hpp"

namespace SlidePPTX {

std::string shapeTreeHeader() {
    const std::string transform =
        XMLElement("a:xfrm").with(XMLElement("a:off").attr("x", "0").attr("y", "0").empty() +
                                  XMLElement("a:ext").attr("cx", "0").attr("cy", "0").empty() +
                                  XMLElement("a:chOff").attr("x", "0").attr("y", "0").empty() +
                                  XMLElement("a:chExt").attr("cx", "0").attr("cy", "0").empty());
    // The non-visual properties must precede `p:grpSpPr`. Id 1 is taken by the tree itself, so
    // shapes added after this header need other ids.
    return XMLElement("p:nvGrpSpPr")
               .with(XMLElement("p:cNvPr").attr("id", "1").attr("name", "").empty() +
                     XMLElement("p:cNvGrpSpPr").empty() + XMLElement("p:nvPr").empty()) +
           XMLElement("p:grpSpPr").with(transform);
}

std::string colorMap() {
    // Text and background names map to the dark and light theme slots, so text coloured `tx1` is
    // drawn in the theme's `dk1`.
    return XMLElement("p:clrMap")
        .attr("accent1", "accent1")
        .attr("accent2", "accent2")
        .attr("accent3", "accent3")
        .attr("accent4", "accent4")
        .attr("accent5", "accent5")
        .attr("accent6", "accent6")
        .attr("bg1", "lt1")
        .attr("bg2", "lt2")
        .attr("folHlink", "folHlink")
        .attr("hlink", "hlink")
        .attr("tx1", "dk1")
        .attr("tx2", "dk2")
        .empty();
}

std::string masterColorMapOverride() {
    return XMLElement("p:clrMapOvr").with(XMLElement("a:masterClrMapping").empty());
}

std::string presetGeometry(std::string_view preset) {
    return XMLElement("a:prstGeom").attr("prst", preset).with(XMLElement("a:avLst").empty());
}

std::string placeholderShape(std::string_view id, std::string_view type, std::string_view index,
                             std::string_view properties) {
    // `type` also serves as the shape's name. `properties` is inserted as markup, so it must
    // already be well-formed, with shape properties ahead of any text body.
    return XMLElement("p:sp").with(
        XMLElement("p:nvSpPr")
            .with(XMLElement("p:cNvPr").attr("id", id).attr("name", type).empty() + XMLElement("p:cNvSpPr").empty() +
                  XMLElement("p:nvPr").with(XMLElement("p:ph").attr("type", type).attr("idx", index).empty())) +
        std::string(properties));
}

}  // namespace SlidePPTX
