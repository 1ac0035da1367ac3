/*
 * Collects the parts of a package being written and turns them into a ZIP. Parts copied from the
 * source start as empty entries marked unchanged, and their bytes stay in the source archive until
 * a put replaces the entry and clears the mark. Parsing and zipping both rely on that mark to tell
 * source content from written content. Content types handed to put are merely gathered, so
 * writeContentTypes has to run after the last typed put and before zip.
 */
#include <SlidePPTX/OutputPackage.hpp>

#include <utility>

#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>

#include "TreeEditing.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

void OutputPackage::copySource() {
    // Needs a source package, since the pointer is used without a check.
    for (const std::string& path : source_->archive().paths()) {
        // Names ending in a slash are ZIP directory entries, not parts.
        if (path.ends_with("/")) continue;
        parts_[CanonicalText(path)] = {};
        unchanged_.insert(CanonicalText(path));
    }
}

const Bytes* OutputPackage::written(const CanonicalText& name) const {
    const auto found = parts_.find(name);
    if (found == parts_.end() || unchanged_.contains(name)) return nullptr;
    return &found->second;
}

void OutputPackage::put(const std::string& name, std::string_view xml, std::optional<std::string> type) {
    parts_[CanonicalText(name)] = Bytes(xml.begin(), xml.end());
    unchanged_.erase(CanonicalText(name));
    // Without a type, one recorded earlier for this name stays in force.
    if (type) overrides_[name] = std::move(*type);
}

void OutputPackage::put(const CanonicalText& name, Bytes bytes) {
    parts_[name] = std::move(bytes);
    unchanged_.erase(name);
}

// The counter moves on with every try and is shared by all directories, so two calls differ even
// when the first name has not been put yet. With the counter at 4 and number 5 already taken in
// the directory, the result carries 6.
std::string OutputPackage::unique(std::string_view directory, std::string_view extension) {
    while (true) {
        ++counter_;
        std::string name =
            std::string(directory) + "/kelvara" + std::to_string(counter_) + "." + std::string(extension);
        if (!parts_.contains(CanonicalText(name))) return name;
    }
}

MarkupNode::Pointer OutputPackage::parse(const std::string& name) const {
    const auto found = parts_.find(CanonicalText(name));
    if (found == parts_.end()) throw SlideError::missingPart(name);
    if (source_ && unchanged_.contains(CanonicalText(name))) {
        const Bytes bytes = source_->archive().read(name);
        return MarkupNode::parse(bytes, name, source_->limits());
    }
    return MarkupNode::parse(found->second, name, source_ ? source_->limits() : PackageLimits{});
}

MarkupNode::Pointer OutputPackage::relationships(std::string_view name) const {
    const std::string relsName = OPCPackage::relationshipPart(name);
    // The tree returned is detached from the package: callers add to it and must put its XML back
    // themselves.
    if (parts_.contains(CanonicalText(relsName))) return parse(relsName);
    return parseGenerated("<Relationships xmlns=\"" + std::string(NS::rels) + "\"/>", relsName);
}

void OutputPackage::writeContentTypes() {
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
        types = parseGenerated(XMLElement("Types").attr("xmlns", NS::types).with(defaults), "[Content_Types].xml");
    }
    for (const auto& [name, type] : overrides_) {
        MarkupNode::Pointer existing;
        for (const MarkupNode::Pointer& child : types->children()) {
            const std::optional<std::string> partName = child->attr("PartName");
            if (!partName) continue;
            try {
                // Stored part names carry a leading slash and the gathered names do not, so both
                // are brought to one form before comparing.
                if (CanonicalText(OPCPackage::resolve(*partName, "")) == CanonicalText(name)) {
                    existing = child;
                    break;
                }
            } catch (const SlideError&) {
                // A part name that does not resolve names no part of ours.
            }
        }
        if (existing) {
            // Changed in place, so that the part does not end up with two Override elements.
            existing->set("ContentType", type);
        } else {
            const std::string element = XMLElement("Override")
                                            .attr("xmlns", NS::types)
                                            .attr("PartName", OPCPackage::uri("/" + name))
                                            .attr("ContentType", type)
                                            .empty();
            // The element declares the namespace itself because it is parsed on its own before
            // joining the tree.
            types->content.emplace_back(parseGenerated(element, "[Content_Types].xml"));
        }
    }
    put("[Content_Types].xml", types->xml());
}

Bytes OutputPackage::zip(bool compress) const {
    return ZIPWriter::write(parts_, compress, source_ ? &source_->archive() : nullptr, unchanged_);
}

}  // namespace SlidePPTX
