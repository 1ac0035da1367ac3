#pragma once
// Patching one slide part in place: its own attributes, background, shape
// tree and notes. Only what the model changed is rewritten; a change that
// could only be written by dropping content the model does not hold is
// refused.
#include <string>

#include <SlideCore/Preservation.hpp>
#include <SlideCore/Slide.hpp>
#include <SlideCore/SlideClone.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// Brings the slide part at `path` (and its notes slide) in line with the
/// model, `original` being the slide it was read or cloned as. `storage`
/// is null for a new package, `clone` for a slide that was not cloned;
/// element deletions are checked against the clone's inventory, else
/// against the preserved package's. Throws SlideError::unsafeEdit for a
/// change that would drop content or break a reference, invalidModel
/// for one the model cannot mean, and the builders' errors.
void patchSlide(WriterCore& writer, const SlideCore::Slide& slide, const SlideCore::Slide& original,
                const std::string& path, const SlideCore::Preservation* storage, const SlideCore::SlideClone* clone);

}  // namespace SlidePPTX
