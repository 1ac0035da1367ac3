#pragma once
// The text of the children of a part's root, as the document properties are read and edited.
// Defined with the property reader, in DocumentPropertiesReader.cpp.
#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace PPTXAdapter {

// Local name of each child of the root to its text (CDATA included; repeated names joined).
// Throws malformedXML naming part.
std::map<std::string, std::string> textOfTopLevelElements(std::span<const std::uint8_t> xml, const std::string& part);

}  // namespace PPTXAdapter
