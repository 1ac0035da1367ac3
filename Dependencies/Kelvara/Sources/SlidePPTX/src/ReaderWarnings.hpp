#pragma once
// Reporting to a reader's warning collector. The readers of text and tables
// never name a slide or an element: their warnings carry the part, the element
// or attribute concerned and, where the capability ledger has a row, its feature.
#include <optional>
#include <string_view>

#include <SlideCore/FeatureID.hpp>
#include <SlideCore/SlideWarning.hpp>
#include <SlidePPTX/PPTXReader.hpp>

namespace SlidePPTX::ReaderWarnings {

inline void add(const PPTXReader& reader, SlideCore::SlideWarning::Code code, std::string_view part,
                std::string_view element, std::string_view message,
                const std::optional<SlideCore::FeatureID>& feature = std::nullopt) {
    reader.warnings->add(code, SlideCore::CanonicalText(part), SlideCore::CanonicalText(element),
                         SlideCore::CanonicalText(message), feature, std::nullopt, std::nullopt);
}

/// "Kept in the source" for an element the readers do not interpret.
inline constexpr std::string_view keptElement = "未対応の要素を原本に保持します";

}  // namespace SlidePPTX::ReaderWarnings
