#pragma once
// The identifier form a text field must have, read and written alike.
#include <cctype>
#include <cstddef>
#include <string_view>

namespace SlidePPTX {

/// A UUID in its 36-character form, letters in either case, with any braces
/// around it removed.
inline bool isFieldIdentifier(std::string_view id) {
    while (!id.empty() && (id.front() == '{' || id.front() == '}')) id.remove_prefix(1);
    while (!id.empty() && (id.back() == '{' || id.back() == '}')) id.remove_suffix(1);
    if (id.size() != 36) return false;
    for (std::size_t at = 0; at < id.size(); ++at) {
        const bool hyphenPlace = at == 8 || at == 13 || at == 18 || at == 23;
        if (hyphenPlace ? id[at] != '-' : std::isxdigit(static_cast<unsigned char>(id[at])) == 0) return false;
    }
    return true;
}

}  // namespace SlidePPTX
