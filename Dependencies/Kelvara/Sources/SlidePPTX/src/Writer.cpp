#include <SlidePPTX/PPTXWriter.hpp>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ModelValidation.hpp>
#include <SlidePPTX/PPTXInventory.hpp>

#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

MarkupNode::Pointer parseText(std::string_view xml, std::string_view part, const PackageLimits& limits = {}) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(xml.data());
    return MarkupNode::parse(std::span(bytes, xml.size()), part, limits);
}

// Content types of new media parts and the extensions their parts take.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> imageExtensions = {{
    {"image/png", "png"},
    {"image/jpeg", "jpg"},
    {"image/gif", "gif"},
    {"image/tiff", "tiff"},
    {"image/bmp", "bmp"},
    {"image/svg+xml", "svg"},
    {"image/x-emf", "emf"},
    {"image/x-wmf", "wmf"},
}};

bool unchangedSinceRead(const Presentation& presentation, const Preservation& storage) {
    return presentation.size == storage.originalSize() && presentation.slides == storage.originalSlides() &&
           presentation.metadata == storage.originalMetadata() && presentation.theme == storage.originalTheme() &&
           presentation.firstSlideNumber == storage.originalFirstSlideNumber();
}

// The writer cannot carry a change to the default text style or the theme
// parts, so one must be refused rather than dropped. The values as read are
// kept with the source, so telling needs no read of the package.
bool sourceStylesChanged(const Presentation& presentation, const Preservation& storage) {
    return presentation.defaultTextStyle() != storage.originalDefaultTextStyle() ||
           presentation.sourceThemes() != storage.originalSourceThemes();
}

}  // namespace

PPTXWriter::PPTXWriter(Presentation presentation, PresentationFormat format, WriteOptions options)
    : presentation_(std::move(presentation)), format_(format), options_(options) {}

WriteResult PPTXWriter::write() {
    Platform::checkCancellation();
    ModelValidation::presentation(presentation_);
    const PackageArchive* original = nullptr;
    if (!presentation_.storage) {
        if (format_ == PresentationFormat::pptm) throw SlideError::unsafeEdit("マクロ付き文書の新規作成は未対応です");
        // A new package has no place for these; refuse rather than drop them.
        if (presentation_.defaultTextStyle() || !presentation_.sourceThemes().empty()) {
            throw SlideError::unsafeEdit("既定テキスト書式・テーマパーツの新規保存は未対応です");
        }
        installClones();
        create();
    } else {
        const Preservation& storage = *presentation_.storage;
        if (presentation_.sourceFormat() != format_) {
            throw SlideError::unsafeEdit(
                "既存PPTX/PPTMの形式を変更できません。マクロや関連パーツの削除は明示的な変換が必要です");
        }
        if (sourceStylesChanged(presentation_, storage)) {
            throw SlideError::unsafeEdit("既定テキスト書式・テーマパーツの書換えは未対応です");
        }
        if (unchangedSinceRead(presentation_, storage) && presentation_.slideClones.empty()) {
            return WriteResult(storage.data(), {});
        }
        for (const std::string& path : storage.archive().paths()) {
            if (path.starts_with("_xmlsignatures/")) throw SlideError::unsafeEdit("署名付き文書は編集保存できません");
        }
        if (presentation_.theme != storage.originalTheme()) {
            throw SlideError::unsafeEdit("既存テーマの書き換えは未対応です");
        }
        // Every source part is copied as stored unless a step below stores it.
        for (const std::string& path : storage.archive().paths()) {
            if (path.ends_with("/")) continue;
            parts_[CanonicalText(path)] = {};
            unchanged_.insert(CanonicalText(path));
        }
        slidePaths_ = storage.slidePaths();
        installClones();
        edit(storage);
        original = &storage.archive();
    }
    validateCloneDependencies();
    normalizeClonedLayoutIDs();

    if (options_.strict && !warnings_.result().empty()) {
        std::string message = "strict保存: ";
        bool first = true;
        for (const SlideWarning& warning : warnings_.result()) {
            if (!first) message += "; ";
            message += warning.message.str();
            first = false;
        }
        throw SlideError::unsafeEdit(message);
    }
    Bytes bytes = ZIPWriter::write(parts_, options_.compress, original, unchanged_);
    return WriteResult(std::make_shared<const Bytes>(std::move(bytes)), warnings_.result());
}

