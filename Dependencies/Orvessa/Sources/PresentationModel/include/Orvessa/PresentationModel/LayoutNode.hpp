#pragma once
// One positioned drawable thing of a slide and what it draws. The node's box
// runs from (0, 0) to its size in its own coordinates; its transform maps the
// box onto the slide.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <Orvessa/PresentationModel/LayoutChart.hpp>
#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Orvessa/PresentationModel/LayoutGradient.hpp>
#include <Orvessa/PresentationModel/LayoutImageCrop.hpp>
#include <Orvessa/PresentationModel/LayoutPath.hpp>
#include <Orvessa/PresentationModel/LayoutShadow.hpp>
#include <Orvessa/PresentationModel/LayoutShape.hpp>
#include <Orvessa/PresentationModel/LayoutStroke.hpp>
#include <Orvessa/PresentationModel/LayoutTable.hpp>
#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <Orvessa/PresentationModel/LayoutTextFrame.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationModel {

/// What a node draws in its box.
struct LayoutContent {
    /// A preset shape filling the box.
    struct Shape {
        LayoutShape shape;
        bool operator==(const Shape&) const = default;
    };
    /// A picture whose bytes are the document's asset under `assetID`.
    struct Image {
        std::string assetID;
        std::string alternativeText;
        bool operator==(const Image&) const = default;
    };
    /// Something the scene cannot express; the renderer shows the label in a placeholder box.
    struct Unsupported {
        std::string label;
        bool operator==(const Unsupported&) const = default;
    };
    /// Vector paths in the node's coordinates, painted in order.
    struct Paths {
        std::vector<LayoutPath> paths;
        bool operator==(const Paths&) const = default;
    };
    /// A chart the renderer turns into nodes for the box.
    struct Chart {
        LayoutChart chart;
        bool operator==(const Chart&) const = default;
    };
    using Case = std::variant<Shape, Image, Unsupported, Paths, Chart>;

    Case value;

    LayoutContent() = default;
    template <class C>
    requires std::is_constructible_v<Case, C> LayoutContent(C content) : value(std::move(content)) {}

    static LayoutContent shape(LayoutShape shape) { return Shape{shape}; }
    static LayoutContent image(std::string assetID, std::string alternativeText) {
        return Image{std::move(assetID), std::move(alternativeText)};
    }
    static LayoutContent unsupported(std::string label) { return Unsupported{std::move(label)}; }
    static LayoutContent paths(std::vector<LayoutPath> paths) { return Paths{std::move(paths)}; }
    static LayoutContent chart(LayoutChart chart) { return Chart{std::move(chart)}; }

    bool operator==(const LayoutContent&) const = default;
};

struct LayoutNode {
    /// A raster picture stored with an SVG picture, drawn when the SVG cannot be drawn fully.
    std::optional<std::string> imageFallbackAssetID{};
    /// Non-empty and unique among the nodes of its slide.
    std::string id{};
    /// The document element the node was made from; the cells of a table share the table's.
    std::string sourceElementID{};
    std::string name{};
    LayoutSize size{};
    LayoutTransform transform{};
    LayoutContent content{};
    /// Fills the node's preset shape or those of its paths that ask for it; absent means no fill.
    std::optional<LayoutColor> fill{};
    std::optional<LayoutStroke> stroke{};
    std::optional<LayoutText> text{};
    std::optional<LayoutShadow> shadow{};
    std::optional<LayoutImageCrop> imageCrop{};
    std::optional<LayoutTableCell> tableCell{};
    /// How the box is placed again when the renderer resizes it to fit its text.
    std::optional<LayoutTextFrame> textFrame{};
    std::optional<LayoutTextReflection> textReflection{};
    /// Not a size: the horizontal and vertical scale `transform` applies, which
    /// the renderer takes out of the text so it keeps its point size. Absent means 1 and 1.
    std::optional<LayoutSize> textScale{};
    /// Painted in place of `fill` when present.
    std::optional<LayoutGradient> gradient{};

    bool operator==(const LayoutNode&) const = default;
};

}  // namespace Orvessa::PresentationModel
