/*
 * Each body passes its arguments to the set returned by allCodecs(), which the first call creates
 * and later calls share; nothing else is kept between calls. Errors pass through uncaught. Three
 * things depart from plain forwarding and need care when editing: openPresentation(), data() and
 * dataAsync() keep one field of a larger result, dataAsync() builds its own pool task, and
 * duplicateSlide() and importSlide() reorder their arguments.
 */
#include "Kelvara/Facade.hpp"

#include <utility>

#include <Platform/Tasks.hpp>

namespace Kelvara {

using namespace SlideCore;

// Goes through read() below, so both accept the same input and fail alike; whatever else the
// ReadResult holds is dropped. Call read() when that is needed.
Presentation openPresentation(SharedBytes data, std::optional<PresentationFormat> format, const ReadOptions& options) {
    // `data` is not used again, so moving it hands on this function's share of the buffer without
    // touching the reference count.
    return read(std::move(data), format, options).presentation;
}

// Selects the path overload of read(), so the format is left to the registry.
Presentation openPresentation(const std::filesystem::path& location, const ReadOptions& options) {
    return read(location, options).presentation;
}

// An empty `format` is passed on as it is; detection happens in the registry, not here.
ReadResult read(SharedBytes data, std::optional<PresentationFormat> format, const ReadOptions& options) {
    return allCodecs().read(std::move(data), format, options);
}

ReadResult read(const std::filesystem::path& location, const ReadOptions& options) {
    return allCodecs().read(location, options);
}

std::future<ReadResult> readAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                  const ReadOptions& options) {
    return allCodecs().readAsync(std::move(data), format, options);
}

std::future<ReadResult> readAsync(const std::filesystem::path& location, const ReadOptions& options) {
    return allCodecs().readAsync(location, options);
}

PresentationSummary inspect(SharedBytes data, std::optional<PresentationFormat> format, const PackageLimits& limits) {
    return allCodecs().inspect(std::move(data), format, limits);
}

PresentationSummary inspect(const std::filesystem::path& location, const PackageLimits& limits) {
    return allCodecs().inspect(location, limits);
}

std::future<PresentationSummary> inspectAsync(SharedBytes data, std::optional<PresentationFormat> format,
                                              const PackageLimits& limits) {
    return allCodecs().inspectAsync(std::move(data), format, limits);
}

std::future<PresentationSummary> inspectAsync(const std::filesystem::path& location, const PackageLimits& limits) {
    return allCodecs().inspectAsync(location, limits);
}

// The list is moved along, not copied. The bound is not checked here, so a value below 1 travels
// on and comes back as the registry's invalidModel error.
std::future<std::vector<ReadResult>> readAll(std::vector<std::filesystem::path> locations, const ReadOptions& options,
                                             std::int64_t maxConcurrentReads) {
    return allCodecs().readAll(std::move(locations), options, maxConcurrentReads);
}

SharedBytes data(const Presentation& presentation, std::optional<PresentationFormat> format,
                 const WriteOptions& options) {
    // The registry's write() without a location encodes in memory and touches no file. encoded()
    // makes the same call, so the two give the same bytes and the same errors.
    return allCodecs().write(presentation, format, options).data;
}

std::future<SharedBytes> dataAsync(const Presentation& presentation, std::optional<PresentationFormat> format,
                                   const WriteOptions& options) {
    // The registry's writeAsync() would give a future of the whole WriteResult, and std::future
    // has no way to attach a step that takes out `data` without blocking a thread. The task
    // therefore runs the synchronous write() and narrows its result itself. It captures by value
    // because it may run after this function has returned, when references to the caller's
    // arguments could dangle.
    return Platform::runOnPool(
        [presentation, format, options] { return allCodecs().write(presentation, format, options).data; });
}

WriteResult encoded(const Presentation& presentation, std::optional<PresentationFormat> format,
                    const WriteOptions& options) {
    return allCodecs().write(presentation, format, options);
}

