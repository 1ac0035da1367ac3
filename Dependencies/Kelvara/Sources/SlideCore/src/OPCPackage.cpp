/*
 * Opens a presentation package over a ZIP archive and answers which parts it holds, what type each
 * has and how they refer to one another. Construction reads the content types first and then
 * follows the package's own relationships to the single main part, whose content type decides the
 * format. Later queries answer from the two content-type maps, or parse a source's relationships
 * on demand and keep them in a cache guarded by a mutex. Format detection works from the leading
 * bytes and the archive's entries, and builds a whole package only when the archive is not
 * recognised as ODP.
 */
#include "SlideCore/OPCPackage.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <Platform/PartPaths.hpp>
#include <Platform/Text.hpp>

#include "SlideCore/MarkupNode.hpp"
#include "SlideCore/NS.hpp"
#include "SlideCore/PercentEncoding.hpp"
#include "SlideCore/SlideError.hpp"

namespace SlideCore {
namespace {

constexpr std::string_view contentTypesPart = "[Content_Types].xml";
// Templates and slide shows hold their slides exactly as presentations do, so
// they are read as the presentation format of the same macro kind.
constexpr std::array<std::pair<std::string_view, PresentationFormat>, 6> mainContentTypes = {{
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml", PresentationFormat::pptx},
    {"application/vnd.openxmlformats-officedocument.presentationml.template.main+xml", PresentationFormat::pptx},
    {"application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml", PresentationFormat::pptx},
    {"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml", PresentationFormat::pptm},
    {"application/vnd.ms-powerpoint.template.macroEnabled.main+xml", PresentationFormat::pptm},
    {"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml", PresentationFormat::pptm},
}};
constexpr std::string_view odpMimeType = "application/vnd.oasis.opendocument.presentation";
constexpr std::array<std::uint8_t, 8> compoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Empty segments are dropped, so "/ppt//slides/" gives "ppt" and "slides". The result holds views
// into the given path, which must outlive it.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> result;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (!segment.empty()) result.push_back(segment);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return result;
}

std::string joined(const std::vector<std::string_view>& parts) {
    std::string result;
    for (const std::string_view part : parts) {
        if (!result.empty()) result += '/';
        result += part;
    }
    return result;
}

// The text after the last "." of the last segment, lower-cased.
std::string extensionOf(std::string_view path) {
    // The dot is looked for only after the last slash, so a dotted folder name never counts:
    // "ppt/media/Image1.PNG" gives "png", "_rels/.rels" gives "rels" and "a.b/c" gives an empty
    // extension.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : Platform::caseFold(name.substr(dot + 1));
}

// A part's content type: its override, else its extension's default; none without either.
const std::string* contentTypeOf(const std::map<CanonicalText, std::string>& overrides,
                                 const std::map<CanonicalText, std::string>& defaults, const CanonicalText& path) {
    // The pointer returned leads into one of the two maps and is valid only as long as that map's
    // entry is.
    if (const auto found = overrides.find(path); found != overrides.end()) return &found->second;
    if (const auto found = defaults.find(CanonicalText(extensionOf(path))); found != defaults.end())
        return &found->second;
    return nullptr;
}

// A part name of the content types resolved as a package target; a refusal
// names the part it was written in.
std::string partNameKey(std::string_view name) {
    // With an empty source, resolve would blame "_rels/.rels" for a bad name, so its error is
    // caught and only the detail is carried over.
    try {
        return OPCPackage::resolve(name, "");
    } catch (const SlideError& error) {
        throw SlideError::invalidRelationship(std::string(contentTypesPart), error.detail());
    }
}

MarkupNode::Pointer parsePart(const PackageArchive& archive, const std::string& path, const PackageLimits& limits) {
    const Bytes bytes = archive.read(path);
    return MarkupNode::parse(bytes, path, limits);
}

}  // namespace

OPCPackage::OPCPackage(SharedBytes data, const PackageLimits& limits)
    : OPCPackage(PackageArchive(std::move(data), limits), limits) {}

