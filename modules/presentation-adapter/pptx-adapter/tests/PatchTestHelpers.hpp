#pragma once
// Applying a repair step's patches the way the repair pass does, for byte-exact checks.
#include "AdapterTestHelpers.hpp"

#include <OOXMLCore/XMLPatcher.hpp>
#include <OOXMLCore/ZipWriter.hpp>
#include "RepairSteps.hpp"
#include <Platform/XML.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace AdapterTests {

inline std::string partText(const PPTXAdapter::PresentationDocument& document, const std::string& path) {
    const auto bytes = document.readPart(path);
    return {bytes.begin(), bytes.end()};
}

// Every patched part with its patches applied; each must still parse.
inline std::map<std::string, std::string> patchedParts(const PPTXAdapter::PresentationDocument& document,
                                                       const PPTXAdapter::PatchMap& patches) {
    std::map<std::string, std::string> parts;
    for (const auto& [path, list] : patches) {
        const auto bytes = OOXMLCore::XMLPatcher::apply(list, document.readPart(path), path);
        Platform::XMLHandler ignoring;
        EXPECT_NO_THROW(Platform::parseXML(bytes, ignoring)) << path;
        parts[path] = std::string(bytes.begin(), bytes.end());
    }
    return parts;
}

// The document with the patches written into a new package, opened again.
inline PPTXAdapter::PresentationDocument reopened(const PPTXAdapter::PresentationDocument& document,
                                                  const PPTXAdapter::PatchMap& patches) {
    std::map<std::string, std::vector<std::uint8_t>> replacements;
    for (const auto& [path, text] : patchedParts(document, patches))
        replacements[path] = Bytes(text.begin(), text.end());
    return openBytes(OOXMLCore::ZipWriter::write(document.archive(), replacements, {}));
}

}  // namespace AdapterTests
