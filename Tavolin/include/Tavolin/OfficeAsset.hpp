#pragma once
// One file of the template collection: where it is, how large it is and when
// its contents last changed. Its kind and symbol follow from its extension.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace Tavolin {

struct OfficeAsset {
    /// The file inside the collection folder; also the asset's identity.
    std::filesystem::path url;
    /// 0 when the file system reports none.
    std::int64_t size = 0;
    /// The distant past when the file system reports none.
    std::filesystem::file_time_type modified = std::filesystem::file_time_type::min();

    bool operator==(const OfficeAsset&) const = default;

    const std::filesystem::path& id() const { return url; }
    /// "PowerPoint", "Word", "Excel" or "Office Theme", from the lower-cased extension.
    std::string kind() const;
    /// The symbol name shown for the kind ("rectangle.on.rectangle", "doc.text", "tablecells", "paintpalette").
    std::string symbol() const;
    /// The file name, extension included.
    std::string fileName() const { return url.filename().string(); }
    /// The file name without its extension.
    std::string baseName() const { return url.stem().string(); }
};

/// The extension of a path without its dot, lower-cased (ASCII only, as extensions are).
std::string lowerCaseExtension(const std::filesystem::path& path);

}  // namespace Tavolin

template <>
struct std::hash<Tavolin::OfficeAsset> {
    std::size_t operator()(const Tavolin::OfficeAsset& asset) const noexcept;
};
