#include "AdvancedReading.hpp"

// Slide content the model carries for writing back rather than interprets:
// transitions, animation timing, media references, legacy comments and
// opaque native features. Each result keeps its source XML; nothing here
// plays, decodes or evaluates anything, and every reader says so in a warning.

#include <set>
#include <string>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>

#include "ExtensionNamespaces.hpp"
#include "PartReferences.hpp"
#include "UnsignedDecimal.hpp"
#include "ValueReading.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

bool isPresentation(const MarkupNode& node, std::string_view name) {
    return node.isP() && node.name() == name;
}

// The first PresentationML child with this local name, in either conformance class.
Node presentationChild(const MarkupNode& node, std::string_view name) {
    for (const Node& child : node.children()) {
        if (isPresentation(*child, name)) return child;
    }
    return nullptr;
}

std::optional<CanonicalText> attributeText(const MarkupNode& node, std::string_view key) {
    const std::optional<std::string> value = node.attr(key);
    if (!value) return std::nullopt;
    return CanonicalText(*value);
}

// The element's own character data, not that of its descendants.
std::optional<CanonicalText> directText(const MarkupNode& node) {
    std::string text;
    for (const MarkupNode::Content& item : node.content) {
        if (const auto* chunk = std::get_if<std::string>(&item)) text += *chunk;
    }
    if (text.empty()) return std::nullopt;
    return CanonicalText(std::move(text));
}

std::optional<std::uint32_t> transitionTime(const std::optional<std::string>& value, std::string_view part) {
    if (!value) return std::nullopt;
    const std::optional<std::uint32_t> milliseconds = unsignedDecimal32(*value);
    if (!milliseconds) throw SlideError::corruptedPackage("不正なtransition時刻: " + std::string(part));
    return milliseconds;
}

// What a media element may point at.
struct MediaClass {
    MediaReference::Kind kind;
    std::set<std::string_view> types;
};

std::optional<MediaClass> mediaClass(const MarkupNode& node) {
    if (node.isA() && (node.name() == "audioFile" || node.name() == "wavAudioFile")) {
        return MediaClass{MediaReference::Kind::audio, {"audio", "media"}};
    }
    if (node.isA() && (node.name() == "videoFile" || node.name() == "quickTimeFile")) {
        return MediaClass{MediaReference::Kind::video, {"video", "media"}};
    }
    if (node.namespaceURI() == ExtensionNS::p14 && node.name() == "media") {
        return MediaClass{MediaReference::Kind::media, {"audio", "video", "media"}};
    }
    return std::nullopt;
}

// Authors of the presentation's legacy comments, by their id as written.
struct CommentAuthor {
    std::optional<CanonicalText> name;
    std::optional<CanonicalText> initials;
};

bool isCommentRelationship(const Relationship& relationship) {
    const std::string_view type = relationship.type;
    return type == "comments" || type == "comment" || type == ExtensionNS::threadedCommentsRelationship;
}

}  // namespace

std::optional<SlideTransition> readTransition(const ReaderCore& reader, const Node& transition, std::string_view part,
                                              const std::string& slideID) {
    if (!transition) return std::nullopt;
    SlideTransition result;
    for (const Node& child : transition->children()) {
        if (child->isP() && (child->name() == "sndAc" || child->name() == "extLst")) continue;
        result.effect = child->name();
        result.effectNamespace = child->namespaceURI();
        break;
    }
    reader.warnings->add(SlideWarning::Code::unsupportedContent, part, "transition",
                         "遷移の記述を読みます。固有効果の再生は行いません", FeatureID("ANI-001"), slideID,
                         std::nullopt);
    result.speed = attributeText(*transition, "spd");
    if (const std::optional<std::string> click = transition->attr("advClick")) {
        result.advanceOnClick = !(*click == "0" || *click == "false" || *click == "off");
    }
    result.advanceAfterMilliseconds = transitionTime(transition->attr("advTm"), part);
    result.durationMilliseconds = transitionTime(transition->attr(std::string(ExtensionNS::p14) + "|dur"), part);
    result.rawXML = transition->xml();
    return result;
}

