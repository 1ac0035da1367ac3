// One node in its own box: its content by kind, then its text.
#include "NodeDrawing.hpp"

#include <cmath>
#include <type_traits>

#include <Platform/Text.hpp>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "ChartDrawing.hpp"
#include "GradientDrawing.hpp"
#include "PictureDrawing.hpp"
#include "Placeholder.hpp"
#include "ShapeGeometry.hpp"
#include "StrokeDrawing.hpp"
#include "TextBoxGeometry.hpp"
#include "TextDrawing.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutContent;
using PresentationModel::LayoutFillRule;
using PresentationModel::LayoutNode;
using PresentationModel::LayoutShape;
using PresentationModel::LayoutTransform;

// The prefix and suffix close around the content's own label to make one notice, while the other
// texts stand alone.
struct NodeTexts {
    static constexpr const char* unsupportedPrefix = "未対応の内容（";
    static constexpr const char* unsupportedSuffix = "）を矩形で代替表示します。";
    static constexpr const char* chartLabel = "未対応チャート";
    static constexpr const char* chartInvalid =
        "グラフの種類・数値・軸・点数が不正または未対応です。説明枠で表示します。";
    static constexpr const char* textScaleInvalid = "文字のグループ倍率が不正なため、図形と同じ変換で代替します。";
};

// The box the node's text is drawn in, in the units of its text scale when it has a usable one.
RenderRect textRect(const LayoutNode& node, const std::optional<PresentationModel::LayoutSize>& scale) {
    // Without a usable scale the box is the node's own size, which fits drawText because it then
    // leaves the context unscaled.
    if (!scale) return {0, 0, node.size.width, node.size.height};
    // At a scale of 2 by 2 a node of 100 by 50 gets a text box of 200 by 100, and drawText shrinks
    // the context by half, so the box still covers the node exactly.
    return {0, 0, scale->width * node.size.width, scale->height * node.size.height};
}

// Carries the arguments of one drawing call, mostly as references, so it must not outlive them.
// The draw overloads handle one content kind each, and all of them, like drawText, add to the same
// notices, which keeps these in drawing order.
struct NodeDrawer {
    const LayoutNode& node;
    const Assets& assets;
    cairo_t* context;
    ImageCache& images;
    const std::optional<LayoutTransform>& curveOutputTransform;
    const SVGPictureReader& svgReader;
    const PreparedText* preparedText = nullptr;
    std::vector<RenderNotice> notices{};

    RenderRect box() const { return {0, 0, node.size.width, node.size.height}; }

    void stroke(const PathCommands& path, bool decorations) {
        if (!node.stroke) return;
        for (std::string& message : drawStroke(*node.stroke, path, context, decorations, curveOutputTransform)) {
            notices.push_back({node.sourceElementID, std::move(message)});
        }
    }

    // A gradient wins over a plain fill: a node with both paints only the gradient, and a node
    // with neither paints nothing.
    void fill(const PathCommands& path, std::optional<LayoutFillRule> rule) {
        if (node.gradient) {
            drawGradient(*node.gradient, box(), path, context, rule);
        } else if (node.fill) {
            setPath(context, path);
            cairo_set_fill_rule(context, fillRuleFor(rule));
            setSourceColor(context, *node.fill);
            // cairo_fill clears the current path, which is why stroke is handed the commands again
            // instead of relying on what is left in the context.
            cairo_fill(context);
        }
    }

    void draw(const LayoutContent::Shape& content) {
        const PathCommands path = ShapeGeometry::path(content.shape, box());
        // A line has no inside: its fill and gradient never paint.
        if (content.shape != LayoutShape::line) fill(path, std::nullopt);
        // The stroke follows the fill so that the outline lies on top. Among the shapes only a
        // line asks for decorations.
        stroke(path, content.shape == LayoutShape::line);
    }

    // Each path is filled and stroked before the next one starts, so later paths cover earlier
    // ones. The path's flags only permit painting: the colours and the stroke still come from the
    // node.
    void draw(const LayoutContent::Paths& content) {
        for (const PresentationModel::LayoutPath& path : content.paths) {
            if (path.fill) fill(path.commands, path.fillRule);
            if (path.stroke) stroke(path.commands, true);
        }
    }

    void draw(const LayoutContent::Image& content) {
        drawPicture(node, content.assetID, assets, context, images, curveOutputTransform, svgReader, notices);
    }

    // Stops at the first run with something other than white space. A node whose text is blank
    // counts as having none, so an unsupported element then gets the labelled placeholder.
    bool hasVisibleText() const {
        if (!node.text) return false;
        for (const auto& paragraph : node.text->paragraphs) {
            for (const auto& run : paragraph.runs) {
                if (!Platform::isWhiteSpaceOnly(run.text)) return true;
            }
        }
        return false;
    }

