#pragma once
// One scheme file of the theme library as listed: where it is, the name the
// pages show, the scheme read from it and when it last changed.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <Platform/Text.hpp>
#include <Platform/Hashing.hpp>

namespace Themes {

/// `Scheme` is ThemeFontScheme or ThemeColorScheme.
template <class Scheme>
struct StoredScheme {
    std::filesystem::path fileURL;
    /// The file name without its extension.
    std::string displayName;
    Scheme value;
    std::optional<std::chrono::system_clock::time_point> modifiedAt;

    /// The file identifies the entry.
    const std::filesystem::path& id() const { return fileURL; }

    friend bool operator==(const StoredScheme& a, const StoredScheme& b) {
        return a.fileURL == b.fileURL && Platform::canonicallyEqual(a.displayName, b.displayName) &&
               a.value == b.value && a.modifiedAt == b.modifiedAt;
    }
};

}  // namespace Themes

template <class Scheme>
struct std::hash<Themes::StoredScheme<Scheme>> {
    std::size_t operator()(const Themes::StoredScheme<Scheme>& stored) const {
        std::size_t seed = std::filesystem::hash_value(stored.fileURL);
        Platform::hashMix(seed, Platform::canonicalHash(stored.displayName));
        Platform::hashCombine(seed, stored.value);
        std::optional<std::chrono::system_clock::rep> ticks;
        if (stored.modifiedAt) ticks = stored.modifiedAt->time_since_epoch().count();
        Platform::hashMix(seed, Platform::hashOptional(ticks));
        return seed;
    }
};
