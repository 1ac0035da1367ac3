/*
 * Builds color schemes that are complete by construction, then compares and hashes them field by
 * field. Names go through the canonical comparison in one and the canonical hash in the other, so
 * the two must change together or equal schemes could hash apart.
 */
#include <Themes/ThemeColorScheme.hpp>

#include <Platform/Hashing.hpp>

namespace Themes {

std::optional<ThemeColorScheme> ThemeColorScheme::make(ThemeID id, std::string name, Colors colors) {
    for (ThemeColorSlot slot : allThemeColorSlots) {
        // One absent slot refuses the whole scheme, so code that holds a scheme need not handle
        // gaps.
        if (!colors.contains(slot)) return std::nullopt;
    }
    return ThemeColorScheme(std::move(id), std::move(name), std::move(colors));
}

bool operator==(const ThemeColorScheme& a, const ThemeColorScheme& b) {
    return a.id_ == b.id_ && Platform::canonicallyEqual(a.name_, b.name_) && a.colors_ == b.colors_;
}

}  // namespace Themes

std::size_t std::hash<Themes::ThemeColorScheme>::operator()(const Themes::ThemeColorScheme& scheme) const {
    std::size_t seed = std::hash<Themes::ThemeID>{}(scheme.id());
    Platform::hashMix(seed, Platform::canonicalHash(scheme.name()));
    // The map iterates in slot order, so equal maps feed the same sequence.
    for (const auto& [slot, color] : scheme.colors()) {
        Platform::hashMix(seed, static_cast<std::size_t>(slot));
        Platform::hashCombine(seed, color);
    }
    return seed;
}