std::optional<SlideTiming> readTiming(const ReaderCore& reader, const Node& timing, std::string_view part,
                                      const std::string& slideID) {
    if (!timing) return std::nullopt;
    std::vector<CanonicalText> targets;
    // Build lists, triggers and conditions stay generic nodes: nothing is evaluated.
    const auto project = [&targets](const auto& self, const MarkupNode& node) -> TimingNode {
        Platform::checkCancellation();
        if (isPresentation(node, "spTgt")) {
            if (const std::optional<std::string> spid = node.attr("spid")) targets.emplace_back(*spid);
        }
        TimingNode result{node.name(), node.namespaceURI()};
        for (const auto& [key, value] : node.attributes) result.attributes.emplace(key, value);
        result.text = directText(node);
        for (const Node& child : node.children()) result.children.push_back(self(self, *child));
        return result;
    };
    TimingNode root = project(project, *timing);
    reader.warnings->add(SlideWarning::Code::unsupportedContent, part, "timing",
                         "時間構造・対象・パラメータを読みます。再生・トリガー評価は行いません", FeatureID("ANI-005"),
                         slideID, std::nullopt);
    return SlideTiming{std::move(root), std::move(targets), timing->xml()};
}

std::optional<std::vector<MediaReference>> readMedia(const ReaderCore& reader, const Node& in,
                                                     const Relationships& rels, std::string_view part) {
    if (!in) return std::nullopt;
    std::vector<MediaReference> found;
    const auto visit = [&](const auto& self, const MarkupNode& node) -> void {
        Platform::checkCancellation();
        if (const std::optional<MediaClass> media = mediaClass(node)) {
            std::optional<std::string> id = node.rel("embed");
            if (!id) id = node.rel("link");
            if (!id) throw SlideError::invalidRelationship(std::string(part), "メディア参照がありません");
            const auto relationship = rels.find(CanonicalText(*id));
            if (relationship == rels.end()) {
                throw SlideError::invalidRelationship(std::string(part), "型または参照先が不正: " + *id);
            }
            const std::string_view type = relationship->second.type;
            if (!media->types.contains(type) && type != ExtensionNS::mediaRelationship) {
                throw SlideError::invalidRelationship(std::string(part), "メディア参照型が不正です");
            }
            std::optional<CanonicalText> contentType;
            if (const std::optional<CanonicalText>& path = relationship->second.path) {
                const auto extra = reader.extraTypes.find(*path);
                if (extra != reader.extraTypes.end()) {
                    contentType = extra->second;
                } else if (const std::optional<std::string> declared = reader.package.type(*path)) {
                    contentType = *declared;
                }
            }
            found.push_back(MediaReference{media->kind, referenceTo(relationship->second), contentType, node.xml()});
            reader.warnings->add(SlideWarning::Code::unsupportedContent, part, node.name(),
                                 "メディア参照を読みます。デコード・再生は行いません", std::nullopt, std::nullopt,
                                 std::nullopt);
        }
        // Media elements may also sit inside extension lists of media elements.
        for (const Node& child : node.children()) self(self, *child);
    };
    visit(visit, *in);
    if (found.empty()) return std::nullopt;
    return found;
}

