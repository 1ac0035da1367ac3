#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>

namespace Orvessa::PresentationLayout {

// Until the package's own XML is read, a slide is drawn as the model holds it.
struct PPTXInheritance::State {
    LayoutOptions options;
};

PPTXInheritance::PPTXInheritance(const SlideCore::Presentation&, const LayoutOptions& options)
    : state_(std::make_unique<State>(State{options})) {}

PPTXInheritance::~PPTXInheritance() = default;

InheritedSlide PPTXInheritance::resolve(const SlideCore::Slide& slide) {
    return InheritedSlide{.slide = slide};
}

}  // namespace Orvessa::PresentationLayout
