#include "PresentationModel/MasterMerge.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

std::string SlideLayoutMove::layoutName(const LayoutOutline& layout) {
    const std::string text = layout.name ? layout.name->str() : layout.type ? layout.type->str() : std::string();
    return text.empty() ? "Layout " + std::to_string(layout.layoutIndex) : text;
}

std::vector<std::int64_t> MasterMergeEffect::fallbackSlideNumbers() const {
    std::vector<std::int64_t> numbers;
    for (const SlideLayoutMove& move : moves) {
        if (move.match == LayoutMatch::fallback) numbers.push_back(move.slideNumber);
    }
    return numbers;
}

template struct Coder<MasterMerge>;
template struct Coder<SlideLayoutMove>;
template struct Coder<MasterRemovalEffect>;
template struct Coder<MasterMergeEffect>;

}  // namespace PresentationModel

using namespace PresentationModel;
