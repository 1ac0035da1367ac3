#pragma once
// Lines, crop edges and the numbers that must be finite when present.
#include <optional>
#include <string>
#include <string_view>

#include <SlideCore/Fill.hpp>
#include <SlideCore/Stroke.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// An a:ln as a stroke; absent for none or "no fill".
std::optional<SlideCore::Stroke> readStroke(const ReaderCore& reader, const Node& line, std::string_view part);
/// An a:srcRect's edges. Throws corruptedPackage for an edge that is no percentage.
std::optional<SlideCore::ImageCrop> readImageCrop(const Node& sourceRect, std::string_view part);
/// A number attribute that must be finite when present. Throws corruptedPackage otherwise.
std::optional<double> finiteNumber(const std::optional<std::string>& text, std::string_view part,
                                   std::string_view name);

}  // namespace SlidePPTX
