/*
 * Builds an element's outline by layering the ln elements and lnRef styles of its chain onto one
 * running state. InheritedLines::inherit decides whether the stroke already on the element may be
 * replaced. If so, resolve walks the chain members, and what a later member states overrides what
 * earlier ones left. Details with no place in Stroke, such as cap, join and arrow sizes, travel
 * beside it as formatting. Both routes end in diagnose, which reports features that are
 * approximated.
 */
#include "InheritedLines.hpp"

#include <array>

#include <Platform/Enumeration.hpp>

#include "DrawingNumbers.hpp"
#include "InheritedFills.hpp"
#include "GeometryUnits.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::Color;
using SlideCore::Stroke;

namespace {

const std::string lineNotice = "layout.lineFormatting";

bool isOneOf(const std::string& value, std::initializer_list<std::string_view> accepted) {
    for (const std::string_view word : accepted) {
        if (value == word) return true;
    }
    return false;
}

// The stroke is kept apart from the hidden flag so that a noFill does not lose it. If one ln sets
// a width with noFill and a later one states just a solidFill, the line reappears with the earlier
// width.
struct LineState {
    std::optional<Stroke> stroke;
    bool hidden = false;
    // Whether any applied line or style reference said how the line is filled. An ln that only
    // sets width, dash or ends draws nothing until something in the chain gives it a fill.
    bool filled = false;
    InheritedLineFormatting formatting;
};

// An absent node or attribute leaves the field alone, which lets a value from an earlier member
// survive.
void setIfStated(std::optional<std::string>& field, const InheritanceXML* node, std::string_view key) {
    if (!node) return;
    if (const std::string* value = node->attr(key)) field = *value;
}

// The stroke the element's own ln states on its own, as the reader would have read it.
std::optional<Stroke> ownSimpleStroke(const InheritanceXML& line) {
    if (line.child("noFill")) return std::nullopt;
    Stroke stroke{.color = baseColor(line.child("solidFill")).value_or(Color::theme("tx1"))};
    // Widths are in EMU, 12700 to the point, so a w of 25400 is 2 points. A missing w gives 1
    // point.
    stroke.width = line.number("w").value_or(emuPerPoint) / emuPerPoint;
    const InheritanceXML* dash = line.child("prstDash");
    const std::string* dashName = dash ? dash->attr("val") : nullptr;
    stroke.dash =
        dashName ? Platform::fromString<Stroke::Dash>(*dashName).value_or(Stroke::Dash::solid) : Stroke::Dash::solid;
    for (const auto& [name, arrow] :
         {std::pair{"headEnd", &stroke.startArrow}, std::pair{"tailEnd", &stroke.endArrow}}) {
        const InheritanceXML* end = line.child(name);
        const std::string* type = end ? end->attr("type") : nullptr;
        *arrow = type ? Platform::fromString<SlideCore::Arrowhead>(*type).value_or(SlideCore::Arrowhead::none)
                      : SlideCore::Arrowhead::none;
    }
    return stroke;
}

}  // namespace

