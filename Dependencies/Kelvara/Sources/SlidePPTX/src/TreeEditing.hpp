#pragma once
// Small edits of loaded part trees shared by the patching steps: placing a
// child where the schema's sequence wants it, putting children into the
// schema's order, the fill kinds a patch may write and where a text body goes.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/Fill.hpp>
#include <SlideCore/MarkupNode.hpp>

namespace SlidePPTX {

/// Replaces the first PresentationML or DrawingML child named `localName`
/// where it stands; without one, inserts `node` right after the last child
/// named in `preceding` (the names the schema puts before it), or as the first
/// child when there is none.
void placeChild(SlideCore::MarkupNode& parent, std::string_view localName, SlideCore::MarkupNode::Pointer node,
                const std::vector<std::string_view>& preceding);

/// Stable sort of the PresentationML and DrawingML children by the position
/// of their local names in `order`; other children and text come last, in
/// their present order.
void sortChildren(SlideCore::MarkupNode& parent, const std::vector<std::string_view>& order);

/// A tree of XML the writer made itself, named `part` in errors.
SlideCore::MarkupNode::Pointer parseGenerated(std::string_view xml, std::string_view part);

/// Absent, none and solid fills: the kinds the writer can put back in place.
bool writableFill(const std::optional<SlideCore::Fill>& fill);

/// What the schema puts before a shape's text body.
inline const std::vector<std::string_view> beforeTextBody = {"nvSpPr", "spPr", "style"};

/// The fill elements of DrawingML, all removed before a new fill is written.
inline const std::set<std::string, std::less<>> fillElements = {"noFill",   "solidFill", "gradFill",
                                                                "blipFill", "pattFill",  "grpFill"};

}  // namespace SlidePPTX
