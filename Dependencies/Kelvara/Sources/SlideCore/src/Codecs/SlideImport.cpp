// The registry's route to the codec that copies slides: always the codec of
// the presentation being changed, whatever format a slide comes from.
#include <Platform/Tasks.hpp>

#include <SlideCore/CodecSet.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlideCore {
namespace {

// Returns a reference to the codec obtained from the registry, so it must not be kept beyond that
// codec's lifetime. The refusal text comes from the caller, which knows the operation that was
// asked for.
const SlideImportingCodec& importingCodec(const CodecSet& codecs, const Presentation& destination,
                                          std::string_view refusal) {
    Platform::checkCancellation();
    // The same fallback to pptx as in planWrite, so that copying a slide and saving by default
    // choose the same format.
    const PresentationFormat format = destination.sourceFormat().value_or(PresentationFormat::pptx);
    // The pointer form of the cast yields null on a mismatch, which lets the refusal be thrown as
    // a SlideError instead of std::bad_cast.
    const auto* codec = dynamic_cast<const SlideImportingCodec*>(&codecs.implementation(format));
    if (!codec) throw SlideError::unsafeEdit(std::string(refusal));
    return *codec;
}

}  // namespace

CanonicalText CodecSet::duplicateSlide(std::string_view id, Presentation& presentation,
                                       std::optional<std::int64_t> position) const {
    return importingCodec(*this, presentation, "このコーデックはスライドの複製を提供しません")
        .duplicateSlide(id, presentation, position);
}

CanonicalText CodecSet::importSlide(std::string_view id, const Presentation& source, Presentation& destination,
                                    std::optional<std::int64_t> position, const SlideImportOptions& options) const {
    return importingCodec(*this, destination, "このコーデックはスライドの取り込みを提供しません")
        .importSlide(id, source, destination, position, options);
}

}  // namespace SlideCore
