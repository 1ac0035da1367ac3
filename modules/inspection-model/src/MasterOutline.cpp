#include "PresentationModel/MasterOutline.hpp"

#include <algorithm>

#include "CodingSupport.hpp"

namespace PresentationModel {
namespace {

using LayoutText = std::optional<CanonicalText> LayoutOutline::*;

/// The first layout whose text is present and equal to the source's; an
/// absent source text matches nothing, not even another absent text.
const LayoutOutline* firstMatching(const std::vector<LayoutOutline>& layouts, const LayoutOutline& source,
                                   LayoutText text) {
    if (!(source.*text)) return nullptr;
    const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const LayoutOutline& layout) {
        return (layout.*text) && *(layout.*text) == *(source.*text);
    });
    return found == layouts.end() ? nullptr : &*found;
}

}  // namespace

std::string LayoutOutline::displayName() const {
    if (name) return *name;
    if (type) return *type;
    return {};
}

std::string MasterOutline::displayName() const {
    return name ? name->str() : themeName.str();
}

std::vector<std::int64_t> MasterOutline::slideNumbers() const {
    std::vector<std::int64_t> numbers;
    for (const LayoutOutline& layout : layouts) {
        numbers.insert(numbers.end(), layout.slideNumbers.begin(), layout.slideNumbers.end());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool MasterOutline::isUnused() const {
    return slideNumbers().empty();
}

std::optional<LayoutDestination> MasterOutline::automaticDestination(const LayoutOutline& source) const {
    if (layouts.empty()) return std::nullopt;
    // A type match wins even over a name match earlier in the list.
    if (const LayoutOutline* layout = firstMatching(layouts, source, &LayoutOutline::type)) {
        return LayoutDestination{*layout, LayoutMatch::layoutType};
    }
    if (const LayoutOutline* layout = firstMatching(layouts, source, &LayoutOutline::name)) {
        return LayoutDestination{*layout, LayoutMatch::name};
    }
    return LayoutDestination{layouts.front(), LayoutMatch::fallback};
}

template struct Coder<LayoutOutline>;
template struct Coder<MasterOutline>;

}  // namespace PresentationModel

using namespace PresentationModel;
