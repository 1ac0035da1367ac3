#pragma once
// Checks an Office template or theme file before the template collection takes it in: a sound
// package of the kind its extension promises, within the library's limits. Works on bytes only.
#include <OOXMLCore/ZipArchive.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace PPTXAdapter {

struct OfficeAssetValidator {
    OfficeAssetValidator() = delete;

    static constexpr std::size_t maxEntryCount = 20000;
    static constexpr std::int64_t maxEntryBytes = std::int64_t{128} * 1024 * 1024;
    static constexpr std::int64_t maxTotalBytes = std::int64_t{512} * 1024 * 1024;

    // The lower-case extensions the collection shows: potx, potm, dotx, dotm, xltx, xltm, thmx.
    static const std::set<std::string>& extensions();

    // Reads one entry; every inflation of validate() goes through it.
    using EntryReader = std::function<OOXMLCore::ZipArchive::Bytes(const OOXMLCore::ZipArchive&, const std::string&)>;

    // Returns when the file is acceptable. Throws PresentationThemeError::invalidPackage for an
    // unknown extension, a package over the limits (judged from the central directory before
    // anything is inflated), unparsable content types or content that does not match the
    // extension; the package core's OOXMLError, unchanged, for a damaged package.
    static void validate(OOXMLCore::ZipArchive::Bytes bytes, std::string_view extension);
    static void validate(OOXMLCore::ZipArchive::Bytes bytes, std::string_view extension, const EntryReader& read);
};

}  // namespace PPTXAdapter
