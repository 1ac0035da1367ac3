#pragma once
// Theme and theme-override parts as the presentation's source themes.
#include <vector>

#include <SlideCore/PackagePart.hpp>
#include <SlideCore/ThemePart.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// Every theme and theme-override part among `parts` (the package's, as its
/// reader lists them), in their order. Throws corruptedPackage for one that is
/// no theme.
std::vector<SlideCore::ThemePart> readThemes(const ReaderCore& reader,
                                             const std::vector<SlideCore::PackagePart>& parts);

}  // namespace SlidePPTX
