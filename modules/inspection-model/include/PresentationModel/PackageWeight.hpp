/*
 * Holds the size breakdown of one package as plain values: totals for the whole file, one record
 * per category of content, and a short list of big entries. An entry path is mapped to a category,
 * which then labels both the groups and the listed items. The tables at the end drive the JSON
 * form and the hash, while equality is defaulted on the structs, so a new field has to be added to
 * its table as well.
 */
#pragma once
// How the bytes of a presentation package divide among kinds of content.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

struct PackageWeight {
    // Value-initialised categories come out as the first case, so a default Group or Item reads as
    // pictures, not other.
    enum class Category {
        pictures,
        audioAndVideo,
        embeddedFonts,
        embeddedObjects,
        slides,
        layoutsAndMasters,
        notes,
        themes,
        charts,
        diagrams,
        structure,
        other,
    };

    struct Group {
        Category category{};
        std::int64_t entryCount = 0;
        std::int64_t compressed = 0;
        std::int64_t uncompressed = 0;

        /// The group's identity: the text of its category.
        std::string_view id() const;

        friend bool operator==(const Group&, const Group&) = default;
    };

    struct Item {
        /// The entry's name exactly as stored.
        CanonicalText path;
        Category category{};
        std::int64_t compressed = 0;
        std::int64_t uncompressed = 0;

        friend bool operator==(const Item&, const Item&) = default;
    };

    // Stored separately from the groups, as is entryCount; changing groups updates neither.
    std::int64_t fileSize = 0;
    std::int64_t entryCount = 0;
    /// One group per category that has entries.
    std::vector<Group> groups;
    /// The largest entries, at most as many as were asked for.
    std::vector<Item> largest;

    /// The category of an entry path, decided on the lower-cased path alone.
    static Category categoryOfEntry(std::string_view path);

    std::int64_t totalCompressed() const;
    std::int64_t totalUncompressed() const;

    // Compares both vectors in order, so the same groups in another sequence make two weights
    // unequal.
    friend bool operator==(const PackageWeight&, const PackageWeight&) = default;
};

// The size 12 must follow the enum: a missing row would leave a trailing pair of pictures with an
// empty text, and a surplus row does not compile. The texts are also the JSON values, matched
// exactly when decoding, so renaming one makes earlier JSON fail with DecodingError.
constexpr std::array<std::pair<PackageWeight::Category, std::string_view>, 12> enumerationCases(
    PackageWeight::Category) {
    using Category = PackageWeight::Category;
    return {{
        {Category::pictures, "pictures"},
        {Category::audioAndVideo, "audioAndVideo"},
        {Category::embeddedFonts, "embeddedFonts"},
        {Category::embeddedObjects, "embeddedObjects"},
        {Category::slides, "slides"},
        {Category::layoutsAndMasters, "layoutsAndMasters"},
        {Category::notes, "notes"},
        {Category::themes, "themes"},
        {Category::charts, "charts"},
        {Category::diagrams, "diagrams"},
        {Category::structure, "structure"},
        {Category::other, "other"},
    }};
}

// A group of 3 slide entries encodes as an object with category "slides", entryCount 3 and its two
// sizes.
constexpr auto recordFields(std::type_identity<PackageWeight::Group>) {
    return std::tuple{Field{"category", &PackageWeight::Group::category},
                      Field{"entryCount", &PackageWeight::Group::entryCount},
                      Field{"compressed", &PackageWeight::Group::compressed},
                      Field{"uncompressed", &PackageWeight::Group::uncompressed}};
}

constexpr auto recordFields(std::type_identity<PackageWeight::Item>) {
    return std::tuple{Field{"path", &PackageWeight::Item::path}, Field{"category", &PackageWeight::Item::category},
                      Field{"compressed", &PackageWeight::Item::compressed},
                      Field{"uncompressed", &PackageWeight::Item::uncompressed}};
}

constexpr auto recordFields(std::type_identity<PackageWeight>) {
    return std::tuple{Field{"fileSize", &PackageWeight::fileSize}, Field{"entryCount", &PackageWeight::entryCount},
                      Field{"groups", &PackageWeight::groups}, Field{"largest", &PackageWeight::largest}};
}

}  // namespace PresentationModel
