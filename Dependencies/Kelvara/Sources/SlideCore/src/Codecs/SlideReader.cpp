/*
 * Reads single slides on demand from a source that a codec opens once. The constructor settles the
 * format, opens the source and indexes slide ids by position; slide then turns an id into a
 * position and asks the source for it. A selection is checked as a whole before a sequence is
 * made, and its iterator reads one slide per step through the same slide method. The async forms
 * run on the pool with copies, except nextAsync, which works on the iterator itself.
 */
#include "SlideCore/SlideReader.hpp"

#include <string>
#include <unordered_set>
#include <utility>

#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>

#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlideCore {
namespace {

std::shared_ptr<const PresentationSlideSource> openSource(SharedBytes data, const CodecSet& codecs,
                                                          std::optional<PresentationFormat> format,
                                                          const ReadOptions& options) {
    Platform::checkCancellation();
    // The bytes are examined only when no format was given, and then under the caller's limits.
    const PresentationFormat resolved = format ? *format : detectPresentationFormat(data, options.limits);
    const auto* codec = dynamic_cast<const SlideReadingCodec*>(&codecs.implementation(resolved));
    if (!codec) throw SlideError::unsupportedContainer(std::string(toString(resolved)) + "の選択readerは未提供です");
    return codec->openSlides(std::move(data), options);
}

// Maps each id to its place in the descriptor list: a and b give a=0 and b=1. An empty id or a
// repeated one throws, since a lookup could not tell the slides apart.
std::unordered_map<CanonicalText, std::int64_t> positionsOf(const std::vector<SlideDescriptor>& descriptors) {
    std::unordered_map<CanonicalText, std::int64_t> positions;
    for (std::size_t position = 0; position < descriptors.size(); ++position) {
        const CanonicalText& id = descriptors[position].id;
        // emplace leaves the first entry in place and reports false for a repeated id, so one call
        // both inserts and detects the duplicate.
        if (id.str().empty() || !positions.emplace(id, static_cast<std::int64_t>(position)).second) {
            throw SlideError::corruptedPackage("空または重複reader slide ID");
        }
    }
    return positions;
}

}  // namespace

// Members are initialised in their declaration order, and indices_ is built from source_, so
// source_ must be declared first.
SlideReader::SlideReader(SharedBytes data, const CodecSet& codecs, std::optional<PresentationFormat> format,
                         const ReadOptions& options)
    : source_(openSource(std::move(data), codecs, format, options)),
      indices_(positionsOf(source_->slideDescriptors())) {
    Platform::checkCancellation();
}

// The immediately called lambda allows a cancellation check ahead of the file read, although a
// delegating constructor has no body to run before it. The format is left open and so detected
// from the bytes.
SlideReader::SlideReader(const std::filesystem::path& location, const CodecSet& codecs, const ReadOptions& options)
    : SlideReader(
          [&] {
              Platform::checkCancellation();
              return std::make_shared<const Bytes>(Platform::readFile(location));
          }(),
          codecs, std::nullopt, options) {}

SlideReadResult SlideReader::slide(std::string_view id) const {
    Platform::checkCancellation();
    const auto found = indices_.find(CanonicalText(id));
    if (found == indices_.end()) throw SlideError::slideNotFound(std::string(id));
    SlideReadResult result = source_->slide(found->second);
    Platform::checkCancellation();  // a slide read just before a cancellation is dropped
    return result;
}

std::future<SlideReadResult> SlideReader::slideAsync(std::string id) const {
    // The task holds its own copy of the reader and of the id, so it does not need this object to
    // stay alive.
    return Platform::runOnPool([reader = *this, id = std::move(id)] { return reader.slide(id); });
}

SharedBytes SlideReader::asset(std::string_view path) const {
    Platform::checkCancellation();
    SharedBytes bytes = source_->asset(path);
    // As in slide, bytes that arrive just before a cancellation are dropped.
    Platform::checkCancellation();
    return bytes;
}

std::future<SharedBytes> SlideReader::assetAsync(std::string path) const {
    return Platform::runOnPool([reader = *this, path = std::move(path)] { return reader.asset(path); });
}

// Fails here on a bad selection instead of partway through the iteration.
SlideSequence SlideReader::slides(const SlideSelection& selection) const {
    std::vector<CanonicalText> ids;
    // An absent list means all slides in descriptor order, whereas a present but empty list gives
    // an empty sequence. The order of a given list is kept.
    if (selection.ids) {
        ids = *selection.ids;
    } else {
        for (const SlideDescriptor& descriptor : slideDescriptors()) ids.push_back(descriptor.id);
    }
    std::unordered_set<CanonicalText> seen;
    for (const CanonicalText& id : ids) {
        // Unknown ids and repeats are refused alike: a selection of s1, s1 throws at the second
        // entry, because insert reports that it is already there.
        if (!indices_.contains(id) || !seen.insert(id).second) {
            throw SlideError::invalidModel("欠落または重複した選択ID: " + id.str());
        }
    }
    return SlideSequence(*this, std::move(ids));
}

// Gives an empty optional once the ids are used up, and again on later calls.
std::optional<SlideReadResult> SlideSequence::Iterator::next() {
    Platform::checkCancellation();
    if (index_ == ids_.size()) return std::nullopt;
    SlideReadResult result = reader_.slide(ids_[index_].str());
    // The index moves on only after the read succeeded, so after an error or a cancellation the
    // next call tries the same slide again.
    ++index_;
    return result;
}

// Captures this, not a copy, because the index must advance in the iterator itself. The iterator
// must outlive the future, and the next step must wait until it is done, since index_ is not
// guarded.
std::future<std::optional<SlideReadResult>> SlideSequence::Iterator::nextAsync() {
    return Platform::runOnPool([this] { return next(); });
}

SlideReader CodecSet::slideReader(SharedBytes data, std::optional<PresentationFormat> format,
                                  const ReadOptions& options) const {
    return SlideReader(std::move(data), *this, format, options);
}

SlideReader CodecSet::slideReader(const std::filesystem::path& location, const ReadOptions& options) const {
    return SlideReader(location, *this, options);
}

std::future<SlideReader> CodecSet::slideReaderAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                                    const ReadOptions& options) const {
    return Platform::runOnPool([codecs = *this, data = std::move(data), format, options] {
        // The captured data is const inside this lambda, so the shared pointer is copied here and
        // not moved.
        return codecs.slideReader(data, format, options);
    });
}

std::future<SlideReader> CodecSet::slideReaderAsync(const std::filesystem::path& location,
                                                    const ReadOptions& options) const {
    return Platform::runOnPool([codecs = *this, location, options] { return codecs.slideReader(location, options); });
}

}  // namespace SlideCore
