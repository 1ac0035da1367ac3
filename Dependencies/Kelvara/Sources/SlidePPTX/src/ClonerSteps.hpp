#pragma once
// The cloner's import with a hook run between its trial write and its last
// cancellation check, so tests can reach that moment.
#include <functional>

#include <SlidePPTX/PPTXCloner.hpp>

namespace SlidePPTX::PPTXCloner {

SlideCore::CanonicalText importSlide(std::string_view id, const SlideCore::Presentation& source,
                                     SlideCore::Presentation& destination, std::optional<std::int64_t> index,
                                     const SlideCore::SlideImportOptions& options, bool duplicate,
                                     SlideCore::PresentationFormat format,
                                     const std::function<void()>& afterTrialWrite);

}  // namespace SlidePPTX::PPTXCloner
