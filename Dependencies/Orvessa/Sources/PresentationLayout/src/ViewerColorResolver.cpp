#include <Orvessa/PresentationLayout/ViewerColorResolver.hpp>

namespace Orvessa::PresentationLayout {

// Placeholder until the evaluator lands: every colour falls back.
ViewerColorResolver::Result ViewerColorResolver::resolve(const SlideCore::Color&,
                                                         const std::map<std::string, SlideCore::Color>&,
                                                         const std::map<std::string, std::string>&,
                                                         const std::optional<SlideCore::Color>&) {
    return {};
}

}  // namespace Orvessa::PresentationLayout
