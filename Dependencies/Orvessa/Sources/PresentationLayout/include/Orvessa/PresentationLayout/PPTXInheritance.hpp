#pragma once
// The inheritance resolver: made once per document, it re-reads each slide's
// package XML to complete the slide from its layout, master and theme, the
// way presentation programs draw it. It parses parts on demand and keeps them
// for the document's lifetime.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationModel/LayoutNotice.hpp>
#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/Slide.hpp>
#include <SlideCore/SlideLayoutPart.hpp>
#include <SlideCore/SlideMasterPart.hpp>
#include <SlideCore/ThemePart.hpp>

namespace SlidePPTX {
class ReadSession;
}

namespace Orvessa::PresentationLayout {

/// The raw DrawingML texts of an element's effective line: cap "flat", "rnd"
/// or "sq"; join "round", "bevel" or "miter"; the sizes "sm", "med" or "lg".
struct InheritedLineFormatting {
    std::optional<std::string> cap{};
    std::optional<std::string> join{};
    std::optional<std::string> startWidth{};
    std::optional<std::string> startLength{};
    std::optional<std::string> endWidth{};
    std::optional<std::string> endLength{};

    friend bool operator==(const InheritedLineFormatting&, const InheritedLineFormatting&) = default;
};

/// One slide as drawn, with what the layout builder needs beside it. Maps are
/// keyed by element identifier.
struct InheritedSlide {
    /// The background inherited when the slide has none, placeholders
    /// completed from layout and master, and the master's and layout's
    /// decorations before the slide's own elements when they are shown.
    SlideCore::Slide slide{};
    std::optional<SlideCore::ThemePart> theme{};
    /// Scheme colour name to theme colour name.
    std::map<std::string, std::string> colorMap{};
    /// Free of repeats, each with this slide's identifier.
    std::vector<PresentationModel::LayoutNotice> notices{};
    std::map<std::string, PresentationModel::LayoutTextOverflow> textOverflows{};
    std::map<std::string, std::vector<SlideCore::GeometryGuide>> presetAdjustments{};
    std::map<std::string, InheritedLineFormatting> lineFormatting{};
    /// Package path of the element's SVG picture.
    std::map<std::string, std::string> svgImagePaths{};
};

/// The typed reads of a layout or master part, with the warnings of that read.
/// Each is asked at most once per part and presentation; a read left empty is
/// the PPTX reader's.
struct TypedPartReads {
    std::function<SlideCore::SlideLayoutReadResult(const SlideCore::Presentation&, const std::string& path)> layout;
    std::function<SlideCore::SlideMasterReadResult(const SlideCore::Presentation&, const std::string& path)> master;

    /// The PPTX reader's own reads of the presentation's preserved package,
    /// through `session` when the presentation was read with it.
    static TypedPartReads pptxReader(std::shared_ptr<const SlidePPTX::ReadSession> session = nullptr);
};

class InheritanceResolver;

class PPTXInheritance {
public:
    /// For a PPTX or PPTM presentation, reads the package's relationships,
    /// the presentation part and its slide list; for any other presentation
    /// nothing, and every slide is drawn as the model holds it. Throws
    /// LayoutError or the document engine's errors when the structure it
    /// needs cannot be read.
    /// `session`, when it is the one the presentation was read with, lends
    /// its opened package and the parts already inflated and parsed.
    PPTXInheritance(const SlideCore::Presentation& presentation, const LayoutOptions& options,
                    std::shared_ptr<const SlidePPTX::ReadSession> session = nullptr);
    /// The same over a presentation it shares rather than copies.
    PPTXInheritance(std::shared_ptr<const SlideCore::Presentation> presentation, const LayoutOptions& options,
                    std::shared_ptr<const SlidePPTX::ReadSession> session = nullptr);
    PPTXInheritance(const SlideCore::Presentation& presentation, const LayoutOptions& options, TypedPartReads reads);
    ~PPTXInheritance();
    PPTXInheritance(const PPTXInheritance&) = delete;
    PPTXInheritance& operator=(const PPTXInheritance&) = delete;

    /// The slide as drawn. Throws what reading the package throws (SlideError,
    /// LayoutError, Platform::CancellationError); no partial result.
    InheritedSlide resolve(const SlideCore::Slide& slide);

    /// How many package parts have been parsed so far (each at most once).
    std::size_t parsedPartCount() const;

private:
    std::unique_ptr<InheritanceResolver> state_;
};

}  // namespace Orvessa::PresentationLayout
