#pragma once
// One row of a package inventory: a part's path, its declared content type and
// its sizes as the ZIP directory lists them. Stored as given, never checked.
#include <cstdint>
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct PackagePart {
    CanonicalText path{};                        // the archive entry name
    std::optional<CanonicalText> contentType{};  // absent when the package declares none
    std::int64_t compressedSize = 0;
    std::int64_t expandedSize = 0;

    friend bool operator==(const PackagePart&, const PackagePart&) = default;
};

JSONValue encodeJSON(const PackagePart& part);

/// "path", "compressedSize" and "expandedSize" are required.
template <>
PackagePart decodeJSON<PackagePart>(const JSONValue& json);

}  // namespace SlideCore
