#pragma once
// Character formatting laid over other character formatting, the way list
// levels, paragraph defaults and runs build a run's effective formatting.
#include <SlideCore/TextStyle.hpp>

namespace Orvessa::PresentationLayout {

/// Every member `top` sets replaces the one in `base`: the font's family,
/// size, East Asian and complex-script families, bold, italic, underline,
/// colour and language. The supplemental families of `base` stay as they are.
void overlay(SlideCore::TextStyle& base, const SlideCore::TextStyle& top);

}  // namespace Orvessa::PresentationLayout
