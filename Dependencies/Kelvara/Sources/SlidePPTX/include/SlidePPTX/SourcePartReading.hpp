#pragma once
// Master and layout parts of a presentation that was read before, one part per
// call, for the inheritance resolver. Each call reopens the preserved source
// package (with the parts of installed slide clones taking precedence), or,
// for a presentation built in memory that holds slide clones, serialises it
// first; nothing is cached and the presentation is not changed. The warnings
// of a result belong to that one reading.
#include <future>
#include <string_view>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideLayoutPart.hpp>
#include <SlideCore/SlideMasterPart.hpp>

namespace SlidePPTX {

/// Throws SlideError: unsafeEdit for a presentation read from ODP or Keynote,
/// missingPart("原本master/layout") for one with no source package and no
/// slide clones, corruptedPackage for a part that is no layout, and the errors
/// of loading, parsing and writing; or Platform::CancellationError.
SlideCore::SlideLayoutReadResult readLayout(const SlideCore::Presentation& presentation, std::string_view path);
/// As readLayout; also invalidRelationship for a layout list entry that leads
/// to no layout part.
SlideCore::SlideMasterReadResult readMaster(const SlideCore::Presentation& presentation, std::string_view path);

/// The same work on the shared thread pool, under the caller's cancellation token.
std::future<SlideCore::SlideLayoutReadResult> readLayoutAsync(SlideCore::Presentation presentation, std::string path);
std::future<SlideCore::SlideMasterReadResult> readMasterAsync(SlideCore::Presentation presentation, std::string path);

}  // namespace SlidePPTX
