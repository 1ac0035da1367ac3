#pragma once
// Relationship references in markup: the attributes that hold them, and a
// relationship as the model's link to a part.
#include <string_view>

#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/PartReference.hpp>

namespace SlidePPTX {

/// An attribute key (namespace URI, "|", local name) in the office-document
/// relationships namespace, transitional or Strict, whatever its local name.
inline bool isRelationshipKey(std::string_view key) {
    for (const std::string_view space : {SlideCore::NS::r, SlideCore::NS::strictR}) {
        if (key.size() > space.size() && key.starts_with(space) && key[space.size()] == '|') return true;
    }
    return false;
}

/// The relationship's id with the resolved path of an internal target, or
/// the target as written for an external one.
inline SlideCore::PartReference referenceTo(const SlideCore::Relationship& relationship) {
    SlideCore::PartReference reference{relationship.id};
    reference.path = relationship.path;
    if (relationship.isExternal()) reference.externalTarget = relationship.target;
    return reference;
}

}  // namespace SlidePPTX
