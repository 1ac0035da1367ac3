/*
 * Checks presentation archives and converts them to and from JSON bytes, reporting a broken rule
 * by throwing PresentationArchiveError. Encoding validates first, then writes the text and
 * measures it; decoding measures the bytes, parses them, checks the outline depth, builds the
 * archive and validates it last. Both directions share validate, which runs the small check
 * functions in a fixed order and stops at the first failure. The limits must pass checkLimits
 * before the other checks use them, because exceeds converts them to unsigned.
 */
#include "Orvessa/PresentationModel/PresentationArchive.hpp"

#include <cmath>
#include <set>
#include <string_view>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>

namespace Orvessa::PresentationModel {
namespace {

using Error = PresentationArchiveError;

// The details each check reports.
namespace Detail {
constexpr const char* sourceName = "原本の名前・形式";
constexpr const char* assetID = "素材ID";
constexpr const char* slideID = "ページIDの重複・欠落";
constexpr const char* slideSize = "ページ寸法";
constexpr const char* nodeID = "ノードIDの重複・欠落";
constexpr const char* nodeGeometry = "ノード寸法・変換";
constexpr const char* stroke = "線幅・破線";
constexpr const char* textScale = "文字のグループ倍率";
constexpr const char* shadow = "影";
constexpr const char* sourceSlideID = "原本ページID";
constexpr const char* sourceElementID = "原本要素ID";

// The details from here on go with Error::limit, for input over a limit or a negative limit; the
// ones above go with Error::invalid, for bad content.
constexpr const char* negativeLimit = "負の上限";
constexpr const char* slideCount = "ページ数";
constexpr const char* sourceSize = "原本サイズ";
constexpr const char* assetSize = "素材サイズ";
constexpr const char* nodeCount = "ノード数";
constexpr const char* sourceDepth = "原本の階層深さ";
constexpr const char* sourceNodeCount = "原本ノード数";
constexpr const char* encodedSize = "JSONサイズ";
}  // namespace Detail

constexpr double maxExtent = 100000;
constexpr double minTextScale = 0.000001;
// Serves twice in checkNode: as the largest scale factor and as the largest width or height after
// scaling.
constexpr double maxTextScale = 1000000;

/// Whether a count is over a limit already known not to be negative.
bool exceeds(std::uint64_t count, std::int64_t limit) {
    // Without the earlier sign check, a limit of -1 would turn into 18446744073709551615 and no
    // count could exceed it. A count equal to the limit is accepted.
    return count > static_cast<std::uint64_t>(limit);
}

bool isWithin(double value, double lowest, double highest) {
    return std::isfinite(value) && value >= lowest && value <= highest;
}

bool isFiniteAndNotNegative(double value) {
    return std::isfinite(value) && value >= 0;  // −0 counts as zero
}

/// Adds a non-empty identifier not seen before; false otherwise.
bool insertUnique(std::set<std::string>& seen, const std::string& id) {
    return !id.empty() && seen.insert(id).second;
}

void checkVersions(const PresentationArchive& archive) {
    const std::int64_t schema = archive.layout.schemaVersion;
    // Format and format version must match exactly, while the schema may be any version from 1 up
    // to the current one.
    if (archive.format != PresentationArchive::currentFormat ||
        archive.formatVersion != PresentationArchive::currentFormatVersion || schema < 1 ||
        schema > LayoutDocument::currentSchemaVersion) {
        throw Error::unsupportedVersion();
    }
}

void checkLimits(const PresentationArchiveLimits& limits) {
    for (const std::int64_t limit :
         {limits.maxEncodedBytes, limits.maxSourceBytes, limits.maxAssetBytes, limits.maxNodes, limits.maxSlides}) {
        if (limit < 0) throw Error::limit(Detail::negativeLimit);
    }
}

void checkSource(const ArchivedPresentationSource& source, const PresentationArchiveLimits& limits) {
    if (exceeds(source.data.size(), limits.maxSourceBytes)) throw Error::limit(Detail::sourceSize);
    // A bare file name is its own last path component; a folder part or a
    // trailing separator makes it differ.
    const bool bareName = !source.fileName.empty() && source.fileName.find('/') == std::string::npos;
    if (!bareName || source.mediaType.empty()) throw Error::invalid(Detail::sourceName);
}

void checkAssets(const std::map<std::string, SharedBytes>& assets, const PresentationArchiveLimits& limits) {
    std::uint64_t total = 0;
    // total never rises above allowed, so allowed - total cannot wrap below zero. With 10 allowed
    // and 7 used, an asset of 4 bytes fails because only 3 are left, and one of 3 bytes fits
    // exactly.
    const auto allowed = static_cast<std::uint64_t>(limits.maxAssetBytes);
    for (const auto& [id, bytes] : assets) {
        if (id.empty()) throw Error::invalid(Detail::assetID);
        // Compared before adding, so the total can never overflow.
        if (bytes.size() > allowed - total) throw Error::limit(Detail::assetSize);
        total += bytes.size();
    }
}

void checkNode(const LayoutNode& node) {
    const auto& t = node.transform;
    const bool placed = isWithin(node.size.width, 0, maxExtent) && isWithin(node.size.height, 0, maxExtent) &&
                        std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
                        std::isfinite(t.tx) && std::isfinite(t.ty);
    if (!placed) throw Error::invalid(Detail::nodeGeometry);

    if (const auto& stroke = node.stroke) {
        bool drawable = isFiniteAndNotNegative(stroke->width);
        // An empty dash list leaves the result to the width alone.
        for (const double length : stroke->dash) drawable = drawable && isFiniteAndNotNegative(length);
        if (!drawable) throw Error::invalid(Detail::stroke);
    }
    if (const auto& scale = node.textScale) {
        // A node 100000 wide may be scaled by 10, which gives exactly 1000000, but not by 20,
        // although 20 is a valid factor by itself. The products rely on the size having been
        // checked above.
        const bool usable =
            isWithin(scale->width, minTextScale, maxTextScale) && isWithin(scale->height, minTextScale, maxTextScale) &&
            node.size.width * scale->width <= maxTextScale && node.size.height * scale->height <= maxTextScale;
        if (!usable) throw Error::invalid(Detail::textScale);
    }
    if (const auto& shadow = node.shadow) {
        const bool usable =
            std::isfinite(shadow->offsetX) && std::isfinite(shadow->offsetY) && isFiniteAndNotNegative(shadow->blur);
        if (!usable) throw Error::invalid(Detail::shadow);
    }
}

void checkSlides(const std::vector<LayoutSlide>& slides, const PresentationArchiveLimits& limits) {
    std::set<std::string> slideIDs;
    // Runs on across all slides, unlike nodeIDs, which starts empty for each one. Two slides of 60
    // nodes therefore break a limit of 100.
    std::uint64_t nodeCount = 0;
    for (const auto& slide : slides) {
        if (!insertUnique(slideIDs, slide.id)) throw Error::invalid(Detail::slideID);
        // The extra test above zero refuses a slide with an empty side; checkNode accepts a node
        // whose width or height is 0.
        const bool sized = isWithin(slide.size.width, 0, maxExtent) && slide.size.width > 0 &&
                           isWithin(slide.size.height, 0, maxExtent) && slide.size.height > 0;
        if (!sized) throw Error::invalid(Detail::slideSize);
        std::set<std::string> nodeIDs;
        for (const auto& node : slide.nodes) {
            // Counted before the node itself is looked at.
            if (exceeds(++nodeCount, limits.maxNodes)) throw Error::limit(Detail::nodeCount);
            if (!insertUnique(nodeIDs, node.id)) throw Error::invalid(Detail::nodeID);
            checkNode(node);
        }
    }
}

/// Walks the source outline depth first, counting elements over all source slides.
class SourceOutlineCheck {
public:
    explicit SourceOutlineCheck(std::int64_t maxNodes) : maxNodes_(maxNodes) {}