InheritedLines::Line InheritedLines::resolve(const InheritanceChain& chain) {
    const std::string& id = chain.id;
    InheritedFills fills(theme_, notices_);
    LineState state;
    std::vector<const InheritanceXML*> lines;

    // Merges one ln into the running state. The placeholder is the colour of an lnRef when the ln
    // comes from the theme, and is empty for an ln in spPr.
    const auto apply = [&](const InheritanceXML& line, const std::optional<Color>& placeholder) {
        lines.push_back(&line);
        // Starting from the stroke so far means that attributes this ln omits keep their inherited
        // values. The tx1 colour is the starting point when nothing has been applied yet.
        Stroke stroke = state.stroke.value_or(Stroke{.color = Color::theme("tx1")});
        if (line.child("noFill")) {
            state.hidden = true;
            state.filled = true;
        } else if (const InheritanceXML* solid = line.child("solidFill")) {
            // A solidFill whose colour cannot be read falls back to tx1, not to the inherited
            // colour, and still makes the line visible.
            stroke.color = fills.color(solid, placeholder, id).value_or(Color::theme("tx1"));
            state.hidden = false;
            state.filled = true;
        } else if (hasFill(&line)) {
            notices_.warn("layout.lineFill", "グラデーション・パターンなどの線の塗りは未対応です。透明で代替します。",
                          id);
            state.hidden = true;
            state.filled = true;
        }
        if (const auto width = line.number("w")) stroke.width = *width / emuPerPoint;
        const InheritanceXML* dash = line.child("prstDash");
        if (const std::string* name = dash ? dash->attr("val") : nullptr) {
            // An unknown dash name leaves the inherited dash in place and adds a notice; unknown
            // arrowheads below are treated the same way.
            if (const auto known = Platform::fromString<Stroke::Dash>(*name)) {
                stroke.dash = *known;
            } else {
                notices_.warn(lineNotice, "破線の種類 " + *name + " は不正または未対応です。", id);
            }
        }
        for (const auto& [name, arrow] :
             {std::pair{"headEnd", &stroke.startArrow}, std::pair{"tailEnd", &stroke.endArrow}}) {
            const InheritanceXML* end = line.child(name);
            const std::string* type = end ? end->attr("type") : nullptr;
            if (!type) continue;
            if (const auto known = Platform::fromString<SlideCore::Arrowhead>(*type)) {
                *arrow = *known;
            } else {
                notices_.warn(lineNotice, "線端の種類 " + *type + " は不正または未対応です。", id);
            }
        }
        auto& formatting = state.formatting;
        setIfStated(formatting.cap, &line, "cap");
        // The first join element found wins; an ln without one keeps the inherited join.
        for (const auto& child : line.children) {
            if (InheritanceXML::isDrawing(child.namespaceURI) && isOneOf(child.name, {"round", "bevel", "miter"})) {
                formatting.join = child.name;
                break;
            }
        }
        setIfStated(formatting.startWidth, line.child("headEnd"), "w");
        setIfStated(formatting.startLength, line.child("headEnd"), "len");
        setIfStated(formatting.endWidth, line.child("tailEnd"), "w");
        setIfStated(formatting.endLength, line.child("tailEnd"), "len");
        state.stroke = stroke;
    };

    for (const InheritanceXML* shape : chain.members) {
        const InheritanceXML* style = shape->child("style");
        if (const InheritanceXML* reference = style ? style->child("lnRef") : nullptr) {
            // A style reference starts the line afresh, dropping what earlier members contributed
            // to stroke, flags and formatting. The lines list is not cleared, so those earlier ln
            // elements are still diagnosed.
            state = LineState{};
            std::vector<const InheritanceXML*> themeLines;
            const InheritanceXML* scheme = theme_.formatScheme;
            if (const InheritanceXML* list = scheme ? scheme->child("lnStyleLst") : nullptr) {
                for (const auto& child : list->children) {
                    // Positions count ln elements alone, so other children of the list do not
                    // shift the index. An idx of 2 selects themeLines[1].
                    if (child.isDrawingElement("ln")) themeLines.push_back(&child);
                }
            }
            const auto index = wholeNumber(reference->attr("idx"));
            if (index == std::optional<std::int64_t>(0)) {
                // An idx of 0 hides the line but does not end it: a solidFill in an spPr ln
                // applied afterwards clears the flag.
                state.hidden = true;
            } else if (index && *index > 0 && static_cast<std::uint64_t>(*index) <= themeLines.size()) {
                const std::optional<Color> placeholder = baseColor(reference);
                if (!placeholder) notices_.warn("layout.color", std::string(InheritanceNotice::badColor), id);
                // The reference itself counts as a fill, so a theme ln without a fill element
                // still draws, in tx1.
                state.filled = true;
                apply(*themeLines[static_cast<std::size_t>(*index - 1)], placeholder);
            } else {
                notices_.warn("layout.lineReference", "テーマ線の参照番号または参照先が不正です。", id);
                state.hidden = true;
            }
        }
        const InheritanceXML* properties = shape->child("spPr");
        // Applied after the style of the same shape, so direct formatting overrides the theme
        // line.
        if (const InheritanceXML* line = properties ? properties->child("ln") : nullptr) apply(*line, std::nullopt);
    }
    // Runs before the visibility test, so hidden lines are reported too.
    diagnose(lines, id);
    if (state.hidden || !state.filled) return Line{.stroke = std::nullopt, .formatting = state.formatting};
    return Line{.stroke = state.stroke, .formatting = state.formatting};
}

std::optional<InheritedLineFormatting> InheritedLines::inherit(SlideCore::Element& element,
                                                               const InheritanceChain& chain) {
    const InheritanceXML* ownLine = childPath(chain.own, {"spPr", "ln"});
    const std::optional<Stroke> ownStroke = ownLine ? ownSimpleStroke(*ownLine) : std::nullopt;
    // A stroke that differs from the plain reading of the element's own ln, or that exists without
    // such an ln, is kept. In that case no formatting is returned, and the chain's spPr lines are
    // diagnosed without being applied.
    if (!element.stroke || (ownLine && ownStroke == element.stroke)) {
        Line line = resolve(chain);
        element.stroke = std::move(line.stroke);
        return std::move(line.formatting);
    }
    diagnose(chain.stated({"spPr", "ln"}), chain.id);
    return std::nullopt;
}

// Adds notices without changing any line. Absent attributes are silent, as are the values that
// need no approximation, such as a cmpd of "sng" or an algn of "ctr".
void InheritedLines::diagnose(const std::vector<const InheritanceXML*>& lines, const std::string& id) {
    for (const InheritanceXML* line : lines) {
        if (const std::string* cap = line->attr("cap"); cap && !isOneOf(*cap, {"flat", "rnd", "sq"})) {
            notices_.warn(lineNotice, "線端cap " + *cap + " は不正または未対応です。", id);
        }
        for (const std::string_view end : {"headEnd", "tailEnd"}) {
            const InheritanceXML* node = line->child(end);
            for (const std::string_view key : {"w", "len"}) {
                const std::string* size = node ? node->attr(key) : nullptr;
                if (size && !isOneOf(*size, {"sm", "med", "lg"})) {
                    notices_.warn(lineNotice, "線端のサイズ " + *size + " は不正です。既定値で近似します。", id);
                }
            }
        }
        if (line->child("custDash"))
            notices_.warn(lineNotice, "任意の破線間隔は未対応です。既定の線で近似します。", id);
        if (const std::string* compound = line->attr("cmpd"); compound && *compound != "sng") {
            notices_.warn(lineNotice, "複合線 " + *compound + " は単線で近似します。", id);
        }
        if (const std::string* alignment = line->attr("algn"); alignment && *alignment != "ctr") {
            notices_.warn(lineNotice, "線の内側配置は中央配置で近似します。", id);
        }
        const InheritanceXML* miter = line->child("miter");
        if (miter && miter->attr("lim")) notices_.warn(lineNotice, "線のmiter制限は描画側の既定値で近似します。", id);
    }
}

}  // namespace Orvessa::PresentationLayout
