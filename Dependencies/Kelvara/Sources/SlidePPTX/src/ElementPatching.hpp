#pragma once
// Patching the shape-tree members of a read or copied part in place: each
// changed element's own nodes are rewritten, new elements are added, and what
// the model does not hold stays as stored.
#include <set>
#include <string>
#include <vector>

#include <SlideCore/Element.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// Rebuilds the member list of a shape tree or group from the model,
/// `original` being the elements its members were read as, in their order.
/// New elements take shape ids from `ids`. Throws SlideError::unsafeEdit when
/// the members do not match `original`, and patchElement's errors.
void patchElements(WriterCore& writer, const std::vector<SlideCore::Element>& elements,
                   const std::vector<SlideCore::Element>& original, SlideCore::MarkupNode& parent,
                   const std::string& path, SlideCore::MarkupNode& rels, bool strict, std::set<std::string>& ids);
/// Patches the node of one changed element. Throws SlideError::unsafeEdit
/// for a change that would drop content, invalidModel for one the model
/// cannot mean.
void patchElement(WriterCore& writer, const SlideCore::Element& element, const SlideCore::Element& original,
                  SlideCore::MarkupNode& node, const std::string& path, SlideCore::MarkupNode& rels, bool strict,
                  std::set<std::string>& ids);

}  // namespace SlidePPTX
