#pragma once

#include <OOXMLCore/ByteRange.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <Platform/Hashing.hpp>

namespace OOXMLCore {

// One entry of a relationships part, as the XML parser decoded it.
struct Relationship {
    std::string id;
    std::string type;
    std::string target;       // neither resolved nor percent-decoded
    bool isExternal = false;  // TargetMode equals "External", ignoring case

    friend bool operator==(const Relationship&, const Relationship&) = default;
};

// The relationships of one part (or of the package, whose source path is empty).
struct RelationshipSet {
    std::string sourcePartPath;
    std::vector<Relationship> relationships;  // document order, duplicates kept

    friend bool operator==(const RelationshipSet&, const RelationshipSet&) = default;

    // Reads a relationships part with the XML parser; throws
    // malformedXML(relsPath(sourcePartPath), parser message) when it fails.
    static RelationshipSet parse(std::span<const std::uint8_t> data, std::string sourcePartPath);

    // "ppt/slides/slide1.xml" <-> "ppt/slides/_rels/slide1.xml.rels"; "" <-> "_rels/.rels".
    static std::string relsPath(std::string_view partPath);
    static std::optional<std::string> partPath(std::string_view relsPath);

    // The first relationship with exactly this id.
    const Relationship* operator[](std::string_view id) const;

    // The first internal relationship whose type ends with the suffix.
    const Relationship* first(std::string_view typeSuffix) const;

    // The package path of the target, resolved against the source part's folder and
    // never climbing above the root; no value for an external relationship.
    std::optional<std::string> resolveTarget(const Relationship& relationship) const;
};

// The set's first relationship with each id, for callers that look up many ids: a list as long
// as the set then costs time in proportion to it, not to its square. Views into the set, which
// must outlive the index.
class RelationshipsByID {
public:
    explicit RelationshipsByID(const RelationshipSet& set);
    // The same answer as the set's operator[].
    const Relationship* operator[](std::string_view id) const;

private:
    std::unordered_map<std::string_view, const Relationship*> byID_;
};

}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::Relationship> {
    std::size_t operator()(const OOXMLCore::Relationship& relationship) const noexcept {
        return Platform::hashValues(relationship.id, relationship.type, relationship.target, relationship.isExternal);
    }
};
