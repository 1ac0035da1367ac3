#pragma once
// New slide parts, for a new package and for slides added to a read one.
#include <string>

#include <SlideCore/Slide.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// A new slide part at `path` on the layout part `layout`, with its
/// relationships and notes. Throws SlideError::unsafeEdit for what a new
/// slide cannot hold (transitions, timing, comments, inherited projections)
/// and the errors of the element and notes writers.
void createSlide(WriterCore& writer, const SlideCore::Slide& slide, const std::string& path, const std::string& layout);

}  // namespace SlidePPTX
