/*
 * Compares and hashes theme designs over the same six fields. The two optional source names need
 * local helpers, because the shared canonical text functions are applied here to present texts
 * only.
 */
#include <Themes/ThemeDesign.hpp>

#include <Platform/Hashing.hpp>

namespace Themes {

namespace {

// Two absent texts are equal, but an absent text differs from an empty one.
bool canonicallyEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || Platform::canonicallyEqual(*a, *b);
}

std::size_t canonicalHash(const std::optional<std::string>& text) {
    // Presence picks the seed, 0 or 1, so absent and empty texts start apart, as they do in the
    // comparison.
    std::size_t seed = text.has_value() ? 1 : 0;
    if (text) Platform::hashMix(seed, Platform::canonicalHash(*text));
    return seed;
}

// A field hashed here must also be compared in operator==, or equal designs could get different
// hashes.
std::size_t designHash(const ThemeDesign& design) {
    std::size_t seed = std::hash<ThemeID>{}(design.id);
    Platform::hashMix(seed, Platform::canonicalHash(design.name));
    Platform::hashCombine(seed, design.fonts);
    Platform::hashCombine(seed, design.colors);
    Platform::hashMix(seed, canonicalHash(design.fontsSourceName));
    Platform::hashMix(seed, canonicalHash(design.colorsSourceName));
    return seed;
}

}  // namespace

bool operator==(const ThemeDesign& a, const ThemeDesign& b) {
    return a.id == b.id && Platform::canonicallyEqual(a.name, b.name) && a.fonts == b.fonts && a.colors == b.colors &&
           canonicallyEqual(a.fontsSourceName, b.fontsSourceName) &&
           canonicallyEqual(a.colorsSourceName, b.colorsSourceName);
}

}  // namespace Themes

std::size_t std::hash<Themes::ThemeDesign>::operator()(const Themes::ThemeDesign& design) const {
    return Themes::designHash(design);
}
