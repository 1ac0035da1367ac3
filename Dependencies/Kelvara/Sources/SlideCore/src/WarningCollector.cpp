/*
 * Gathers warnings in first-seen order and folds repeats into a count. Each overload of add ends
 * in the one taking a SlideWarning, which looks up the key in indices_ and either raises a count
 * or appends to warnings_.
 */
#include "SlideCore/WarningCollector.hpp"

#include <SlideCore/SaturatingCount.hpp>

namespace SlideCore {

void WarningCollector::add(SlideWarning::Code code, const CanonicalText& part, const CanonicalText& element,
                           const CanonicalText& message, const std::optional<FeatureID>& feature,
                           const std::optional<CanonicalText>& slideID, const std::optional<CanonicalText>& elementID) {
    add(SlideWarning{code, part, element, message, 1, feature, slideID, elementID});
}

void WarningCollector::add(const WarningCollector& later) {
    for (const SlideWarning& warning : later.warnings_) add(warning);
}

void WarningCollector::add(SlideWarning warning) {
    // The message is not part of the key, so a repeat with other wording keeps the first message.
    Key key{warning.code, warning.part, warning.element, warning.feature, warning.slideID, warning.elementID};
    // The size before the push_back below is the index the new warning will get. Entries must
    // therefore not be removed or reordered.
    const auto [position, inserted] = indices_.try_emplace(std::move(key), warnings_.size());
    if (!inserted) {
        std::int64_t& count = warnings_[position->second].count;
        // Merging adds the whole count: 2 already held and 3 from a later collector give 5.
        count = saturatingAdd(count, warning.count);
        return;
    }
    warnings_.push_back(std::move(warning));
}

}  // namespace SlideCore
