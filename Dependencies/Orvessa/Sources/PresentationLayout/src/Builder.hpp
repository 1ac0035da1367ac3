#pragma once
// The layout builder's working state for one document: it lays out one slide
// at a time into nodes, tables and notices, while the picture store and the
// node count run over the whole document (they are the document's budgets).
// What the inheritance step found for the slide (its SlideContext, colours
// included) is set once per slide. Every projection is an operation on it,
// adds its nodes through add() and reports through warn(). Used by one call of
// LayoutEngine::build only; it refers to the presentation and the resolver of
// that call.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <SlideCore/Element.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/Slide.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// Reported when a picture's crop cannot be used and the whole picture fills its frame.
inline constexpr std::string_view badImageCropNotice =
    "画像のトリミング範囲が不正または上限外のため、元画像を枠へ配置します。";

class Builder {
public:
    Builder(const SlideCore::Presentation& presentation, const LayoutOptions& options, PPTXInheritance& inheritance);

    /// Lays out one slide. Throws cancellation, LayoutError, the slide
    /// number's SlideError and whatever the resolver and projections throw.
    PM::LayoutSlide slide(const SlideCore::Slide& slide);
    const std::map<std::string, PM::SharedBytes>& assets() const { return context_.assets.assets(); }

    /// One element and its children, placed by `parent`.
    void append(const SlideCore::Element& element, const PM::LayoutTransform& parent,
                PM::LayoutTextReflection inheritedReflection);

    // Diagrams and the slide's plain text.
    /// False when the caller must draw the element another way.
    bool appendDiagram(const SlideCore::Diagram& diagram, const SlideCore::Element& element,
                       const PM::LayoutTransform& transform, PM::LayoutSize size, PM::LayoutTextReflection reflection);
    std::string extractedText(const std::vector<SlideCore::Element>& elements) const;

private:
    // Element projection steps.
    PM::LayoutContent presetContent(const SlideCore::Element& element, PM::LayoutSize size);
    PM::LayoutContent customContent(const SlideCore::Element& element, PM::LayoutSize size);
    PM::LayoutContent pictureContent(const SlideCore::Element& element);
    /// False when the picture cannot be drawn as the slide's background.
    bool appendBackgroundPicture(const SlideCore::PictureFill& picture);
    std::string assetKey(const SlideCore::Element& element) const;
    const std::vector<SlideCore::GeometryGuide>& adjustmentsFor(const std::string& id) const;

    PPTXInheritance& inheritance_;
    BuildContext context_;
};

}  // namespace Orvessa::PresentationLayout
