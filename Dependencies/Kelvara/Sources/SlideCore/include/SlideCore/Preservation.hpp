#pragma once
// Where a read document came from: the source file's bytes, the paths of its
// parts, the limits it was read with and the model values exactly as read,
// the baseline a writer compares an edited model against. Built once by a
// codec's reader, never changed; copies share one record, bytes included.
//
// The opened ZIP archive over `data` (the `archive` field) joins this record
// with the engine's package reader; until then the preserved parts are read
// through the one seam in src/DocumentModel/PreservedPart.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Metadata.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/Size.hpp>
#include <SlideCore/Slide.hpp>
#include <SlideCore/TextListStyle.hpp>
#include <SlideCore/Theme.hpp>
#include <SlideCore/ThemePart.hpp>

namespace SlideCore {

class Preservation {
public:
    /// Note the order: the first slide number comes after the paths, and the
    /// default text style and theme parts as read come last.
    Preservation(SharedBytes data, PackageArchive archive, CanonicalText mainPart, PackageLimits limits,
                 Size originalSize, std::vector<Slide> originalSlides, Metadata originalMetadata, Theme originalTheme,
                 std::map<CanonicalText, CanonicalText> slidePaths, std::map<CanonicalText, CanonicalText> notesPaths,
                 bool notesOmitted, std::optional<std::int64_t> originalFirstSlideNumber,
                 std::optional<TextListStyle> originalDefaultTextStyle = std::nullopt,
                 std::vector<ThemePart> originalSourceThemes = {});

    /// The source file exactly as read (never null); for a package read in
    /// place, read from its file when first asked for.
    SharedBytes data() const { return record_->data ? record_->data : record_->archive.data(); }
    /// `data` opened as a ZIP archive; later reads of source parts go through it.
    const PackageArchive& archive() const noexcept { return record_->archive; }
    /// The main document part; "content.xml" for ODP.
    const CanonicalText& mainPart() const noexcept { return record_->mainPart; }
    const PackageLimits& limits() const noexcept { return record_->limits; }
    const Size& originalSize() const noexcept { return record_->originalSize; }
    const std::vector<Slide>& originalSlides() const noexcept { return record_->originalSlides; }
    const Metadata& originalMetadata() const noexcept { return record_->originalMetadata; }
    const Theme& originalTheme() const noexcept { return record_->originalTheme; }
    /// Slide part by slide id (ODP: every slide in "content.xml").
    const std::map<CanonicalText, CanonicalText>& slidePaths() const noexcept { return record_->slidePaths; }
    /// Notes part by slide id, for slides that have one (ODP: none).
    const std::map<CanonicalText, CanonicalText>& notesPaths() const noexcept { return record_->notesPaths; }
    /// True when the document was read without its notes.
    bool notesOmitted() const noexcept { return record_->notesOmitted; }
    const std::optional<std::int64_t>& originalFirstSlideNumber() const noexcept {
        return record_->originalFirstSlideNumber;
    }
    /// The presentation's default text style and theme parts as read, so a
    /// writer can tell an edit of either from the source and never hands out
    /// the original bytes for a changed style or theme.
    const std::optional<TextListStyle>& originalDefaultTextStyle() const noexcept {
        return record_->originalDefaultTextStyle;
    }
    const std::vector<ThemePart>& originalSourceThemes() const noexcept { return record_->originalSourceThemes; }

private:
    struct Record {
        SharedBytes data;  // null while the archive reads the file in place
        PackageArchive archive;
        CanonicalText mainPart;
        PackageLimits limits;
        Size originalSize;
        std::vector<Slide> originalSlides;
        Metadata originalMetadata;
        Theme originalTheme;
        std::map<CanonicalText, CanonicalText> slidePaths;
        std::map<CanonicalText, CanonicalText> notesPaths;
        bool notesOmitted;
        std::optional<std::int64_t> originalFirstSlideNumber;
        std::optional<TextListStyle> originalDefaultTextStyle;
        std::vector<ThemePart> originalSourceThemes;
    };
    std::shared_ptr<const Record> record_;
};

}  // namespace SlideCore
