#include <Themes/FontReference.hpp>

#include <Themes/Hashing.hpp>

std::size_t std::hash<Themes::FontReference>::operator()(const Themes::FontReference& reference) const {
    std::size_t seed = reference.value.index();
    if (const auto* name = reference.namedValue()) {
        Themes::hashCombine(seed, std::hash<Themes::FontName>{}(*name));
    } else if (const auto* theme = reference.themeValue()) {
        Themes::hashCombine(seed, static_cast<std::size_t>(theme->role));
        Themes::hashCombine(seed, static_cast<std::size_t>(theme->script));
    }
    return seed;
}
