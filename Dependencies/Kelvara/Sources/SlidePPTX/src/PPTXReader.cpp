/*
 * Creates PPTX readers: `open` has a read session opened under the caller's limits, and the
 * constructor from bytes and package wraps them in a session before delegating to the session
 * constructor.
 */
#include <SlidePPTX/PPTXReader.hpp>

#include <utility>

namespace SlidePPTX {

using namespace SlideCore;

PPTXReader PPTXReader::open(SharedBytes data, const ReadOptions& options) {
    return PPTXReader(ReadSession::open(std::move(data), options.limits), options);
}

// `options_` is copied rather than moved into the second argument, because the first one reads
// `options_.limits` and the order of the two is unspecified.
PPTXReader::PPTXReader(SharedBytes data_, OPCPackage package_, ReadOptions options_)
    : PPTXReader(std::make_shared<const ReadSession>(std::move(data_), std::move(package_), options_.limits),
                 options_) {}

PPTXReader::PPTXReader(std::shared_ptr<const ReadSession> session_, ReadOptions options_)
    : ReaderCore(std::move(session_), std::move(options_)) {}

}  // namespace SlidePPTX
