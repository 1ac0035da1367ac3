/*
 * Implements the presentation as a whole: its joined text, slide numbering, asset lookup and the
 * link to the package it was read from. Both asset calls first gather an AssetSource from the
 * presentation and then read from that alone, looking in the clone records before the preserved
 * archive. The storage they fall back on is set by preserve, so without it only cloned parts can
 * be found.
 */
#include "SlideCore/Presentation.hpp"

#include <memory>
#include <utility>

#include <Platform/Tasks.hpp>

#include <SlideCore/SlideError.hpp>

namespace SlideCore {
namespace {

/// What an asset lookup needs, cheap to copy to another thread: the bytes a
/// clone record holds for the path, if any, and the shared source package.
struct AssetSource {
    std::string path;
    // Null means that no clone holds the path; a clone's empty part is a non-null buffer of size
    // 0.
    SharedBytes cloned;
    std::optional<Preservation> storage;

    // Never returns null: the clone's bytes win, then the archive is read, and with no storage the
    // part is reported as missing. Cancellation is checked again after the read, since the request
    // may have been cancelled meanwhile.
    SharedBytes read() const {
        Platform::checkCancellation();
        SharedBytes bytes = cloned;
        if (!bytes) {
            if (!storage) throw SlideError::missingPart(path);
            bytes = std::make_shared<const Bytes>(storage->archive().read(path));
        }
        Platform::checkCancellation();
        return bytes;
    }
};

AssetSource assetSource(const Presentation& presentation, std::string path) {
    SharedBytes cloned;
    // The first clone holding the path decides, in the iteration order of slideClones; later ones
    // are not looked at.
    for (const auto& [slideID, clone] : presentation.slideClones) {
        const auto found = clone.parts.find(CanonicalText(path));
        if (found == clone.parts.end()) continue;
        // A clone's part is present even when empty.
        cloned = found->second ? found->second : std::make_shared<const Bytes>();
        break;
    }
    // The path is moved only here because the loop above still needs it for each lookup.
    return AssetSource{std::move(path), std::move(cloned), presentation.storage};
}

}  // namespace

Presentation::Presentation(Size slideSize, std::vector<Slide> slideList, Metadata properties, Theme summaryTheme)
    : size(slideSize), slides(std::move(slideList)), metadata(std::move(properties)), theme(std::move(summaryTheme)) {}

// The blank line goes before every slide but the first, even when a slide has no text: "A", "" and
// "B" give "A", four newlines, then "B".
std::string Presentation::plainText() const {
    std::string text;
    for (std::size_t index = 0; index < slides.size(); ++index) {
        if (index > 0) text += "\n\n";
        text += slides[index].plainText();
    }
    return text;
}

// Adds the slide's zero-based position to the first slide number, which counts as 1 when unset.
// The third slide has position 2, so it is number 3 by default and 7 when firstSlideNumber is 5.
// The loop runs on after a match, so that an ID used twice throws instead of numbering the first
// one found.
std::int64_t Presentation::slideNumber(const CanonicalText& slideID) const {
    std::optional<std::int64_t> position;
    for (std::size_t index = 0; index < slides.size(); ++index) {
        if (slides[index].id != slideID) continue;
        if (position) throw SlideError::invalidModel("番号対象のスライドIDが不在または重複しています");
        position = static_cast<std::int64_t>(index);
    }
    if (!position) throw SlideError::invalidModel("番号対象のスライドIDが不在または重複しています");
    std::int64_t number = 0;
    // The builtin returns true when the sum does not fit 64 signed bits, so the wrapped result is
    // never returned.
    if (__builtin_add_overflow(*position, firstSlideNumber.value_or(1), &number)) {
        throw SlideError::invalidModel("スライド番号の範囲外");
    }
    return number;
}

std::vector<SlideDiagnostic> Presentation::readDiagnostics() const {
    return diagnostics(readWarnings_, DiagnosticStage::read);
}

SharedBytes Presentation::asset(std::string_view path) const {
    return assetSource(*this, std::string(path)).read();
}

std::future<SharedBytes> Presentation::assetAsync(std::string path) const {
    // The capture is built on the calling thread before the task is queued. The task holds its own
    // copy and never touches the presentation, which may change or be destroyed meanwhile; later
    // changes do not reach the read.
    return Platform::runOnPool([source = assetSource(*this, std::move(path))] { return source.read(); });
}

void Presentation::setDefaultTextStyle(std::optional<TextListStyle> style) {
    defaultTextStyle_ = std::move(style);
}

// Replaces everything remembered about the source in one call, so storage, format, warnings, parts
// and themes stay from the same read.
void Presentation::preserve(Preservation preservation, PresentationFormat format, std::vector<SlideWarning> warnings,
                            std::vector<PackagePart> parts, std::vector<ThemePart> themes) {
    storage = std::move(preservation);
    sourceFormat_ = format;
    readWarnings_ = std::move(warnings);
    packageParts_ = std::move(parts);
    sourceThemes_ = std::move(themes);
}

// Everything goes into one const Record behind a shared pointer, so copies of a Preservation share
// it and none can alter it. Null data is kept only when the archive reads in place; otherwise an
// empty buffer takes its place. That test runs before the archive is moved, because designated
// initializers are evaluated in order.
Preservation::Preservation(SharedBytes data, PackageArchive archive, CanonicalText mainPart, PackageLimits limits,
                           Size originalSize, std::vector<Slide> originalSlides, Metadata originalMetadata,
                           Theme originalTheme, std::map<CanonicalText, CanonicalText> slidePaths,
                           std::map<CanonicalText, CanonicalText> notesPaths, bool notesOmitted,
                           std::optional<std::int64_t> originalFirstSlideNumber,
                           std::optional<TextListStyle> originalDefaultTextStyle,
                           std::vector<ThemePart> originalSourceThemes)
    : record_(std::make_shared<const Record>(Record{
          .data = data || archive.readsInPlace() ? std::move(data) : std::make_shared<const Bytes>(),
          .archive = std::move(archive),
          .mainPart = std::move(mainPart),
          .limits = limits,
          .originalSize = originalSize,
          .originalSlides = std::move(originalSlides),
          .originalMetadata = std::move(originalMetadata),
          .originalTheme = std::move(originalTheme),
          .slidePaths = std::move(slidePaths),
          .notesPaths = std::move(notesPaths),
          .notesOmitted = notesOmitted,
          .originalFirstSlideNumber = originalFirstSlideNumber,
          .originalDefaultTextStyle = std::move(originalDefaultTextStyle),
          .originalSourceThemes = std::move(originalSourceThemes),
      })) {}

}  // namespace SlideCore
