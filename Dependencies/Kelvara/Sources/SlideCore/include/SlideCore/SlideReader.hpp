#pragma once
// Opens a presentation once and reads single slides on demand, by id, instead
// of building the whole Presentation. The codec's slide source does the
// reading; the reader adds the lookup from slide id to position, checks ids
// and selections, checks cancellation around every source call and walks a
// selection one slide at a time. Nothing read is cached: each call asks the
// source afresh, so one reader may serve several threads at once.
//
// Every operation fails with SlideError or Platform::CancellationError; the
// source's, the codec's and detection's errors pass through unchanged. The
// *Async forms run the same step on the shared thread pool under the caller's
// cancellation token.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/CodecSet.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/PresentationSummary.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/SlideDescriptor.hpp>
#include <SlideCore/SlideReadResult.hpp>

namespace SlideCore {

/// Which slides to walk: the listed ids in the order given, or every slide in
/// the source's order.
struct SlideSelection {
    static SlideSelection all() { return SlideSelection{}; }
    static SlideSelection of(std::vector<CanonicalText> ids) { return SlideSelection{std::move(ids)}; }

    std::optional<std::vector<CanonicalText>> ids{};  // absent: every slide
};

class SlideSequence;

class SlideReader {
public:
    /// Without a format, the format is detected under the options' limits.
    /// Throws noCodec for a format without codec, unsupportedContainer when the
    /// codec cannot read slides one at a time, corruptedPackage when the
    /// source lists an empty or repeated slide id.
    SlideReader(SharedBytes data, const CodecSet& codecs, std::optional<PresentationFormat> format,
                const ReadOptions& options);
    /// Reads the whole file (never mapped) and detects its format.
    SlideReader(const std::filesystem::path& location, const CodecSet& codecs, const ReadOptions& options);

    const std::shared_ptr<const PresentationSlideSource>& source() const noexcept { return source_; }
    /// Each slide id mapped to its 0-based position in the source's slide list.
    const std::unordered_map<CanonicalText, std::int64_t>& indices() const noexcept { return indices_; }

    /// Both ask the source on every call.
    PresentationSummary summary() const { return source_->summary(); }
    std::vector<SlideDescriptor> slideDescriptors() const { return source_->slideDescriptors(); }

    /// Throws slideNotFound(id) for an id the source does not list.
    SlideReadResult slide(std::string_view id) const;
    std::future<SlideReadResult> slideAsync(std::string id) const;
    /// The bytes of a package part, the path passed to the source unchanged.
    SharedBytes asset(std::string_view path) const;
    std::future<SharedBytes> assetAsync(std::string path) const;

    /// Checks the whole selection before any slide is read: an id the source
    /// does not list, or one listed twice, throws invalidModel naming the first
    /// such id.
    SlideSequence slides(const SlideSelection& selection) const;

private:
    std::shared_ptr<const PresentationSlideSource> source_;
    std::unordered_map<CanonicalText, std::int64_t> indices_;
};

/// The slides of a checked selection, read one at a time, strictly in the
/// selection's order and only when asked for. Copies are independent.
class SlideSequence {
public:
    class Iterator {
    public:
        Iterator(SlideReader reader, std::vector<CanonicalText> ids)
            : reader_(std::move(reader)), ids_(std::move(ids)) {}

        /// The next slide, or none at the end. A failed read leaves the
        /// position where it was, so the same slide is tried again.
        std::optional<SlideReadResult> next();
        /// next() on the shared pool; the iterator must outlive the future and
        /// see no other call until it is ready.
        std::future<std::optional<SlideReadResult>> nextAsync();

    private:
        SlideReader reader_;
        std::vector<CanonicalText> ids_;
        std::size_t index_ = 0;
    };

    SlideSequence(SlideReader reader, std::vector<CanonicalText> ids)
        : reader_(std::move(reader)), ids_(std::move(ids)) {}

    const SlideReader& reader() const noexcept { return reader_; }
    const std::vector<CanonicalText>& ids() const noexcept { return ids_; }
    Iterator makeIterator() const { return Iterator(reader_, ids_); }

private:
    SlideReader reader_;
    std::vector<CanonicalText> ids_;
};

}  // namespace SlideCore
