#pragma once
// The scene archive: a laid-out presentation with the file it was made from
// and an outline of the source slides, as one JSON text. It is written and
// read only under caller-given limits, checked for consistency without
// drawing anything, and written compact with every object's keys sorted.
// Every operation returns its whole result or throws; none repairs a value.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationModel/PresentationArchiveError.hpp>
#include <Orvessa/PresentationModel/SharedBytes.hpp>

namespace Orvessa::PresentationModel {

struct ArchivedPresentationSource {
    /// The last component of the path the file was read from, without any folder.
    std::string fileName{};
    std::string mediaType{};
    /// The whole file, byte for byte.
    SharedBytes data{};

    bool operator==(const ArchivedPresentationSource&) const = default;
};

struct ArchivedSourceElement {
    std::string id{};
    std::string name{};
    /// "shape", "connector", "image", "table", "group" or "opaque".
    std::string kind{};
    bool isTextBox = false;
    /// The members of a group, in order.
    std::vector<ArchivedSourceElement> children{};

    bool operator==(const ArchivedSourceElement&) const = default;
};

struct ArchivedSourceSlide {
    std::string id{};
    std::string name{};
    /// Package path of the slide's layout part.
    std::optional<std::string> layoutPart{};
    /// Top-level elements in document order.
    std::vector<ArchivedSourceElement> elements{};
    /// The document model's own JSON form of the source slide.
    std::optional<SharedBytes> propertiesJSON{};

    bool operator==(const ArchivedSourceSlide&) const = default;
};

/// What writing, reading and checking allow. Every caller states all five.
struct PresentationArchiveLimits {
    /// Size of the JSON text.
    std::int64_t maxEncodedBytes;
    /// Size of the source file's data.
    std::int64_t maxSourceBytes;
    /// Total size of the pictures.
    std::int64_t maxAssetBytes;
    /// Layout nodes over all slides, and separately source elements at every depth over all source slides.
    std::int64_t maxNodes;
    /// Layout slides, and separately source slides.
    std::int64_t maxSlides;
};

struct PresentationArchive {
    static constexpr std::string_view currentFormat = "org.orvessa.presentation-scene";
    static constexpr std::int64_t currentFormatVersion = 1;
    /// How deep source elements may nest: top-level elements are level 1.
    static constexpr int maxSourceDepth = 128;

    std::string format{currentFormat};
    std::int64_t formatVersion = currentFormatVersion;
    LayoutDocument layout{};
    std::optional<ArchivedPresentationSource> source{};
    std::vector<ArchivedSourceSlide> sourceSlides{};

    PresentationArchive() = default;
    /// An archive of the current format and version.
    PresentationArchive(LayoutDocument layout, std::optional<ArchivedPresentationSource> source,
                        std::vector<ArchivedSourceSlide> sourceSlides);

    /// Throws the first PresentationArchiveError the checks meet, in a fixed
    /// order: versions, negative limits, slide counts, source, assets, slides
    /// and their nodes, source slides and their elements.
    void validate(const PresentationArchiveLimits& limits) const;

    /// The JSON text: compact, keys sorted at every level, bytes in Base64.
    /// Throws what validate throws, JSONEncodingError for a value JSON cannot
    /// hold, or PresentationArchiveError limit "JSONサイズ" for a text over maxEncodedBytes.
    std::vector<std::uint8_t> encoded(const PresentationArchiveLimits& limits) const;

    /// Reads and checks an archive. Input over maxEncodedBytes fails before it
    /// is read; then JSONDecodingError for text that is not an archive,
    /// PresentationArchiveError limit "原本の階層深さ" as soon as source elements
    /// nest too deep, and what validate throws.
    static PresentationArchive decode(std::span<const std::uint8_t> bytes, const PresentationArchiveLimits& limits);

    bool operator==(const PresentationArchive&) const = default;
};

}  // namespace Orvessa::PresentationModel