CommentsAndFeatures readComments(const ReaderCore& reader, const Relationships& rels, std::string_view part,
                                 const std::string& slideID) {
    // The map is ordered by id, so "rId10" comes before "rId2" as the format's readers expect.
    std::vector<const Relationship*> selected;
    for (const auto& [id, relationship] : rels) {
        if (isCommentRelationship(relationship)) selected.push_back(&relationship);
    }
    CommentsAndFeatures result;
    if (selected.empty()) return result;

    std::map<CanonicalText, CommentAuthor> authors;
    for (const auto& [id, relationship] : reader.relationships(reader.package.mainPart())) {
        if (relationship.type != "commentAuthors") continue;
        if (relationship.isExternal()) throw SlideError::invalidRelationship(std::string(part), "外部commentAuthors");
        const std::string& path = *relationship.path;
        const Node root = reader.tree(path);
        if (!isPresentation(*root, "cmAuthorLst")) {
            result.native.push_back(readNativeFeature(reader, root, reader.relationships(path), path));
            continue;
        }
        for (const Node& author : root->children()) {
            if (!isPresentation(*author, "cmAuthor")) continue;
            const std::optional<std::string> authorID = author->attr("id");
            if (!authorID || !unsignedDecimal32(*authorID) || authors.contains(CanonicalText(*authorID))) {
                throw SlideError::corruptedPackage("comment作者ID不正または重複");
            }
            authors.emplace(*authorID,
                            CommentAuthor{attributeText(*author, "name"), attributeText(*author, "initials")});
        }
    }

    for (const Relationship* relationship : selected) {
        if (relationship->isExternal()) throw SlideError::invalidRelationship(std::string(part), "外部comments");
        const std::string& path = *relationship->path;
        const Node root = reader.tree(path);
        result.native.push_back(readNativeFeature(reader, root, reader.relationships(path), path));
        if (!isPresentation(*root, "cmLst")) {
            reader.warnings->add(SlideWarning::Code::unsupportedContent, path, root->name(),
                                 "このコメント形式の意味は未解釈です。XMLと参照を保持します", std::nullopt, slideID,
                                 std::nullopt);
            continue;
        }
        // Identity is the pair as written, so "01" and "1" are different comments.
        std::set<std::string> identities;
        for (const Node& comment : root->children()) {
            if (!isPresentation(*comment, "cm")) continue;
            const std::optional<std::string> authorID = comment->attr("authorId");
            const std::optional<std::string> index = comment->attr("idx");
            const Node text = presentationChild(*comment, "text");
            if (!authorID || !index || !unsignedDecimal32(*authorID) || !unsignedDecimal32(*index) || !text ||
                !identities.insert(*authorID + "/" + *index).second) {
                throw SlideError::corruptedPackage("commentの必須値・identityが不正");
            }
            SlideComment read;
            read.id = *index;
            read.authorID = *authorID;
            const auto author = authors.find(CanonicalText(*authorID));
            if (author != authors.end()) {
                read.authorName = author->second.name;
                read.authorInitials = author->second.initials;
            }
            read.dateTime = attributeText(*comment, "dt");
            if (const Node position = presentationChild(*comment, "pos")) {
                // Positions are stored in eighths of a point.
                if (const auto x = finiteNumber(position->attr("x"), path, "comment x")) read.x = *x * 0.125;
                if (const auto y = finiteNumber(position->attr("y"), path, "comment y")) read.y = *y * 0.125;
            }
            read.text = text->text();
            read.part = path;
            read.rawXML = comment->xml();
            result.comments.push_back(std::move(read));
            if (author == authors.end()) {
                reader.warnings->add(SlideWarning::Code::unsupportedContent, path, "cm",
                                     "コメント作者の参照が未解決です", std::nullopt, slideID, std::nullopt);
            }
            for (const Node& child : comment->children()) {
                if (isPresentation(*child, "text") || isPresentation(*child, "pos")) continue;
                reader.warnings->add(SlideWarning::Code::unsupportedContent, path, child->name(),
                                     "コメントの追加属性はXMLで保持します", std::nullopt, slideID, std::nullopt);
            }
        }
    }
    return result;
}

NativeFeatureDescriptor readNativeFeature(const ReaderCore& reader, const Node& element, const Relationships& rels,
                                          std::string_view part) {
    NativeFeatureDescriptor descriptor{part, element->name(), element->namespaceURI(), element->xml()};
    std::set<std::string> seen;
    const auto visit = [&](const auto& self, const MarkupNode& node) -> void {
        Platform::checkCancellation();
        // The attribute map is ordered by key, so references follow key order within an element.
        for (const auto& [key, id] : node.attributes) {
            if (!isRelationshipKey(key) || !seen.insert(id).second) continue;
            const auto relationship = rels.find(CanonicalText(id));
            if (relationship != rels.end()) {
                descriptor.references.push_back(referenceTo(relationship->second));
                continue;
            }
            descriptor.references.push_back(PartReference{id});
            reader.warnings->add(SlideWarning::Code::unsupportedContent, part, node.name(),
                                 "未知内容の参照先が未解決です。参照IDを保持します", std::nullopt, std::nullopt,
                                 std::nullopt);
        }
        for (const Node& child : node.children()) self(self, *child);
    };
    visit(visit, *element);
    return descriptor;
}

}  // namespace SlidePPTX
