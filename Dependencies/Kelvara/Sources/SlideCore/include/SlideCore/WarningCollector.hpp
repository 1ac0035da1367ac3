#pragma once
// Gathers the warnings of one read or write operation, folding repeats of one
// finding at one place (same code, part, element, feature, slide id and element
// id) into one warning whose count grows; the first message is kept. The
// result keeps the order in which each distinct finding was first made.
// A collector belongs to the one task that fills it and takes no lock.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SlideCore/FeatureID.hpp>
#include <SlideCore/SlideWarning.hpp>

namespace SlideCore {

class WarningCollector final {
public:
    WarningCollector() = default;

    /// Records one finding; never fails. Counts stop at the largest 64-bit value.
    void add(SlideWarning::Code code, const CanonicalText& part, const CanonicalText& element,
             const CanonicalText& message, const std::optional<FeatureID>& feature,
             const std::optional<CanonicalText>& slideID, const std::optional<CanonicalText>& elementID);

    /// Takes in the findings another collector made, as if they had been made
    /// here after this one's: a repeat adds its count, the rest follow in their
    /// order. Work split over several collectors and taken in, in the order it
    /// would have been done, gives what one collector gives.
    void add(const WarningCollector& later);

    /// The warnings so far, in first-seen order. The collector may go on collecting.
    const std::vector<SlideWarning>& result() const noexcept { return warnings_; }

private:
    /// Adds a finding seen `warning.count` times.
    void add(SlideWarning warning);

    // An absent slide or element id differs from an empty one.
    struct Key {
        SlideWarning::Code code;
        CanonicalText part;
        CanonicalText element;
        std::optional<FeatureID> feature;
        std::optional<CanonicalText> slideID;
        std::optional<CanonicalText> elementID;

        friend auto operator<=>(const Key&, const Key&) = default;
    };

    std::vector<SlideWarning> warnings_;
    std::map<Key, std::size_t> indices_;
};

}  // namespace SlideCore
