#pragma once
// The engine's read-only codec for OpenDocument presentations (ODF 1.2, 1.3
// and 1.4 packages) and the opened document behind it.
//
// ODPDocument opens a package: it checks the container, the manifest and the
// versions, indexes the styles, lists the pages with their identifiers, names
// and one common size, reads the metadata and inventories the parts. Pages are
// kept as XML text and converted only when read: all together by read(), whose
// table-cell and text budgets are shared by every page, or one at a time
// through the slide source, each with the whole budgets. An opened document is
// immutable, owns its package bytes and may be read from several threads.
//
// ODPCodec makes one ODPDocument per operation; write() is always refused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SlideCore/Codec.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/PresentationCodec.hpp>
#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/SlideWarning.hpp>
#include <SlideODP/Styles.hpp>

namespace SlideODP {

class ODPDocument final : public SlideCore::PresentationSlideSource {
public:
    /// Opens the package. Throws the archive's and the XML parser's
    /// SlideError values, unknownFormat for a "mimetype" that is not exactly
    /// the ODP media type, corruptedPackage, unsupportedContainer and
    /// missingPart for a broken manifest, part, version, page list or page
    /// size, the style index's errors, or Platform::CancellationError.
    ODPDocument(SlideCore::SharedBytes data, const SlideCore::ReadOptions& options);

    /// Every page converted, under table-cell and text budgets shared by all
    /// pages. Throws the page parser's errors; no partial result.
    SlideCore::ReadResult read() const;

    SlideCore::PresentationSummary summary() const override { return summary_; }
    std::vector<SlideCore::SlideDescriptor> slideDescriptors() const override { return descriptors_; }
    /// One page with the whole budgets. Throws
    /// SlideError::invalidModel("reader index範囲外") outside the pages.
    SlideCore::SlideReadResult slide(std::int64_t position) const override;
    /// The expanded bytes of a package entry; the archive's errors pass through.
    SlideCore::SharedBytes asset(std::string_view path) const override;

    const ODPStyleIndex& styles() const noexcept { return *styles_; }
    const std::vector<SlideCore::SlideWarning>& initialWarnings() const noexcept { return initialWarnings_; }

private:
    struct Decoded;
    Decoded decode(std::size_t index, const SlideCore::ReadOptions& options) const;

    SlideCore::SharedBytes data_;
    SlideCore::PackageArchive archive_;
    SlideCore::ReadOptions options_;
    std::shared_ptr<const ODPStyleIndex> styles_;
    std::vector<std::string> pages_;  // each page element's XML, parseable on its own
    std::vector<SlideCore::SlideDescriptor> descriptors_;
    SlideCore::PresentationSummary summary_;
    std::vector<SlideCore::SlideWarning> initialWarnings_;
};

class ODPCodec final : public SlideCore::SlideReadingCodec {
public:
    SlideCore::PresentationFormat format() const override { return SlideCore::PresentationFormat::odp; }
    /// The operation table, notes and feature ledger; the evidence rows are made once.
    SlideCore::CodecCapabilities capabilities() const override;
    SlideCore::ReadResult read(SlideCore::SharedBytes data, const SlideCore::ReadOptions& options) const override;
    /// Opens the package with every check of a read, but converts no page.
    SlideCore::PresentationSummary inspect(SlideCore::SharedBytes data,
                                           const SlideCore::PackageLimits& limits) const override;
    /// Always throws SlideError::unsafeEdit: the codec is read-only.
    SlideCore::WriteResult write(const SlideCore::Presentation& presentation,
                                 const SlideCore::WriteOptions& options) const override;
    std::shared_ptr<const SlideCore::PresentationSlideSource> openSlides(
        SlideCore::SharedBytes data, const SlideCore::ReadOptions& options) const override;
    /// The style index of a package that opens.
    ODPStyleIndex styleIndex(SlideCore::SharedBytes data, const SlideCore::PackageLimits& limits) const;
};

/// The registered ODP codec: made once, on first use (safely when several
/// threads ask at once), with an identity that then holds for the process.
const SlideCore::Codec& odpCodec();

}  // namespace SlideODP
