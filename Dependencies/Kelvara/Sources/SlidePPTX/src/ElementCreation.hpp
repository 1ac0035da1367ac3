#pragma once
// New shape-tree elements: the XML of an element the model holds and the
// source never had, with the shape ids its members take.
#include <set>
#include <string>

#include <SlideCore/Element.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// The smallest free shape id from 2, added to `ids`.
std::string nextID(std::set<std::string>& ids);
/// A new shape-tree element with id `id`; its children take ids from `ids`.
/// Throws SlideError::unsafeEdit for what a new element cannot hold (content
/// read but not understood, placeholders, read-only projections, cropped
/// pictures, merged cells) and invalidModel for what it cannot mean.
SlideCore::MarkupNode::Pointer elementXML(WriterCore& writer, const SlideCore::Element& element, const std::string& id,
                                          SlideCore::MarkupNode& rels, bool strict, std::set<std::string>& ids);

}  // namespace SlidePPTX