    void draw(const LayoutContent::Unsupported& content) {
        if (hasVisibleText()) {
            // The text says what the element is: a plain dashed box under it is enough.
            setPath(context, rectanglePath(box()));
            setSourceColor(context, node.fill.value_or(PlaceholderColors::fill()));
            // Keeps the rectangle as the current path for the cairo_stroke below.
            cairo_fill_preserve(context);
            setSourceColor(context, node.stroke ? node.stroke->color : PlaceholderColors::outline());
            // A width that is infinite, not a number or negative gives way to 1, while 0 is kept
            // as the node's own.
            const bool ownWidth = node.stroke && std::isfinite(node.stroke->width) && node.stroke->width >= 0;
            cairo_set_line_width(context, ownWidth ? node.stroke->width : 1);
            setPlaceholderDash(context);
            cairo_stroke(context);
        } else {
            // Limits the mirroring to the placeholder. A node with blank text still reaches
            // drawText, which applies the same reflection itself, and two in a row would cancel
            // out.
            CairoStateGuard state(context);
            if (node.textReflection) mirror(node.textReflection->horizontal, node.textReflection->vertical);
            drawPlaceholder(context, box(), content.label);
        }
        notices.push_back({node.sourceElementID,
                           std::string(NodeTexts::unsupportedPrefix) + content.label + NodeTexts::unsupportedSuffix});
    }

    void draw(const LayoutContent::Chart& content) {
        if (!isDrawableChart(content.chart, node.size)) {
            drawPlaceholder(context, box(), NodeTexts::chartLabel);
            notices.push_back({node.sourceElementID, NodeTexts::chartInvalid});
            // Leaves only this overload: the node's text, if it has one, is still drawn over the
            // placeholder.
            return;
        }
        drawChart(content.chart, box(), context);
    }

    // Flips within the node's box by negating an axis and moving it back by the box's length. With
    // a width of 100, x = 30 lands on -30 + 100 = 70.
    void mirror(bool horizontal, bool vertical) {
        concatTransform(context, {horizontal ? -1.0 : 1.0, 0, 0, vertical ? -1.0 : 1.0,
                                  horizontal ? node.size.width : 0, vertical ? node.size.height : 0});
    }

    void drawText() {
        CairoStateGuard state(context);
        // A text reflection replaces the frame's flips and is not combined with them. The
        // mirroring comes before the text scale because it moves by the node's size in unscaled
        // units.
        if (node.textReflection) {
            mirror(node.textReflection->horizontal, node.textReflection->vertical);
        } else if (node.textFrame) {
            mirror(node.textFrame->flipHorizontal, node.textFrame->flipVertical);
        }
        const std::optional<PresentationModel::LayoutSize> scale = usableTextScale(node);
        // Outside the usable scales the text keeps the shape's transform.
        if (scale) {
            cairo_scale(context, 1 / scale->width, 1 / scale->height);
        } else {
            notices.push_back({node.sourceElementID, NodeTexts::textScaleInvalid});
        }
        // The namespace is spelled out because the member drawText hides the free function of that
        // name.
        for (RenderNotice& notice : PresentationRendering::drawText(*node.text, textRect(node, scale), context,
                                                                    node.sourceElementID, preparedText)) {
            notices.push_back(std::move(notice));
        }
    }
};

}  // namespace

std::vector<RenderNotice> drawNodeContentWith(const LayoutNode& node, const Assets& assets, cairo_t* context,
                                              ImageCache& images,
                                              const std::optional<LayoutTransform>& curveOutputTransform,
                                              const SVGPictureReader& svgReader, const PreparedText* preparedText) {
    NodeDrawer drawer{node, assets, context, images, curveOutputTransform, svgReader, preparedText};
    // The content's type picks the draw overload at compile time, so a new content kind needs an
    // overload here before this builds.
    std::visit([&](const auto& content) { drawer.draw(content); }, node.content.value);
    // Text comes after the content so that it lies on top. drawText dereferences node.text without
    // a check of its own.
    if (node.text) drawer.drawText();
    // A member is not moved implicitly on return, so without std::move the notices would be
    // copied.
    return std::move(drawer.notices);
}

std::vector<RenderNotice> drawNodeContent(const LayoutNode& node, const Assets& assets, cairo_t* context,
                                          ImageCache& images,
                                          const std::optional<LayoutTransform>& curveOutputTransform,
                                          const PreparedText* preparedText) {
    return drawNodeContentWith(node, assets, context, images, curveOutputTransform, linkedSVGReader(), preparedText);
}

double textLayoutWidth(const LayoutNode& node) {
    // Uses the same rectangle as drawText, so text prepared at this width matches the box it is
    // later drawn in.
    return textRect(node, usableTextScale(node)).width;
}

}  // namespace Orvessa::PresentationRendering
