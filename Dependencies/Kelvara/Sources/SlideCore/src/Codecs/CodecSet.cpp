/*
 * Routes reads, inspections, writes and edits to the codec registered for a format. The overloads
 * taking a path load the file or check the destination and then go through the overloads working
 * in memory; the async ones run the synchronous ones on the pool with their own copies of the
 * arguments. Cancellation is checked around the codec's work. Writing to a file and editing in a
 * transaction both finish encoding before they touch the file or the caller's presentation.
 */
#include "SlideCore/CodecSet.hpp"

#include <memory>
#include <string>
#include <utility>

#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>

#include <SlideCore/BoundedMap.hpp>
#include <SlideCore/FileTarget.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlideCore {
namespace {

// Whole-presentation reads take the file whole; the package reader's limits
// bound what is expanded from it.
SharedBytes readWholeFile(const std::filesystem::path& location) {
    // The check in aroundCodecCall comes only after the file is loaded, so this one spares a
    // cancelled read the loading.
    Platform::checkCancellation();
    return std::make_shared<const Bytes>(Platform::readFile(location));
}

// An explicit format wins, then the one the presentation was read from, then pptx for one built in
// memory.
PresentationFormat writeFormat(const Presentation& presentation, std::optional<PresentationFormat> format) {
    return format.value_or(presentation.sourceFormat().value_or(PresentationFormat::pptx));
}

/// The steps every read, inspection and write shares around one codec call.
template <class Call>
auto aroundCodecCall(Call&& call) {
    Platform::checkCancellation();
    auto result = call();
    Platform::checkCancellation();  // a result made just before a cancellation is dropped
    return result;
}

}  // namespace

// A later codec for the same format replaces the earlier one, but the format keeps its first place
// in formats_. Codecs for A, B and A again give the formats A, B, with the last codec serving A.
CodecSet::CodecSet(const std::vector<Codec>& codecs) {
    for (const Codec& codec : codecs) {
        const PresentationFormat format = codec.format();
        if (codecs_.insert_or_assign(format, codec).second) formats_.push_back(format);
    }
}

// Throws noCodec for an unregistered format. The reference points into this set's map, so it must
// not outlive the set.
const Codec& CodecSet::codec(PresentationFormat format) const {
    const auto found = codecs_.find(format);
    if (found == codecs_.end()) throw SlideError::noCodec(format);
    return found->second;
}

const PresentationCodec& CodecSet::implementation(PresentationFormat format) const {
    return codec(format).implementation();
}

CodecCapabilities CodecSet::capabilities(PresentationFormat format) const {
    return implementation(format).capabilities();
}

ReadResult CodecSet::read(SharedBytes data, std::optional<PresentationFormat> format,
                          const ReadOptions& options) const {
    return aroundCodecCall([&] {
        // Detection runs inside the guarded call and in a statement of its own, because the next
        // line moves data away. A format given by the caller is used without looking at the bytes.
        const PresentationFormat resolved = format ? *format : detectPresentationFormat(data, options.limits);
        return implementation(resolved).read(std::move(data), options);
    });
}

// Passing no format means the content decides how the file is read; its extension plays no part.
ReadResult CodecSet::read(const std::filesystem::path& location, const ReadOptions& options) const {
    return read(readWholeFile(location), std::nullopt, options);
}

PresentationSummary CodecSet::inspect(SharedBytes data, std::optional<PresentationFormat> format,
                                      const PackageLimits& limits) const {
    return aroundCodecCall([&] {
        const PresentationFormat resolved = format ? *format : detectPresentationFormat(data, limits);
        return implementation(resolved).inspect(std::move(data), limits);
    });
}

PresentationSummary CodecSet::inspect(const std::filesystem::path& location, const PackageLimits& limits) const {
    return inspect(readWholeFile(location), std::nullopt, limits);
}

WriteResult CodecSet::write(const Presentation& presentation, std::optional<PresentationFormat> format,
                            const WriteOptions& options) const {
    return aroundCodecCall(
        [&] { return implementation(writeFormat(presentation, format)).write(presentation, options); });
}