const PackageGraph& PPTXWriter::inventory(const Preservation& storage) {
    if (!inventory_) inventory_ = PPTXInventory::build(storage);
    return *inventory_;
}

void PPTXWriter::put(const std::string& name, std::string_view xml, std::optional<std::string> type) {
    parts_[CanonicalText(name)] = Bytes(xml.begin(), xml.end());
    unchanged_.erase(CanonicalText(name));
    if (type) overrides_[name] = std::move(*type);
}

std::string PPTXWriter::unique(std::string_view directory, std::string_view extension) {
    while (true) {
        ++counter_;
        std::string name =
            std::string(directory) + "/kelvara" + std::to_string(counter_) + "." + std::string(extension);
        if (!parts_.contains(CanonicalText(name))) return name;
    }
}

MarkupNode::Pointer PPTXWriter::parse(const std::string& name) const {
    const auto found = parts_.find(CanonicalText(name));
    if (found == parts_.end()) throw SlideError::missingPart(name);
    if (presentation_.storage && unchanged_.contains(CanonicalText(name))) {
        const Bytes bytes = presentation_.storage->archive().read(name);
        return MarkupNode::parse(bytes, name, presentation_.storage->limits());
    }
    return MarkupNode::parse(found->second, name,
                             presentation_.storage ? presentation_.storage->limits() : PackageLimits{});
}

void PPTXWriter::warning(const std::string& part, const std::string& element, const std::string& message,
                         std::optional<FeatureID> feature, std::optional<std::string> slideID,
                         std::optional<std::string> elementID) {
    std::optional<CanonicalText> slide;
    if (slideID) {
        slide = CanonicalText(*slideID);
    } else {
        for (const auto& [id, path] : slidePaths_) {
            if (path == CanonicalText(part)) {
                slide = id;
                break;
            }
        }
    }
    std::optional<CanonicalText> elementText;
    if (elementID) elementText = CanonicalText(*elementID);
    warnings_.add(SlideWarning::Code::rewrittenContent, part, element, message, feature, slide, elementText);
}

MarkupNode::Pointer PPTXWriter::relationships(std::string_view name) const {
    const std::string relsName = OPCPackage::relationshipPart(name);
    if (parts_.contains(CanonicalText(relsName))) return parse(relsName);
    return parseText("<Relationships xmlns=\"" + std::string(NS::rels) + "\"/>", relsName);
}

std::string PPTXWriter::addRelationship(MarkupNode& rels, std::string_view type, std::string_view target, bool external,
                                        bool strict) {
    const std::string storedTarget = external ? std::string(target) : OPCPackage::uri(target);
    const std::string storedType = type.starts_with("http")
                                       ? std::string(type)
                                       : std::string(strict ? NS::strictR : NS::r) + "/" + std::string(type);

    std::set<std::string> ids;
    for (const MarkupNode::Pointer& child : rels.children()) {
        const std::optional<std::string> id = child->attr("Id");
        const bool childExternal = child->attr("TargetMode") == std::optional<std::string>("External");
        if (child->attr("Type") == storedType && child->attr("Target") == storedTarget && childExternal == external) {
            if (id) return *id;
            break;
        }
    }
    for (const MarkupNode::Pointer& child : rels.children()) {
        if (const std::optional<std::string> id = child->attr("Id")) ids.insert(*id);
    }
    std::string id;
    for (std::int64_t n = 1;; ++n) {
        id = "kvrId" + std::to_string(n);
        if (!ids.contains(id)) break;
    }
    XMLElement relationship("Relationship");
    relationship.attr("xmlns", NS::rels).attr("Id", id).attr("Type", storedType).attr("Target", storedTarget);
    if (external) relationship.attr("TargetMode", "External");
    rels.content.emplace_back(parseText(relationship.empty(), "generated relationship"));
    return id;
}

