#include <Themes/ThemeFontSet.hpp>

#include <Platform/Hashing.hpp>

std::size_t std::hash<Themes::ThemeFontSet>::operator()(const Themes::ThemeFontSet& set) const {
    std::size_t seed = Platform::hashOptional(set.latin);
    Platform::hashMix(seed, Platform::hashOptional(set.eastAsian));
    Platform::hashMix(seed, Platform::hashOptional(set.complexScript));
    // The map iterates in canonical tag order, so equal maps feed the same sequence.
    for (const auto& [tag, face] : set.supplemental) {
        Platform::hashCombine(seed, tag);
        Platform::hashCombine(seed, face);
    }
    return seed;
}
