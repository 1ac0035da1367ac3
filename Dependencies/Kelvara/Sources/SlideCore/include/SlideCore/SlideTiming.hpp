#pragma once
// A slide's animation timing, kept so that a document saves back unchanged:
// the timing element as a generic node tree, the shapes it targets and the
// whole source element (rawXML). Nothing plays it.
#include <map>
#include <optional>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

/// One XML element of the timing tree.
struct TimingNode {
    CanonicalText name;          // local name
    CanonicalText namespaceURI;  // JSON "namespace"
    /// Unprefixed attributes by local name, qualified ones by
    /// "<namespace URI>|<local name>".
    std::map<CanonicalText, CanonicalText> attributes{};
    std::optional<CanonicalText> text{};  // the element's own character data; absent when empty
    std::vector<TimingNode> children{};

    friend bool operator==(const TimingNode&, const TimingNode&) = default;
};

struct SlideTiming {
    TimingNode root;
    std::vector<CanonicalText> targetElementIDs{};  // every spTgt spid, in document order, duplicates kept
    CanonicalText rawXML;

    friend bool operator==(const SlideTiming&, const SlideTiming&) = default;
};

JSONValue encodeJSON(const TimingNode& node);
JSONValue encodeJSON(const SlideTiming& timing);

/// "name", "namespace", "attributes" and "children" are required.
template <>
TimingNode decodeJSON<TimingNode>(const JSONValue& json);
/// "root", "targetElementIDs" and "rawXML" are required.
template <>
SlideTiming decodeJSON<SlideTiming>(const JSONValue& json);

}  // namespace SlideCore
