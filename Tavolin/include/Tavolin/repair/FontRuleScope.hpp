#pragma once
// Which script slots of a font an individual font rule replaces. The Japanese
// slot has no font element of its own in text runs, so it belongs to no scope,
// not even to `all`.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <PresentationModel/Enumeration.hpp>
#include <Themes/FontScript.hpp>

namespace Tavolin {

/// Raw values are the case names (`PresentationModel::toString`, `fromString`, `allCases`).
enum class FontRuleScope { all, latin, eastAsian, complexScript };

/// The slots the scope replaces: every physical slot for `all`, else its one slot.
std::set<Themes::FontScript> scripts(FontRuleScope scope);

/// The scope whose slots are exactly `slots`, trying latin, eastAsian and
/// complexScript in this order; `all` for any other set (empty, {japanese},
/// {symbol}, two or more slots).
FontRuleScope fontRuleScope(const std::set<Themes::FontScript>& slots);

/// "All scripts", "Latin", "Japanese and East Asian", "Complex script".
std::string label(FontRuleScope scope);

constexpr std::array<std::pair<FontRuleScope, std::string_view>, 4> enumerationCases(FontRuleScope) {
    return {{
        {FontRuleScope::all, "all"},
        {FontRuleScope::latin, "latin"},
        {FontRuleScope::eastAsian, "eastAsian"},
        {FontRuleScope::complexScript, "complexScript"},
    }};
}

}  // namespace Tavolin
