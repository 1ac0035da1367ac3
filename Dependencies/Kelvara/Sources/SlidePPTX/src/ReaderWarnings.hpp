#pragma once
// The reader's warnings about one part, with no slide or element named: what
// the value, text and table readers report when they keep something they do
// not interpret. Where the capability ledger has a row, the warning names its
// feature.
#include <optional>
#include <string_view>

#include <SlideCore/FeatureID.hpp>
#include <SlideCore/SlideWarning.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

inline void warn(const ReaderCore& reader, SlideCore::SlideWarning::Code code, std::string_view part,
                 std::string_view element, std::string_view message,
                 const std::optional<SlideCore::FeatureID>& feature = std::nullopt) {
    reader.warnings->add(code, SlideCore::CanonicalText(part), SlideCore::CanonicalText(element),
                         SlideCore::CanonicalText(message), feature, std::nullopt, std::nullopt);
}

/// Formatting kept as written but not applied.
inline void warnUninterpreted(const ReaderCore& reader, std::string_view part, std::string_view element,
                              std::string_view message,
                              const std::optional<SlideCore::FeatureID>& feature = std::nullopt) {
    warn(reader, SlideCore::SlideWarning::Code::uninterpretedFormatting, part, element, message, feature);
}

/// "Kept in the source" for an element the readers do not interpret.
inline constexpr std::string_view keptElement = "未対応の要素を原本に保持します";

}  // namespace SlidePPTX
