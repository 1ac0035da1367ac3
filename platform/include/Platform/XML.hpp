#pragma once
// An event-driven XML parser over expat. Documents with a DOCTYPE or entity
// declarations are refused; external entities are never loaded.
#include <cstddef>
#include <cstdint>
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
};

struct XMLParseOptions {
    /// With namespace processing, element and attribute names arrive as
    /// "<namespace URI> <local name>" (just the local name when unqualified);
    /// see splitNamespacedName.
    bool processNamespaces = false;
    /// Deeper nesting is refused.
    std::size_t maxDepth = 256;
};

/// (namespace URI, local name) of a name reported with namespace processing.
std::pair<std::string_view, std::string_view> splitNamespacedName(std::string_view name);

/// A document that is not well-formed or was refused. what() is the parser's
/// message followed by " at line L, column C".
class XMLParseError : public std::runtime_error {
public:
    XMLParseError(const std::string& description, std::size_t line, std::size_t column);
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::size_t line_;
    std::size_t column_;
};

/// Parses a whole document. Exceptions thrown by the handler stop the parse
/// and propagate unchanged.
void parseXML(std::span<const std::uint8_t> bytes, XMLHandler& handler, const XMLParseOptions& options = {});
void parseXML(std::string_view bytes, XMLHandler& handler, const XMLParseOptions& options = {});

}  // namespace Platform
