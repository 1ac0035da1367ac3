#pragma once

#include <OOXMLCore/ZipArchive.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace OOXMLCore {

// Writes a package back with some entries replaced and some removed. Every other entry's
// local span and central record are copied byte for byte; only replacements are encoded.
struct ZipWriter {
    ZipWriter() = delete;

    // Throws OOXMLError: unsupportedForWriting for packages it cannot reproduce in the
    // classic format, missingEntry for names not in the package, corruptedContainer for damage.
    static std::vector<std::uint8_t> write(const ZipArchive& archive,
                                           const std::map<std::string, std::vector<std::uint8_t>>& replacing,
                                           const std::set<std::string>& removing);
};

} // namespace OOXMLCore
