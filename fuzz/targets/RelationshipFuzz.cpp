// Relationships parts: the XML parser's reading, target resolution and the byte-level scanner.
#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/RelationshipScanner.hpp>
#include <OOXMLCore/RelationshipSet.hpp>

#include <cstdlib>
#include <string>

#include "FuzzInput.hpp"

namespace {

using namespace OOXMLCore;

// A resolved target is a package path: never absolute, never above the root.
void requirePackagePath(const std::string& path) {
    if (path.starts_with('/') || path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos ||
        path.ends_with("/.."))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = Fuzz::bytes(data, size);
    for (const std::string source : {"ppt/slides/slide1.xml", ""}) {
        try {
            const RelationshipSet set = RelationshipSet::parse(bytes, source);
            for (const Relationship& relationship : set.relationships) {
                if (const auto path = set.resolveTarget(relationship)) requirePackagePath(*path);
                set[relationship.id];
                set.first(relationship.type);
                if (const auto owner = RelationshipSet::partPath(relationship.target))
                    RelationshipSet::relsPath(*owner);
            }
        } catch (const OOXMLError&) {
        }
    }
    try {
        for (const RelationshipSite& site : RelationshipScanner::scan(bytes, "ppt/slides/_rels/slide1.xml.rels"))
            if (site.targetRange.lower < 0 || site.targetRange.upper > static_cast<std::int64_t>(size)) std::abort();
    } catch (const OOXMLError&) {
    }
    return 0;
}
