#include "Orvessa/PresentationRendering/TextLayout.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <Orvessa/PresentationRendering/TableLayout.hpp>

#include "Text/FontKey.hpp"
#include "TextBoxGeometry.hpp"
#include "TextMeasurement.hpp"

namespace Orvessa::PresentationRendering {

namespace {

using PresentationModel::LayoutContent;
using PresentationModel::LayoutNode;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutSize;
using PresentationModel::LayoutSlide;
using PresentationModel::LayoutSpacing;
using PresentationModel::LayoutText;
using PresentationModel::LayoutTransform;

namespace TextLayoutTexts {
constexpr const char* unfitAtOnePercent = "文字が縮小率1%でも領域に収まらないため、原本の文字サイズでクリップします。";
constexpr const char* shrunkPrefix = "レイアウトと余白を維持し、文字を";
constexpr const char* shrunkSuffix = "%へ縮小しました。";
constexpr const char* sizeBeyondLimit = "文字に必要な領域が上限を超えるため、元の寸法で描画します。";
constexpr const char* placementInvalid = "文字領域の拡張後の座標が不正なため、元の寸法で描画します。";
constexpr const char* grownPrefix = "文字サイズを維持し、領域を";
constexpr const char* grownSuffix = " ptへ拡張しました。周囲の要素は移動しません。";
constexpr const char* outsideSlide = "拡張後の文字領域がスライドの外にはみ出します。スライドの境界でクリップします。";
}  // namespace TextLayoutTexts

constexpr double smallestFactor = 0.01;
constexpr int bisectionSteps = 12;

bool fits(LayoutSize size, double availableWidth, double availableHeight) {
    return std::ceil(size.height) + 1 <= availableHeight && size.width <= availableWidth;
}

void scaleSpacing(std::optional<LayoutSpacing>& spacing, double factor) {
    if (!spacing) return;
    if (auto* points = std::get_if<LayoutSpacing::Points>(&spacing->value)) points->value *= factor;
}

// Grows one text box to what its text needs (the fitLayoutToText policy).
void expand(LayoutNode& node, LayoutSize scale, const LayoutSlide& slide, std::vector<RenderNotice>& notices) {
    const LayoutText& text = *node.text;
    const double boxWidth = node.size.width * scale.width;
    const std::optional<LayoutSize> needed = measureForGrowth(text, boxWidth, node.sourceElementID);
    if (!needed) return;

    // A candidate that is not a number leaves the side as it is; the box never shrinks.
    auto grown = [](double current, double candidate) { return candidate > current ? candidate : current; };
    const LayoutSize holding = boxHolding(text, *needed, scale);
    LayoutSize size = node.size;
    if (!text.wrap || needed->width > boxWidth - text.left - text.right + 1) {
        size.width = grown(size.width, holding.width);
    }
    size.height = grown(size.height, holding.height);

    auto withinLimit = [](double side) { return std::isfinite(side) && side <= unconstrainedLength; };
    if (!withinLimit(size.width) || !withinLimit(size.height)) {
        notices.push_back({node.sourceElementID, TextLayoutTexts::sizeBeyondLimit});
        return;
    }
    if (size == node.size) return;
    const LayoutTransform transform = node.textFrame ? node.textFrame->placement(size) : node.transform;
    if (!isUsablePlacement(transform)) {
        notices.push_back({node.sourceElementID, TextLayoutTexts::placementInvalid});
        return;
    }
    notices.push_back(
        {node.sourceElementID, std::string(TextLayoutTexts::grownPrefix) + decimalDescription(node.size.width) + " × " +
                                   decimalDescription(node.size.height) + " → " + decimalDescription(size.width) +
                                   " × " + decimalDescription(size.height) + TextLayoutTexts::grownSuffix});
    node = replacing(node, size, transform, text);
    if (reachesOutside(transform, size, slide.size)) {
        notices.push_back({node.sourceElementID, TextLayoutTexts::outsideSlide});
    }
}

LayoutPoint scaledPoint(LayoutPoint point, double sx, double sy) {
    return {point.x * sx, point.y * sy};
}

LayoutPathCommand scaledCommand(const LayoutPathCommand& command, double sx, double sy) {
    return std::visit(
        [&](const auto& value) -> LayoutPathCommand {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, LayoutPathCommand::Move>) {
                return LayoutPathCommand::Move{scaledPoint(value.point, sx, sy)};
            } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Line>) {
                return LayoutPathCommand::Line{scaledPoint(value.point, sx, sy)};
            } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Quadratic>) {
                return LayoutPathCommand::Quadratic{scaledPoint(value.control, sx, sy), scaledPoint(value.end, sx, sy)};
            } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Cubic>) {
                return LayoutPathCommand::Cubic{scaledPoint(value.control1, sx, sy),
                                                scaledPoint(value.control2, sx, sy), scaledPoint(value.end, sx, sy)};
            } else {
                return value;
            }
        },
        command.value);
}

}  // namespace

