#include "SlideCore/WarningCollector.hpp"

#include <SlideCore/SaturatingCount.hpp>

namespace SlideCore {

void WarningCollector::add(SlideWarning::Code code, const CanonicalText& part, const CanonicalText& element,
                           const CanonicalText& message, const std::optional<FeatureID>& feature,
                           const std::optional<CanonicalText>& slideID, const std::optional<CanonicalText>& elementID) {
    Key key{code, part, element, feature, slideID, elementID};
    const auto [position, inserted] = indices_.try_emplace(std::move(key), warnings_.size());
    if (!inserted) {
        std::int64_t& count = warnings_[position->second].count;
        count = saturatingAdd(count, 1);
        return;
    }
    warnings_.push_back(SlideWarning{code, part, element, message, 1, feature, slideID, elementID});
}

}  // namespace SlideCore
