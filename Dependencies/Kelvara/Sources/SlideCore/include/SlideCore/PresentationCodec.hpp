#pragma once
// The interfaces a codec implements. Every codec handles one format and turns
// bytes into the document model and back (PresentationCodec); a codec may also
// read slides one at a time (SlideReadingCodec), duplicate and import slides
// (SlideImportingCodec) and list the references of a preserved source package
// (PreservationInspectingCodec). The refinements derive virtually, so one
// codec class can implement all four.
//
// A codec is reached from several threads at once (CodecSet::readAll), so its
// operations are const and must be safe to run concurrently. Every operation
// fails with SlideError or Platform::CancellationError.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/CodecCapabilities.hpp>
#include <SlideCore/PackageGraph.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/PresentationSummary.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SlideImportOptions.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlideCore/WriteResult.hpp>

namespace SlideCore {

class PresentationCodec {
public:
    virtual ~PresentationCodec() = default;

    /// The one format this codec handles.
    virtual PresentationFormat format() const = 0;
    /// What the codec can do. By default: its format with no operations, no
    /// features and empty notes.
    virtual CodecCapabilities capabilities() const;
    /// Reads a whole presentation.
    virtual ReadResult read(SharedBytes data, const ReadOptions& options) const = 0;
    /// Summarises a presentation without building its document model.
    virtual PresentationSummary inspect(SharedBytes data, const PackageLimits& limits) const = 0;
    /// Encodes a presentation in this codec's format.
    virtual WriteResult write(const Presentation& presentation, const WriteOptions& options) const = 0;
};

class SlideReadingCodec : public virtual PresentationCodec {
public:
    /// Opens the bytes as a document whose slides are read on demand.
    virtual std::shared_ptr<const PresentationSlideSource> openSlides(SharedBytes data,
                                                                      const ReadOptions& options) const = 0;
};

class SlideImportingCodec : public virtual PresentationCodec {
public:
    /// Copies the slide into `presentation` at `position` (the end when
    /// absent) and returns the new slide's id.
    virtual CanonicalText duplicateSlide(std::string_view id, Presentation& presentation,
                                         std::optional<std::int64_t> position) const = 0;
    /// Copies the slide of `source` into `destination` at `position` (the end
    /// when absent) and returns the new slide's id.
    virtual CanonicalText importSlide(std::string_view id, const Presentation& source, Presentation& destination,
                                      std::optional<std::int64_t> position,
                                      const SlideImportOptions& options) const = 0;
};

class PreservationInspectingCodec : public virtual PresentationCodec {
public:
    /// The reference inventory of the presentation's preserved source package.
    virtual PackageGraph inspectPreservation(const Presentation& presentation) const = 0;
};

}  // namespace SlideCore
