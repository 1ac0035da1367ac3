/*
 * Turns a slide element into layout nodes, tables or diagram parts in the build context.
 * appendElement checks the frame, composes the element's transform with its parent's, and then
 * either recurses into a group, hands a table or stored diagram to its own projection, or fills in
 * one node. The helpers above it judge frames and tolerances and choose the content of preset and
 * custom shapes. Missing or unsupported content becomes a notice, often with a labelled
 * placeholder, while a frame or transform that cannot be placed throws.
 */
#include "ElementProjection.hpp"

#include <cmath>
#include <initializer_list>
#include <set>

#include <Orvessa/PresentationLayout/DrawingPathProjector.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>
#include <Orvessa/PresentationLayout/ShapeGeometryNotices.hpp>
#include <Orvessa/PresentationModel/DecimalText.hpp>
#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Tasks.hpp>

#include "ChartProjection.hpp"
#include "DiagramProjection.hpp"
#include "PictureProjection.hpp"
#include "TableProjection.hpp"
#include "TextProjection.hpp"
#include "VisualProjection.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using PM::LayoutTransform;
using SlideCore::Element;

// The budget is handed to the projector anew for each custom geometry, so it bounds one shape and
// not the slide.
constexpr std::int64_t maxCustomGeometryOperations = 50000;

// Steps applied in the order given: the first maps the element's own space.
LayoutTransform compose(std::initializer_list<LayoutTransform> steps) {
    LayoutTransform result = LayoutTransform::identity;
    // Each later step multiplies from the left, so it acts on the output of the steps before it.
    // Swapping two entries in a caller's list changes the result.
    for (const auto& step : steps) result = step.multiplied(result);
    return result;
}

// Zero width or height passes, which a horizontal or vertical line needs, but a negative size does
// not. Rotation only has to be finite. Position and size are each held to 1,000,000 points.
bool isPlaceable(const SlideCore::Rect& frame, double rotation) {
    for (double value : {frame.x, frame.y, frame.width, frame.height, rotation}) {
        if (!std::isfinite(value)) return false;
    }
    return frame.width >= 0 && frame.height >= 0 && std::fabs(frame.x) <= 1000000 && std::fabs(frame.y) <= 1000000 &&
           frame.width <= 1000000 && frame.height <= 1000000;
}

bool isPlaceable(const LayoutTransform& t) {
    for (double value : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        // The finite test must stay beside the limit, because a NaN compares false with any number
        // and would pass the second test alone.
        if (!std::isfinite(value) || std::fabs(value) > 1000000000) return false;
    }
    return true;
}

// Both sides must be above zero, unlike in isPlaceable, because the group divides its own size by
// them to get its children's scale.
bool isUsableChildFrame(const std::optional<SlideCore::Rect>& frame) {
    return frame && std::isfinite(frame->x) && std::isfinite(frame->y) && std::isfinite(frame->width) &&
           std::isfinite(frame->height) && frame->width > 0 && frame->height > 0;
}

bool tableSideDiffers(double frame, double table) {
    // The tolerance is a millionth of the table's side but at least 0.01 pt. For a 720 pt table
    // the share is 0.00072, so 0.01 applies: 720.005 counts as equal and 720.02 as different. The
    // share takes over above 10,000 pt.
    return std::fabs(frame - table) > std::max(table * 0.000001, 0.01);
}

std::optional<PM::LayoutShape> presetShape(std::string_view preset) {
    if (preset == "rect") return PM::LayoutShape::rectangle;
    if (preset == "ellipse") return PM::LayoutShape::ellipse;
    if (preset == "line" || preset == "straightConnector1") return PM::LayoutShape::line;
    return std::nullopt;
}

std::string joined(const std::vector<SlideCore::CanonicalText>& texts, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) result += separator;
        result += texts[i].str();
    }
    return result;
}

