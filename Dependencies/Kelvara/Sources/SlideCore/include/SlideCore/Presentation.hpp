#pragma once
// The root of the engine's document model: the slide size, the slides in show
// order, the document properties and summary theme, and what a codec's reader
// attaches (the source format, its warnings, package inventory and theme
// parts, the preserved source package). A value: copying a presentation copies
// the document, while the preserved source and part bytes are shared.
// Presentation has no JSON form of its own; fingerprints encode a snapshot.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/EditResult.hpp>
#include <SlideCore/Metadata.hpp>
#include <SlideCore/PackagePart.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/Preservation.hpp>
#include <SlideCore/PreservationSummary.hpp>
#include <SlideCore/Size.hpp>
#include <SlideCore/Slide.hpp>
#include <SlideCore/SlideDiagnostic.hpp>
#include <SlideCore/SlideClone.hpp>
#include <SlideCore/SlideWarning.hpp>
#include <SlideCore/TextListStyle.hpp>
#include <SlideCore/Theme.hpp>
#include <SlideCore/ThemePart.hpp>

namespace SlideCore {

class Presentation {
public:
    Presentation(Size size, std::vector<Slide> slides, Metadata metadata, Theme theme = Theme::defaultTheme());

    Size size;
    std::vector<Slide> slides;
    Metadata metadata;
    Theme theme;  // readers leave the default here; the package's own themes are sourceThemes()
    std::optional<std::int64_t> firstSlideNumber{};  // absent when the source names none
    std::optional<Preservation> storage{};           // the source package, for round-trip saving
    /// Clone records of slides duplicated or imported here, by the new slide's id.
    std::map<CanonicalText, SlideClone> slideClones{};

    const std::optional<TextListStyle>& defaultTextStyle() const noexcept { return defaultTextStyle_; }
    const std::vector<ThemePart>& sourceThemes() const noexcept { return sourceThemes_; }
    const std::optional<PresentationFormat>& sourceFormat() const noexcept { return sourceFormat_; }
    const std::vector<SlideWarning>& readWarnings() const noexcept { return readWarnings_; }
    const std::vector<PackagePart>& packageParts() const noexcept { return packageParts_; }

    /// The slides' plain texts joined with "\n\n", empty ones included.
    std::string plainText() const;

    /// The number the slide with this id shows: its position in `slides`
    /// (hidden slides included) counted from firstSlideNumber, else from 1.
    /// Throws SlideError::invalidModel when no slide or several slides have
    /// the id, and when the number does not fit a signed 64-bit integer.
    std::int64_t slideNumber(const CanonicalText& slideID) const;

    /// The read warnings as diagnostics of the read stage, in their order,
    /// worked out anew on each call; never fails.
    std::vector<SlideDiagnostic> readDiagnostics() const;

    /// How much of the source package this presentation carries, worked out
    /// anew on each call; never fails.
    PreservationSummary preservationSummary() const;

    /// The bytes of a package part: from the first clone record that holds the
    /// path, else from the preserved source package. Throws
    /// SlideError::missingPart(path) when neither has it, the package's
    /// SlideError::corruptedPackage when the part does not expand or fails its
    /// checks, and Platform::CancellationError when the task is cancelled
    /// before or after the lookup. The presentation is never changed.
    SharedBytes asset(std::string_view path) const;
    /// The same lookup on the shared thread pool, under the caller's
    /// cancellation token; the caller's thread is not blocked. A job already
    /// running on that pool calls asset() instead of waiting on the future,
    /// which could leave no worker free to answer it.
    std::future<SharedBytes> assetAsync(std::string path) const;

    /// The fingerprint of the model a save writes: size, slides, metadata,
    /// theme, source format, source themes, first slide number and default
    /// text style. Read warnings, the part list, the preserved source and the
    /// slide clones take no part. Throws SlideError::invalidModel for text
    /// that is not valid UTF-8.
    std::string modelFingerprint() const;
    /// The fingerprint of what a save patches against: the preserved source
    /// bytes (no bytes without a source) and the slide clones. Throws as
    /// modelFingerprint() does, or Platform::CancellationError.
    std::string sourceFingerprint() const;

    /// Checks the identity rules: every slide id is non-empty and unique, and in
    /// each slide every element of the whole tree has a non-empty id unique
    /// within that slide and lies at most 128 levels below the top. Throws
    /// SlideError::invalidModel for the first breach met, or
    /// Platform::CancellationError (polled once per slide and per element).
    void validateIdentities() const;

    /// Runs `edit` on a copy of the first slide with this id, puts the copy in
    /// its place and returns what `edit` returned. The whole presentation is
    /// checked before the edit (validateIdentities) and the edited slide's
    /// elements after it; `edit` must keep the slide's id and must not touch
    /// this presentation itself. Throws SlideError::invalidModel for a broken
    /// rule or a changed id, SlideError::slideNotFound(id), whatever `edit`
    /// throws, or Platform::CancellationError. On any failure the presentation
    /// is left as it was.
    template <class Edit>
    EditResult<Edit, Slide> editSlide(std::string_view id, Edit&& edit) {
        return withEditResult<Slide>(edit, [this, id](const auto& core) { editSlideCopy(id, core); });
    }

    /// Replaces the default list style, also with none.
    void setDefaultTextStyle(std::optional<TextListStyle> style);
    /// What a reader attaches, all five at once, replacing what was there.
    void preserve(Preservation preservation, PresentationFormat format, std::vector<SlideWarning> warnings,
                  std::vector<PackagePart> parts, std::vector<ThemePart> themes);

private:
    void editSlideCopy(std::string_view id, const std::function<void(Slide&)>& edit);

    std::optional<TextListStyle> defaultTextStyle_{};
    std::vector<ThemePart> sourceThemes_{};
    std::optional<PresentationFormat> sourceFormat_{};
    std::vector<SlideWarning> readWarnings_{};
    std::vector<PackagePart> packageParts_{};
};

}  // namespace SlideCore
