#include "Platform/XML.hpp"

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <optional>

#include <expat.h>

namespace Platform {

void XMLHandler::startElement(const std::string&, const XMLAttributes&) {}
void XMLHandler::endElement(const std::string&) {}
void XMLHandler::characters(std::string_view) {}
void XMLHandler::startNamespace(std::string_view, std::string_view) {}
void XMLHandler::endNamespace(std::string_view) {}
void XMLHandler::processingInstruction(std::string_view, std::string_view) {}

std::string_view localName(std::string_view qualifiedName) noexcept {
    const auto last = qualifiedName.find_last_not_of(':');
    if (last == std::string_view::npos) return qualifiedName;
    const auto colon = qualifiedName.rfind(':', last);
    const auto start = colon == std::string_view::npos ? 0 : colon + 1;
    return qualifiedName.substr(start, last + 1 - start);
}

const std::string* findAttribute(const XMLAttributes& attributes, std::string_view name) {
    for (const auto& attribute : attributes) {
        if (attribute.name == name) return &attribute.value;
    }
    return nullptr;
}

std::pair<std::string_view, std::string_view> splitNamespacedName(std::string_view name) {
    // Local names never hold a space, so the last one separates the URI.
    const auto separator = name.rfind(' ');
    if (separator == std::string_view::npos) return {std::string_view(), name};
    return {name.substr(0, separator), name.substr(separator + 1)};
}

namespace {
constexpr char tripletSeparator = '\x01';
}  // namespace

XMLQualifiedName splitQualifiedName(std::string_view name) {
    XMLQualifiedName parts;
    const auto first = name.find(tripletSeparator);
    if (first == std::string_view::npos) {
        parts.localName = name;
        return parts;
    }
    parts.namespaceURI = name.substr(0, first);
    const std::string_view rest = name.substr(first + 1);
    const auto second = rest.find(tripletSeparator);
    parts.localName = rest.substr(0, second);
    if (second != std::string_view::npos) parts.prefix = rest.substr(second + 1);
    return parts;
}

XMLParseError::XMLParseError(const std::string& description, std::size_t line, std::size_t column, Cause cause)
    : std::runtime_error(description + " at line " + std::to_string(line) + ", column " + std::to_string(column)),
      line_(line),
      column_(column),
      cause_(cause) {}

namespace {

// Chunks handed to expat, whose length parameter is an int.
constexpr std::size_t maxChunk = std::size_t{1} << 30;

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

class ExpatParser {
public:
    ExpatParser(XMLHandler& handler, const XMLParseOptions& options)
        : handler_(handler), maxDepth_(options.maxDepth), parser_(create(options)) {
        if (!parser_) throw std::bad_alloc();
        XML_Parser parser = parser_.get();
        XML_SetUserData(parser, this);
        if (options.processNamespaces && options.reportPrefixes) XML_SetReturnNSTriplet(parser, XML_TRUE);
        XML_SetNamespaceDeclHandler(parser, &ExpatParser::onNamespaceStart, &ExpatParser::onNamespaceEnd);
        XML_SetProcessingInstructionHandler(parser, &ExpatParser::onProcessingInstruction);
        XML_SetElementHandler(parser, &ExpatParser::onStart, &ExpatParser::onEnd);
        XML_SetCharacterDataHandler(parser, &ExpatParser::onCharacters);
        XML_SetStartDoctypeDeclHandler(parser, &ExpatParser::onDoctype);
        XML_SetEntityDeclHandler(parser, &ExpatParser::onEntityDecl);
        XML_SetExternalEntityRefHandler(parser, &ExpatParser::onExternalEntity);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    void parse(const char* data, std::size_t size) {
        std::size_t offset = 0;
        do {
            const std::size_t chunk = std::min(size - offset, maxChunk);
            const bool isFinal = offset + chunk == size;
            if (XML_Parse(parser_.get(), data + offset, static_cast<int>(chunk), isFinal) != XML_STATUS_OK) fail();
            offset += chunk;
        } while (offset < size);
    }

private:
    static XML_Parser create(const XMLParseOptions& options) {
        if (!options.processNamespaces) return XML_ParserCreate(nullptr);
        return XML_ParserCreateNS(nullptr, options.reportPrefixes ? tripletSeparator : ' ');
    }

    [[noreturn]] void fail() {
        if (handlerError_) std::rethrow_exception(handlerError_);
        if (refusal_) throw XMLParseError(*refusal_, refusalLine_, refusalColumn_, XMLParseError::Cause::refused);
        XML_Parser parser = parser_.get();
        const XML_Error code = XML_GetErrorCode(parser);
        throw XMLParseError(
            XML_ErrorString(code), XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser) + 1,
            code == XML_ERROR_UNBOUND_PREFIX ? XMLParseError::Cause::unboundPrefix : XMLParseError::Cause::malformed);
    }

