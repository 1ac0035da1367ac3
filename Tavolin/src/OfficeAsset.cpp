/*
 * Sorts Office assets into kinds by file extension and hashes them. The kind and symbol of an
 * asset both come from the one table row its lowercased extension selects, so the two cannot
 * disagree.
 */
#include <Tavolin/OfficeAsset.hpp>

#include <Platform/Hashing.hpp>

#include <algorithm>
#include <string_view>

namespace Tavolin {

namespace {

struct KindRow {
    std::string_view extensions[2];
    const char* kind;
    const char* symbol;
};

// Every extension that is none of these (in practice thmx) is an Office theme.
constexpr KindRow kindRows[] = {
    {{"potx", "potm"}, "PowerPoint", "rectangle.on.rectangle"},
    {{"dotx", "dotm"}, "Word", "doc.text"},
    {{"xltx", "xltm"}, "Excel", "tablecells"},
};
constexpr KindRow themeRow{{}, "Office Theme", "paintpalette"};

// Falls back to themeRow for no extension as well as for an unlisted one.
const KindRow& rowOf(const std::filesystem::path& url) {
    const std::string extension = lowerCaseExtension(url);
    for (const auto& row : kindRows)
        if (std::ranges::find(row.extensions, extension) != std::end(row.extensions)) return row;
    return themeRow;
}

}  // namespace

std::string lowerCaseExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // path::extension keeps the dot, so ".POTX" becomes "POTX" here and "potx" below.
    if (!extension.empty()) extension.erase(0, 1);
    // Only ASCII letters change, so the result does not depend on the locale.
    std::ranges::transform(extension, extension.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

std::string OfficeAsset::kind() const {
    return rowOf(url).kind;
}

std::string OfficeAsset::symbol() const {
    return rowOf(url).symbol;
}

}  // namespace Tavolin

// Mixes path, size and modification time, so a file rewritten in place usually hashes differently.
std::size_t std::hash<Tavolin::OfficeAsset>::operator()(const Tavolin::OfficeAsset& asset) const noexcept {
    std::size_t seed = std::filesystem::hash_value(asset.url);
    Platform::hashMix(seed, std::hash<std::int64_t>{}(asset.size));
    Platform::hashCombine(seed, asset.modified.time_since_epoch().count());
    return seed;
}
