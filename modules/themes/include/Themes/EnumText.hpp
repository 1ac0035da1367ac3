#pragma once
// Enumerations with stored texts: toString(value) gives the text and
// fromString<Enum>(text) the case with exactly that text (case-sensitive).
#include <optional>
#include <string_view>

namespace Themes {

template <class Enum>
std::optional<Enum> fromString(std::string_view text);

}  // namespace Themes
