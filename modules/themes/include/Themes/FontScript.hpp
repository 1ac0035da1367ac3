#pragma once
// The scripts a run of text can be set in, for font lookups. The case names
// are what the encoded form uses (toString).
#include <array>
#include <set>
#include <string_view>
#include <utility>

#include <Platform/Enumeration.hpp>

namespace Themes {

using Platform::toString;

enum class FontScript {
    latin,
    japanese,  // has no run-property font element of its own
    eastAsian,
    complexScript,
    symbol,
};

constexpr std::array<std::pair<FontScript, std::string_view>, 5> enumerationCases(FontScript) {
    using enum FontScript;
    return {{
        {latin, "latin"},
        {japanese, "japanese"},
        {eastAsian, "eastAsian"},
        {complexScript, "complexScript"},
        {symbol, "symbol"},
    }};
}

/// {latin, eastAsian, complexScript, symbol}: the scripts that own a font
/// element in run properties. Built once, on first use.
const std::set<FontScript>& fontScriptPhysicalSlots();

}  // namespace Themes