// The adjust-value overrides in force for the element; none when it has no entry.
const std::vector<SlideCore::GeometryGuide>& adjustmentsFor(const BuildContext& context, const std::string& id) {
    // Static because the function returns a reference, which must outlive the call when the
    // element has no entry.
    static const std::vector<SlideCore::GeometryGuide> none;
    auto found = context.slide.presetAdjustments.find(id);
    return found != context.slide.presetAdjustments.end() ? found->second : none;
}

PM::LayoutContent presetContent(BuildContext& context, const Element& element, PM::LayoutSize size) {
    const std::string id = element.id.str();
    const std::string name = element.geometry ? element.geometry->preset.str() : "rect";
    const auto& adjustments = adjustmentsFor(context, id);
    // The built-in shapes take no adjust values, so even a rect with overrides goes on to
    // presetPaths. An element without geometry counts as "rect" and, unless it is a text box, gets
    // a notice about it.
    if ((!element.geometry || presetShape(name)) && adjustments.empty()) {
        if (auto shape = presetShape(name)) {
            if (!element.geometry && !element.isTextBox) {
                context.warn("layout.geometry", "図形形状未指定のため矩形を使います。", id);
            }
            return PM::LayoutContent::shape(*shape);
        }
    }
    auto paths = presetPaths(name, size, adjustments, id,
                             [&context](std::string_view code, const std::string& message,
                                        const std::string& elementID) { context.warn(code, message, elementID); });
    // Without paths the shape is not dropped: it becomes a placeholder labelled with its preset
    // name.
    if (paths) return PM::LayoutContent::paths(std::move(*paths));
    const std::string preset = element.geometry ? element.geometry->preset.str() : std::string();
    context.warn("layout.geometry", "図形 " + preset + " は未対応です。", id);
    return PM::LayoutContent::unsupported(element.geometry ? preset : "未対応図形");
}

PM::LayoutContent customContent(BuildContext& context, const Element& element, PM::LayoutSize size) {
    const std::string id = element.id.str();
    std::vector<PM::LayoutPath> paths;
    try {
        paths = DrawingPathProjector::project(*element.customGeometry, size, maxCustomGeometryOperations, {}, false);
    } catch (const GeometryProjectionError& error) {
        // Only geometry errors turn into a placeholder. Any other exception, such as a
        // cancellation, passes through to the caller.
        context.warn("layout.customGeometry", error.description() + " 説明枠を表示します。", id);
        return PM::LayoutContent::unsupported("未対応の自由曲線");
    }
    static const std::set<std::string> shadedModes = {"darken", "darkenLess", "lighten", "lightenLess"};
    for (const auto& path : element.customGeometry->paths) {
        if (path.fillMode && shadedModes.contains(path.fillMode->str())) {
            context.warn("layout.shapeFillApproximation", "自由曲線のパス別の明暗は共通の塗りで近似します。", id);
            // One notice covers the whole shape, however many of its paths are shaded.
            break;
        }
    }
    return PM::LayoutContent::paths(std::move(paths));
}

}  // namespace

