#include <Orvessa/PresentationLayout/LayoutEngine.hpp>

#include <cerrno>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

#include <Kelvara/StandardCodecs.hpp>
#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>
#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXReader.hpp>
#include <SlidePPTX/ReadSession.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideCore/SlideWarning.hpp>

#include "Builder.hpp"
#include "SourceOutline.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using PresentationModel::LayoutError;

// What the preview reads a package with, whatever the layout options say.
SlideCore::ReadOptions readOptions() {
    SlideCore::PackageLimits limits;
    limits.maxEntries = 10000;
    limits.maxExpandedBytes = 536870912;
    limits.maxPartBytes = 67108864;
    limits.maxXMLDepth = 128;
    limits.maxXMLNodes = 2000000;
    limits.maxTableCells = 1000000;
    return SlideCore::ReadOptions(limits, true);
}

// The source file, refused when it is larger than the limit. The limit is
// enforced on what is read, so a file that grows after a size query cannot
// slip past it; a negative limit refuses every file.
SlideCore::SharedBytes readSource(const std::filesystem::path& file, std::int64_t maxFileBytes) {
    const auto cap = static_cast<std::size_t>(std::max<std::int64_t>(maxFileBytes, 0));
    try {
        auto bytes = std::make_shared<const SlideCore::Bytes>(Platform::readFile(file, cap));
        if (maxFileBytes < 0) throw LayoutError::limitExceeded("原本ファイルのサイズ");
        return bytes;
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::file_too_large) throw LayoutError::limitExceeded("原本ファイルのサイズ");
        throw;
    }
}

// The source file to read in place, refused as readSource refuses it when it is
// larger than the limit; none when its identity cannot be trusted (written in
// the last seconds, or not a regular file), so that it must be read at once.
std::optional<Platform::UnchangedFile> openInPlace(const std::filesystem::path& file, std::int64_t maxFileBytes) {
    std::optional<Platform::UnchangedFile> opened = Platform::UnchangedFile::open(file);
    if (opened && (maxFileBytes < 0 || opened->identity().size > maxFileBytes)) {
        throw LayoutError::limitExceeded("原本ファイルのサイズ");
    }
    return opened;
}

// The read session over the source package: read in place from the file where it
// can be, so that showing one slide reads that slide's parts and not the whole file.
// `packageOpened` is told the part count as soon as it is known.
std::shared_ptr<const SlidePPTX::ReadSession> openSession(
    const std::filesystem::path& file, std::int64_t maxFileBytes,
    const std::function<void(std::size_t partCount)>& packageOpened) {
    const SlideCore::PackageLimits limits = readOptions().limits;
    if (std::optional<Platform::UnchangedFile> inPlace = openInPlace(file, maxFileBytes)) {
        return SlidePPTX::ReadSession::open(SlideCore::PackageArchive(std::move(*inPlace), limits, packageOpened),
                                            limits);
    }
    std::shared_ptr<const SlidePPTX::ReadSession> session =
        SlidePPTX::ReadSession::open(readSource(file, maxFileBytes), limits);
    if (packageOpened) packageOpened(session->package().archive().entries().size());
    return session;
}

bool isUsableSlideSide(double length) {
    return std::isfinite(length) && length > 0 && length <= 100000;
}

PresentationModel::LayoutNotice readerNotice(const SlideCore::SlideDiagnostic& diagnostic) {
    PresentationModel::LayoutNotice notice;
    notice.code = "reader." + diagnostic.code.rawValue.str();
    notice.message = diagnostic.message.str() + " (" + diagnostic.location.part.str() + ", " +
                     std::to_string(diagnostic.count) + "件)";
    if (diagnostic.location.slideID) notice.slideID = diagnostic.location.slideID->str();
    if (diagnostic.location.elementID) notice.elementID = diagnostic.location.elementID->str();
    return notice;
}

void checkBuildable(const SlideCore::Presentation& presentation, const LayoutOptions& options) {
    if (options.maxAssetBytes < 0 || options.maxNodes < 0 || options.maxFileBytes < 0) {
        throw LayoutError::limitExceeded("上限には0以上を指定してください");
    }
    if (!isUsableSlideSide(presentation.size.width) || !isUsableSlideSide(presentation.size.height)) {
        throw LayoutError::invalidGeometry("スライド寸法");
    }
}

