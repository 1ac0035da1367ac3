/*
 * Carries the model's metadata into the core-properties part of the package being written. The
 * stored package is consulted just for that part's name; the content is parsed from the output,
 * changed field by field and put back under the same name. When no relationship leads to such a
 * part, a new one is generated and linked from the package root instead.
 */
#include "MetadataPatching.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>

#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "PartTemplates.hpp"
#include "RelationshipWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// The core-properties part the package's relationships lead to.
std::optional<std::string> corePropertiesOf(const Preservation& storage) {
    const OPCPackage package(storage.data(), storage.limits());
    for (const auto& [id, relationship] : package.relationships("")) {
        if (relationship.type == CanonicalText("core-properties") && relationship.path) {
            return relationship.path->str();
        }
    }
    return std::nullopt;
}

void addCoreProperties(OutputPackage& output, const Metadata& metadata) {
    const std::string part = output.unique("docProps", "xml");
    output.put(part, PPTXXML::core(metadata), ContentType::core);
    // Fetched rather than started empty, so that relationships the package root already has
    // survive the put below.
    const MarkupNode::Pointer packageRels = output.relationships("");
    addRelationship(*packageRels, std::string(NS::rels) + "/metadata/core-properties", "/" + part, false, false);
    output.put(OPCPackage::relationshipPart(""), packageRels->xml());
}

}  // namespace

void patchMetadata(WriterCore& writer, const Preservation& storage) {
    const Metadata& metadata = writer.presentation.metadata;
    const std::optional<std::string> corePart = corePropertiesOf(storage);
    if (!corePart) {
        addCoreProperties(writer.output, metadata);
        return;
    }

    // Throws when the output has no part of this name, so the stored parts must have been copied
    // in before.
    const MarkupNode::Pointer root = writer.output.parse(*corePart);
    const std::array<std::tuple<const char*, const std::optional<CanonicalText>*, std::string_view>, 5> fields = {{
        {"title", &metadata.title, NS::dc},
        {"subject", &metadata.subject, NS::dc},
        {"creator", &metadata.creator, NS::dc},
        {"description", &metadata.description, NS::dc},
        {"keywords", &metadata.keywords, NS::core},
    }};
    for (const auto& [name, value, ns] : fields) {
        const MarkupNode::Pointer existing = root->child(name, ns);
        // Replacing the content alone keeps the element's attributes and its place among its
        // siblings; with neither element nor value, nothing happens.
        if (existing && *value) {
            existing->content = {value->value().str()};
        } else if (existing) {
            // Compares pointers, so exactly the node found above goes and text between the
            // siblings stays.
            std::erase_if(root->content, [&](const MarkupNode::Content& content) {
                const auto* child = std::get_if<MarkupNode::Pointer>(&content);
                return child && *child == existing;
            });
        } else if (*value) {
            // The prefix is declared on the element itself, so the fragment parses alone and asks
            // nothing of the root's own declarations.
            const std::string xml = std::string("<kv:") + name + " xmlns:kv=\"" + std::string(ns) + "\">" +
                                    escapeXML(value->value().str()) + "</kv:" + name + ">";
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(xml.data());
            root->content.emplace_back(MarkupNode::parse(std::span(bytes, xml.size()), *corePart, PackageLimits{}));
        }
    }
    writer.output.put(*corePart, root->xml());
}

}  // namespace SlidePPTX
