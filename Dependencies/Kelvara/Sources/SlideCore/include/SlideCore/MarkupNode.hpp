#pragma once
// The element tree every XML part of a package is read into, queried by the
// format readers and edited and written back by the PPTX writer. Parsing is
// defensive: a DTD or entity declaration is refused in every Unicode encoding
// before parsing, processing instructions are refused, and nesting depth and
// element count are bounded by PackageLimits. Prefixes are resolved while
// parsing, so element namespaces and attribute keys are stable URIs.
//
// Nodes are shared, not copied (std::shared_ptr); a tree belongs to one task
// at a time. Nodes hold their children and never point to their parents.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <SlideCore/AttributeMap.hpp>
#include <SlideCore/PackageLimits.hpp>

namespace SlideCore {

class MarkupNode {
public:
    using Pointer = std::shared_ptr<MarkupNode>;
    /// Character data, or a child element.
    using Content = std::variant<std::string, Pointer>;
    using TextMap = std::map<std::string, std::string>;

    /// The prefixes in scope at an element. Parsed elements under one scope
    /// share a single map; a change copies it first.
    using Scope = std::shared_ptr<const TextMap>;

    MarkupNode(std::string name, std::string namespaceURI, std::string qualifiedName, AttributeMap attributes = {},
               AttributeMap attributeNames = {}, Scope namespaces = nullptr);
    static Pointer make(std::string name, std::string namespaceURI, std::string qualifiedName,
                        AttributeMap attributes = {}, AttributeMap attributeNames = {}, TextMap namespaces = {});

    /// Parses one part. `part` names it in error texts. Throws
    /// SlideError::limitExceeded ("XMLの上限値が不正です" for limits below 1, "XML深さ/要素数: "
    /// + part for too many or too deeply nested elements),
    /// SlideError::invalidXML(part, detail), or Platform::CancellationError.
    static Pointer parse(std::span<const std::uint8_t> bytes, std::string_view part, const PackageLimits& limits);

    /// The single element of a snippet, parsed inside a wrapper that declares
    /// the prefixes a, p and r (Strict URIs when `strict`). Throws
    /// SlideError::invalidModel("生成XMLには一つのルートが必要です") unless
    /// there is exactly one, or the parse errors above (part "generated").
    static Pointer fragment(std::string_view snippet, bool strict = false);

    const std::string& name() const noexcept { return name_; }
    /// Empty when the element has no namespace.
    const std::string& namespaceURI() const noexcept { return namespaceURI_; }

    /// The name as written ("p:sld"), used when serializing.
    std::string qualifiedName;
    /// Values by key: the local name for an unprefixed attribute, else the
    /// prefix's namespace URI, "|" and the local name.
    AttributeMap attributes;
    /// The name as written for each attribute key that is not written as
    /// itself (a prefixed attribute's); any other attribute is written as its key.
    AttributeMap attributeNames;
    std::vector<Content> content;

    /// Every prefix in scope mapped to its URI; "" is the default namespace.
    const TextMap& namespaces() const noexcept;
    void setNamespace(const std::string& prefix, std::string uri);

    std::vector<Pointer> children() const;
    std::optional<std::string> attr(std::string_view key) const;
    /// The first child with this local name, in `ns` when given, else in
    /// PresentationML or DrawingML (either conformance class).
    Pointer child(std::string_view localName, std::optional<std::string_view> ns = std::nullopt) const;
    /// Every child with this local name in PresentationML or DrawingML.
    std::vector<Pointer> named(std::string_view localName) const;
    /// Every descendant (not this node) with this local name, in `ns` when
    /// given, else in PresentationML or DrawingML; document order.
    std::vector<Pointer> descendants(std::string_view localName,
                                     std::optional<std::string_view> ns = std::nullopt) const;
    /// All text of the node and its descendants, in document order.
    std::string text() const;
    bool isP() const;
    bool isA() const;
    /// A relationship attribute (r:id and the like), transitional first, then Strict.
    std::optional<std::string> rel(std::string_view localName) const;

    /// Stores the value under the key, written as the key, or removes it when
    /// there is no value.
    void set(const std::string& key, std::optional<std::string> value);
    /// Sets a relationship attribute written with the prefix "kvr".
    void setRel(const std::string& localName, std::string value, bool strict = false);
    /// Removes every PresentationML or DrawingML child with one of these local names.
    void remove(const std::set<std::string, std::less<>>& localNames);
    /// Replaces the first PresentationML or DrawingML child with this local
    /// name, or removes it when `node` is null. Without such a child a node is
    /// inserted at the front (`first`) or appended.
    void replace(std::string_view localName, Pointer node, bool first = false);

    /// The node as canonical text: declarations only where they differ from the
    /// enclosing element, namespaces and attributes sorted, explicit end tags,
    /// no XML declaration.
    std::string xml() const;

private:
    void serialize(std::string& out, const TextMap& parentNamespaces) const;

    std::string name_;
    std::string namespaceURI_;
    Scope namespaces_;
};

/// Escapes "&", "<", the double quote, ">" and CR for text and attribute values.
std::string escapeXML(std::string_view text);
/// escapeXML, and TAB and LF as character references too, so an attribute
/// value keeps them through a parser's whitespace normalisation.
std::string escapeXMLAttribute(std::string_view text);

}  // namespace SlideCore
