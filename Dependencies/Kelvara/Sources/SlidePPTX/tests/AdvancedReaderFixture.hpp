#pragma once
// Readers over small decks built in code: the minimal deck with parts added
// or replaced, relationship parts written from short entry lists, and XML
// snippets parsed with the prefixes the readers meet declared.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/NS.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "PackageFixture.hpp"
#include "ReaderFixture.hpp"

namespace SlidePPTX::Testing {

using namespace SlideCore::Testing;

inline const std::string transitionalRelationships = std::string(SlideCore::NS::r) + "/";

/// Every prefix the advanced readers' snippets use.
inline const std::string snippetNamespaces =
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")"
    R"( xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart")"
    R"( xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram")"
    R"( xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram")"
    R"( xmlns:x="urn:example:unknown")";

/// The first element of `xml`, whose root start tag must end right after its
/// name or attributes; the snippet namespaces are declared on it.
inline SlideCore::MarkupNode::Pointer node(const std::string& xml) {
    const std::size_t end = xml.find_first_of(" />", 1);
    const std::string declared = xml.substr(0, end) + snippetNamespaces + xml.substr(end);
    return SlideCore::MarkupNode::parse(bytesOf(declared), "snippet", SlideCore::PackageLimits());
}

/// A relationship of a standard transitional type ("chart", "image" ...).
inline std::string standardRelationship(const std::string& id, const std::string& type, const std::string& target,
                                        const std::string& mode = "") {
    return relationshipEntry(id, transitionalRelationships + type, target, mode);
}

/// The minimal deck with these parts added or replaced (texts as bytes).
inline SlideCore::ZIPWriter::Parts deckWith(const std::map<std::string, std::string>& parts) {
    SlideCore::ZIPWriter::Parts deck = minimalDeck();
    for (const auto& [path, text] : parts) deck[path] = bytesOf(text);
    return deck;
}

inline SlideCore::SharedBytes packageBytes(const SlideCore::ZIPWriter::Parts& parts) {
    return std::make_shared<const SlideCore::Bytes>(SlideCore::ZIPWriter::write(parts, true));
}

inline PPTXReader readerFor(const std::map<std::string, std::string>& parts) {
    return PPTXReader::open(packageBytes(deckWith(parts)), SlideCore::ReadOptions(SlideCore::PackageLimits(), true));
}

/// The warnings collected so far, as (element, message) pairs.
inline std::vector<std::pair<std::string, std::string>> warningPairs(const PPTXReader& reader) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const SlideCore::SlideWarning& warning : reader.warnings->result()) {
        texts.emplace_back(warning.element.str(), warning.message.str());
    }
    return texts;
}

}  // namespace SlidePPTX::Testing
