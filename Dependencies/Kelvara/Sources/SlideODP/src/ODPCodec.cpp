#include <SlideODP/Reader.hpp>

#include <utility>

#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideCore/WriteResult.hpp>
#include <SlideODP/FeatureCapabilities.hpp>

namespace SlideODP {

using namespace SlideCore;

CodecCapabilities ODPCodec::capabilities() const {
    using enum CapabilityOperation;
    using enum CapabilityStatus;
    return CodecCapabilities{
        PresentationFormat::odp,
        {{inspect, partial},
         {read, partial},
         {create, unsupported},
         {edit, unsupported},
         {preserve, preserveOnly},
         {convert, unsupported},
         {render, unsupported},
         {play, unsupported}},
        "ODF 1.2/1.3/1.4 ZIPの基本読取。原本保持、書込は未提供。書式索引の限定解決を別途返す。",
        ODPFeatureCapabilities::features(PresentationFormat::odp),
    };
}

ReadResult ODPCodec::read(SharedBytes data, const ReadOptions& options) const {
    return ODPDocument(std::move(data), options).read();
}

PresentationSummary ODPCodec::inspect(SharedBytes data, const PackageLimits& limits) const {
    return ODPDocument(std::move(data), ReadOptions(limits, false)).summary();
}

WriteResult ODPCodec::write(const Presentation&, const WriteOptions&) const {
    throw SlideError::unsafeEdit("ODP codecは読取専用です。ODP保存・変換は未提供です");
}

std::shared_ptr<const PresentationSlideSource> ODPCodec::openSlides(SharedBytes data,
                                                                    const ReadOptions& options) const {
    return std::make_shared<const ODPDocument>(std::move(data), options);
}

ODPStyleIndex ODPCodec::styleIndex(SharedBytes data, const PackageLimits& limits) const {
    return ODPDocument(std::move(data), ReadOptions(limits, false)).styles();
}

// A function-local static is made once, safely on concurrent first use.
const Codec& odpCodec() {
    static const Codec codec(std::make_shared<const ODPCodec>());
    return codec;
}

}  // namespace SlideODP
