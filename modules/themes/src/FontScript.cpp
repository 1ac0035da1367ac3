/*
 * Provides a fixed set of four font scripts, built on the first call and shared by reference
 * afterwards.
 */
#include <Themes/FontScript.hpp>

namespace Themes {

const std::set<FontScript>& fontScriptPhysicalSlots() {
    static const std::set<FontScript> slots = {FontScript::latin, FontScript::eastAsian, FontScript::complexScript,
                                               FontScript::symbol};
    return slots;
}

}  // namespace Themes
