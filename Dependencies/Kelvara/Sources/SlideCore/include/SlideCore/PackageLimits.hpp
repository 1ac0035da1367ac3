#pragma once
// The resource limits applied while a package is opened and parsed. The
// defaults are what an operation uses when given no limits. Enforcement lives
// with the readers: the ZIP reader checks entries and bytes, the XML tree depth
// and nodes, the codecs table cells across one read.
#include <cstdint>

namespace SlideCore {

struct PackageLimits {
    std::int64_t maxEntries = 10'000;
    std::int64_t maxExpandedBytes = 536'870'912;  // all parts together, uncompressed
    std::int64_t maxPartBytes = 134'217'728;      // any one part, uncompressed
    std::int64_t maxXMLDepth = 128;
    std::int64_t maxXMLNodes = 2'000'000;
    std::int64_t maxTableCells = 1'000'000;  // over the whole presentation
};

}  // namespace SlideCore
