#pragma once
// XML parts may be stored in UTF-8 or in UTF-16. The byte-level tokenizer, scanners and patcher
// read UTF-8 only, so a UTF-16 part is decoded once, as it is read, and everything after sees
// UTF-8. A part patched from the decoded form is written back as UTF-8, its declaration saying so.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace OOXMLCore::XMLEncoding {

// True when the part starts as UTF-16 does: a byte order mark (FF FE or FE FF), or "<?" written
// in 16-bit units without one.
bool isUTF16(std::span<const std::uint8_t> bytes) noexcept;

// The part in UTF-8, without a byte order mark, and with the encoding named in its XML
// declaration (if it names one) changed to "UTF-8" so that every parser reads it as it now is.
// Throws OOXMLError::malformedXML naming the part for an odd byte count or an unpaired
// surrogate, with " at byte " and the offset in the stored part.
std::vector<std::uint8_t> utf8FromUTF16(std::span<const std::uint8_t> bytes, const std::string& part);

}  // namespace OOXMLCore::XMLEncoding
