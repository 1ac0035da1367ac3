#pragma once
// The reference inventory of a presentation's preserved source package: its
// parts, where each slide and element of the model came from, every reference
// the package's XML makes (relationship entries and attributes, animation
// targets, connector ends, and values that only look like references), the
// XML scopes whose meaning the codec does not know and the parts nobody
// looks into. It answers one question for editing and cloning: may a part or
// an element go without breaking something that points at it?
//
// The graph always describes the package as it was read, never the edited
// model. Stateless; every operation may run on any task.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/PackageGraph.hpp>
#include <SlideCore/Preservation.hpp>

namespace SlidePPTX::PPTXInventory {

/// The graph of the preserved package. Parts are walked in ascending path
/// order, each part's XML in document order. Throws the package layer's and
/// the XML parser's SlideError values, invalidRelationship ("XML属性の参照が
/// ありません: " + id) for a relationship attribute its part does not define,
/// unsafeEdit ("原本要素の位置対応が不明です") when a slide's shape tree does
/// not line up with the slide's elements as read, or
/// Platform::CancellationError.
SlideCore::PackageGraph build(const SlideCore::Preservation& preservation);

/// Throws SlideError::unsafeEdit unless removing the elements `removed` from
/// `part` leaves every known reference to them, every unknown reference into
/// the part and every scope of unknown meaning that could reach them inside
/// removed content. Call it only when something is removed: an empty set
/// fails on the first unknown reference or scope.
void validateDeletion(const SlideCore::PackageGraph& graph, std::string_view part,
                      const std::set<SlideCore::CanonicalText>& removed);

/// The part whose relationships a relationships part holds ("" for the
/// package's own "_rels/.rels"), or none when the path is no relationships part.
std::optional<std::string> relationshipSource(std::string_view path);

/// The namespaces whose elements and attributes the codec understands.
bool knownNamespace(std::string_view uri);

/// A PowerPoint 2010 slide-identity element (creationId or modId) with only
/// an unsigned 32-bit decimal "val".
bool metadataID(const SlideCore::MarkupNode& element);

/// A PowerPoint 2010 image setting (defaultImageDpi with an unsigned 32-bit
/// decimal "val", discardImageEditData with "0", "1", "false" or "true").
bool imageSetting(const SlideCore::MarkupNode& element);

}  // namespace SlidePPTX::PPTXInventory
