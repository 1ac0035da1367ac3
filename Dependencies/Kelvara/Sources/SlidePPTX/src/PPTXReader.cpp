#include <SlidePPTX/PPTXReader.hpp>

#include <utility>

#include <SlideCore/SlideError.hpp>

namespace SlidePPTX {

using namespace SlideCore;

PPTXReader PPTXReader::open(SharedBytes data, const ReadOptions& options) {
    OPCPackage package(data, options.limits);
    return PPTXReader(std::move(data), std::move(package), options);
}

PPTXReader::PPTXReader(SharedBytes data_, OPCPackage package_, ReadOptions options_)
    : data(std::move(data_)), package(std::move(package_)), options(std::move(options_)) {}

MarkupNode::Pointer PPTXReader::tree(std::string_view path) const {
    const auto extra = extraParts.find(CanonicalText(path));
    if (extra != extraParts.end()) return MarkupNode::parse(extra->second, path, options.limits);
    if (!package.archive().entries().contains(CanonicalText(path))) throw SlideError::missingPart(std::string(path));
    const Bytes bytes = package.archive().read(path);
    return MarkupNode::parse(bytes, path, options.limits);
}

}  // namespace SlidePPTX