// The destination is checked before anything is encoded, so an extension that contradicts the
// format fails early and leaves the file alone. Resolving the format once makes the check and the
// encoding use the same one.
WriteResult CodecSet::write(const Presentation& presentation, const std::filesystem::path& location,
                            std::optional<PresentationFormat> format, const WriteOptions& options) const {
    Platform::checkCancellation();
    const PresentationFormat resolved = writeFormat(presentation, format);
    validateDestination(location, resolved);
    WriteResult result = write(presentation, resolved, options);
    // The last point here at which a cancellation stops the save before the file write begins.
    Platform::checkCancellation();
    FileTarget(location).write(*result.data);
    return result;
}

// The task holds its own copy of the set, the options and the shared pointer to the bytes, so the
// caller may let go of all of them before the future is ready.
std::future<ReadResult> CodecSet::readAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                            const ReadOptions& options) const {
    return Platform::runOnPool(
        [codecs = *this, data = std::move(data), format, options] { return codecs.read(data, format, options); });
}

std::future<ReadResult> CodecSet::readAsync(const std::filesystem::path& location, const ReadOptions& options) const {
    return Platform::runOnPool([codecs = *this, location, options] { return codecs.read(location, options); });
}

std::future<PresentationSummary> CodecSet::inspectAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                                        const PackageLimits& limits) const {
    return Platform::runOnPool(
        [codecs = *this, data = std::move(data), format, limits] { return codecs.inspect(data, format, limits); });
}

std::future<PresentationSummary> CodecSet::inspectAsync(const std::filesystem::path& location,
                                                        const PackageLimits& limits) const {
    return Platform::runOnPool([codecs = *this, location, limits] { return codecs.inspect(location, limits); });
}

// The presentation is copied when this is called, so edits the caller makes afterwards do not
// reach the write.
std::future<WriteResult> CodecSet::writeAsync(const Presentation& presentation,
                                              std::optional<PresentationFormat> format,
                                              const WriteOptions& options) const {
    return Platform::runOnPool(
        [codecs = *this, presentation, format, options] { return codecs.write(presentation, format, options); });
}

std::future<WriteResult> CodecSet::writeAsync(const Presentation& presentation, const std::filesystem::path& location,
                                              std::optional<PresentationFormat> format,
                                              const WriteOptions& options) const {
    return Platform::runOnPool([codecs = *this, presentation, location, format, options] {
        return codecs.write(presentation, location, format, options);
    });
}

// One pool task runs the whole batch. The inner lambda may capture by reference because the set
// and the options live in the outer closure, which lasts for the whole boundedMap call.
std::future<std::vector<ReadResult>> CodecSet::readAll(std::vector<std::filesystem::path> locations,
                                                       const ReadOptions& options,
                                                       std::int64_t maxConcurrentReads) const {
    return Platform::runOnPool([codecs = *this, locations = std::move(locations), options, maxConcurrentReads] {
        return boundedMap(locations, maxConcurrentReads,
                          [&](const std::filesystem::path& location) { return codecs.read(location, options); });
    });
}

// Edits all or nothing: the edit, the identity check and the write work on a copy. If any of them
// throws, or the operation is cancelled, the caller's presentation stays as it was.
WriteResult CodecSet::transaction(Presentation& presentation, const WriteOptions& options,
                                  const std::function<void(Presentation&)>& edit) const {
    Platform::checkCancellation();
    // Fixed before the edit: a source format changed by the edit does not count.
    const PresentationFormat format = writeFormat(presentation, std::nullopt);
    Presentation copy = presentation;
    edit(copy);
    // Runs before the write, so an edit that breaks the identities fails without any encoding.
    copy.validateIdentities();
    WriteResult result = write(copy, format, options);
    Platform::checkCancellation();
    // Comes after the last cancellation check, so the caller's presentation changes only once the
    // bytes exist.
    presentation = std::move(copy);
    return result;
}

// Rejects only an extension that names a different format. One that maps to no known format
// passes, so the chosen format is then written under that name.
void validateDestination(const std::filesystem::path& location, PresentationFormat format) {
    std::string extension = location.extension().string();
    if (!extension.empty()) extension.erase(0, 1);  // the leading dot
    const auto named = presentationFormatForFileExtension(extension);
    if (named && *named != format) throw SlideError::outputFormatMismatch(format, extension);
}

}  // namespace SlideCore