// The archive copies the span into a buffer of its own, so the caller's bytes need not outlive the
// call.
OPCPackage::OPCPackage(std::span<const std::uint8_t> data, const PackageLimits& limits)
    : OPCPackage(PackageArchive(data, limits), limits) {}

OPCPackage::OPCPackage(PackageArchive archive, const PackageLimits& limits)
    : archive_(std::move(archive)), limits_(limits) {
    readContentTypes();
    findMainPart();
}

void OPCPackage::readContentTypes() {
    if (!archive_.entries().contains(contentTypesPart)) throw SlideError::missingPart(std::string(contentTypesPart));
    const MarkupNode::Pointer root = parsePart(archive_, std::string(contentTypesPart), limits_);
    if (root->name() != "Types" || root->namespaceURI() != NS::types) {
        throw SlideError::corruptedPackage("不正なコンテンツタイプのルート");
    }
    // Each child must be a complete Override or Default in the right namespace; anything else
    // refuses the whole package instead of being skipped.
    for (const MarkupNode::Pointer& entry : root->children()) {
        if (entry->namespaceURI() != NS::types) throw SlideError::corruptedPackage("不正なコンテンツタイプの名前空間");
        const std::optional<std::string> contentType = entry->attr("ContentType");
        const std::optional<std::string> partName = entry->attr("PartName");
        const std::optional<std::string> extension = entry->attr("Extension");
        // An override's name must be absolute. The leading slash is then stripped, because archive
        // paths carry none: "/ppt/presentation.xml" is looked up as "ppt/presentation.xml".
        if (entry->name() == "Override" && partName && partName->starts_with('/') && contentType) {
            const std::string key = partNameKey(std::string_view(*partName).substr(1));
            // A second override for the same canonical name is refused, since keeping either one
            // would make the part's type depend on the order of the entries.
            if (!contentTypes_.emplace(key, *contentType).second) {
                throw SlideError::corruptedPackage("重複したコンテンツタイプのOverride");
            }
        } else if (entry->name() == "Default" && extension && contentType) {
            // The extension is folded just as extensionOf folds a path's, so the two can meet in
            // the map; "PNG" and "png" therefore count as duplicates.
            if (!defaults_.emplace(Platform::caseFold(*extension), *contentType).second) {
                throw SlideError::corruptedPackage("重複したコンテンツタイプのDefault");
            }
        } else {
            throw SlideError::corruptedPackage("不正なコンテンツタイプの項目");
        }
    }
}

void OPCPackage::findMainPart() {
    std::vector<Relationship> documents;
    // shortType has already cut the known namespaces off, so one plain word matches the
    // relationship in each of them.
    for (const auto& [id, relationship] : relationships("")) {
        if (relationship.type == "officeDocument") documents.push_back(relationship);
    }
    // The count is tested first, so front() is never called on an empty list.
    if (documents.size() != 1 || documents.front().isExternal()) {
        throw SlideError::corruptedPackage("パッケージ内を指すofficeDocument参照が一つではありません");
    }
    mainPart_ = documents.front().path->str();
    if (!archive_.entries().contains(mainPart_)) throw SlideError::missingPart(mainPart_);
    const std::optional<std::string> contentType = type(mainPart_);
    // An absent content type equals no row of the table, so a main part without one ends as an
    // unknown format too.
    const auto known = std::find_if(mainContentTypes.begin(), mainContentTypes.end(),
                                    [&](const auto& row) { return contentType == row.first; });
    if (known == mainContentTypes.end()) throw SlideError::unknownFormat();
    format_ = known->second;
}

