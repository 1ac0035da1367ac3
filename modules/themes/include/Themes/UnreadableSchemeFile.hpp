#pragma once
// A file of a scheme folder that could not be read or parsed, and why.
#include <cstddef>
#include <filesystem>
#include <string>

#include <Platform/Text.hpp>
#include <Platform/Hashing.hpp>

namespace Themes {

struct UnreadableSchemeFile {
    std::filesystem::path fileURL;
    std::string detail;

    friend bool operator==(const UnreadableSchemeFile& a, const UnreadableSchemeFile& b) {
        return a.fileURL == b.fileURL && Platform::canonicallyEqual(a.detail, b.detail);
    }
};

}  // namespace Themes

template <>
struct std::hash<Themes::UnreadableSchemeFile> {
    std::size_t operator()(const Themes::UnreadableSchemeFile& file) const {
        std::size_t seed = std::filesystem::hash_value(file.fileURL);
        Platform::hashMix(seed, Platform::canonicalHash(file.detail));
        return seed;
    }
};
