#include <Themes/ThemeFontSet.hpp>

#include <Themes/Hashing.hpp>

std::size_t std::hash<Themes::ThemeFontSet>::operator()(const Themes::ThemeFontSet& set) const {
    std::size_t seed = Themes::hashOptional(set.latin);
    Themes::hashCombine(seed, Themes::hashOptional(set.eastAsian));
    Themes::hashCombine(seed, Themes::hashOptional(set.complexScript));
    // The map iterates in canonical tag order, so equal maps feed the same sequence.
    for (const auto& [tag, face] : set.supplemental) {
        Themes::hashCombine(seed, std::hash<Themes::ScriptTag>{}(tag));
        Themes::hashCombine(seed, std::hash<Themes::FontName>{}(face));
    }
    return seed;
}