std::optional<std::string> OPCPackage::type(std::string_view path) const {
    const std::string* found = contentTypeOf(contentTypes_, defaults_, CanonicalText(path));
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

std::vector<PackagePart> OPCPackage::parts() const {
    // Every read lists a large deck's thousands of parts: each name is looked up
    // once per list, and each text copied once.
    std::vector<PackagePart> result;
    result.reserve(archive_.paths().size());
    for (const std::string& path : archive_.paths()) {
        // Names ending in a slash are folder entries of the ZIP, not parts.
        if (path.ends_with('/')) continue;
        CanonicalText name(path);
        // The archive's walk adds each name to its paths and its entries together, so at() finds
        // every listed path.
        const PackageArchive::Entry& entry = archive_.entries().at(name);
        const std::string* contentType = contentTypeOf(contentTypes_, defaults_, name);
        // The name is moved only here, after both lookups have used it.
        result.push_back(PackagePart{std::move(name),
                                     contentType ? std::optional<CanonicalText>(*contentType) : std::nullopt,
                                     entry.compressedSize, entry.expandedSize});
    }
    return result;
}

OPCPackage::Relationships OPCPackage::relationships(std::string_view source) const {
    if (!readRelationships_) return parseRelationships(source);  // a package moved from
    {
        // The lock covers the lookup alone, so a slow parse does not hold up threads asking for
        // other sources.
        const std::lock_guard lock(readRelationships_->mutex);
        const auto found = readRelationships_->bySource.find(source);
        if (found != readRelationships_->bySource.end()) return found->second;
    }
    // Two threads may both parse the same source here. A refusal throws before anything is stored,
    // so the next call parses again.
    Relationships result = parseRelationships(source);
    const std::lock_guard lock(readRelationships_->mutex);
    // try_emplace leaves an entry that another thread stored meanwhile as it is; both were parsed
    // from the same archive.
    readRelationships_->bySource.try_emplace(std::string(source), result);
    return result;
}

OPCPackage::Relationships OPCPackage::parseRelationships(std::string_view source) const {
    const std::string part = relationshipPart(source);
    // An ordinary part without a relationships part simply has no relationships, but the package
    // itself must have one, as nothing else leads to the main part.
    if (!archive_.entries().contains(part)) {
        if (source.empty()) throw SlideError::missingPart(part);
        return {};
    }
    const MarkupNode::Pointer root = parsePart(archive_, part, limits_);
    if (root->name() != "Relationships" || root->namespaceURI() != NS::rels) {
        throw SlideError::invalidRelationship(part, "不正なRelationshipsのルート");
    }
    Relationships result;
    for (const MarkupNode::Pointer& element : root->children()) {
        const std::optional<std::string> id = element->attr("Id");
        const std::optional<std::string> type = element->attr("Type");
        const std::optional<std::string> target = element->attr("Target");
        // The order of the tests matters: id, type and target are dereferenced only once they are
        // known to be present.
        if (element->name() != "Relationship" || element->namespaceURI() != NS::rels || !id || id->empty() || !type ||
            !target || target->empty() || result.contains(*id)) {
            throw SlideError::invalidRelationship(part, "不正または重複したRelationship");
        }
        const std::optional<std::string> mode = element->attr("TargetMode");
        if (mode && *mode != "Internal" && *mode != "External") {
            throw SlideError::invalidRelationship(part, "不正なTargetMode");
        }
        // An absent TargetMode compares unequal to "External" and so counts as internal.
        const bool internal = mode != "External";
        // A target such as "#slide3" is kept with its flag and without a path instead of being
        // resolved. External targets are not resolved either, while one internal target that
        // resolve refuses fails the whole set.
        const bool noPart = internal && namesNoPart(*target);
        std::optional<CanonicalText> path;
        if (internal && !noPart) path = resolve(*target, source);
        result.emplace(*id, Relationship{*id, shortType(*type), *target, std::move(path), noPart});
    }
    return result;
}

// A type below a known namespace is cut to its last segment, so NS::r followed by "/slideLayout"
// gives "slideLayout". Any other type stays whole, so a foreign type ending in the same word is
// not mistaken for a known one.
std::string OPCPackage::shortType(std::string_view type) {
    for (const std::string_view space : {NS::r, NS::strictR, NS::rels}) {
        // The length test keeps the index in range, and the slash test rejects a longer namespace
        // that merely begins with the same text.
        if (type.size() > space.size() && type.starts_with(space) && type[space.size()] == '/') {
            const std::vector<std::string_view> parts = segments(type);
            return parts.empty() ? std::string(type) : std::string(parts.back());
        }
    }
    return std::string(type);
}

// The relationships of "ppt/slides/slide1.xml" lie in "ppt/slides/_rels/slide1.xml.rels", and
// those of a top-level "a.xml" in "_rels/a.xml.rels".
std::string OPCPackage::relationshipPart(std::string_view source) {
    if (source.empty()) return "_rels/.rels";
    std::vector<std::string_view> parts = segments(source);
    if (parts.empty()) return "_rels/.rels";
    // The name is built before the last segment is overwritten, and must live until the join
    // because the list holds only views.
    const std::string name = std::string(parts.back()) + ".rels";
    parts.back() = "_rels";
    parts.push_back(name);
    return joined(parts);
}

std::string OPCPackage::resolve(std::string_view target, std::string_view source) {
    Platform::PartPaths::Resolution resolution = Platform::PartPaths::resolve(target, source);
    if (resolution) return std::move(resolution.path);
    // The package's own relationships have no source part: they are written in "_rels/.rels".
    std::string named = source.empty() ? relationshipPart(source) : std::string(source);
    switch (*resolution.failure) {
        case Platform::PartPaths::Failure::invalidCharacter:
            throw SlideError::invalidRelationship(std::move(named), "不正な内部URI");
        case Platform::PartPaths::Failure::invalidEncoding:
            throw SlideError::invalidRelationship(std::move(named), "不正なURIエスケープ");
        case Platform::PartPaths::Failure::escapesRoot:
            throw SlideError::invalidRelationship(std::move(named), "パッケージの外を指す参照先");
        case Platform::PartPaths::Failure::empty:
            break;
    }
    // The empty failure breaks out of the switch to here, so no path leaves the function without a
    // resolved name or an exception.
    throw SlideError::invalidRelationship(std::move(named), "空のパーツURI");
}

// Only the text before "#" counts: "#slide3", "slides/" and "slides/.." name no part, while
// "slide1.xml#a" does.
bool OPCPackage::namesNoPart(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('#'));
    if (path.empty() || path.ends_with('/')) return true;
    // Without a slash, rfind gives npos, and adding one wraps to 0, so the whole path is taken as
    // the last segment.
    const std::string_view last = path.substr(path.rfind('/') + 1);
    return last == "." || last == "..";
}

