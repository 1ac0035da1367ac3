/*
 * Names a font role, giving "minor" for anything other than major.
 */
#include <Themes/ThemeFontRole.hpp>

namespace Themes {

std::string_view caseName(ThemeFontRole role) {
    return role == ThemeFontRole::major ? "major" : "minor";
}

}  // namespace Themes