namespace TextLayout {

LayoutText scaled(const LayoutText& text, double factor) {
    LayoutText result = text;
    for (PresentationModel::LayoutParagraph& paragraph : result.paragraphs) {
        for (PresentationModel::LayoutRun& run : paragraph.runs) run.fontSize *= factor;
        if (paragraph.endRun) paragraph.endRun->fontSize *= factor;
        paragraph.spaceBefore *= factor;
        paragraph.spaceAfter *= factor;
        scaleSpacing(paragraph.lineSpacingValue, factor);
        scaleSpacing(paragraph.spaceBeforeValue, factor);
        scaleSpacing(paragraph.spaceAfterValue, factor);
    }
    return result;
}

FittedText shrink(const LayoutText& text, LayoutSize size, const std::string& id) {
    const double availableWidth = size.width - text.left - text.right;
    const double availableHeight = size.height - text.top - text.bottom;
    if (!std::isfinite(availableWidth) || !std::isfinite(availableHeight) || !(availableWidth > 0) ||
        !(availableHeight > 0)) {
        return {text, {}};
    }
    auto fitsScaled = [&](double factor) {
        const std::optional<LayoutSize> needed = measureText(factor == 1 ? text : scaled(text, factor), size.width, id);
        return !needed || fits(*needed, availableWidth, availableHeight);
    };
    if (fitsScaled(1)) return {text, {}};
    if (!fitsScaled(smallestFactor)) return {text, {{id, TextLayoutTexts::unfitAtOnePercent}}};
    double low = smallestFactor;
    double high = 1;
    for (int step = 0; step < bisectionSteps; ++step) {
        const double middle = (low + high) * 0.5;
        (fitsScaled(middle) ? low : high) = middle;
    }
    const auto percentage = static_cast<std::int64_t>(low * 100);
    return {scaled(text, low),
            {{id, TextLayoutTexts::shrunkPrefix + std::to_string(percentage) + TextLayoutTexts::shrunkSuffix}}};
}

ResolvedNodes resolve(const LayoutSlide& slide, TextLayoutPolicy policy) {
    if (policy == TextLayoutPolicy::preserveLayout) return {slide.nodes, {}};
    ResolvedNodes resolved =
        policy == TextLayoutPolicy::fitLayoutToText ? TableLayout::resolve(slide) : ResolvedNodes{slide.nodes, {}};
    for (LayoutNode& node : resolved.nodes) {
        if (!node.text) continue;
        const std::optional<LayoutSize> scale = usableTextScale(node);
        if (!scale) continue;
        if (policy == TextLayoutPolicy::fitTextToLayout) {
            const LayoutSize box{node.size.width * scale->width, node.size.height * scale->height};
            FittedText fitted = shrink(*node.text, box, node.sourceElementID);
            node = replacing(node, node.size, node.transform, std::move(fitted.text));
            for (RenderNotice& notice : fitted.notices) resolved.notices.push_back(std::move(notice));
        } else if (!node.tableCell) {
            expand(node, *scale, slide, resolved.notices);
        }
    }
    return resolved;
}

}  // namespace TextLayout

LayoutNode replacing(const LayoutNode& node, LayoutSize size, const LayoutTransform& transform, LayoutText text) {
    LayoutNode result = node;
    const auto* paths = std::get_if<LayoutContent::Paths>(&node.content.value);
    const bool resized = size.width != node.size.width || size.height != node.size.height;
    if (paths && resized && node.size.width > 0 && node.size.height > 0) {
        const double sx = size.width / node.size.width;
        const double sy = size.height / node.size.height;
        LayoutContent::Paths rescaled = *paths;
        for (PresentationModel::LayoutPath& path : rescaled.paths) {
            for (LayoutPathCommand& command : path.commands) command = scaledCommand(command, sx, sy);
        }
        result.content = std::move(rescaled);
    }
    result.size = size;
    result.transform = transform;
    result.text = std::move(text);
    return result;
}

}  // namespace Orvessa::PresentationRendering
