/*
 * Hashes a font reference from the index of the alternative it holds, then mixes in either the
 * name or the theme role and script.
 */
#include <Themes/FontReference.hpp>

#include <Platform/Hashing.hpp>

std::size_t std::hash<Themes::FontReference>::operator()(const Themes::FontReference& reference) const {
    std::size_t seed = reference.value.index();
    if (const auto* name = reference.namedValue()) {
        Platform::hashCombine(seed, *name);
    } else if (const auto* theme = reference.themeValue()) {
        Platform::hashMix(seed, static_cast<std::size_t>(theme->role));
        Platform::hashMix(seed, static_cast<std::size_t>(theme->script));
    }
    return seed;
}
