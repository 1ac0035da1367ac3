#pragma once
// One inventory row of a package: an archive entry that is not a folder, with
// its content type (absent when neither an Override nor a Default names one)
// and its sizes as the ZIP directory lists them. Stored as given, never checked.
#include <cstdint>
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct PackagePart {
    CanonicalText path{};  // the package path, without a leading "/"
    std::optional<CanonicalText> contentType{};
    std::int64_t compressedSize = 0;
    std::int64_t expandedSize = 0;

    friend bool operator==(const PackagePart&, const PackagePart&) = default;
};

JSONValue encodeJSON(const PackagePart& part);

/// "path", "compressedSize" and "expandedSize" are required.
template <>
PackagePart decodeJSON<PackagePart>(const JSONValue& json);

}  // namespace SlideCore
