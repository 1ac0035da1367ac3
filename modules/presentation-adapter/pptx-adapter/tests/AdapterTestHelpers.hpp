#pragma once
// What the adapter's tests share: opening built decks, the error a call throws, editing a built
// deck's relationships, and a repair step's patches applied the way the repair pass applies them.
#include "RepairSteps.hpp"

#include <OOXMLCore/XMLPatcher.hpp>
#include <OOXMLCore/ZipWriter.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <Platform/XML.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationTestSupport/PatchChecks.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace PresentationModel {
inline void PrintTo(const PresentationThemeError& error, std::ostream* out) {
    *out << error.description();
}
}  // namespace PresentationModel

namespace AdapterTests {

using PresentationModel::PresentationThemeError;
using PresentationTestSupport::Bytes;
using PresentationTestSupport::bytesOf;
using PresentationTestSupport::Changes;
using PresentationTestSupport::PresentationBuilder;
using PresentationTestSupport::textOf;

// The PresentationThemeError a call throws, or nothing when it returns normally.
template <typename Call>
std::optional<PresentationThemeError> themeErrorOf(Call&& call) {
    try {
        call();
    } catch (const PresentationThemeError& error) {
        return error;
    }
    return std::nullopt;
}

inline PPTXAdapter::PresentationDocument openBytes(Bytes bytes, const std::string& name = "deck.pptx") {
    return PPTXAdapter::PresentationDocument::open(name, std::make_shared<const Bytes>(std::move(bytes)));
}

inline PPTXAdapter::PresentationDocument openDeck(const PresentationBuilder& deck) {
    return openBytes(deck.build());
}

// Adds one internal relationship to a generated relationships part (through the deck's overrides).
inline void addRelationship(PresentationBuilder& deck, const std::string& relsPath, const std::string& id,
                            const std::string& type, const std::string& target) {
    std::string text;
    for (const auto& [path, partText] : deck.parts()) {
        if (path == relsPath) text = partText;
    }
    const std::string line = "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
    const auto end = text.rfind("</Relationships>");
    deck.overrides[relsPath] = end == std::string::npos ? text : text.insert(end, line);
}

// Applying a repair step's patches the way the repair pass does, for byte-exact checks.

inline std::string partText(const PPTXAdapter::PresentationDocument& document, const std::string& path) {
    return textOf(document.readPart(path));
}

// Every patched part with its patches applied; each must still parse.
inline std::map<std::string, std::string> patchedParts(const PPTXAdapter::PresentationDocument& document,
                                                       const PPTXAdapter::PatchMap& patches) {
    std::map<std::string, std::string> parts;
    for (const auto& [path, list] : patches) {
        const auto bytes = OOXMLCore::XMLPatcher::apply(list, document.readPart(path), path);
        Platform::XMLHandler ignoring;
        EXPECT_NO_THROW(Platform::parseXML(bytes, ignoring)) << path;
        parts[path] = textOf(bytes);
    }
    return parts;
}

// The document with the patches written into a new package, opened again.
inline PPTXAdapter::PresentationDocument reopened(const PPTXAdapter::PresentationDocument& document,
                                                  const PPTXAdapter::PatchMap& patches) {
    std::map<std::string, std::vector<std::uint8_t>> replacements;
    for (const auto& [path, text] : patchedParts(document, patches)) replacements[path] = bytesOf(text);
    return openBytes(OOXMLCore::ZipWriter::write(document.archive(), replacements, {}));
}

}  // namespace AdapterTests
