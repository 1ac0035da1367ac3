#pragma once
// The scene archive of a presentation already read and laid out: the source
// file, and per source slide its element outline and its JSON form.
#include <string>

#include <Orvessa/PresentationModel/PresentationArchive.hpp>
#include <SlideCore/Bytes.hpp>
#include <SlideCore/Presentation.hpp>

namespace Orvessa::PresentationLayout {

/// The outline of one element and, recursively, its children.
PresentationModel::ArchivedSourceElement outlineOf(const SlideCore::Element& element);

/// The slide's complete JSON form with every object's keys sorted, compact.
/// Throws what the encoding throws (a number JSON cannot hold, text that is not UTF-8).
std::string sortedSlideJSON(const SlideCore::Slide& slide);

/// `layout` with the file it was made from: `fileName` keeps its extension;
/// the media type follows the presentation's source format (PPTX or PPTM).
PresentationModel::PresentationArchive archiveOf(const SlideCore::Presentation& presentation,
                                                 PresentationModel::LayoutDocument layout, std::string fileName,
                                                 SlideCore::SharedBytes fileBytes);

}  // namespace Orvessa::PresentationLayout
