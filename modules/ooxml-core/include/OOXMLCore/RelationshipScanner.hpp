#pragma once

#include <OOXMLCore/ByteRange.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Hashing.hpp>

namespace OOXMLCore {

// Where one relationship's target lies in a relationships part.
struct RelationshipSite {
    std::string id;
    std::string type;
    std::string target;       // decoded
    bool isExternal = false;  // TargetMode equals "External", ignoring case
    ByteRange targetRange;    // the raw Target bytes between the quotes
    std::uint8_t quote = '"';

    friend bool operator==(const RelationshipSite&, const RelationshipSite&) = default;
};

namespace RelationshipScanner {

// One site per Relationship element (any prefix, any depth) that carries Id,
// Type and Target; incomplete elements are left out.
std::vector<RelationshipSite> scan(std::span<const std::uint8_t> bytes, std::string_view partPath);

}  // namespace RelationshipScanner
}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::RelationshipSite> {
    std::size_t operator()(const OOXMLCore::RelationshipSite& site) const noexcept {
        return Platform::hashValues(site.id, site.type, site.target, site.isExternal, site.targetRange, site.quote);
    }
};