std::vector<PresentationModel::LayoutNotice> readerNotices(const std::vector<SlideCore::SlideDiagnostic>& diagnostics) {
    std::vector<PresentationModel::LayoutNotice> notices;
    for (const auto& diagnostic : diagnostics) notices.push_back(readerNotice(diagnostic));
    return notices;
}

// The title, the reader's notices and the pictures, once the slides are laid out.
void assemble(PresentationModel::LayoutDocument& document, const SlideCore::Presentation& presentation,
              const std::string& title, const Builder& builder) {
    document.title = presentation.metadata.title ? presentation.metadata.title->str() : title;
    document.notices = readerNotices(presentation.readDiagnostics());
    document.assets = builder.assets();
}

// The presentation in a PPTX or PPTM file, read under the fixed limits.
SlideCore::ReadResult readPresentation(SlideCore::SharedBytes bytes) {
    SlideCore::ReadResult result = Kelvara::allCodecs().read(std::move(bytes), std::nullopt, readOptions());
    const auto& format = result.presentation.sourceFormat();
    if (format != SlideCore::PresentationFormat::pptx && format != SlideCore::PresentationFormat::pptm) {
        throw LayoutError::unsupportedFormat();
    }
    return result;
}

// The reader's notices of the whole file over a session whose package reads as
// PPTX or PPTM, as open() gives them, without building the presentation. A
// package that also carries an ODP "mimetype" entry is read as open() reads
// it, for what format detection calls it.
std::vector<PresentationModel::LayoutNotice> wholeFileNotices(
    const std::shared_ptr<const SlidePPTX::ReadSession>& session) {
    if (session->package().archive().entries().contains(SlideCore::CanonicalText("mimetype"))) {
        return readerNotices(readPresentation(session->package().archive().data()).presentation.readDiagnostics());
    }
    const std::vector<SlideCore::SlideWarning> warnings = SlidePPTX::PPTXReader(session, readOptions()).readWarnings();
    return readerNotices(SlideCore::diagnostics(warnings, SlideCore::DiagnosticStage::read));
}

/// Waits for a notices read still running when the slide's open ends early
/// (a refused slide, a missing one), so that no read outlives the open.
struct NoticesReadJoin {
    std::future<std::vector<PresentationModel::LayoutNotice>>& reading;
    ~NoticesReadJoin() {
        if (reading.valid()) reading.wait();
    }
};

// Returns for a PPTX or PPTM file; for any other, the reader's error for the
// file when it has one, else unsupportedFormat.
void requirePPTX(const SlideCore::SharedBytes& bytes) {
    const SlideCore::PresentationFormat format = SlideCore::detectPresentationFormat(bytes, readOptions().limits);
    if (format != SlideCore::PresentationFormat::pptx && format != SlideCore::PresentationFormat::pptm) {
        (void)Kelvara::allCodecs().read(bytes, std::nullopt, readOptions());
        throw LayoutError::unsupportedFormat();
    }
}

}  // namespace

PresentationModel::LayoutDocument LayoutEngine::open(const std::filesystem::path& file, const LayoutOptions& options) {
    Platform::checkCancellation();
    const SlideCore::ReadResult result = readPresentation(readSource(file, options.maxFileBytes));
    return build(result.presentation, file.stem().string(), options);
}

PresentationModel::PresentationArchive LayoutEngine::archive(const std::filesystem::path& file,
                                                             const LayoutOptions& options) {
    Platform::checkCancellation();
    SlideCore::SharedBytes bytes = readSource(file, options.maxFileBytes);
    const SlideCore::ReadResult result = readPresentation(bytes);
    return archiveOf(result.presentation, build(result.presentation, file.stem().string(), options),
                     file.filename().string(), std::move(bytes));
}

SlideOpening::SlideOpening(PresentationModel::LayoutDocument document_,
                           std::future<std::vector<PresentationModel::LayoutNotice>> notices)
    : document(std::move(document_)), notices_(std::move(notices)) {}

