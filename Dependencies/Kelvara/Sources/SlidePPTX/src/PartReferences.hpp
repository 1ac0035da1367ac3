#pragma once
// A relationship as the model's link to a part: its id with the resolved
// path of an internal target, or the target as written for an external one.
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/PartReference.hpp>

namespace SlidePPTX {

inline SlideCore::PartReference referenceTo(const SlideCore::Relationship& relationship) {
    SlideCore::PartReference reference{relationship.id};
    reference.path = relationship.path;
    if (relationship.isExternal()) reference.externalTarget = relationship.target;
    return reference;
}

}  // namespace SlidePPTX
