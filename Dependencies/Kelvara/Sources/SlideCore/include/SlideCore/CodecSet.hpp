#pragma once
// The registry through which every caller reaches the codecs: one codec per
// format, the format of unlabelled bytes detected, the target format of a
// write resolved and checked against the destination's extension, files
// written atomically, and many files read in parallel with a bound.
// Cancellation is checked before and after every codec call; a result made
// just before a cancellation is dropped and no file is written. Errors of
// detection, the codecs, file reads and writes pass through unchanged.
//
// Immutable once built and cheap to copy (codecs are shared); safe to use
// from several threads at once. The *Async forms run the same steps on the
// shared thread pool under the caller's cancellation token.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/Codec.hpp>
#include <SlideCore/CodecCapabilities.hpp>
#include <SlideCore/PackageGraph.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/PresentationCodec.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/PresentationSummary.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SavePlan.hpp>
#include <SlideCore/SlideImportOptions.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlideCore/WriteResult.hpp>

namespace SlideCore {

class SlideReader;

class CodecSet {
public:
    /// Each codec is stored under its format; a later codec for a format
    /// replaces the earlier one, which keeps its place in formats().
    explicit CodecSet(const std::vector<Codec>& codecs);

    /// The registered formats, each once, in order of first registration.
    const std::vector<PresentationFormat>& formats() const noexcept { return formats_; }
    const std::map<PresentationFormat, Codec>& codecs() const noexcept { return codecs_; }
    bool contains(PresentationFormat format) const { return codecs_.contains(format); }

    // Each of these throws SlideError::noCodec(format) when none is registered.
    const Codec& codec(PresentationFormat format) const;
    const PresentationCodec& implementation(PresentationFormat format) const;
    CodecCapabilities capabilities(PresentationFormat format) const;

    /// Without a format, the format is detected from the bytes under the
    /// options' limits.
    ReadResult read(SharedBytes data, std::optional<PresentationFormat> format, const ReadOptions& options) const;
    /// Reads the whole file and detects its format.
    ReadResult read(const std::filesystem::path& location, const ReadOptions& options) const;
    PresentationSummary inspect(SharedBytes data, std::optional<PresentationFormat> format,
                                const PackageLimits& limits) const;
    PresentationSummary inspect(const std::filesystem::path& location, const PackageLimits& limits) const;

    /// Without a format, the presentation's source format, else pptx.
    WriteResult write(const Presentation& presentation, std::optional<PresentationFormat> format,
                      const WriteOptions& options) const;
    /// The same, then the bytes stored atomically at `location`. The location's
    /// extension is checked first (validateDestination); nothing is written
    /// when any step fails.
    WriteResult write(const Presentation& presentation, const std::filesystem::path& location,
                      std::optional<PresentationFormat> format, const WriteOptions& options) const;

