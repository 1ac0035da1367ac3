#pragma once
// Applies a render's text layout policy to a slide's nodes before anything is
// drawn: the first step of every render. The stored slide never changes.
//
// This build lays out no text yet, so every policy returns the slide's nodes
// as stored and raises no notice.
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>

namespace Orvessa::PresentationRendering {

struct ResolvedNodes {
    /// The slide's nodes in order and number, each possibly replaced.
    std::vector<PresentationModel::LayoutNode> nodes;
    std::vector<RenderNotice> notices;
};

namespace TextLayout {

ResolvedNodes resolve(const PresentationModel::LayoutSlide& slide, TextLayoutPolicy policy);

}  // namespace TextLayout
}  // namespace Orvessa::PresentationRendering
