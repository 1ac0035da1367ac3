/*
 * Builds PresentationML and DrawingML text from model values: colours, fills, lines, transforms, a
 * complete theme part, a complete core properties part and the envelope around a presentation
 * part. Small functions return finished fragments as strings, and larger ones nest them, so line
 * and fill both go through color, and lengths go through emu. Nothing is written to a package
 * here; callers receive the text. Model values that cannot be expressed faithfully raise an unsafe
 * edit error instead of being dropped. The functions share no changing state, so they can be
 * called in any order.
 */
#include <SlidePPTX/PPTXXML.hpp>

#include <array>
#include <string>

#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>

#include "XMLWriting.hpp"

namespace SlidePPTX::PPTXXML {

using namespace SlideCore;

namespace {

// The scheme slots a theme part writes, in scheme order.
constexpr std::array<std::string_view, 12> schemeSlots = {
    "dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink",
};

// In a theme's format scheme, phClr stands for the colour that the shape's style reference
// supplies, so one definition serves every colour.
std::string schemeClrPlaceholder() {
    return XMLElement("a:schemeClr").attr("val", "phClr").empty();
}
std::string phClrFill() {
    return XMLElement("a:solidFill").with(schemeClrPlaceholder());
}

// The latin, ea and cs elements are written even when the model has no such family, because the
// schema requires all three, in this order and ahead of the font entries for single scripts. Only
// the latin one falls back to a named font.
std::string themeFont(std::string_view tag, const Font& font) {
    std::string content = XMLElement("a:latin").attr("typeface", font.family ? font.family->str() : "Aptos").empty();
    content += XMLElement("a:ea").attr("typeface", font.eastAsianFamily ? font.eastAsianFamily->str() : "").empty();
    content +=
        XMLElement("a:cs").attr("typeface", font.complexScriptFamily ? font.complexScriptFamily->str() : "").empty();
    // Ordered by script tag as text, whatever order the map keeps.
    std::map<std::string, std::string> supplemental;
    // Copying into a map keyed by plain strings fixes the order, so equal themes give equal text.
    for (const auto& [script, family] : font.supplementalFamilies) supplemental.emplace(script.str(), family.str());
    for (const auto& [script, family] : supplemental) {
        content += XMLElement("a:font").attr("script", script).attr("typeface", family).empty();
    }
    return XMLElement(tag).with(content);
}

// Writes a neutral format scheme that does not depend on the model. The schema demands at least
// three entries in each of the four lists, which is why the same fill and the same empty effect
// are repeated.
std::string formatScheme() {
    const std::string fills = phClrFill() + phClrFill() + phClrFill();
    std::string lines;
    // Widths are in EMU at 12700 to the point, so the three lines are 1, 2 and 3 points wide.
    for (const char* width : {"12700", "25400", "38100"}) {
        lines += XMLElement("a:ln")
                     .attr("w", width)
                     .attr("cap", "flat")
                     .attr("cmpd", "sng")
                     .attr("algn", "ctr")
                     .with(phClrFill() + XMLElement("a:prstDash").attr("val", "solid").empty() +
                           XMLElement("a:miter").attr("lim", "800000").empty());
    }
    const std::string effect = XMLElement("a:effectStyle").with(XMLElement("a:effectLst").empty());
    return XMLElement("a:fmtScheme")
        .attr("name", "Kelvara")
        .with(XMLElement("a:fillStyleLst").with(fills) + XMLElement("a:lnStyleLst").with(lines) +
              XMLElement("a:effectStyleLst").with(effect + effect + effect) +
              XMLElement("a:bgFillStyleLst").with(fills));
}

}  // namespace

// The root name comes without its prefix: sld becomes p:sld. The a, r and p prefixes are declared
// on the root, so fragments in the body can use them without declaring them again. The body is
// inserted as markup, so any text in it must already be escaped.
std::string envelope(std::string_view root, std::string_view body) {
    std::string name = "p:";
    name += root;
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" +
           XMLElement(name).attr("xmlns:a", NS::a).attr("xmlns:r", NS::r).attr("xmlns:p", NS::p).with(body);
}

// Converts points to whole EMU, 12700 to the point: 1.5 points give 19050. The attributes take
// integers, so the product is rounded, with halves going away from zero to treat negative offsets
// like positive ones.
std::string emu(double points) {
    return std::to_string(roundedHalfAway(points * 12700));
}

std::string color(const Color& color) {
    if (const auto* rgb = std::get_if<Color::RGB>(&color.payload)) {
        std::string hex = rgb->hex.str();
        // Shifts only the ASCII letters a to z, independent of locale: ff8800 becomes FF8800, and
        // digits pass unchanged.
        for (char& c : hex) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return XMLElement("a:srgbClr").attr("val", hex).empty();
    }
    // A theme colour is written by name, so it keeps following the theme instead of being fixed to
    // its present value.
    if (const auto* theme = std::get_if<Color::Theme>(&color.payload)) {
        return XMLElement("a:schemeClr").attr("val", theme->name.str()).empty();
    }
    // Reached by any payload other than plain RGB or a plain theme colour. Writing just a base
    // colour would silently change how it looks.
    throw SlideError::unsafeEdit("色変換を持つ色の書換えは未対応です");
}

// A missing fill and an explicit absence of fill differ: the first writes nothing, leaving the
// shape to inherit its fill, while the second writes noFill, which overrides inheritance.
std::string fill(const std::optional<Fill>& fill) {
    if (!fill) return {};
    if (std::holds_alternative<Fill::None>(fill->payload)) return XMLElement("a:noFill").empty();
    if (const auto* solid = std::get_if<Fill::Solid>(&fill->payload)) {
        return XMLElement("a:solidFill").with(color(solid->color));
    }
    throw SlideError::unsafeEdit("追加の塗りは読取専用です");
}

// The p flag picks the element's namespace prefix only; the content is the same either way. An
// element without a frame is written with a default one.
std::string transform(const Element& element, bool p) {
    const Rect frame = element.frame.value_or(Rect{});
    std::string content = XMLElement("a:off").attr("x", emu(frame.x)).attr("y", emu(frame.y)).empty();
    content += XMLElement("a:ext").attr("cx", emu(frame.width)).attr("cy", emu(frame.height)).empty();
    // A group also states the coordinate space its children are placed in, which PowerPoint maps
    // onto the group's own frame. With a child width of 200 points in a frame 100 points wide, the
    // children are drawn at half width.
    if (element.kind == Element::Kind::group && element.childFrame) {
        const Rect& child = *element.childFrame;
        content += XMLElement("a:chOff").attr("x", emu(child.x)).attr("y", emu(child.y)).empty();
        content += XMLElement("a:chExt").attr("cx", emu(child.width)).attr("cy", emu(child.height)).empty();
    }
    return XMLElement(p ? "p:xfrm" : "a:xfrm")
        .attr("rot", std::to_string(roundedHalfAway(element.rotation * 60000)))
        .attr("flipH", element.flipHorizontal ? "1" : "0")
        .attr("flipV", element.flipVertical ? "1" : "0")
        .with(content);
}

// Unlike fill, a missing stroke is written out as noFill, so no line is inherited from a style.
// The tag is given without its prefix, which is added here.
std::string line(const std::optional<Stroke>& stroke, std::string_view tag) {
    const std::string name = "a:" + std::string(tag);
    if (!stroke) return XMLElement(name).with(XMLElement("a:noFill").empty());
    // The schema fixes the child order: fill, dash, head end, tail end. A stroke of 2 points gets
    // a width of 25400.
    return XMLElement(name)
        .attr("w", emu(stroke->width))
        .with(XMLElement("a:solidFill").with(color(stroke->color)) +
              XMLElement("a:prstDash").attr("val", toString(stroke->dash)).empty() +
              XMLElement("a:headEnd").attr("type", toString(stroke->startArrow)).empty() +
              XMLElement("a:tailEnd").attr("type", toString(stroke->endArrow)).empty());
}

// Returns a whole theme part. The colour, font and format schemes must come in that order. The
// title font becomes the major font and the body font the minor one, which is how placeholders
// refer to them.
std::string theme(const Theme& theme) {
    std::string colors;
    for (const std::string_view slot : schemeSlots) {
        const auto found = theme.colors.find(CanonicalText(slot));
        // The schema requires all twelve slots, so one missing from the model is written as black.
        // Colours under other names are not written.
        const std::string hex = found == theme.colors.end() ? std::string("000000") : found->second.str();
        colors += XMLElement("a:" + std::string(slot)).with(XMLElement("a:srgbClr").attr("val", hex).empty());
    }
    const std::string elements =
        XMLElement("a:clrScheme").attr("name", "Kelvara").with(colors) +
        XMLElement("a:fontScheme")
            .attr("name", "Kelvara")
            .with(themeFont("a:majorFont", theme.titleFont) + themeFont("a:minorFont", theme.bodyFont)) +
        formatScheme();
    return R"(<?xml version="1.0" encoding="UTF-8"?>)" +
           XMLElement("a:theme")
               .attr("xmlns:a", NS::a)
               .attr("name", theme.name.str())
               .with(XMLElement("a:themeElements").with(elements) + XMLElement("a:objectDefaults").empty() +
                     XMLElement("a:extraClrSchemeLst").empty());
}

// Used by patchMetadata when the package has no core properties part yet. Here the values sit in
// the usual dc and cp prefixes, both bound on the root.
std::string core(const Metadata& metadata) {
    std::string content;
    const auto add = [&content](std::string_view name, const std::optional<CanonicalText>& value) {
        // An absent value writes no element, while one that is present but empty still writes an
        // empty element. Escaping happens here because element content is inserted as markup.
        if (value) content += XMLElement(name).with(escapeXML(value->str()));
    };
    add("dc:title", metadata.title);
    add("dc:subject", metadata.subject);
    add("dc:creator", metadata.creator);
    add("dc:description", metadata.description);
    add("cp:keywords", metadata.keywords);
    return R"(<?xml version="1.0" encoding="UTF-8"?>)" +
           XMLElement("cp:coreProperties").attr("xmlns:cp", NS::core).attr("xmlns:dc", NS::dc).with(content);
}

// The preset geometry names of DrawingML, spelled exactly as in the prstGeom attribute; lookups
// are case-sensitive. The transparent comparator lets callers look up a string view or a literal
// without building a string first.
const std::set<std::string, std::less<>>& validPresets() {
    // Built once, safely on concurrent first use.
    static const std::set<std::string, std::less<>> presets = {
        "accentBorderCallout1",
        "accentBorderCallout2",
        "accentBorderCallout3",
        "accentCallout1",
        "accentCallout2",
        "accentCallout3",
        "actionButtonBackPrevious",
        "actionButtonBeginning",
        "actionButtonBlank",
        "actionButtonDocument",
        "actionButtonEnd",
        "actionButtonForwardNext",
        "actionButtonHelp",
        "actionButtonHome",
        "actionButtonInformation",
        "actionButtonMovie",
        "actionButtonReturn",
        "actionButtonSound",
        "arc",
        "bentArrow",
        "bentConnector2",
        "bentConnector3",
        "bentConnector4",
        "bentConnector5",
        "bentUpArrow",
        "bevel",
        "blockArc",
        "borderCallout1",
        "borderCallout2",
        "borderCallout3",
        "bracePair",
        "bracketPair",
        "callout1",
        "callout2",
        "callout3",
        "can",
        "chartPlus",
        "chartStar",
        "chartX",
        "chevron",
        "chord",
        "circularArrow",
        "cloud",
        "cloudCallout",
        "corner",
        "cornerTabs",
        "cube",
        "curvedConnector2",
        "curvedConnector3",
        "curvedConnector4",
        "curvedConnector5",
        "curvedDownArrow",
        "curvedLeftArrow",
        "curvedRightArrow",
        "curvedUpArrow",
        "decagon",
        "diagStripe",
        "diamond",
        "dodecagon",
        "donut",
        "doubleWave",
        "downArrow",
        "downArrowCallout",
        "ellipse",
        "ellipseRibbon",
        "ellipseRibbon2",
        "flowChartAlternateProcess",
        "flowChartCollate",
        "flowChartConnector",
        "flowChartDecision",
        "flowChartDelay",
        "flowChartDisplay",
        "flowChartDocument",
        "flowChartExtract",
        "flowChartInputOutput",
        "flowChartInternalStorage",
        "flowChartMagneticDisk",
        "flowChartMagneticDrum",
        "flowChartMagneticTape",
        "flowChartManualInput",
        "flowChartManualOperation",
        "flowChartMerge",
        "flowChartMultidocument",
        "flowChartOfflineStorage",
        "flowChartOffpageConnector",
        "flowChartOnlineStorage",
        "flowChartOr",
        "flowChartPredefinedProcess",
        "flowChartPreparation",
        "flowChartProcess",
        "flowChartPunchedCard",
        "flowChartPunchedTape",
        "flowChartSort",
        "flowChartSummingJunction",
        "flowChartTerminator",
        "foldedCorner",
        "frame",
        "funnel",
        "gear6",
        "gear9",
        "halfFrame",
        "heart",
        "heptagon",
        "hexagon",
        "homePlate",
        "horizontalScroll",
        "irregularSeal1",
        "irregularSeal2",
        "leftArrow",
        "leftArrowCallout",
        "leftBrace",
        "leftBracket",
        "leftCircularArrow",
        "leftRightArrow",
        "leftRightArrowCallout",
        "leftRightCircularArrow",
        "leftRightRibbon",
        "leftRightUpArrow",
        "leftUpArrow",
        "lightningBolt",
        "line",
        "lineInv",
        "mathDivide",
        "mathEqual",
        "mathMinus",
        "mathMultiply",
        "mathNotEqual",
        "mathPlus",
        "moon",
        "noSmoking",
        "nonIsoscelesTrapezoid",
        "notchedRightArrow",
        "octagon",
        "parallelogram",
        "pentagon",
        "pie",
        "pieWedge",
        "plaque",
        "plaqueTabs",
        "plus",
        "quadArrow",
        "quadArrowCallout",
        "rect",
        "ribbon",
        "ribbon2",
        "rightArrow",
        "rightArrowCallout",
        "rightBrace",
        "rightBracket",
        "round1Rect",
        "round2DiagRect",
        "round2SameRect",
        "roundRect",
        "rtTriangle",
        "smileyFace",
        "snip1Rect",
        "snip2DiagRect",
        "snip2SameRect",
        "snipRoundRect",
        "squareTabs",
        "star10",
        "star12",
        "star16",
        "star24",
        "star32",
        "star4",
        "star5",
        "star6",
        "star7",
        "star8",
        "straightConnector1",
        "stripedRightArrow",
        "sun",
        "swooshArrow",
        "teardrop",
        "trapezoid",
        "triangle",
        "upArrow",
        "upArrowCallout",
        "upDownArrow",
        "upDownArrowCallout",
        "uturnArrow",
        "verticalScroll",
        "wave",
        "wedgeEllipseCallout",
        "wedgeRectCallout",
        "wedgeRoundRectCallout",
    };
    // Hands out the one shared set by reference; it lives until the program ends, so callers may
    // keep the reference.
    return presets;
}

}  // namespace SlidePPTX::PPTXXML
