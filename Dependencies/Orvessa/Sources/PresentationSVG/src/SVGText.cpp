/*
 * Trims text by decoded Unicode scalars rather than bytes, and collects the notices of a parse
 * without duplicates.
 */
#include "SVGText.hpp"

#include <algorithm>

#include <Platform/UTF8.hpp>

namespace Orvessa::PresentationSVG {

bool isWhiteSpaceOrLineBreak(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// For " a b " `first` ends at 1 and `last` at 4, keeping the inner space. Text of white space
// alone leaves `first` at the size and `last` at 0, hence the empty view.
std::string_view trimmedWhiteSpace(std::string_view text) {
    std::size_t first = text.size();
    std::size_t last = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const Platform::UTF8::Decoded decoded = Platform::UTF8::decodeScalar(text, offset);
        if (!isWhiteSpaceOrLineBreak(decoded.scalar)) {
            first = std::min(first, offset);
            last = offset + decoded.length;
        }
        offset += decoded.length;
    }
    return first < last ? text.substr(first, last - first) : std::string_view();
}

void SVGNotices::add(std::string text, bool fallback) {
    // The set takes a copy, so the text can still be moved into the list.
    if (seen_.insert(text).second) texts.push_back(std::move(text));
    requiresRasterFallback = requiresRasterFallback || fallback;
}

}  // namespace Orvessa::PresentationSVG
