#pragma once
// An XML element that no reader interprets, kept whole with the relationship
// references used inside it so that a writer can put it back unchanged.
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PartReference.hpp>

namespace SlideCore {

struct NativeFeatureDescriptor {
    CanonicalText part;                       // where the element was found
    CanonicalText name;                       // its local name
    CanonicalText namespaceURI;               // JSON "namespace"
    CanonicalText xml;                        // the element serialised
    std::vector<PartReference> references{};  // each relationship id once, in document order

    friend bool operator==(const NativeFeatureDescriptor&, const NativeFeatureDescriptor&) = default;
};

JSONValue encodeJSON(const NativeFeatureDescriptor& descriptor);

/// All five keys are required.
template <>
NativeFeatureDescriptor decodeJSON<NativeFeatureDescriptor>(const JSONValue& json);

}  // namespace SlideCore
