#include <SlidePPTX/PPTXReader.hpp>

#include <utility>

#include <SlideCore/SlideError.hpp>

namespace SlidePPTX {

using namespace SlideCore;

PPTXReader PPTXReader::open(SharedBytes data, const ReadOptions& options) {
    return PPTXReader(ReadSession::open(std::move(data), options.limits), options);
}

PPTXReader::PPTXReader(SharedBytes data_, OPCPackage package_, ReadOptions options_)
    : PPTXReader(std::make_shared<const ReadSession>(std::move(data_), std::move(package_), options_.limits),
                 options_) {}

PPTXReader::PPTXReader(std::shared_ptr<const ReadSession> session_, ReadOptions options_)
    : session(std::move(session_)), data(session->data()), package(session->package()), options(std::move(options_)) {}

MarkupNode::Pointer PPTXReader::tree(std::string_view path) const {
    const auto extra = extraParts.find(CanonicalText(path));
    if (extra != extraParts.end()) {
        countLoaded(static_cast<std::int64_t>(extra->second.size()));
        return MarkupNode::parse(extra->second, path, options.limits);
    }
    const auto entry = package.archive().entries().find(CanonicalText(path));
    if (entry == package.archive().entries().end()) throw SlideError::missingPart(std::string(path));
    countLoaded(entry->second.expandedSize);  // before anything is inflated
    return session->tree(path, keeping);
}

bool PPTXReader::hasPart(std::string_view path) const {
    const CanonicalText name(path);
    return extraParts.contains(name) || package.archive().entries().contains(name);
}

void PPTXReader::countLoaded(std::int64_t bytes) const {
    if (bytes > options.limits.maxExpandedBytes - loadedBytes->used) {
        throw SlideError::limitExceeded("ZIPの展開後バイト数");
    }
    loadedBytes->used += bytes;
}

void TableReadBudget::spend(long long cells, const PackageLimits& limits) {
    if (limits.maxTableCells - used < cells) throw SlideError::limitExceeded("PPTX tableセル数");
    used += cells;
}

}  // namespace SlidePPTX
