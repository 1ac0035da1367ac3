#include <SlideODP/Reader.hpp>

#include <cmath>
#include <set>
#include <utility>

#include <Platform/Tasks.hpp>
#include <Platform/UTF8.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SlideError.hpp>

#include "ODFNamespaces.hpp"
#include "ODPPageParser.hpp"

namespace SlideODP {

using namespace SlideCore;

namespace {

const std::string mediaType = "application/vnd.oasis.opendocument.presentation";
const std::set<std::string, std::less<>> acceptedVersions = {"1.2", "1.3", "1.4"};
const std::string mimetypePart = "mimetype";
const std::string manifestPart = "META-INF/manifest.xml";
const std::string metaPart = "meta.xml";
constexpr double pageSizeTolerance = 1e-5;

std::optional<std::string> textOf(const MarkupNode& node, std::string_view ns, std::string_view name) {
    const auto found = children(node, ns, name);
    if (found.empty()) return std::nullopt;
    return found.front()->text();
}

MarkupNode::Pointer tree(const PackageArchive& archive, const std::string& path, std::string_view rootName,
                         const PackageLimits& limits) {
    const Bytes bytes = archive.read(path);
    MarkupNode::Pointer root = MarkupNode::parse(bytes, path, limits);
    const auto version = odf(*root, ODFNS::office, "version");
    if (root->namespaceURI() != ODFNS::office || root->name() != rootName || !version ||
        !acceptedVersions.contains(*version)) {
        throw SlideError::unsupportedContainer("ODPのルートまたはバージョン: " + path);
    }
    return root;
}

// Full path to media type, after checking every entry.
std::map<std::string, std::string> manifestEntries(const PackageArchive& archive, const MarkupNode& root) {
    std::map<std::string, std::string> entries;
    for (const MarkupNode::Pointer& entry : children(root, ODFNS::manifest, "file-entry")) {
        const auto path = odf(*entry, ODFNS::manifest, "full-path");
        const auto type = odf(*entry, ODFNS::manifest, "media-type");
        if (!path || !type || entries.contains(*path)) {
            throw SlideError::corruptedPackage("不正または重複ODF manifest entry");
        }
        if (!entry->descendants("encryption-data", ODFNS::manifest).empty()) {
            throw SlideError::unsupportedContainer("暗号化ODP");
        }
        if (!path->ends_with('/') && !archive.entries().contains(CanonicalText(*path))) {
            throw SlideError::missingPart(*path);
        }
        entries.emplace(*path, *type);
    }
    const auto has = [&](const std::string& path, const std::string& type) {
        const auto found = entries.find(path);
        return found != entries.end() && found->second == type;
    };
    if (!has("/", mediaType) || !has(contentPart, "text/xml") || !has(stylesPart, "text/xml")) {
        throw SlideError::corruptedPackage("必須ODP manifest entryがありません");
    }
    return entries;
}

Metadata metadataOf(const PackageArchive& archive, const PackageLimits& limits) {
    Metadata metadata;
    if (!archive.entries().contains(CanonicalText(metaPart))) return metadata;
    const MarkupNode::Pointer root = tree(archive, metaPart, "document-meta", limits);
    const auto meta = children(*root, ODFNS::office, "meta");
    if (meta.empty()) return metadata;
    const auto field = [&](std::string_view name) -> std::optional<CanonicalText> {
        if (auto text = textOf(*meta.front(), ODFNS::dc, name)) return CanonicalText(std::move(*text));
        return std::nullopt;
    };
    metadata.title = field("title");
    metadata.subject = field("subject");
    metadata.creator = field("creator");
    metadata.description = field("description");
    return metadata;
}

SlideWarning openingWarning(SlideWarning::Code code, std::string part, std::string element, std::string message) {
    return SlideWarning{code, std::move(part), std::move(element), std::move(message),
                        1,    std::nullopt,    std::nullopt,       std::nullopt};
}

bool isKnownPart(std::string_view path) {
    return path == mimetypePart || path == contentPart || path == stylesPart || path == metaPart ||
           path == manifestPart;
}

std::optional<std::string> pageIdentifier(const MarkupNode& page) {
    if (auto id = odf(page, ODFNS::xml, "id")) return id;
    return odf(page, ODFNS::draw, "id");
}

}  // namespace

struct ODPDocument::Decoded {
    SlideReadResult result;
    std::int64_t tableCells;
    std::int64_t textBytes;
};

ODPDocument::ODPDocument(SharedBytes data, const ReadOptions& options)
    : data_(std::move(data)), archive_(data_, options.limits), options_(options) {
    const PackageLimits& limits = options.limits;
    const Bytes mimetype = archive_.read(mimetypePart);
    const std::string_view mimetypeText(reinterpret_cast<const char*>(mimetype.data()), mimetype.size());
    if (!Platform::UTF8::isValid(mimetypeText) || mimetypeText != mediaType) throw SlideError::unknownFormat();

    const MarkupNode::Pointer manifest = MarkupNode::parse(archive_.read(manifestPart), manifestPart, limits);
    if (manifest->namespaceURI() != ODFNS::manifest || manifest->name() != "manifest") {
        throw SlideError::corruptedPackage("不正なODF manifest");
    }
    const auto manifestVersion = odf(*manifest, ODFNS::manifest, "version");
    if (!manifestVersion || !acceptedVersions.contains(*manifestVersion)) {
        throw SlideError::unsupportedContainer("ODFマニフェストのバージョン");
    }
    const std::map<std::string, std::string> mediaTypes = manifestEntries(archive_, *manifest);

    const MarkupNode::Pointer content = tree(archive_, contentPart, "document-content", limits);
    const MarkupNode::Pointer styles = tree(archive_, stylesPart, "document-styles", limits);
    if (odf(*content, ODFNS::office, "version") != manifestVersion ||
        odf(*styles, ODFNS::office, "version") != manifestVersion) {
        throw SlideError::corruptedPackage("ODF version不一致");
    }
    styles_ = std::make_shared<const ODPStyleIndex>(*content, *styles, limits);

    const auto bodies = children(*content, ODFNS::office, "body");
    const auto presentations =
        bodies.empty() ? std::vector<MarkupNode::Pointer>{} : children(*bodies.front(), ODFNS::office, "presentation");
    if (presentations.empty()) throw SlideError::corruptedPackage("ODP presentation本体がありません");
    const MarkupNode& presentation = *presentations.front();
    const auto pages = children(presentation, ODFNS::draw, "page");
    if (pages.empty()) throw SlideError::corruptedPackage("ODPページがありません");

    const Size size = styles_->pageSize(odf(*pages.front(), ODFNS::draw, "master-page-name"));
    std::set<std::string> explicitIDs;
    for (const MarkupNode::Pointer& page : pages) {
        if (auto id = pageIdentifier(*page)) explicitIDs.insert(std::move(*id));
    }
    std::set<std::string> given;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        Platform::checkCancellation();
        const MarkupNode& page = *pages[index];
        std::string id;
        if (auto written = pageIdentifier(page)) {
            id = std::move(*written);
        } else {
            id = "odf-page-" + std::to_string(index + 1);
            while (explicitIDs.contains(id) || given.contains(id)) id += "-generated";
        }
        if (!given.insert(id).second) throw SlideError::corruptedPackage("重複ODP page ID");
        const Size pageSize = styles_->pageSize(odf(page, ODFNS::draw, "master-page-name"));
        if (std::abs(pageSize.width - size.width) >= pageSizeTolerance ||
            std::abs(pageSize.height - size.height) >= pageSizeTolerance) {
            throw SlideError::unsupportedContainer("異なるODPページ寸法");
        }
        pages_.push_back(page.xml());
        descriptors_.push_back(
            SlideDescriptor{id, odf(page, ODFNS::draw, "name").value_or(""), static_cast<std::int64_t>(index)});
    }