    std::future<ReadResult> readAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                      const ReadOptions& options) const;
    std::future<ReadResult> readAsync(const std::filesystem::path& location, const ReadOptions& options) const;
    std::future<PresentationSummary> inspectAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                                  const PackageLimits& limits) const;
    std::future<PresentationSummary> inspectAsync(const std::filesystem::path& location,
                                                  const PackageLimits& limits) const;
    std::future<WriteResult> writeAsync(const Presentation& presentation, std::optional<PresentationFormat> format,
                                        const WriteOptions& options) const;
    std::future<WriteResult> writeAsync(const Presentation& presentation, const std::filesystem::path& location,
                                        std::optional<PresentationFormat> format, const WriteOptions& options) const;

    /// Reads every file (format detected) with at most `maxConcurrentReads` in
    /// flight; the results come in the order of the locations. The first
    /// failure cancels the other reads and is what the future rethrows; a
    /// bound below 1 fails with SlideError::invalidModel, even for no files.
    std::future<std::vector<ReadResult>> readAll(std::vector<std::filesystem::path> locations,
                                                 const ReadOptions& options, std::int64_t maxConcurrentReads) const;

    /// Edits a copy of `presentation`, checks its identities, encodes it in the
    /// format the presentation had before the edit (its source format, else
    /// pptx) and only then assigns the copy to `presentation`. Nothing is
    /// written anywhere: the result carries the bytes. Throws what `edit`
    /// throws, SlideError::invalidModel for broken identities, the write's
    /// errors (noCodec included), or Platform::CancellationError; on any
    /// failure `presentation` is left as it was.
    WriteResult transaction(Presentation& presentation, const WriteOptions& options,
                            const std::function<void(Presentation&)>& edit) const;

    /// A lazy slide reader over the bytes (SlideReader.hpp); without a format
    /// the format is detected.
    SlideReader slideReader(SharedBytes data, std::optional<PresentationFormat> format,
                            const ReadOptions& options) const;
    SlideReader slideReader(const std::filesystem::path& location, const ReadOptions& options) const;
    std::future<SlideReader> slideReaderAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                              const ReadOptions& options) const;
    std::future<SlideReader> slideReaderAsync(const std::filesystem::path& location, const ReadOptions& options) const;

    /// The reference inventory of the presentation's preserved source package,
    /// built by the codec of its source format; the empty graph for a
    /// presentation no codec read. Throws noCodec, unsafeEdit when that codec
    /// keeps no inventory, or the codec's errors.
    PackageGraph inspectPreservation(const Presentation& presentation) const;

    /// Copies a slide within `presentation` (duplicateSlide) or from `source`
    /// into `destination` (importSlide) through the codec of the changed
    /// presentation's source format (else pptx), at `position` (the end when
    /// absent); returns the new slide's id. Throws noCodec, unsafeEdit when
    /// that codec cannot copy slides, or the codec's errors; the codec changes
    /// the presentation only once the whole copy has succeeded.
    CanonicalText duplicateSlide(std::string_view id, Presentation& presentation,
                                 std::optional<std::int64_t> position) const;
    CanonicalText importSlide(std::string_view id, const Presentation& source, Presentation& destination,
                              std::optional<std::int64_t> position, const SlideImportOptions& options) const;

    /// Runs the writer once in memory and reports what saving would do part by
    /// part (SavePlan.hpp). Without a format, the presentation's source format,
    /// else pptx. A writer refusing with noCodec, invalidModel or unsafeEdit
    /// gives a plan with that one error diagnostic and no result; its other
    /// failures, and a written package that does not reopen, are thrown.
    SavePlan planWrite(const Presentation& presentation, std::optional<PresentationFormat> format,
                       const WriteOptions& options) const;
    /// The plan's bytes, after checking that the codec, the source, the model
    /// and the options (the given ones, else the plan's) are those the plan was
    /// made from: stalePlan otherwise. Throws noCodec when the plan's format
    /// has no codec now, and unsafeEdit (the diagnostics' messages joined with
    /// "; ") for a plan that cannot save. The codec is not called again.
    WriteResult encoded(const Presentation& presentation, const SavePlan& plan,
                        const std::optional<WriteOptions>& options = std::nullopt) const;
    /// encoded(), then the bytes stored atomically at `location`. A location
    /// whose extension names another format than the plan's fails with
    /// outputFormatMismatch first. Nothing is written when any step fails.
    WriteResult save(const Presentation& presentation, const std::filesystem::path& location, const SavePlan& plan,
                     const std::optional<WriteOptions>& options = std::nullopt) const;
    std::future<SavePlan> planWriteAsync(const Presentation& presentation, std::optional<PresentationFormat> format,
                                         const WriteOptions& options) const;
    std::future<WriteResult> encodedAsync(const Presentation& presentation, const SavePlan& plan,
                                          const std::optional<WriteOptions>& options = std::nullopt) const;
    std::future<WriteResult> saveAsync(const Presentation& presentation, const std::filesystem::path& location,
                                       const SavePlan& plan,
                                       const std::optional<WriteOptions>& options = std::nullopt) const;

private:
    std::map<PresentationFormat, Codec> codecs_;
    std::vector<PresentationFormat> formats_;
};

/// Refuses a destination whose extension names a format other than `format`
/// (in any letter case) with SlideError::outputFormatMismatch carrying the
/// extension as written. No extension, or one naming no format, passes.
void validateDestination(const std::filesystem::path& location, PresentationFormat format);

}  // namespace SlideCore