    void check(const std::vector<ArchivedSourceSlide>& slides) {
        std::set<std::string> slideIDs;
        for (const auto& slide : slides) {
            if (!insertUnique(slideIDs, slide.id)) throw Error::invalid(Detail::sourceSlideID);
            std::set<std::string> elementIDs;
            // One set serves the whole tree of a slide, so an element cannot reuse the id of an
            // ancestor or of an element in another branch.
            inspect(slide.elements, 0, elementIDs);
        }
    }

private:
    // The depth is tested on entry, so a list too deep fails even when empty.
    void inspect(const std::vector<ArchivedSourceElement>& elements, int depth, std::set<std::string>& ids) {
        if (depth > PresentationArchive::maxSourceDepth) throw Error::limit(Detail::sourceDepth);
        for (const auto& element : elements) {
            if (exceeds(++count_, maxNodes_)) throw Error::limit(Detail::sourceNodeCount);
            if (!insertUnique(ids, element.id)) throw Error::invalid(Detail::sourceElementID);
            // Called even for an element without children. With a maximum depth of 2, a list at
            // depth 2 must be empty, because an element in it would open a list at depth 3.
            inspect(element.children, depth + 1, ids);
        }
    }

    std::int64_t maxNodes_;
    // Never reset, so each object is good for one check; validate creates a fresh one for each
    // run.
    std::uint64_t count_ = 0;
};

// Runs over the parsed text before any value is built, so a deep outline
// fails with the limit it breaks rather than by exhausting the stack. Parts
// that are not shaped like an outline are left to the reader to refuse.
void checkSourceNesting(const JSONValue& elements, int depth) {
    if (!elements.is_array()) return;
    if (depth > PresentationArchive::maxSourceDepth) throw Error::limit(Detail::sourceDepth);
    for (const auto& element : elements) {
        if (!element.is_object()) continue;
        if (const auto children = element.find("children"); children != element.end()) {
            checkSourceNesting(*children, depth + 1);
        }
    }
}

void checkSourceNesting(const JSONValue& archive) {
    if (!archive.is_object()) return;
    const auto slides = archive.find("sourceSlides");
    if (slides == archive.end() || !slides->is_array()) return;
    for (const auto& slide : *slides) {
        if (!slide.is_object()) continue;
        // Starts at 0 like SourceOutlineCheck, so both count depth the same way.
        if (const auto elements = slide.find("elements"); elements != slide.end()) checkSourceNesting(*elements, 0);
    }
}

}  // namespace

// Checks nothing itself; an archive built here is first tested when validate or encoded is called.
PresentationArchive::PresentationArchive(LayoutDocument scene, std::optional<ArchivedPresentationSource> file,
                                         std::vector<ArchivedSourceSlide> outline)
    : layout(std::move(scene)), source(std::move(file)), sourceSlides(std::move(outline)) {}

void PresentationArchive::validate(const PresentationArchiveLimits& limits) const {
    checkVersions(*this);
    // Must come before the first use of exceeds, just below.
    checkLimits(limits);
    if (exceeds(layout.slides.size(), limits.maxSlides) || exceeds(sourceSlides.size(), limits.maxSlides)) {
        throw Error::limit(Detail::slideCount);
    }
    if (source) checkSource(*source, limits);
    checkAssets(layout.assets, limits);
    checkSlides(layout.slides, limits);
    SourceOutlineCheck(limits.maxNodes).check(sourceSlides);
}

std::vector<std::uint8_t> PresentationArchive::encoded(const PresentationArchiveLimits& limits) const {
    // Runs before any text is written, so an archive that fails a check produces no bytes.
    validate(limits);
    // Objects keep their keys sorted, so the text is written with sorted keys at every level.
    const std::string text = writeJSON(encodeJSON(*this));
    if (exceeds(text.size(), limits.maxEncodedBytes)) throw Error::limit(Detail::encodedSize);
    return {text.begin(), text.end()};
}

PresentationArchive PresentationArchive::decode(std::span<const std::uint8_t> bytes,
                                                const PresentationArchiveLimits& limits) {
    // Before anything else: a negative limit refuses every input here.
    if (limits.maxEncodedBytes < 0 || exceeds(bytes.size(), limits.maxEncodedBytes)) {
        throw Error::limit(Detail::encodedSize);
    }
    // The view refers to the caller's bytes without copying them.
    const JSONValue json = parseJSON(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    checkSourceNesting(json);
    PresentationArchive archive = decodeJSON<PresentationArchive>(json);
    // Parsing and building do not apply the remaining limits, so the archive is returned only
    // after this passes.
    archive.validate(limits);
    return archive;
}

}  // namespace Orvessa::PresentationModel
