#include <Themes/FontScript.hpp>

namespace Themes {

const std::set<FontScript>& fontScriptPhysicalSlots() {
    static const std::set<FontScript> slots = {FontScript::latin, FontScript::eastAsian, FontScript::complexScript,
                                               FontScript::symbol};
    return slots;
}

std::string_view caseName(FontScript script) {
    switch (script) {
        case FontScript::latin:
            return "latin";
        case FontScript::japanese:
            return "japanese";
        case FontScript::eastAsian:
            return "eastAsian";
        case FontScript::complexScript:
            return "complexScript";
        case FontScript::symbol:
            return "symbol";
    }
    return {};
}

}  // namespace Themes
