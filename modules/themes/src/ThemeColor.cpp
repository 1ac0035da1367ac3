#include <Themes/ThemeColor.hpp>

#include <Themes/Hashing.hpp>

std::size_t std::hash<Themes::ThemeColor>::operator()(const Themes::ThemeColor& color) const {
    std::size_t seed = color.value.index();
    if (const auto* rgb = color.rgbValue()) {
        Themes::hashCombine(seed, std::hash<Themes::SRGBColor>{}(*rgb));
    } else if (const auto* system = color.systemValue()) {
        Themes::hashCombine(seed, std::hash<Themes::SystemThemeColor>{}(system->name));
        Themes::hashCombine(seed, Themes::hashOptional(system->fallback));
    }
    return seed;
}
