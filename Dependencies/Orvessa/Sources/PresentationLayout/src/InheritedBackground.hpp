#pragma once
// The background a slide inherits along its chain of parts: the nearest bg
// of slide, layout and master.
#include <SlideCore/Slide.hpp>

#include "InheritedFills.hpp"
#include "SlideChain.hpp"

namespace Orvessa::PresentationLayout {

/// Gives the slide the nearest bg of its chain, unless the reader gave it a
/// fill other than what its own bg simply says (a gradient or picture it read
/// itself). A picture the layout or master paints comes from its typed read,
/// which found the picture's part through that part's relationships. A bg no
/// fill can be made of is white.
void inheritBackground(SlideCore::Slide& slide, const SlideChain& chain, InheritedFills fills,
                       InheritanceNotices& notices);

}  // namespace Orvessa::PresentationLayout