SlideOpening::~SlideOpening() {
    if (notices_.valid()) notices_.wait();
}

void SlideOpening::finish() {
    if (!notices_.valid()) return;
    try {
        document.notices = notices_.get();
    } catch (const Platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // A part of another slide the reader refuses does not stop this slide's
        // preview; the notices of what was read stand.
    }
}

std::optional<SlideOpening> LayoutEngine::startSlide(const std::filesystem::path& file, std::int64_t index,
                                                     const LayoutOptions& options) {
    Platform::checkCancellation();
    // A negative index is read as one past the last slide: the deck is read
    // either way, so its own faults are reported before the missing slide.
    const std::size_t position = index < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(index);
    // The package is opened once, and each part the slide, its inheritance and
    // the notices have in common is parsed once: only a failed read asks what
    // the file is, to say so.
    std::shared_ptr<const SlidePPTX::ReadSession> session;
    std::optional<SlideCore::ReadResult> result;
    // The reader's notices are those of the whole file, as open() gives them:
    // the other slides are read for them while this one is drawn. Not sooner:
    // this slide's read and layout, which all else waits on, would share the
    // CPUs with theirs, and its pictures' decodes, which start as the layout
    // meets them, would find the pool taken.
    std::future<std::vector<PresentationModel::LayoutNotice>> readingNotices;
    // Whatever way this ends before the opening holds the read, the read ends
    // before the session it reads.
    const NoticesReadJoin join{readingNotices};
    try {
        session = openSession(file, options.maxFileBytes, options.packageOpened);
        result = SlidePPTX::readForShowingSlide(session, readOptions(), position);
    } catch (const SlideCore::SlideError&) {
        requirePPTX(session ? session->package().archive().data() : readSource(file, options.maxFileBytes));
        throw;
    }
    if (!result) return std::nullopt;
    // Shared with the inheritance steps, not copied: a large deck's slide list is large.
    const auto presentation = std::make_shared<const SlideCore::Presentation>(std::move(result->presentation));
    checkBuildable(*presentation, options);
    PPTXInheritance inheritance(presentation, options, session);
    Builder builder(*presentation, options, inheritance);

    PresentationModel::LayoutDocument document;
    document.slides.push_back(builder.slide(presentation->slides.at(position)));
    {
        // Background work, even for a caller whose slide is urgent: it must not go before
        // what the slide's drawing hands to the pool, such as its pictures' decodes.
        const Platform::UrgentWork background(false);
        readingNotices = Platform::runOnPool([session]() mutable {
            // The task, with what it captured, lives until its notices are taken, which is
            // after the slide is drawn: the package and its parsed parts go as the read ends,
            // let go of by a later job. Freeing a large deck's parts takes milliseconds, which
            // the caller, waiting for the notices, would otherwise wait for too.
            std::shared_ptr<const SlidePPTX::ReadSession> reading = std::move(session);
            std::vector<PresentationModel::LayoutNotice> notices = wholeFileNotices(reading);
            Platform::ThreadPool::shared().submit([released = std::move(reading)] {});
            return notices;
        });
    }
    assemble(document, *presentation, file.stem().string(), builder);
    return SlideOpening(std::move(document), std::move(readingNotices));
}

std::optional<PresentationModel::LayoutDocument> LayoutEngine::openSlide(const std::filesystem::path& file,
                                                                         std::int64_t index,
                                                                         const LayoutOptions& options) {
    std::optional<SlideOpening> opening = startSlide(file, index, options);
    if (!opening) return std::nullopt;
    opening->finish();
    return std::move(opening->document);
}

PresentationModel::LayoutDocument LayoutEngine::build(const SlideCore::Presentation& presentation,
                                                      const std::string& title, const LayoutOptions& options) {
    checkBuildable(presentation, options);
    PPTXInheritance inheritance(presentation, options);
    Builder builder(presentation, options, inheritance);

    PresentationModel::LayoutDocument document;
    document.slides.reserve(presentation.slides.size());
    for (const auto& slide : presentation.slides) document.slides.push_back(builder.slide(slide));
    assemble(document, presentation, title, builder);
    return document;
}

}  // namespace Orvessa::PresentationLayout
