#pragma once
// How a render treats text that does not fit its box.
namespace Orvessa::PresentationRendering {

enum class TextLayoutPolicy {
    /// Nodes are drawn as stored; text may overflow its box.
    preserveLayout,
    /// Text that does not fit is scaled down until it fits its box.
    fitTextToLayout,
    /// Table rows and text boxes grow until their text fits; font sizes stay.
    fitLayoutToText,
};

struct RenderOptions {
    TextLayoutPolicy textLayoutPolicy;

    bool operator==(const RenderOptions&) const = default;
};

}  // namespace Orvessa::PresentationRendering
