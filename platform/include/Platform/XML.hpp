#pragma once
// An event-driven XML parser over expat. Documents with a DOCTYPE or entity
// declarations are refused; external entities are never loaded.
#include <concepts>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

struct XMLAttribute {
    std::string name;   // as written, prefix included (without namespace processing)
    std::string value;  // decoded
};
using XMLAttributes = std::vector<XMLAttribute>;

/// The local part of a name as written (namespace processing off): the last
/// non-empty piece of the name split at ":" ("p:sldId" gives "sldId"). A name
/// with no such piece (empty, or only colons) is its own local name.
std::string_view localName(std::string_view qualifiedName) noexcept;

/// The value of the attribute with this exact name, or nullptr.
const std::string* findAttribute(const XMLAttributes& attributes, std::string_view name);

class XMLHandler {
public:
    virtual ~XMLHandler() = default;
    virtual void startElement(const std::string& name, const XMLAttributes& attributes);
    virtual void endElement(const std::string& name);
    /// Character data, CDATA sections included; may arrive in several pieces.
    virtual void characters(std::string_view text);
    /// With namespace processing: a declaration comes into scope just before
    /// the start of its element (an empty prefix for the default namespace, an
    /// empty URI for xmlns="") and leaves it just after the element's end.
    virtual void startNamespace(std::string_view prefix, std::string_view uri);
    virtual void endNamespace(std::string_view prefix);
    /// A processing instruction (the XML declaration is none).
    virtual void processingInstruction(std::string_view target, std::string_view data);
};

struct XMLParseOptions {
    /// With namespace processing, element and attribute names arrive as
    /// "<namespace URI> <local name>" (just the local name when unqualified);
    /// see splitNamespacedName.
    bool processNamespaces = false;
    /// With namespace processing, names also carry the prefix they were written
    /// with; they then arrive as URI, local name and prefix separated by U+0001,
    /// a character no XML document can hold; see splitQualifiedName.
    bool reportPrefixes = false;
    /// Deeper nesting is refused.
    std::size_t maxDepth = 256;
};

/// (namespace URI, local name) of a name reported with namespace processing.
std::pair<std::string_view, std::string_view> splitNamespacedName(std::string_view name);

/// A name reported with reportPrefixes: namespace URI (empty for none), local
/// name and prefix (empty for none).
struct XMLQualifiedName {
    std::string_view namespaceURI;
    std::string_view localName;
    std::string_view prefix;
};
XMLQualifiedName splitQualifiedName(std::string_view name);

/// A document that is not well-formed or was refused. what() is the parser's
/// message followed by " at line L, column C".
class XMLParseError : public std::runtime_error {
public:
    enum class Cause {
        malformed,      // not well-formed XML
        unboundPrefix,  // with namespace processing: a prefix used without a declaration
        refused,        // a DOCTYPE, an entity declaration or too deep a nesting
    };

    XMLParseError(const std::string& description, std::size_t line, std::size_t column, Cause cause = Cause::malformed,
                  int parserCode = 0);
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    Cause cause() const { return cause_; }
    /// Expat's code for the fault (an XML_Error), so that a caller can word it in
    /// its own language; 0 for a refusal.
    int parserCode() const { return parserCode_; }

private:
    std::size_t line_;
    std::size_t column_;
    Cause cause_;
    int parserCode_;
};

/// Parses a whole document. Exceptions thrown by the handler stop the parse
/// and propagate unchanged.
void parseXML(std::span<const std::uint8_t> bytes, XMLHandler& handler, const XMLParseOptions& options = {});
void parseXML(std::string_view bytes, XMLHandler& handler, const XMLParseOptions& options = {});

/// Parses as parseXML does (the same refusals and errors) up to the root element's start tag,
/// which the handler receives, and no further: what follows it is never read. Bytes that end
/// before the root's start tag is complete fail as parseXML fails on them. Uses the thread's
/// reusable parser.
void parseXMLRoot(std::span<const std::uint8_t> bytes, XMLHandler& handler, const XMLParseOptions& options = {});

/// One attribute of a start tag: its name as written and its decoded value.
struct XMLAttributeView {
    std::string_view name;
    std::string_view value;
};

/// The attributes of one start tag as views into the parser's own buffers (names as written,
/// values decoded): valid only during the startElement call that receives them.
class XMLAttributeList {
public:
    explicit XMLAttributeList(std::span<const XMLAttributeView> attributes) noexcept : attributes_(attributes) {}
    /// The value of the attribute with this exact name, or none.
    std::optional<std::string_view> find(std::string_view name) const;
    /// Calls f(name, value) for each attribute in document order.
    template <class F>
    void forEach(F&& f) const {
        for (const XMLAttributeView& attribute : attributes_) f(attribute.name, attribute.value);
    }

private:
    std::span<const XMLAttributeView> attributes_;
};

/// A handler for the allocation-free parse: names, attributes and text arrive as views that are
/// valid only during the call.
class XMLEventHandler {
public:
    virtual ~XMLEventHandler() = default;
    virtual void startElement(std::string_view name, const XMLAttributeList& attributes);
    virtual void endElement(std::string_view name);
    /// Character data, CDATA sections included; may arrive in several pieces.
    virtual void characters(std::string_view text);
};

/// Parses a whole document without namespace processing, as parseXML does (the same refusals
/// and errors), but builds no strings: the thread's one reusable parser is fed the document in
/// pieces and the handler sees views. Exceptions thrown by the handler propagate unchanged.
void parseXMLEvents(std::span<const std::uint8_t> bytes, XMLEventHandler& handler, std::size_t maxDepth = 256);

/// Parses as above, with the same events, refusals and errors, but reads the document first with
/// a strict reader of our own, several times expat's speed. That reader leaves to expat whatever
/// it does not judge itself (an encoding other than UTF-8, a document type, names beyond ASCII,
/// any fault), possibly after giving the handler some events: expat then reads the whole document
/// into the handler that `restart` returns, which must not have seen any of it.
void parseXMLEvents(std::span<const std::uint8_t> bytes, XMLEventHandler& handler,
                    const std::function<XMLEventHandler&()>& restart, std::size_t maxDepth = 256);

/// The fast parse for a handler that can be copied: a copy taken before the parse is what the
/// handler goes back to when expat has to read the document again.
template <class Handler>
requires std::derived_from<Handler, XMLEventHandler> && std::copyable<Handler>
void parseXMLEventsQuickly(std::span<const std::uint8_t> bytes, Handler& handler, std::size_t maxDepth = 256) {
    const Handler fresh = handler;
    parseXMLEvents(
        bytes, handler,
        [&]() -> XMLEventHandler& {
            handler = fresh;
            return handler;
        },
        maxDepth);
}

}  // namespace Platform
