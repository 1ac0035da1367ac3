#pragma once
// A live view of one laid-out slide for a host toolkit: what the view shows
// and how it fits, drawn through Cairo with the PNG renderer's drawing. It
// links no toolkit; a host widget hands its paint context and size to
// drawFitted and its accessibility text to the toolkit. Nothing is cached
// between draws and the view has no state of its own beyond what it shows.
#include <cairo.h>

#include <string>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

namespace Orvessa::PresentationRendering {

struct SlideCanvas {
    PresentationModel::LayoutSlide slide;
    Assets assets;
    /// Outline every node's box.
    bool showBounds;
    RenderOptions options;

    /// The slide's rectangle inside a container of this size: as large as
    /// fits with the slide's proportions, centred (letterboxed). Empty for a
    /// container or slide without area.
    RenderRect fittedRect(double containerWidth, double containerHeight) const;

    /// Draws the slide stretched over (0, 0, width, height) of the context's
    /// current space, each axis scaled on its own. Draws nothing for a slide
    /// or area without size. The context's state is left as found.
    void draw(cairo_t* context, double width, double height) const;

    /// Draws the slide into fittedRect of a container of this size.
    void drawFitted(cairo_t* context, double containerWidth, double containerHeight) const;

    /// What a screen reader announces: the slide's name, or "スライド" for none.
    std::string accessibilityLabel() const;
    /// The slide's text, read after the label.
    const std::string& accessibilityValue() const { return slide.extractedText; }
};

}  // namespace Orvessa::PresentationRendering
