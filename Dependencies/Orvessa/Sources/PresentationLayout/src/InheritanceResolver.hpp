#pragma once
// The inheritance resolver: what PPTXInheritance does for one presentation.
// For each slide it assembles the SlideChain of parts the slide inherits from
// and, for each element, the element's InheritanceChain; the per-concept
// steps do the rest, each over the chain it is handed: the slide's theme and
// colour map (SlideTheme) and background (inheritBackground), and for each
// element PlaceholderMatcher, inheritGeometry, inheritPlacement,
// InheritedFills, InheritedLines and EffectiveText. The package parts it
// reads and the shape indexes of their roots are types of their own. The
// per-presentation caches grow only; the per-slide fields are reset by
// resolve() at the start of every slide.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideLayoutPart.hpp>
#include <SlideCore/SlideMasterPart.hpp>

#include "EffectiveText.hpp"
#include "InheritanceChain.hpp"
#include "InheritanceNotices.hpp"
#include "InheritanceParts.hpp"
#include "InheritedFills.hpp"
#include "InheritedLines.hpp"
#include "PlaceholderMatcher.hpp"
#include "ShapeIndexes.hpp"
#include "SlideChain.hpp"
#include "SlideTheme.hpp"

namespace Orvessa::PresentationLayout {

class InheritanceResolver {
public:
    InheritanceResolver(std::shared_ptr<const SlideCore::Presentation> presentation, const LayoutOptions& options,
                        TypedPartReads reads, std::shared_ptr<const SlidePPTX::ReadSession> session = nullptr);
    // `parts` holds on to `presentation`.
    InheritanceResolver(const InheritanceResolver&) = delete;
    InheritanceResolver& operator=(const InheritanceResolver&) = delete;

    // ---- Slide resolution (PPTXInheritance.cpp) ----

    InheritedSlide resolve(const SlideCore::Slide& slide);
    /// Empties every per-slide field for the slide with this identifier.
    void startSlide(std::string id);
    SlideChain readChain(const SlideCore::Slide& slide, const std::string& slidePath);
    void reportReaderDiagnostics(const SlideChain& chain);
    void readThemes(SlideChain& chain);
    std::vector<SlideCore::Element> drawnElements(const SlideCore::Slide& slide, const SlideChain& chain);
    std::vector<SlideCore::Element> decorations(const std::vector<SlideCore::Element>& elements,
                                                const InheritanceXML& root, const std::string& part,
                                                const InheritanceXML* master);

    /// The path of the single relationship of this type, or none.
    std::optional<std::string> target(const std::string& part, std::string_view type);
    using ShapeIndex = ShapeIndexes::Index;
    /// Adds a notice for the current slide unless an equal one is there.
    void warn(std::string code, std::string message, NoticeTarget elementID);

    /// The colour and fill steps over this slide's theme.
    InheritedFills fills() { return InheritedFills(slideTheme, notices); }
    /// The line steps over this slide's theme.
    InheritedLines lines() { return InheritedLines(slideTheme, notices); }
    /// The text steps over this slide's master text styles and the presentation's defaults.
    EffectiveText text() {
        return EffectiveText(presentation.defaultTextStyle(), main ? main->child("defaultTextStyle") : nullptr,
                             masterTextStyles, notices);
    }

    // ---- Effective elements (EffectiveElement.cpp) ----

    /// The chain of an element with this raw shape, matched in these layout and master roots.
    InheritanceChain chainOf(const InheritanceXML* raw, const InheritanceXML* layout, const InheritanceXML* master,
                             const std::string& id);
    SlideCore::Element effective(SlideCore::Element element, const InheritanceXML* raw, const InheritanceXML* layout,
                                 const InheritanceXML* master, const std::optional<std::string>& part);
    void projectTableCells(SlideCore::Table& table, const InheritanceXML* raw, const std::string& id);

    // ---- Text overflow and pictures (OverflowAndPictures.cpp) ----

    PresentationModel::LayoutTextOverflow projectTextOverflow(
        const std::vector<const InheritanceXML*>& nodes, const std::string& id,
        PresentationModel::LayoutHorizontalTextOverflow horizontalDefault);
    void projectImagePlacement(const InheritanceXML* raw, const std::string& id,
                               const std::optional<std::string>& part);

    // ---- Per presentation ----

    // Shared with the caller that hands it over, else a copy of its own.
    std::shared_ptr<const SlideCore::Presentation> sharedPresentation;
    const SlideCore::Presentation& presentation;
    LayoutOptions options;
    TypedPartReads reads;
    InheritanceParts parts;
    ShapeIndexes shapeIndexes;
    PlaceholderMatcher placeholders{shapeIndexes};
    const InheritanceXML* main = nullptr;
    std::map<std::string, std::string> slidePaths;
    std::map<std::string, SlideCore::SlideLayoutReadResult> layouts;
    std::map<std::string, SlideCore::SlideMasterReadResult> masters;

    // ---- Per slide ----

    std::vector<SlideCore::Element> layoutElements;
    std::vector<SlideCore::Element> masterElements;
    /// The typed layout and master elements by identifier, the first in depth-first order.
    std::unordered_map<std::string, const SlideCore::Element*> layoutModels;
    std::unordered_map<std::string, const SlideCore::Element*> masterModels;
    MasterTextStyles masterTextStyles;
    SlideTheme slideTheme;
    InheritanceNotices notices;
    std::map<std::string, PresentationModel::LayoutTextOverflow> textOverflows;
    std::map<std::string, std::vector<SlideCore::GeometryGuide>> presetAdjustments;
    std::map<std::string, InheritedLineFormatting> lineFormatting;
    std::map<std::string, std::string> svgImagePaths;
};

}  // namespace Orvessa::PresentationLayout
