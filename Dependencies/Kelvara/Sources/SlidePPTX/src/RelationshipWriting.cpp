#include "RelationshipWriting.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>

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

}  // namespace

std::string addRelationship(MarkupNode& rels, std::string_view type, std::string_view target, bool external,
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

std::string linkID(const WriterCore& writer, const Link& link, MarkupNode& rels, bool strict) {
    if (const auto* external = std::get_if<Link::External>(&link.payload)) {
        return addRelationship(rels, "hyperlink", external->target.str(), true, strict);
    }
    const CanonicalText& target = std::get<Link::Slide>(link.payload).target;
    const auto slide = writer.slidePaths.find(target);
    const CanonicalText part = slide != writer.slidePaths.end() ? slide->second : target;
    bool valid = writer.output.contains(part);
    for (const auto& [id, path] : writer.slidePaths) valid = valid || path == part;
    if (!valid) throw SlideError::invalidModel("リンク先スライドがありません");
    return addRelationship(rels, "slide", "/" + part.str(), false, strict);
}

std::string imageID(WriterCore& writer, const Image& image, MarkupNode& rels, bool strict) {
    std::string part;
    if (image.data && image.contentType) {
        const auto found = std::find_if(imageExtensions.begin(), imageExtensions.end(),
                                        [&](const auto& entry) { return entry.first == image.contentType->str(); });
        // Validation admits only the listed types; anything else is still
        // stored under a neutral extension rather than misnamed.
        part = writer.output.unique("ppt/media", found != imageExtensions.end() ? found->second : "bin");
        writer.output.put(CanonicalText(part), *image.data);
        writer.output.setContentType(part, image.contentType->str());
    } else if (image.path && writer.output.contains(*image.path)) {
        part = image.path->str();
    } else {
        throw SlideError::invalidModel("画像bytesまたは元パーツがありません");
    }
    return addRelationship(rels, "image", "/" + part, false, strict);
}

}  // namespace SlidePPTX