    bool stopped() const { return handlerError_ || refusal_; }

    void refuse(std::string reason) {
        XML_Parser parser = parser_.get();
        refusalLine_ = XML_GetCurrentLineNumber(parser);
        refusalColumn_ = XML_GetCurrentColumnNumber(parser) + 1;
        refusal_ = std::move(reason);
        XML_StopParser(parser, XML_FALSE);
    }

    // Exceptions must not cross expat's C frames: keep the first one and stop.
    template <class Body>
    void guarded(Body body) {
        if (stopped()) return;
        try {
            body();
        } catch (...) {
            handlerError_ = std::current_exception();
            XML_StopParser(parser_.get(), XML_FALSE);
        }
    }

    static ExpatParser& self(void* userData) { return *static_cast<ExpatParser*>(userData); }

    static void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
        ExpatParser& parser = self(userData);
        if (parser.stopped()) return;
        if (++parser.depth_ > parser.maxDepth_) {
            parser.refuse("elements nested deeper than " + std::to_string(parser.maxDepth_));
            return;
        }
        parser.guarded([&] {
            XMLAttributes list;
            for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
                list.push_back({attribute[0], attribute[1]});
            }
            parser.handler_.startElement(name, list);
        });
    }

    static void XMLCALL onEnd(void* userData, const XML_Char* name) {
        ExpatParser& parser = self(userData);
        --parser.depth_;
        parser.guarded([&] { parser.handler_.endElement(name); });
    }

    static void XMLCALL onCharacters(void* userData, const XML_Char* text, int length) {
        ExpatParser& parser = self(userData);
        parser.guarded([&] { parser.handler_.characters(std::string_view(text, static_cast<std::size_t>(length))); });
    }

    static void XMLCALL onNamespaceStart(void* userData, const XML_Char* prefix, const XML_Char* uri) {
        ExpatParser& parser = self(userData);
        parser.guarded([&] { parser.handler_.startNamespace(prefix ? prefix : "", uri ? uri : ""); });
    }

    static void XMLCALL onNamespaceEnd(void* userData, const XML_Char* prefix) {
        ExpatParser& parser = self(userData);
        parser.guarded([&] { parser.handler_.endNamespace(prefix ? prefix : ""); });
    }

    static void XMLCALL onProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data) {
        ExpatParser& parser = self(userData);
        parser.guarded([&] { parser.handler_.processingInstruction(target, data ? data : ""); });
    }

    static void XMLCALL onDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        ExpatParser& parser = self(userData);
        if (!parser.stopped()) parser.refuse("DOCTYPE declarations are not allowed");
    }

    static void XMLCALL onEntityDecl(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
        ExpatParser& parser = self(userData);
        if (!parser.stopped()) parser.refuse("entity declarations are not allowed");
    }

    static int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                        const XML_Char*) {
        return XML_STATUS_ERROR;  // never load anything from outside the document
    }

    XMLHandler& handler_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser_;
    std::exception_ptr handlerError_;
    std::optional<std::string> refusal_;
    std::size_t refusalLine_ = 0;
    std::size_t refusalColumn_ = 0;
};

}  // namespace

void parseXML(std::string_view bytes, XMLHandler& handler, const XMLParseOptions& options) {
    ExpatParser(handler, options).parse(bytes.data(), bytes.size());
}

void parseXML(std::span<const std::uint8_t> bytes, XMLHandler& handler, const XMLParseOptions& options) {
    parseXML(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), handler, options);
}

}  // namespace Platform