std::future<WriteResult> encodedAsync(const Presentation& presentation, std::optional<PresentationFormat> format,
                                      const WriteOptions& options) {
    // The overload without a location: the asynchronous form of encoded(), not of write().
    return allCodecs().writeAsync(presentation, format, options);
}

WriteResult write(const Presentation& presentation, const std::filesystem::path& location,
                  std::optional<PresentationFormat> format, const WriteOptions& options) {
    return allCodecs().write(presentation, location, format, options);
}

std::future<WriteResult> writeAsync(const Presentation& presentation, const std::filesystem::path& location,
                                    std::optional<PresentationFormat> format, const WriteOptions& options) {
    // With a location the same registry name writes a file, so dropping that argument would still
    // compile but only encode in memory.
    return allCodecs().writeAsync(presentation, location, format, options);
}

SlideReader slideReader(SharedBytes data, std::optional<PresentationFormat> format, const ReadOptions& options) {
    return allCodecs().slideReader(std::move(data), format, options);
}

SlideReader slideReader(const std::filesystem::path& location, const ReadOptions& options) {
    return allCodecs().slideReader(location, options);
}

PackageGraph inspectPreservation(const Presentation& presentation) {
    return allCodecs().inspectPreservation(presentation);
}

CanonicalText duplicateSlide(Presentation& presentation, std::string_view id, std::optional<std::int64_t> position) {
    // The registry takes the id first and the destination second; the facade puts the presentation
    // first, as its other functions do.
    return allCodecs().duplicateSlide(id, presentation, position);
}

CanonicalText importSlide(Presentation& presentation, std::string_view id, const Presentation& source,
                          std::optional<std::int64_t> position, const SlideImportOptions& options) {
    // The registry expects id, source, destination, while the facade takes destination, id,
    // source. Both presentations have the same type, so keep the order in mind when changing this
    // call.
    return allCodecs().importSlide(id, source, presentation, position, options);
}

SavePlan planWrite(const Presentation& presentation, std::optional<PresentationFormat> format,
                   const WriteOptions& options) {
    // Nothing is written yet. The plan goes back to the caller, who passes it on with the
    // presentation.
    return allCodecs().planWrite(presentation, format, options);
}

std::future<SavePlan> planWriteAsync(const Presentation& presentation, std::optional<PresentationFormat> format,
                                     const WriteOptions& options) {
    return allCodecs().planWriteAsync(presentation, format, options);
}

WriteResult encoded(const Presentation& presentation, const SavePlan& plan,
                    const std::optional<WriteOptions>& options) {
    // Calls the registry's encoded(), not write(): only the former takes a plan. `options` stays
    // optional all the way, so the registry can tell omitted options from given ones.
    return allCodecs().encoded(presentation, plan, options);
}

std::future<WriteResult> encodedAsync(const Presentation& presentation, const SavePlan& plan,
                                      const std::optional<WriteOptions>& options) {
    return allCodecs().encodedAsync(presentation, plan, options);
}

WriteResult save(const Presentation& presentation, const std::filesystem::path& location, const SavePlan& plan,
                 const std::optional<WriteOptions>& options) {
    // Both the location and the plan are handed over, so any conflict between them is for the
    // registry to report.
    return allCodecs().save(presentation, location, plan, options);
}

std::future<WriteResult> saveAsync(const Presentation& presentation, const std::filesystem::path& location,
                                   const SavePlan& plan, const std::optional<WriteOptions>& options) {
    return allCodecs().saveAsync(presentation, location, plan, options);
}

WriteResult transaction(Presentation& presentation, const WriteOptions& options,
                        const std::function<void(Presentation&)>& edit) {
    // `edit` should work on the reference it is given, not on a captured `presentation`: when the
    // write is refused, changes made through that reference do not reach the caller's object.
    return allCodecs().transaction(presentation, options, edit);
}

}  // namespace Kelvara
