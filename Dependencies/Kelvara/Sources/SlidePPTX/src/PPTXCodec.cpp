/*
 * Serves the codec operations for one presentation format by passing them on to the reader,
 * writer, inventory and cloner. The format is fixed at construction, and the operations that take
 * package bytes go through one gate that throws when the opened package is of another format. The
 * two shared codecs, one per format, are built on first use. Reading a single slide for display
 * stands apart from them: it works on an existing read session and accepts both formats.
 */
#include <SlidePPTX/PPTXCodec.hpp>

#include <utility>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCloner.hpp>
#include <SlidePPTX/PPTXFeatureCapabilities.hpp>
#include <SlidePPTX/PPTXInventory.hpp>
#include <SlidePPTX/PPTXReader.hpp>
#include <SlidePPTX/PPTXWriter.hpp>

#include "PPTXSlideSource.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Opens the package for one operation of a codec of `format`.
PPTXReader openAs(PresentationFormat format, SharedBytes data, const ReadOptions& options) {
    PPTXReader reader = PPTXReader::open(std::move(data), options);
    // The format is known only once the package is open, so the check has to follow opening.
    if (reader.package.format() != format) throw SlideError::unknownFormat();
    return reader;
}

// Takes the header as an argument so that a caller that also needs its slides does not have it
// read twice.
PresentationSummary summaryOf(const PPTXReader& reader, PresentationFormat format, const PPTXReader::Header& header) {
    return PresentationSummary{format, header.size, static_cast<std::int64_t>(header.slides.size()), reader.metadata(),
                               reader.package.parts()};
}

}  // namespace

PPTXCodec::PPTXCodec(bool macroEnabled) : format_(macroEnabled ? PresentationFormat::pptm : PresentationFormat::pptx) {}

CodecCapabilities PPTXCodec::capabilities() const {
    using enum CapabilityOperation;
    using enum CapabilityStatus;
    // Creation is the one operation whose status depends on the format: a macro-enabled codec
    // still reports editing and preserving as partial, but creating as unsupported.
    const bool pptx = format_ == PresentationFormat::pptx;
    return CodecCapabilities{
        format_,
        {{inspect, partial},
         {read, partial},
         {create, pptx ? partial : unsupported},
         {edit, partial},
         {preserve, partial},
         {convert, unsupported},
         {render, unsupported},
         {play, unsupported}},
        "直接指定の基本要素と部分編集。継承外観・再生は未解釈。未知内容は原本保持、危険編集は拒否。新規作成はPPTXのみ。"
        "詳細は対応台帳を参照。",
        PPTXFeatureCapabilities::features(format_),
    };
}

ReadResult PPTXCodec::read(SharedBytes data, const ReadOptions& options) const {
    return openAs(format_, std::move(data), options).read();
}

PresentationSummary PPTXCodec::inspect(SharedBytes data, const PackageLimits& limits) const {
    const PPTXReader reader = openAs(format_, std::move(data), ReadOptions(limits, false));
    const PPTXReader::Header header = reader.header();
    return summaryOf(reader, format_, header);
}

WriteResult PPTXCodec::write(const Presentation& presentation, const WriteOptions& options) const {
    return PPTXWriter(presentation, format_, options).write();
}

std::shared_ptr<const PresentationSlideSource> PPTXCodec::openSlides(SharedBytes data,
                                                                     const ReadOptions& options) const {
    const PPTXReader reader = openAs(format_, std::move(data), options);
    PPTXReader::Header header = reader.header();
    // Has to come before the slides are moved out of the header below, because the summary takes
    // its slide count from them.
    PresentationSummary summary = summaryOf(reader, format_, header);
    return std::make_shared<const PPTXSlideSource>(reader, std::move(summary), std::move(header.slides));
}

PackageGraph PPTXCodec::inspectPreservation(const Presentation& presentation) const {
    // A presentation without stored package data gives an empty graph, and does so before the
    // format check, so it never throws for its format.
    if (!presentation.storage) return PackageGraph{};
    if (presentation.sourceFormat() != format_) throw SlideError::unknownFormat();
    return PPTXInventory::build(*presentation.storage);
}

CanonicalText PPTXCodec::duplicateSlide(std::string_view id, Presentation& presentation,
                                        std::optional<std::int64_t> position) const {
    // The cloner reads from one presentation while changing the other. Without this copy both
    // arguments would be the same object, and the source could change while it is being read.
    const Presentation source = presentation;
    return PPTXCloner::importSlide(id, source, presentation, position, {}, true, format_);
}

CanonicalText PPTXCodec::importSlide(std::string_view id, const Presentation& source, Presentation& destination,
                                     std::optional<std::int64_t> position, const SlideImportOptions& options) const {
    return PPTXCloner::importSlide(id, source, destination, position, options, false, format_);
}

// Function-local statics are made once, safely on concurrent first use.
const Codec& pptxCodec() {
    // Static storage keeps the codec alive until the program ends, so callers may hold on to the
    // reference.
    static const Codec codec(std::make_shared<const PPTXCodec>(false));
    return codec;
}

const Codec& pptmCodec() {
    static const Codec codec(std::make_shared<const PPTXCodec>(true));
    return codec;
}

std::optional<ReadResult> readForShowingSlide(std::shared_ptr<const ReadSession> session, const ReadOptions& options,
                                              std::size_t index) {
    PPTXReader reader(std::move(session), options);
    // The parts of the slide shown are kept for the readers that follow it.
    reader.keeping = ReadSession::Keeping::everyPart;
    // Both formats pass here, unlike in openAs, since the session is not tied to a codec of one
    // format.
    if (reader.package.format() != PresentationFormat::pptx && reader.package.format() != PresentationFormat::pptm) {
        throw SlideError::unknownFormat();
    }
    const PPTXReader::Header head = reader.header();
    // An index past the end is an ordinary outcome, not an error: with three slides, 0 to 2 are
    // read and 3 gives no value.
    if (index >= head.slides.size()) return std::nullopt;
    return reader.read(head, index);
}

}  // namespace SlidePPTX
