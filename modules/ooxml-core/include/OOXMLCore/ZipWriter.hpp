#pragma once

#include <OOXMLCore/ByteSink.hpp>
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

    // The same package written piece by piece to `output`, as it is made. On an error part of
    // it may have been written already.
    static void write(const ZipArchive& archive, const std::map<std::string, std::vector<std::uint8_t>>& replacing,
                      const std::set<std::string>& removing, ByteSink& output);
};

}  // namespace OOXMLCore