std::string PPTXWriter::nextID(std::set<std::string>& ids) {
    for (std::int64_t n = 2;; ++n) {
        std::string id = std::to_string(n);
        if (ids.insert(id).second) return id;
    }
}

std::string PPTXWriter::linkID(const Link& link, MarkupNode& rels, bool strict) const {
    if (const auto* external = std::get_if<Link::External>(&link.payload)) {
        return addRelationship(rels, "hyperlink", external->target.str(), true, strict);
    }
    const CanonicalText& target = std::get<Link::Slide>(link.payload).target;
    const auto slide = slidePaths_.find(target);
    const CanonicalText part = slide != slidePaths_.end() ? slide->second : target;
    bool valid = parts_.contains(part);
    for (const auto& [id, path] : slidePaths_) valid = valid || path == part;
    if (!valid) throw SlideError::invalidModel("リンク先スライドがありません");
    return addRelationship(rels, "slide", "/" + part.str(), false, strict);
}

std::string PPTXWriter::imageID(const Image& image, MarkupNode& rels, bool strict) {
    std::string part;
    if (image.data && image.contentType) {
        const auto found = std::find_if(imageExtensions.begin(), imageExtensions.end(),
                                        [&](const auto& entry) { return entry.first == image.contentType->str(); });
        // Validation admits only the listed types; anything else is still
        // stored under a neutral extension rather than misnamed.
        part = unique("ppt/media", found != imageExtensions.end() ? found->second : "bin");
        parts_[CanonicalText(part)] = *image.data;
        unchanged_.erase(CanonicalText(part));
        overrides_[part] = image.contentType->str();
    } else if (image.path && parts_.contains(*image.path)) {
        part = image.path->str();
    } else {
        throw SlideError::invalidModel("画像bytesまたは元パーツがありません");
    }
    return addRelationship(rels, "image", "/" + part, false, strict);
}

void PPTXWriter::contentTypes() {
    MarkupNode::Pointer types;
    if (parts_.contains(CanonicalText("[Content_Types].xml"))) {
        types = parse("[Content_Types].xml");
    } else {
        const std::string defaults =
            XMLElement("Default")
                .attr("Extension", "rels")
                .attr("ContentType", "application/vnd.openxmlformats-package.relationships+xml")
                .empty() +
            XMLElement("Default").attr("Extension", "xml").attr("ContentType", "application/xml").empty();
        types = parseText(XMLElement("Types").attr("xmlns", NS::types).with(defaults), "[Content_Types].xml");
    }
    for (const auto& [name, type] : overrides_) {
        MarkupNode::Pointer existing;
        for (const MarkupNode::Pointer& child : types->children()) {
            const std::optional<std::string> partName = child->attr("PartName");
            if (!partName) continue;
            try {
                if (CanonicalText(OPCPackage::resolve(*partName, "")) == CanonicalText(name)) {
                    existing = child;
                    break;
                }
            } catch (const SlideError&) {
                // A part name that does not resolve names no part of ours.
            }
        }
        if (existing) {
            existing->set("ContentType", type);
        } else {
            const std::string element = XMLElement("Override")
                                            .attr("xmlns", NS::types)
                                            .attr("PartName", OPCPackage::uri("/" + name))
                                            .attr("ContentType", type)
                                            .empty();
            types->content.emplace_back(parseText(element, "[Content_Types].xml"));
        }
    }
    put("[Content_Types].xml", types->xml());
}

}  // namespace SlidePPTX
