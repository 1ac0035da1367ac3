#pragma once
// The character-formatting merge of the layout engine, used for inherited
// text and by the layout builder: every member the overlay states replaces
// the receiver's, member by member, and the receiver's supplemental font
// families never change.
#include <SlideCore/TextStyle.hpp>

namespace Orvessa::PresentationLayout {

void overlay(SlideCore::TextStyle& receiver, const SlideCore::TextStyle& other);

}  // namespace Orvessa::PresentationLayout
