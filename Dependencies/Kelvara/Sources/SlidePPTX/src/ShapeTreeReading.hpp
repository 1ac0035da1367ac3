#pragma once
// Shape trees: each child as an element with its frame, geometry, fills,
// text and the tables, pictures, charts and diagrams it holds.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/Element.hpp>
#include <SlideCore/Rect.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// The elements of a shape tree in document order. `ids` is created empty
/// for each part and shared by its nested groups. Throws corruptedPackage
/// for a bad or repeated shape id and for a picture whose reference leads to
/// a part of another kind, the cancellation error, and the errors of the
/// readers it calls.
std::vector<SlideCore::Element> readElements(const ReaderCore& reader, const Node& tree, const Relationships& rels,
                                             std::string_view part, const std::optional<std::string>& slideID,
                                             std::set<std::string>& ids);
/// The offset and extent children of `node` (such as "off" and "ext") as a
/// rectangle in points; absent unless both and their four numbers are there.
std::optional<SlideCore::Rect> rectOf(const Node& node, std::string_view offset, std::string_view extent);
/// The first DrawingML child with this local name.
Node drawingChild(const Node& node, std::string_view name);
/// The image of a p:pic: its image part, or none for a picture linked
/// outside the package (with a warning). A picture that names no image,
/// or one whose relationship or part is missing, is an image with neither
/// path nor bytes, with a warning. Throws corruptedPackage when its
/// reference leads to a part of another kind.
std::optional<SlideCore::Image> readPicture(const ReaderCore& reader, const Node& pic, const Node& nonVisual,
                                            const Relationships& rels, std::string_view part);

}  // namespace SlidePPTX