    const Metadata metadata = metadataOf(archive_, limits);
    std::vector<PackagePart> parts;
    for (const std::string& path : archive_.paths()) {
        const PackageArchive::Entry& entry = archive_.entries().at(CanonicalText(path));
        const auto type = mediaTypes.find(path);
        parts.push_back(
            PackagePart{path, type == mediaTypes.end() ? std::nullopt : std::optional<CanonicalText>(type->second),
                        entry.compressedSize, entry.expandedSize});
    }

    for (const MarkupNode::Pointer& child : presentation.children()) {
        if (child->namespaceURI() == ODFNS::draw && child->name() == "page") continue;
        initialWarnings_.push_back(openingWarning(SlideWarning::Code::unsupportedContent, contentPart, child->name(),
                                                  "ページ以外のpresentation内容を原本に保持します"));
    }
    for (const MarkupNode::Pointer& child : content->children()) {
        const bool known =
            child->namespaceURI() == ODFNS::office &&
            (child->name() == "automatic-styles" || child->name() == "font-face-decls" || child->name() == "body");
        if (known) continue;
        initialWarnings_.push_back(openingWarning(SlideWarning::Code::unsupportedContent, contentPart, child->name(),
                                                  "未解釈のODP文書内容を原本に保持します"));
    }
    initialWarnings_.push_back(
        openingWarning(SlideWarning::Code::uninterpretedFormatting, stylesPart, "master-styles",
                       "master上の図形・継承外観はモデルへ投影しません。style索引は限定解決です"));
    for (const PackagePart& part : parts) {
        const std::string& path = part.path;
        if (isKnownPart(path) || path.ends_with('/')) continue;
        if (part.contentType && part.contentType->str().starts_with("image/")) continue;
        initialWarnings_.push_back(
            openingWarning(SlideWarning::Code::unsupportedPart, path, "part", "未解釈ODPパーツを原本に保持します"));
    }
    summary_ = PresentationSummary{PresentationFormat::odp, size, static_cast<std::int64_t>(pages_.size()), metadata,
                                   std::move(parts)};
}

