#include "PresentationModel/PackageWeight.hpp"

#include <Platform/Text.hpp>

#include <algorithm>
#include <string>

#include "CodingSupport.hpp"

namespace PresentationModel {
namespace {

using Category = PackageWeight::Category;

bool isAudioOrVideoExtension(std::string_view extension) {
    static constexpr std::array<std::string_view, 12> extensions{"mp4", "mov", "avi", "wmv", "m4v", "mp3",
                                                                 "wav", "m4a", "aac", "wma", "mpg", "mpeg"};
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

/// The text after the last "." of the last path component; empty without one.
std::string_view extensionOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

Category PackageWeight::categoryOfEntry(std::string_view path) {
    const std::string p = Platform::lowercased(path);
    // Relationship parts first, so that they never take the category of their folder.
    if (p.find("/_rels/") != std::string::npos || p.starts_with("_rels/") || p == "[content_types].xml" ||
        p.starts_with("docprops/")) {
        return Category::structure;
    }
    if (p.starts_with("ppt/media/")) {
        return isAudioOrVideoExtension(extensionOf(p)) ? Category::audioAndVideo : Category::pictures;
    }
    static constexpr std::array<std::pair<std::string_view, Category>, 11> folders{{
        {"ppt/fonts/", Category::embeddedFonts},
        {"ppt/embeddings/", Category::embeddedObjects},
        {"ppt/slides/", Category::slides},
        {"ppt/slidelayouts/", Category::layoutsAndMasters},
        {"ppt/slidemasters/", Category::layoutsAndMasters},
        {"ppt/notesmasters/", Category::layoutsAndMasters},
        {"ppt/handoutmasters/", Category::layoutsAndMasters},
        {"ppt/notesslides/", Category::notes},
        {"ppt/theme/", Category::themes},
        {"ppt/charts/", Category::charts},
        {"ppt/diagrams/", Category::diagrams},
    }};
    for (const auto& [prefix, category] : folders) {
        if (p.starts_with(prefix)) return category;
    }
    return Category::other;
}

std::int64_t PackageWeight::totalCompressed() const {
    std::int64_t total = 0;
    for (const Group& group : groups) total += group.compressed;
    return total;
}

std::int64_t PackageWeight::totalUncompressed() const {
    std::int64_t total = 0;
    for (const Group& group : groups) total += group.uncompressed;
    return total;
}

std::string_view PackageWeight::Group::id() const {
    return toString(category);
}

template struct Coder<PackageWeight::Group>;
template struct Coder<PackageWeight::Item>;
template struct Coder<PackageWeight>;

}  // namespace PresentationModel

using namespace PresentationModel;