void appendElement(BuildContext& context, const Element& element, const LayoutTransform& parent,
                   PM::LayoutTextReflection inheritedReflection) {
    // Checked on each call, so a long run of group members can also be stopped between elements.
    Platform::checkCancellation();
    const std::string id = element.id.str();
    // An element without a frame is skipped with a notice instead of failing the slide. For a
    // group this leaves out its children as well, since they are reached only further down.
    if (!element.frame) {
        const std::string& name = element.name.empty() ? id : element.name.str();
        context.warn("layout.missingFrame", name + " の位置は未解決です。抽出テキストで内容を確認できます。", id);
        return;
    }
    const SlideCore::Rect& frame = *element.frame;
    if (!isPlaceable(frame, element.rotation)) throw PM::LayoutError::invalidGeometry(id);
    if (element.media && !element.media->empty()) {
        context.warn("layout.media", "音声・動画は再生せず、保存されたプレビューがある場合だけ表示します。", id);
    }
    if (element.nativeFeatures && !element.nativeFeatures->empty()) {
        context.warn("layout.nativeFeature", "要素の追加機能には未対応の内容があります。", id);
    }

    // Both the kind and the data are needed. An element of kind table without table data is not
    // treated as one here and can end at the generic placeholder below.
    const bool isTable = element.kind == Element::Kind::table && element.table;
    std::optional<SlideCore::Table> table;
    PM::LayoutSize size{frame.width, frame.height};
    if (isTable) {
        table = withTextRowHeights(context, *element.table, id);
        // From here on a table's size is the sum of its grid and not its frame. The frame still
        // gives the position, and a mismatch beyond the tolerance is only reported.
        size = tableSize(*table, id);
        if (tableSideDiffers(frame.width, size.width) || tableSideDiffers(frame.height, size.height)) {
            using PM::decimalDescription;
            context.warn("layout.tableExtent",
                         "表の外枠 " + decimalDescription(frame.width) + " × " + decimalDescription(frame.height) +
                             " pt と列幅・行高の合計 " + decimalDescription(size.width) + " × " +
                             decimalDescription(size.height) + " pt が一致しません。原本の列幅・行高を使用します。",
                         id);
        }
    }
    const double w = size.width, h = size.height;
    // Flip and rotation work about the centre, so the box is first moved to put its centre at the
    // origin. With a frame at (100, 50) of 200 × 100 and a horizontal flip, the corner (0, 0) goes
    // to (-100, -50), then (100, -50), then (300, 50), the frame's top right corner. The parent
    // comes last because the frame is stated in the parent's space.
    const LayoutTransform transform =
        compose({LayoutTransform::translation(-w / 2, -h / 2),
                 LayoutTransform::scale(element.flipHorizontal ? -1 : 1, element.flipVertical ? -1 : 1),
                 LayoutTransform::rotation(element.rotation),
                 LayoutTransform::translation(frame.x + w / 2, frame.y + h / 2), parent});
    // A frame within its limits can still end up out of range once the scales of nested groups are
    // multiplied in, so the composed result is checked too.
    if (!isPlaceable(transform)) throw PM::LayoutError::invalidGeometry("変換後の座標 " + id);
    // Two flips on the same axis cancel: a flipped shape inside a flipped group is not mirrored.
    const PM::LayoutTextReflection reflection{inheritedReflection.horizontal != element.flipHorizontal,
                                              inheritedReflection.vertical != element.flipVertical};

    if (element.kind == Element::Kind::group) {
        if (element.effects) context.warn("layout.effects", "グループ全体の効果は未対応です。", id);
        if (!isUsableChildFrame(element.childFrame)) {
            context.warn("layout.group", "グループ内の座標領域が未解決のため描画できません。", id);
            return;
        }
        const SlideCore::Rect& child = *element.childFrame;
        // Maps the group's inner coordinates onto its own box before placing it. With a child
        // frame at (1000, 1000) of 400 × 200 and a group of 200 × 100, the point (1200, 1100)
        // becomes (200, 100), then (100, 50), the centre of the group.
        const LayoutTransform childTransform =
            compose({LayoutTransform::translation(-child.x, -child.y),
                     LayoutTransform::scale(w / child.width, h / child.height), transform});
        for (const auto& member : element.children) appendElement(context, member, childTransform, reflection);
        return;
    }
    // Holds the position without the element's own rotation and flips. Tables and text frames
    // carry those as separate values, so including them here would apply them twice.
    const LayoutTransform origin = compose({LayoutTransform::translation(frame.x, frame.y), parent});
    if (isTable) {
        if (element.effects) context.warn("layout.effects", "表全体の効果は未対応です。", id);
        context.addTable(PM::LayoutTable{id, size.width, table->rowHeights, origin, element.rotation,
                                         element.flipHorizontal, element.flipVertical});
        appendTableCells(context, *table, element, transform, reflection);
        return;
    }

    PM::LayoutContent content;
    // A true result means the stored drawing has already been added. Otherwise control goes on,
    // and the diagram falls back to a placeholder unless the element also has a chart.
    if (element.diagram && appendStoredDiagram(context, *element.diagram, element, transform, size, reflection)) return;
    if (element.chart) {
        if (auto projected = layoutChart(context, *element.chart, id)) {
            content = PM::LayoutContent::chart(std::move(*projected));
        } else {
            // A chart that cannot be drawn is its labelled placeholder.
            content =
                PM::LayoutContent::unsupported(element.chart->title ? element.chart->title->str() : "未対応チャート");
        }
    } else if (element.diagram) {
        const auto& texts = element.diagram->dataTexts;
        content = PM::LayoutContent::unsupported(texts.empty() ? "未対応SmartArt" : joined(texts, "・"));
    } else if (element.customGeometry) {
        content = customContent(context, element, size);
    } else if (element.kind == Element::Kind::shape || element.kind == Element::Kind::connector) {
        // Chart, diagram and custom geometry are tested before the kind, so a shape reaches this
        // branch only when it has none of them.
        content = presetContent(context, element, size);
    } else if (element.kind == Element::Kind::image && element.image) {
        content = pictureContent(context, element);
    } else {
        // The notice falls back to a name for the kind when the element has no name, while the
        // placeholder itself then shows a fixed label.
        std::string label = element.name.str();
        if (label.empty())
            label = element.kind == Element::Kind::image   ? "image"
                    : element.kind == Element::Kind::table ? "table"
                                                           : "opaque";
        context.warn("layout.unsupported", label + " は説明枠で表示します。", id);
        content = PM::LayoutContent::unsupported(element.name.empty() ? "未対応要素" : element.name.str());
    }

    PM::LayoutNode node;
    node.id = id;
    node.sourceElementID = id;
    node.name = element.name.str();
    node.size = size;
    node.transform = transform;
    node.content = std::move(content);
    node.fill = solidFillColor(context, element.fill, PM::LayoutColor::white, id);
    // A text box without fill and line is ordinary and gets no notice; another shape would be
    // invisible, so it is reported.
    if (element.kind == Element::Kind::shape && !element.isTextBox && !element.fill && !element.stroke) {
        context.warn("layout.appearance", "図形の塗りと線が未指定です。継承外観は未解決のため透明で表示します。", id);
    }
    node.stroke = layoutStroke(context, element.stroke, id);
    std::optional<PM::LayoutText> text;
    if (element.text) text = layoutText(context, *element.text, id, std::nullopt);
    {
        ShapeGeometrySource source{id};
        if (element.geometry) source.preset = element.geometry->preset.str();
        // A borrowed pointer into the element, used only during the shapeText call below.
        source.customGeometry = element.customGeometry ? &*element.customGeometry : nullptr;
        node.text = shapeText(std::move(text), source, size, adjustmentsFor(context, id),
                              [&context](std::string_view code, const std::string& message,
                                         const std::string& elementID) { context.warn(code, message, elementID); });
    }
    node.shadow = layoutShadow(context, element.effects, transform, id);
    node.gradient = layoutGradient(context, element.fill, id);
    // Pictures with an SVG entry also name their ordinary picture asset, as the fallback image.
    if (element.image && context.slide.svgImagePaths.contains(id))
        node.imageFallbackAssetID = pictureAssetKey(context, element);
    if (element.image && element.image->crop) node.imageCrop = layoutImageCrop(context, *element.image->crop, id);
    node.textReflection = reflection;
    // Tested on the node's text, after shapeText has had its say, and not on the element's text
    // body.
    if (node.text)
        node.textFrame = PM::LayoutTextFrame{origin, element.rotation, element.flipHorizontal, element.flipVertical};
    context.add(std::move(node));
}

}  // namespace Orvessa::PresentationLayout
