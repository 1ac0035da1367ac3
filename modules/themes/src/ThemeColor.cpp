/*
 * Hashes a theme color by seeding with its variant index, so RGB and system colors start apart
 * before their contents are mixed in.
 */
#include <Themes/ThemeColor.hpp>

#include <Platform/Hashing.hpp>

std::size_t std::hash<Themes::ThemeColor>::operator()(const Themes::ThemeColor& color) const {
    std::size_t seed = color.value.index();
    if (const auto* rgb = color.rgbValue()) {
        Platform::hashCombine(seed, *rgb);
    } else if (const auto* system = color.systemValue()) {
        Platform::hashCombine(seed, system->name);
        Platform::hashMix(seed, Platform::hashOptional(system->fallback));
    }
    return seed;
}
