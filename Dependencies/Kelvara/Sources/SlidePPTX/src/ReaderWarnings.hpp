#pragma once
// The reader's warnings about one part, with no slide or element named: what
// the value readers report when they keep something they do not interpret.
#include <optional>
#include <string_view>

#include <SlideCore/FeatureID.hpp>
#include <SlideCore/SlideWarning.hpp>
#include <SlidePPTX/PPTXReader.hpp>

namespace SlidePPTX {

inline void warn(const PPTXReader& reader, SlideCore::SlideWarning::Code code, std::string_view part,
                 std::string_view element, std::string_view message,
                 const std::optional<SlideCore::FeatureID>& feature = std::nullopt) {
    reader.warnings->add(code, SlideCore::CanonicalText(part), SlideCore::CanonicalText(element),
                         SlideCore::CanonicalText(message), feature, std::nullopt, std::nullopt);
}

/// Formatting kept as written but not applied.
inline void warnUninterpreted(const PPTXReader& reader, std::string_view part, std::string_view element,
                              std::string_view message,
                              const std::optional<SlideCore::FeatureID>& feature = std::nullopt) {
    warn(reader, SlideCore::SlideWarning::Code::uninterpretedFormatting, part, element, message, feature);
}

}  // namespace SlidePPTX
