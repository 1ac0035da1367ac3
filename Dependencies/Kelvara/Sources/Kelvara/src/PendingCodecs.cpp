/*
 * A codec that knows only its format and fails every read, inspection and write; pendingCodec()
 * hands it out behind the PresentationCodec interface, so the class stays private.
 */
#include "PendingCodecs.hpp"

#include <SlideCore/SlideError.hpp>

namespace Kelvara {
namespace {

using namespace SlideCore;

class PendingCodec final : public PresentationCodec {
public:
    explicit PendingCodec(PresentationFormat format) : format_(format) {}

    PresentationFormat format() const override { return format_; }
    ReadResult read(SharedBytes, const ReadOptions&) const override { throw SlideError::noCodec(format_); }
    PresentationSummary inspect(SharedBytes, const PackageLimits&) const override {
        throw SlideError::noCodec(format_);
    }
    WriteResult write(const Presentation&, const WriteOptions&) const override {
        // Tested first so that odp gives the read-only refusal; a pending pptx codec would fall
        // through to noCodec(pptx).
        if (format_ == PresentationFormat::odp) {
            throw SlideError::unsafeEdit("ODP codecは読取専用です。ODP保存・変換は未提供です");
        }
        throw SlideError::noCodec(format_);
    }

private:
    PresentationFormat format_;
};

}  // namespace

std::shared_ptr<const PresentationCodec> pendingCodec(PresentationFormat format) {
    return std::make_shared<const PendingCodec>(format);
}

}  // namespace Kelvara
