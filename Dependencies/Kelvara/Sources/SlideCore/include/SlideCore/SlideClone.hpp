#pragma once
// The record of a slide duplicated or imported into a presentation: the slide
// as inserted, the package parts the copy adds (bytes shared, not copied) with
// their content types, links to other slides to resolve when saving, the
// reference inventory of the copied parts and which destination part stands
// for each source part. Fixed once built.
#include <map>
#include <optional>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PackageGraph.hpp>
#include <SlideCore/Slide.hpp>

namespace SlideCore {

/// A link from a copied part to another slide.
struct CloneSlideLink {
    CanonicalText part{};            // destination path of the part holding the link
    CanonicalText relationshipID{};  // in that part's relationships
    CanonicalText slideID{};         // model id of the slide the link must reach
    CanonicalText fragment{};        // the source target's tail from its first "#", or empty

    friend bool operator==(const CloneSlideLink&, const CloneSlideLink&) = default;
};

struct SlideClone {
    Slide baseline{};
    CanonicalText slidePath{};
    std::optional<CanonicalText> notesPath{};
    bool notesOmitted = false;
    std::map<CanonicalText, SharedBytes> parts{};  // destination path to content
    std::map<CanonicalText, CanonicalText> contentTypes{};
    std::vector<CloneSlideLink> links{};
    PackageGraph graph{};
    std::map<CanonicalText, CanonicalText> origins{};  // source part to the destination part standing for it
};

JSONValue encodeJSON(const CloneSlideLink& link);
/// "parts" holds the bytes as Base64 text.
JSONValue encodeJSON(const SlideClone& clone);

/// All four keys are required.
template <>
CloneSlideLink decodeJSON<CloneSlideLink>(const JSONValue& json);
/// Every key but "notesPath" is required.
template <>
SlideClone decodeJSON<SlideClone>(const JSONValue& json);

}  // namespace SlideCore
