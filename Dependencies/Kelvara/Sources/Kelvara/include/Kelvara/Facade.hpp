/*
 * Callers reach the engine through these free functions without holding a CodecSet of their own.
 * Input comes either as shared bytes, with a format the caller may name, or as a path, which has
 * no format parameter. Output takes one of two routes: straight from a presentation to bytes or a
 * file, or through planWrite(), whose SavePlan is then handed, with the presentation, to encoded()
 * or save(). Functions that take a non-const Presentation& work on the caller's object; the others
 * only read it.
 */
#pragma once
// Document-level shortcuts: each runs one operation of the standard registry
// (allCodecs()) with the same arguments and returns its result or failure
// unchanged. An absent format is resolved by the operation: detected for
// reads, the presentation's source format (else pptx) for writes. The *Async
// forms run on the shared thread pool under the caller's cancellation token.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string_view>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/PresentationSummary.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SavePlan.hpp>
#include <SlideCore/SlideImportOptions.hpp>
#include <SlideCore/SlideReader.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlideCore/WriteResult.hpp>

#include <Kelvara/StandardCodecs.hpp>

namespace Kelvara {

using SlideCore::PresentationFormat;

/// The presentation of read().
SlideCore::Presentation openPresentation(SlideCore::SharedBytes data, std::optional<PresentationFormat> format,
                                         const SlideCore::ReadOptions& options);
// With a path the format cannot be named. A caller who has to name it loads the bytes and uses the
// overload above.
SlideCore::Presentation openPresentation(const std::filesystem::path& location, const SlideCore::ReadOptions& options);

// A named format is binding, not a hint: a package detected as pptm fails with
// SlideError::unknownFormat when it is read as pptx. Passing `data` by value shares the buffer;
// the bytes themselves are not copied.
SlideCore::ReadResult read(SlideCore::SharedBytes data, std::optional<PresentationFormat> format,
                           const SlideCore::ReadOptions& options);
SlideCore::ReadResult read(const std::filesystem::path& location, const SlideCore::ReadOptions& options);
// A failed read reaches the caller from the future's get(), so a future that is dropped unread
// hides the error.
std::future<SlideCore::ReadResult> readAsync(SlideCore::SharedBytes data, std::optional<PresentationFormat> format,
                                             const SlideCore::ReadOptions& options);
std::future<SlideCore::ReadResult> readAsync(const std::filesystem::path& location,
                                             const SlideCore::ReadOptions& options);

// Takes the package limits alone where read() takes full ReadOptions, and gives a summary instead
// of a Presentation: a package with one slide yields a slideCount of 1.
SlideCore::PresentationSummary inspect(SlideCore::SharedBytes data, std::optional<PresentationFormat> format,
                                       const SlideCore::PackageLimits& limits);
SlideCore::PresentationSummary inspect(const std::filesystem::path& location, const SlideCore::PackageLimits& limits);
std::future<SlideCore::PresentationSummary> inspectAsync(SlideCore::SharedBytes data,
                                                         std::optional<PresentationFormat> format,
                                                         const SlideCore::PackageLimits& limits);
std::future<SlideCore::PresentationSummary> inspectAsync(const std::filesystem::path& location,
                                                         const SlideCore::PackageLimits& limits);

// `maxConcurrentReads` must be at least 1, even when there is nothing to read: no locations with a
// bound of 0 fails with SlideError::invalidModel, while no locations with a bound of 1 gives an
// empty vector.
std::future<std::vector<SlideCore::ReadResult>> readAll(std::vector<std::filesystem::path> locations,
                                                        const SlideCore::ReadOptions& options,
                                                        std::int64_t maxConcurrentReads);

/// The bytes of encoded().
SlideCore::SharedBytes data(const SlideCore::Presentation& presentation, std::optional<PresentationFormat> format,
                            const SlideCore::WriteOptions& options);
// The task keeps its own copies of the arguments, so the caller may change or destroy the
// presentation before the future is ready.
std::future<SlideCore::SharedBytes> dataAsync(const SlideCore::Presentation& presentation,
                                              std::optional<PresentationFormat> format,
                                              const SlideCore::WriteOptions& options);
// Returns the whole WriteResult, of which data() keeps only the bytes. The second argument selects
// the overload: a format or std::nullopt encodes directly, a SavePlan commits an earlier plan.
SlideCore::WriteResult encoded(const SlideCore::Presentation& presentation, std::optional<PresentationFormat> format,
                               const SlideCore::WriteOptions& options);
std::future<SlideCore::WriteResult> encodedAsync(const SlideCore::Presentation& presentation,
                                                 std::optional<PresentationFormat> format,
                                                 const SlideCore::WriteOptions& options);
// The extension of `location` must agree with the resolved format; it does not choose it. A new
// presentation written to x.pptm with no format resolves to pptx, so the call fails with
// SlideError::outputFormatMismatch and a file already there keeps its content. To get a pptm file,
// name pptm.
SlideCore::WriteResult write(const SlideCore::Presentation& presentation, const std::filesystem::path& location,
                             std::optional<PresentationFormat> format, const SlideCore::WriteOptions& options);
std::future<SlideCore::WriteResult> writeAsync(const SlideCore::Presentation& presentation,
                                               const std::filesystem::path& location,
                                               std::optional<PresentationFormat> format,
                                               const SlideCore::WriteOptions& options);

/// A lazy slide reader of the standard registry (SlideCore/SlideReader.hpp).
SlideCore::SlideReader slideReader(SlideCore::SharedBytes data, std::optional<PresentationFormat> format,
                                   const SlideCore::ReadOptions& options);
SlideCore::SlideReader slideReader(const std::filesystem::path& location, const SlideCore::ReadOptions& options);

/// The reference inventory of the presentation's preserved source package.
SlideCore::PackageGraph inspectPreservation(const SlideCore::Presentation& presentation);

/// Each changes `presentation` (the destination) and returns the new slide id.
SlideCore::CanonicalText duplicateSlide(SlideCore::Presentation& presentation, std::string_view id,
                                        std::optional<std::int64_t> position);
// `id` names a slide of `source`, which is only read; `presentation` receives the copy. Support
// depends on the destination too: importing from a pptx presentation into an odp one is refused
// with SlideError::unsafeEdit.
SlideCore::CanonicalText importSlide(SlideCore::Presentation& presentation, std::string_view id,
                                     const SlideCore::Presentation& source, std::optional<std::int64_t> position,
                                     const SlideCore::SlideImportOptions& options);

/// Save plans (SlideCore/SavePlan.hpp): planned once, then committed.
SlideCore::SavePlan planWrite(const SlideCore::Presentation& presentation, std::optional<PresentationFormat> format,
                              const SlideCore::WriteOptions& options);
// A refusal that planning foresees is not thrown but recorded in the plan's diagnostics. For odp
// the plan holds an unsafeEdit error, for keynote a noCodec error and no codec identity. Check
// canSave() before committing.
std::future<SlideCore::SavePlan> planWriteAsync(const SlideCore::Presentation& presentation,
                                                std::optional<PresentationFormat> format,
                                                const SlideCore::WriteOptions& options);
// Throws when the plan carries an error, so ignoring canSave() does not produce bytes: an odp plan
// fails here with unsafeEdit and the writer's own message.
SlideCore::WriteResult encoded(const SlideCore::Presentation& presentation, const SlideCore::SavePlan& plan,
                               const std::optional<SlideCore::WriteOptions>& options = std::nullopt);
std::future<SlideCore::WriteResult> encodedAsync(const SlideCore::Presentation& presentation,
                                                 const SlideCore::SavePlan& plan,
                                                 const std::optional<SlideCore::WriteOptions>& options = std::nullopt);
// The planned counterpart of write(). There is no format parameter because the plan has already
// settled it.
SlideCore::WriteResult save(const SlideCore::Presentation& presentation, const std::filesystem::path& location,
                            const SlideCore::SavePlan& plan,
                            const std::optional<SlideCore::WriteOptions>& options = std::nullopt);
// As with the other futures, a plan that cannot be saved shows its error at get().
std::future<SlideCore::WriteResult> saveAsync(const SlideCore::Presentation& presentation,
                                              const std::filesystem::path& location, const SlideCore::SavePlan& plan,
                                              const std::optional<SlideCore::WriteOptions>& options = std::nullopt);

/// CodecSet::transaction of the standard registry on `presentation`.
SlideCore::WriteResult transaction(SlideCore::Presentation& presentation, const SlideCore::WriteOptions& options,
                                   const std::function<void(SlideCore::Presentation&)>& edit);

}  // namespace Kelvara
