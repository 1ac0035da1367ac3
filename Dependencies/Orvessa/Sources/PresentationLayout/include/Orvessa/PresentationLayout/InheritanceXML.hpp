#pragma once
// The raw XML element tree of one package part, as the inheritance resolver
// and the layout builder re-read it: what the typed reader leaves out
// (placeholders of layouts and masters, colour maps, backgrounds, style
// matrices, chart and gradient details). Lookups know the DrawingML and
// PresentationML namespaces in their transitional and strict forms.
//
// A tree is built once by parse() and read-only afterwards; nodes are owned by
// their parent, so a node pointer stays valid as long as its root is held.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvessa::PresentationLayout {

class InheritanceXML {
public:
    /// Local name, without prefix.
    std::string name;
    /// Empty when the element is in no namespace.
    std::string namespaceURI;
    /// A prefixed attribute whose prefix is in scope is keyed "<namespace URI>|<local name>";
    /// every other attribute by its name as written ("id", "idx", an unbound "x:y").
    std::map<std::string, std::string> attributes;
    std::vector<InheritanceXML> children;
    /// Character data and CDATA directly inside this element, in document order.
    std::string text;

    /// Parses one part. Throws Platform::CancellationError (checked before,
    /// at every start tag and after), SlideError::invalidXML(part, ...) for a
    /// DTD or entity declaration anywhere in the bytes (in UTF-8, UTF-16 or
    /// UTF-32), an unbound element prefix or malformed XML, and
    /// LayoutError::limitExceeded("継承XMLの深さ・要素数") beyond 1,000,000
    /// elements or 128 levels of nesting. No partial tree escapes.
    static std::shared_ptr<const InheritanceXML> parse(std::span<const std::uint8_t> bytes, const std::string& part);
    /// The same over the UTF-8 bytes of a stored text (raw XML the model keeps).
    static std::shared_ptr<const InheritanceXML> parse(std::string_view text, const std::string& part);

    static constexpr int maxDepth = 128;
    static constexpr long maxElements = 1'000'000;

    /// The first child with this local name in the DrawingML or PresentationML
    /// main namespace (either form); children in other namespaces never match.
    const InheritanceXML* child(std::string_view localName) const;
    /// Every child child() would accept, in document order.
    std::vector<const InheritanceXML*> named(std::string_view localName) const;
    const std::string* attr(std::string_view key) const;
    /// The attribute as a whole finite number (decimal or hexadecimal, sign and
    /// exponent allowed, no surrounding spaces).
    std::optional<double> number(std::string_view key) const;
    /// "1", "true", "on" and "0", "false", "off"; any other text is absent.
    std::optional<bool> boolean(std::string_view key) const;
    /// An attribute in the relationships namespace, transitional form first.
    const std::string* relationship(std::string_view localName) const;

    /// The cNvPr id of a shape-like element (sp, pic, grpSp, graphicFrame,
    /// cxnSp), read from its first PresentationML child named "nv…" only.
    const std::string* shapeID() const;
    /// The ph element of that same first "nv…" child.
    const InheritanceXML* placeholder() const;
    /// The shapes of a slide, layout or master root: the shape tree's children
    /// without nvGrpSpPr and grpSpPr (in any namespace).
    std::vector<const InheritanceXML*> shapes() const;
    /// The members of a group (grpSp): its children without nvGrpSpPr and grpSpPr.
    std::vector<const InheritanceXML*> members() const;
    /// The xfrm of spPr (or grpSpPr), else the element's own xfrm.
    const InheritanceXML* transform() const;

    /// True for the DrawingML main namespace, either form.
    static bool isDrawing(std::string_view uri);
    bool isDrawingElement(std::string_view localName) const { return name == localName && isDrawing(namespaceURI); }
};

}  // namespace Orvessa::PresentationLayout
