#pragma once

// Escaping rules shared by the scanners and the patcher.

#include <Platform/XMLEscaping.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace OOXMLCore::XMLText {

using EscapeContext = Platform::XMLEscapeContext;

// UTF-8 escaped for the context. Text holding invalid UTF-8 or a character that
// XML 1.0 forbids is refused with malformedXML, so it never reaches a part.
std::vector<std::uint8_t> escape(std::string_view text, EscapeContext context);

}  // namespace OOXMLCore::XMLText
