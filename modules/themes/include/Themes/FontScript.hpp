#pragma once
// The scripts a run of text can be set in, for font lookups.
#include <set>
#include <string_view>

namespace Themes {

enum class FontScript {
    latin,
    japanese,  // has no run-property font element of its own
    eastAsian,
    complexScript,
    symbol,
};

/// {latin, eastAsian, complexScript, symbol}: the scripts that own a font
/// element in run properties. Built once, on first use.
const std::set<FontScript>& fontScriptPhysicalSlots();

/// The case name, as the encoded form uses it.
std::string_view caseName(FontScript script);

}  // namespace Themes