ODPDocument::Decoded ODPDocument::decode(std::size_t index, const ReadOptions& options) const {
    const std::string& xml = pages_[index];
    const MarkupNode::Pointer page = MarkupNode::parse(
        std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), contentPart, options.limits);
    std::map<std::string, std::string> contentTypes;
    for (const PackagePart& part : summary_.parts) {
        if (part.contentType) contentTypes.emplace(part.path.str(), part.contentType->str());
    }
    ODPPageParser parser(archive_, *styles_, options, descriptors_[index].id, std::move(contentTypes));
    SlideReadResult result = parser.read(*page, descriptors_[index]);
    return Decoded{std::move(result), parser.tableCells, parser.textBytes};
}

ReadResult ODPDocument::read() const {
    std::vector<SlideWarning> warnings = initialWarnings_;
    std::vector<Slide> slides;
    ReadOptions budgeted = options_;
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        Decoded decoded = decode(index, budgeted);
        budgeted.limits.maxTableCells -= decoded.tableCells;
        budgeted.limits.maxExpandedBytes -= decoded.textBytes;
        slides.push_back(std::move(decoded.result.slide));
        warnings.insert(warnings.end(), decoded.result.warnings.begin(), decoded.result.warnings.end());
    }
    Presentation presentation(summary_.size, slides, summary_.metadata, Theme::defaultTheme());
    std::map<CanonicalText, CanonicalText> slidePaths;
    for (const Slide& slide : slides) slidePaths.emplace(slide.id, contentPart);
    Preservation preservation(data_, archive_, contentPart, options_.limits, summary_.size, std::move(slides),
                              summary_.metadata, Theme::defaultTheme(), std::move(slidePaths), {},
                              !options_.includeNotes, std::nullopt);
    presentation.preserve(std::move(preservation), PresentationFormat::odp, std::move(warnings), summary_.parts, {});
    return ReadResult(std::move(presentation));
}

SlideReadResult ODPDocument::slide(std::int64_t position) const {
    if (position < 0 || static_cast<std::uint64_t>(position) >= pages_.size()) {
        throw SlideError::invalidModel("reader index範囲外");
    }
    return decode(static_cast<std::size_t>(position), options_).result;
}

SharedBytes ODPDocument::asset(std::string_view path) const {
    return std::make_shared<const Bytes>(archive_.read(path));
}

}  // namespace SlideODP
