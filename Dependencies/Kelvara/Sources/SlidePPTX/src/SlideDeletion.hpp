#pragma once
// Slides the model dropped from a read presentation: which parts they leave,
// checked that nothing staying refers to them, and the main part's
// relationships to them removed. Their parts stay in the package, unlisted.
#include <set>
#include <string>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/Preservation.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

using PartSet = std::set<SlideCore::CanonicalText>;

/// The slide parts of the read slides the model no longer holds, `root`
/// being the main part. When there are any, records that their parts stay.
/// Throws SlideError::unsafeEdit when a reference of unknown meaning, a
/// relationship of a part that stays or the main part (its slide list aside)
/// could lead to one of them.
PartSet deletedSlideParts(WriterCore& writer, const SlideCore::Preservation& storage,
                          const SlideCore::MarkupNode& root);
/// Drops the slide relationships of the main part that lead to deleted slides.
void removeSlideRelationships(SlideCore::MarkupNode& rels, const PartSet& deleted, const std::string& mainPart);

}  // namespace SlidePPTX
