#pragma once
// The layout builder of one document: it lays out one slide at a time. For
// each slide it asks the inheritance step for what the slide inherits, starts
// the slide on its BuildContext (which keeps the document's budgets, its
// pictures' bytes and node count, from slide to slide), paints the
// background, hands each element to the element projection and assembles the
// slide's nodes, tables, notices and plain text. Used by one call of
// LayoutEngine::build only; it refers to the presentation and the resolver of
// that call.
#include <map>
#include <string>

#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/Slide.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

class Builder {
public:
    Builder(const SlideCore::Presentation& presentation, const LayoutOptions& options, PPTXInheritance& inheritance);

    /// Lays out one slide. Throws cancellation, LayoutError, the slide
    /// number's SlideError and whatever the resolver and projections throw.
    PM::LayoutSlide slide(const SlideCore::Slide& slide);
    /// The pictures of every slide laid out so far, by asset key.
    const std::map<std::string, PM::SharedBytes>& assets() const { return context_.assets.assets(); }

private:
    PPTXInheritance& inheritance_;
    BuildContext context_;
};

}  // namespace Orvessa::PresentationLayout
