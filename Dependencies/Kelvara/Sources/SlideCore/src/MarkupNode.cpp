/*
 * Holds a tree of markup elements whose content mixes text and shared child nodes, and supports
 * searching, editing and writing it out. Attributes are stored under a key, the local name or a
 * namespace URI, "|" and the local name, while attributeNames keeps the spelling to write. Each
 * node carries its full prefix map, which may be shared between nodes, and serialization compares
 * it with the parent's to decide which declarations to write.
 */
#include "SlideCore/MarkupNode.hpp"

#include <algorithm>
#include <utility>

#include <Platform/XMLEscaping.hpp>

#include "SlideCore/NS.hpp"

namespace SlideCore {
namespace {

// Gives null both for a text item and for an empty pointer, so callers need one test.
const MarkupNode* elementOf(const MarkupNode::Content& item) {
    const auto* node = std::get_if<MarkupNode::Pointer>(&item);
    return node ? node->get() : nullptr;
}

// Without a namespace, any that NS::isPresentationOrDrawing accepts will do. An empty string is
// still a given namespace and matches only elements whose URI is empty.
bool matches(const MarkupNode& node, std::string_view localName, std::optional<std::string_view> ns) {
    if (node.name() != localName) return false;
    return ns ? node.namespaceURI() == *ns : NS::isPresentationOrDrawing(node.namespaceURI());
}

// Markup written by the model escapes '"', '>' and carriage returns everywhere, as it always has.
void appendEscaped(std::string& out, std::string_view text, bool inAttribute) {
    const auto context =
        inAttribute ? Platform::XMLEscapeContext::attributeInDoubleQuotes : Platform::XMLEscapeContext::text;
    Platform::appendEscapedXML(out, text, {context, Platform::XMLEscapeExtent::withQuotesAndReturns});
}

// Joins text depth first with no separator: "a", a child holding "b", then "c" give "abc".
void collectText(const MarkupNode& node, std::string& out) {
    for (const MarkupNode::Content& item : node.content) {
        if (const auto* text = std::get_if<std::string>(&item)) {
            out += *text;
        } else if (const MarkupNode* child = elementOf(item)) {
            collectText(*child, out);
        }
    }
}

// Lists a match before its own descendants and still searches inside it, so nested matches are
// found too. The starting node is not tested.
void collectDescendants(const MarkupNode& node, std::string_view localName, std::optional<std::string_view> ns,
                        std::vector<MarkupNode::Pointer>& out) {
    for (const MarkupNode::Content& item : node.content) {
        const auto* child = std::get_if<MarkupNode::Pointer>(&item);
        if (!child || !*child) continue;
        if (matches(**child, localName, ns)) out.push_back(*child);
        collectDescendants(**child, localName, ns, out);
    }
}

}  // namespace

MarkupNode::MarkupNode(std::string name, std::string namespaceURI, std::string qualifiedName_, AttributeMap attributes_,
                       AttributeMap attributeNames_, Scope namespaces)
    : qualifiedName(std::move(qualifiedName_)),
      attributes(std::move(attributes_)),
      attributeNames(std::move(attributeNames_)),
      name_(std::move(name)),
      namespaceURI_(std::move(namespaceURI)),
      namespaces_(std::move(namespaces)) {}

MarkupNode::Pointer MarkupNode::make(std::string name, std::string namespaceURI, std::string qualifiedName,
                                     AttributeMap attributes, AttributeMap attributeNames, TextMap namespaces) {
    return std::make_shared<MarkupNode>(std::move(name), std::move(namespaceURI), std::move(qualifiedName),
                                        std::move(attributes), std::move(attributeNames),
                                        std::make_shared<const TextMap>(std::move(namespaces)));
}

// A node without a map reads as having no prefixes. The returned reference must not be kept across
// setNamespace, which may release the map behind it.
const MarkupNode::TextMap& MarkupNode::namespaces() const noexcept {
    static const TextMap none;
    return namespaces_ ? *namespaces_ : none;
}

void MarkupNode::setNamespace(const std::string& prefix, std::string uri) {
    // The map may be shared with other elements, so a changed copy replaces it for this node only.
    // Existing children keep their own maps.
    auto changed = std::make_shared<TextMap>(namespaces());
    (*changed)[prefix] = std::move(uri);
    namespaces_ = std::move(changed);
}

// The list is a copy but its pointers are shared: editing a returned node edits the tree, while
// changing the list does not.
std::vector<MarkupNode::Pointer> MarkupNode::children() const {
    std::vector<Pointer> result;
    for (const Content& item : content) {
        if (const auto* node = std::get_if<Pointer>(&item); node && *node) result.push_back(*node);
    }
    return result;
}

// An absent attribute gives no value, which differs from one present with an empty string.
std::optional<std::string> MarkupNode::attr(std::string_view key) const {
    const auto found = attributes.find(key);
    if (found == attributes.end()) return std::nullopt;
    return found->second;
}

MarkupNode::Pointer MarkupNode::child(std::string_view localName, std::optional<std::string_view> ns) const {
    for (const Content& item : content) {
        const auto* node = std::get_if<Pointer>(&item);
        if (node && *node && matches(**node, localName, ns)) return *node;
    }
    return nullptr;
}

std::vector<MarkupNode::Pointer> MarkupNode::named(std::string_view localName) const {
    std::vector<Pointer> result;
    for (const Pointer& node : children()) {
        if (matches(*node, localName, std::nullopt)) result.push_back(node);
    }
    return result;
}

std::vector<MarkupNode::Pointer> MarkupNode::descendants(std::string_view localName,
                                                         std::optional<std::string_view> ns) const {
    std::vector<Pointer> result;
    collectDescendants(*this, localName, ns, result);
    return result;
}

std::string MarkupNode::text() const {
    std::string result;
    collectText(*this, result);
    return result;
}

bool MarkupNode::isP() const {
    return namespaceURI_ == NS::p || namespaceURI_ == NS::strictP;
}

bool MarkupNode::isA() const {
    return namespaceURI_ == NS::a || namespaceURI_ == NS::strictA;
}

std::optional<std::string> MarkupNode::rel(std::string_view localName) const {
    // The key for "id" is the URI in NS::r followed by "|id"; the strict URI is tried only when
    // that attribute is absent.
    if (auto value = attr(std::string(NS::r) + "|" + std::string(localName))) return value;
    return attr(std::string(NS::strictR) + "|" + std::string(localName));
}

void MarkupNode::set(const std::string& key, std::optional<std::string> value) {
    // With its recorded spelling gone, the attribute is written under the key itself. That suits
    // an unprefixed key; setRel records a spelling for a key that holds a URI.
    attributeNames.erase(key);
    if (value) {
        attributes.insert_or_assign(key, std::move(*value));
    } else {
        attributes.erase(key);
    }
}

void MarkupNode::setRel(const std::string& localName, std::string value, bool strict) {
    const std::string uri(strict ? NS::strictR : NS::r);
    const std::string key = uri + "|" + localName;
    attributes.insert_or_assign(key, std::move(value));
    attributeNames.insert_or_assign(key, "kvr:" + localName);
    // The spelling recorded above uses this prefix, so it must be bound on this node to the same
    // URI as in the key.
    setNamespace("kvr", uri);
}

// Drops matching direct children only; text and elements in other namespaces stay.
void MarkupNode::remove(const std::set<std::string, std::less<>>& localNames) {
    std::erase_if(content, [&](const Content& item) {
        const MarkupNode* node = elementOf(item);
        return node && localNames.contains(node->name()) && NS::isPresentationOrDrawing(node->namespaceURI());
    });
}

// Acts on the first matching child only: a node takes its place, and null deletes it. With no
// match, a node is inserted at the front or the end and null changes nothing. The new node's own
// name is not compared with localName.
void MarkupNode::replace(std::string_view localName, Pointer node, bool first) {
    const auto found = std::find_if(content.begin(), content.end(), [&](const Content& item) {
        const MarkupNode* element = elementOf(item);
        return element && matches(*element, localName, std::nullopt);
    });
    if (found != content.end()) {
        if (node) {
            *found = std::move(node);
        } else {
            content.erase(found);
        }
    } else if (node) {
        content.insert(first ? content.begin() : content.end(), Content(std::move(node)));
    }
}

std::string MarkupNode::xml() const {
    std::string out;
    // Starting from an empty parent map makes this node declare every prefix in its scope except
    // "xml", so a subtree can stand alone.
    serialize(out, {});
    return out;
}

void MarkupNode::serialize(std::string& out, const TextMap& parentNamespaces) const {
    out += '<';
    out += qualifiedName;
    for (const auto& [prefix, uri] : namespaces()) {
        // XML binds this prefix by itself, so it needs no declaration.
        if (prefix == "xml") continue;
        const auto inherited = parentNamespaces.find(prefix);
        // If the parent binds a to U1 and this node binds a to U1 and b to U2, only b is declared.
        // A prefix rebound to another URI is declared again.
        if (inherited != parentNamespaces.end() && inherited->second == uri) continue;
        out += prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix + "=\"";
        appendEscaped(out, uri, true);
        out += '"';
    }
    for (const auto& [key, value] : attributes) {
        const auto written = attributeNames.find(key);
        out += ' ';
        out += written == attributeNames.end() ? key : written->second;
        out += "=\"";
        appendEscaped(out, value, true);
        out += '"';
    }
    // An element without content still gets separate start and end tags.
    out += '>';
    for (const Content& item : content) {
        if (const auto* text = std::get_if<std::string>(&item)) {
            appendEscaped(out, *text, false);
        } else if (const MarkupNode* child = elementOf(item)) {
            // Children are compared with this node's full map, not just with the declarations
            // written here, since inherited prefixes are in scope for them too.
            child->serialize(out, namespaces());
        }
    }
    out += "</";
    out += qualifiedName;
    out += '>';
}

std::string escapeXML(std::string_view text) {
    std::string out;
    // A lower bound that avoids early regrowth; escaping can make the result longer.
    out.reserve(text.size());
    appendEscaped(out, text, false);
    return out;
}

// For a value placed between double quotes, which the caller writes.
std::string escapeXMLAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, true);
    return out;
}

}  // namespace SlideCore
