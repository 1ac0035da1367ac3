/*
 * Maps a font rule's scope to the script slots it covers and back, and gives each scope its
 * display label; the way back tries scripts() on the single-slot scopes, so both directions share
 * one table.
 */
#include <Tavolin/repair/FontRuleScope.hpp>

namespace Tavolin {

using Themes::FontScript;

std::set<FontScript> scripts(FontRuleScope scope) {
    switch (scope) {
        case FontRuleScope::all:
            return Themes::fontScriptPhysicalSlots();
        case FontRuleScope::latin:
            return {FontScript::latin};
        case FontRuleScope::eastAsian:
            return {FontScript::eastAsian};
        case FontRuleScope::complexScript:
            return {FontScript::complexScript};
    }
    return {};
}

FontRuleScope fontRuleScope(const std::set<FontScript>& slots) {
    for (const auto scope : {FontRuleScope::latin, FontRuleScope::eastAsian, FontRuleScope::complexScript})
        if (scripts(scope) == slots) return scope;
    // A set that equals no single-slot scope reads back as all: {latin, eastAsian} does, and so
    // does an empty set.
    return FontRuleScope::all;
}

std::string label(FontRuleScope scope) {
    switch (scope) {
        case FontRuleScope::all:
            return "All scripts";
        case FontRuleScope::latin:
            return "Latin";
        case FontRuleScope::eastAsian:
            return "Japanese and East Asian";
        case FontRuleScope::complexScript:
            return "Complex script";
    }
    return {};
}

}  // namespace Tavolin
