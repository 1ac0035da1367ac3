#pragma once
// Theme and theme-override parts as the presentation's source themes.
#include <vector>

#include <SlideCore/ThemePart.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// Every theme and theme-override part of the package, in the package's part
/// order. Throws corruptedPackage for one that is no theme.
std::vector<SlideCore::ThemePart> readThemes(const ReaderCore& reader);

}  // namespace SlidePPTX
