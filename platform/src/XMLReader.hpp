#pragma once
// The fast road of parseXMLEvents: a strict reader of its own for the documents it can judge
// exactly (UTF-8, no document type, names in ASCII), several times expat's speed.
#include "Platform/XML.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform::XMLReader {

/// Reads the document, giving the handler the events expat would give. Returns false, possibly
/// after some events, when the document holds anything this reader does not judge itself (another
/// encoding, a document type, a name beyond ASCII, elements deeper than maxDepth, or any fault):
/// expat must then read it again from the start. Exceptions from the handler propagate.
bool read(std::span<const std::uint8_t> bytes, XMLEventHandler& handler, std::size_t maxDepth);

}  // namespace Platform::XMLReader
