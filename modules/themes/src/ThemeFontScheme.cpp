/*
 * Compares and hashes font schemes over the same four fields, with canonical treatment of the name
 * in both. A field that is hashed must also be compared, or equal schemes could hash apart.
 */
#include <Themes/ThemeFontScheme.hpp>

#include <Platform/Hashing.hpp>

namespace Themes {

bool operator==(const ThemeFontScheme& a, const ThemeFontScheme& b) {
    return a.id == b.id && Platform::canonicallyEqual(a.name, b.name) && a.major == b.major && a.minor == b.minor;
}

}  // namespace Themes

std::size_t std::hash<Themes::ThemeFontScheme>::operator()(const Themes::ThemeFontScheme& scheme) const {
    std::size_t seed = std::hash<Themes::ThemeID>{}(scheme.id);
    Platform::hashMix(seed, Platform::canonicalHash(scheme.name));
    Platform::hashCombine(seed, scheme.major);
    Platform::hashCombine(seed, scheme.minor);
    return seed;
}
