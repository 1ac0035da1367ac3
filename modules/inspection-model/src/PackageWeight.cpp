#include "PresentationModel/PackageWeight.hpp"

#include <Platform/Text.hpp>

#include <algorithm>
#include <string>

#include "CodingSupport.hpp"
#include "Hashing.hpp"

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

static auto hashFields(const PackageWeight::Group& value) {
    return std::tie(value.category, value.entryCount, value.compressed, value.uncompressed);
}
static auto hashFields(const PackageWeight::Item& value) {
    return std::tie(value.path, value.category, value.compressed, value.uncompressed);
}
static auto hashFields(const PackageWeight& value) {
    return std::tie(value.fileSize, value.entryCount, value.groups, value.largest);
}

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

JSONValue encodeJSON(Category value) {
    return coding::encodeEnumeration(value);
}

template <>
Category decodeJSON<Category>(const JSONValue& json) {
    return coding::decodeEnumeration<Category>(json);
}

JSONValue encodeJSON(const PackageWeight::Group& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "category", value.category);
    coding::put(json, "entryCount", value.entryCount);
    coding::put(json, "compressed", value.compressed);
    coding::put(json, "uncompressed", value.uncompressed);
    return json;
}

template <>
PackageWeight::Group decodeJSON<PackageWeight::Group>(const JSONValue& json) {
    return {
        coding::get<Category>(json, "category"),
        coding::get<std::int64_t>(json, "entryCount"),
        coding::get<std::int64_t>(json, "compressed"),
        coding::get<std::int64_t>(json, "uncompressed"),
    };
}

JSONValue encodeJSON(const PackageWeight::Item& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "path", value.path);
    coding::put(json, "category", value.category);
    coding::put(json, "compressed", value.compressed);
    coding::put(json, "uncompressed", value.uncompressed);
    return json;
}

template <>
PackageWeight::Item decodeJSON<PackageWeight::Item>(const JSONValue& json) {
    return {
        coding::get<CanonicalText>(json, "path"),
        coding::get<Category>(json, "category"),
        coding::get<std::int64_t>(json, "compressed"),
        coding::get<std::int64_t>(json, "uncompressed"),
    };
}

JSONValue encodeJSON(const PackageWeight& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "fileSize", value.fileSize);
    coding::put(json, "entryCount", value.entryCount);
    coding::put(json, "groups", value.groups);
    coding::put(json, "largest", value.largest);
    return json;
}

template <>
PackageWeight decodeJSON<PackageWeight>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "fileSize"),
        coding::get<std::int64_t>(json, "entryCount"),
        coding::get<std::vector<PackageWeight::Group>>(json, "groups"),
        coding::get<std::vector<PackageWeight::Item>>(json, "largest"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<PackageWeight>::operator()(const PackageWeight& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<PackageWeight::Group>::operator()(const PackageWeight::Group& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<PackageWeight::Item>::operator()(const PackageWeight::Item& value) const {
    return hashOfFields(value);
}
