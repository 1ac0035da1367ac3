#include <SlidePPTX/PPTXWriter.hpp>

#include <algorithm>
#include <array>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ModelValidation.hpp>
#include <SlidePPTX/PPTXInventory.hpp>

#include "TreeEditing.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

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
    : presentation_(std::move(presentation)),
      format_(format),
      options_(options),
      output_(presentation_.storage ? &*presentation_.storage : nullptr) {}

WriteResult PPTXWriter::write() {
    Platform::checkCancellation();
    ModelValidation::presentation(presentation_);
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
        output_.copySource();
        slidePaths_ = storage.slidePaths();
        installClones();
        edit(storage);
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
    Bytes bytes = output_.zip(options_.compress);
    return WriteResult(std::make_shared<const Bytes>(std::move(bytes)), warnings_.result());
}

const PackageGraph& PPTXWriter::inventory(const Preservation& storage) {
    if (!inventory_) inventory_ = PPTXInventory::build(storage);
    return *inventory_;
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
    rels.content.emplace_back(parseGenerated(relationship.empty(), "generated relationship"));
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
    bool valid = output_.contains(part);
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
        output_.put(CanonicalText(part), *image.data);
        output_.setContentType(part, image.contentType->str());
    } else if (image.path && output_.contains(*image.path)) {
        part = image.path->str();
    } else {
        throw SlideError::invalidModel("画像bytesまたは元パーツがありません");
    }
    return addRelationship(rels, "image", "/" + part, false, strict);
}

}  // namespace SlidePPTX
