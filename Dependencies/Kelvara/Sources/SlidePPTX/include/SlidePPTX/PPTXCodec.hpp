#pragma once
// The engine's codec for the two PresentationML package formats, pptx and
// pptm. It reads a package whole (read), summarises it without reading its
// slides (inspect), or opens it for slides read one at a time on demand
// (openSlides), and lists the references of a read presentation's preserved
// package (inspectPreservation). A pptx codec refuses a pptm package and the
// reverse with SlideError::unknownFormat. write() hands the presentation to a
// PPTXWriter for the codec's format; duplicating and importing slides goes to
// PPTXCloner.
//
// Immutable; every operation makes its own reader, warning collector and
// table budget, so the codec may be used from several threads at once.
#include <cstddef>
#include <memory>
#include <optional>

#include <SlideCore/Codec.hpp>
#include <SlideCore/PresentationCodec.hpp>
#include <SlidePPTX/ReadSession.hpp>

namespace SlidePPTX {

struct PPTXReader;

class PPTXCodec final : public SlideCore::SlideReadingCodec,
                        public SlideCore::SlideImportingCodec,
                        public SlideCore::PreservationInspectingCodec {
public:
    /// pptm when true, pptx otherwise.
    explicit PPTXCodec(bool macroEnabled);

    SlideCore::PresentationFormat format() const override { return format_; }
    /// The operation table, the notes and the feature ledger of the codec's format.
    SlideCore::CodecCapabilities capabilities() const override;
    /// Throws the package layer's SlideError values, unknownFormat,
    /// corruptedPackage and the readers' errors, or Platform::CancellationError.
    SlideCore::ReadResult read(SlideCore::SharedBytes data, const SlideCore::ReadOptions& options) const override;
    /// Reads the presentation part and the core properties only, so a damaged
    /// slide does not make it fail.
    SlideCore::PresentationSummary inspect(SlideCore::SharedBytes data,
                                           const SlideCore::PackageLimits& limits) const override;
    /// Throws what PPTXWriter::write throws.
    SlideCore::WriteResult write(const SlideCore::Presentation& presentation,
                                 const SlideCore::WriteOptions& options) const override;
    /// Reads the presentation part and the core properties once; each slide is
    /// read when asked for, with its own warnings.
    std::shared_ptr<const SlideCore::PresentationSlideSource> openSlides(
        SlideCore::SharedBytes data, const SlideCore::ReadOptions& options) const override;
    /// The empty graph for a presentation without a preserved source; throws
    /// SlideError::unknownFormat when the presentation was not read in this
    /// codec's format, else PPTXInventory::build's errors.
    SlideCore::PackageGraph inspectPreservation(const SlideCore::Presentation& presentation) const override;
    /// PPTXCloner::importSlide of a copy of the presentation into itself.
    SlideCore::CanonicalText duplicateSlide(std::string_view id, SlideCore::Presentation& presentation,
                                            std::optional<std::int64_t> position) const override;
    /// PPTXCloner::importSlide from another presentation.
    SlideCore::CanonicalText importSlide(std::string_view id, const SlideCore::Presentation& source,
                                         SlideCore::Presentation& destination, std::optional<std::int64_t> position,
                                         const SlideCore::SlideImportOptions& options) const override;

private:
    SlideCore::PresentationFormat format_;
};

/// The registered pptx and pptm codecs: each made once, on first use (safely
/// when several threads ask at once), with an identity that then holds for the
/// life of the process.
const SlideCore::Codec& pptxCodec();
const SlideCore::Codec& pptmCodec();

/// A pptx or pptm package read for showing the slide at `index` (hidden slides
/// count): that slide in full, the others by identifier only, so the cost does
/// not grow with the slide count. Absent when the presentation has no slide at
/// `index`. Never save the result. Throws as PPTXCodec::read. The session's
/// parts stay parsed for the other readers of the same showing.
std::optional<SlideCore::ReadResult> readForShowingSlide(std::shared_ptr<const ReadSession> session,
                                                         const SlideCore::ReadOptions& options, std::size_t index);

}  // namespace SlidePPTX