std::string OPCPackage::uri(std::string_view path) {
    return PercentEncoding::encodedPath(path);
}

PresentationFormat detectPresentationFormat(SharedBytes bytes, const PackageLimits& limits) {
    // A null buffer is treated as an empty one and ends as an unknown format.
    const Bytes& data = bytes ? *bytes : Bytes();
    // This container is told apart before the ZIP test so that old or encrypted files get their
    // own message rather than an unknown format.
    if (data.size() >= compoundFileSignature.size() &&
        std::equal(compoundFileSignature.begin(), compoundFileSignature.end(), data.begin())) {
        throw SlideError::unsupportedContainer("OLE: 旧PPTまたは暗号化Office");
    }
    if (data.size() < 2 || data[0] != 'P' || data[1] != 'K') throw SlideError::unknownFormat();
    PackageArchive archive(std::move(bytes), limits);
    if (archive.entries().contains("mimetype")) {
        const Bytes mimeType = archive.read("mimetype");
        // The whole entry must match, so even a trailing line break makes the check fall through
        // to the content types.
        if (std::string_view(reinterpret_cast<const char*>(mimeType.data()), mimeType.size()) == odpMimeType) {
            return PresentationFormat::odp;
        }
    }
    // The opened archive is handed on, so its directory is not walked a second time. Errors from
    // building the package reach the caller unchanged.
    if (archive.entries().contains(contentTypesPart)) return OPCPackage(std::move(archive), limits).format();
    throw SlideError::unknownFormat();
}

PresentationFormat detectPresentationFormat(std::span<const std::uint8_t> bytes, const PackageLimits& limits) {
    return detectPresentationFormat(std::make_shared<const Bytes>(bytes.begin(), bytes.end()), limits);
}

}  // namespace SlideCore
