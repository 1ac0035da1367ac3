/*
 * Runs XML through expat and hands its events to a handler, refusing DOCTYPEs and excessive
 * nesting. ExpatParser registers itself as the parser's user data; its static callbacks find it
 * there, call the handler and record why a parse has to end, and parse() acts on that record once
 * expat has returned. parseXML creates a parser per call, while parseXMLRoot and the expat-based
 * parseXMLEvents borrow one kept per thread, which is reset before each use. Namespaced names
 * arrive joined by a separator chosen when the parser is created, and the split functions take
 * them apart again.
 */
#include "Platform/XML.hpp"

#include "XMLReader.hpp"

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

#include <expat.h>

namespace Platform {

// The defaults ignore their events, so a handler overrides just the ones it needs.
void XMLHandler::startElement(const std::string&, const XMLAttributes&) {}
void XMLHandler::endElement(const std::string&) {}
void XMLHandler::characters(std::string_view) {}
void XMLHandler::startNamespace(std::string_view, std::string_view) {}
void XMLHandler::endNamespace(std::string_view) {}
void XMLHandler::processingInstruction(std::string_view, std::string_view) {}

// Colons at the end are dropped before the prefix is looked for: "a:b" and "a:b:" both give "b". A
// name that is empty or all colons comes back unchanged.
std::string_view localName(std::string_view qualifiedName) noexcept {
    const auto last = qualifiedName.find_last_not_of(':');
    if (last == std::string_view::npos) return qualifiedName;
    const auto colon = qualifiedName.rfind(':', last);
    const auto start = colon == std::string_view::npos ? 0 : colon + 1;
    return qualifiedName.substr(start, last + 1 - start);
}

// The pointer leads into the given list and is valid only as long as that list is left unchanged.
// Null means absent, which differs from an empty value.
const std::string* findAttribute(const XMLAttributes& attributes, std::string_view name) {
    for (const auto& attribute : attributes) {
        if (attribute.name == name) return &attribute.value;
    }
    return nullptr;
}

// Returns the URI first, then the local name, both as views into name; the URI is empty when there
// is no separator. It suits names from a parser created with the space separator, not the triplet
// one.
std::pair<std::string_view, std::string_view> splitNamespacedName(std::string_view name) {
    // Local names never hold a space, so the last one separates the URI.
    const auto separator = name.rfind(' ');
    if (separator == std::string_view::npos) return {std::string_view(), name};
    return {name.substr(0, separator), name.substr(separator + 1)};
}

namespace {
constexpr char tripletSeparator = '\x01';
}  // namespace

// Takes names in expat's triplet order of URI, local name and prefix. The prefix is left out for a
// default namespace, so the second separator may be missing; with no separator at all, the name is
// in no namespace.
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

XMLParseError::XMLParseError(const std::string& description, std::size_t line, std::size_t column, Cause cause,
                             int parserCode)
    : std::runtime_error(description + " at line " + std::to_string(line) + ", column " + std::to_string(column)),
      line_(line),
      column_(column),
      cause_(cause),
      parserCode_(parserCode) {}

namespace {

// Chunks handed to expat, whose length parameter is an int.
constexpr std::size_t maxChunk = std::size_t{1} << 30;

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// One parse over an expat parser that the caller owns: a new one, or a thread's reused one.
// Handler is XMLHandler (names and attributes as strings) or XMLEventHandler (views).
template <class Handler>
class ExpatParser {
public:
    // The parser keeps this object's address, so the object must stay in place until the parse is
    // over. Handlers and the triplet setting are applied here each time because resetting a reused
    // parser clears them.
    ExpatParser(XML_Parser parser, Handler& handler, const XMLParseOptions& options)
        : handler_(handler), maxDepth_(options.maxDepth), parser_(parser) {
        XML_SetUserData(parser, this);
        if (options.processNamespaces && options.reportPrefixes) XML_SetReturnNSTriplet(parser, XML_TRUE);
        // These callbacks call methods that only XMLHandler is known to need here; for the other
        // handler type they are neither registered nor instantiated.
        if constexpr (std::is_same_v<Handler, XMLHandler>) {
            XML_SetNamespaceDeclHandler(parser, &ExpatParser::onNamespaceStart, &ExpatParser::onNamespaceEnd);
            XML_SetProcessingInstructionHandler(parser, &ExpatParser::onProcessingInstruction);
        }
        XML_SetElementHandler(parser, &ExpatParser::onStart, &ExpatParser::onEnd);
        XML_SetCharacterDataHandler(parser, &ExpatParser::onCharacters);
        XML_SetStartDoctypeDeclHandler(parser, &ExpatParser::onDoctype);
        XML_SetEntityDeclHandler(parser, &ExpatParser::onEntityDecl);
        XML_SetExternalEntityRefHandler(parser, &ExpatParser::onExternalEntity);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    // Namespace processing and the separator are fixed at creation and survive a reset, so a
    // parser can only be reused for options that agree on both.
    static XML_Parser create(const XMLParseOptions& options) {
        XML_Parser parser = !options.processNamespaces
                                ? XML_ParserCreate(nullptr)
                                : XML_ParserCreateNS(nullptr, options.reportPrefixes ? tripletSeparator : ' ');
        if (!parser) throw std::bad_alloc();
        return parser;
    }

    void parse(const char* data, std::size_t size) {
        std::size_t offset = 0;
        // The body runs at least once, so empty input still reaches expat as a final chunk and is
        // reported as an error. With 65536-byte chunks, 150000 bytes go in as 65536, 65536 and
        // 18928, the last one marked final.
        do {
            const std::size_t chunk = std::min(size - offset, chunkSize_);
            const bool isFinal = offset + chunk == size;
            if (XML_Parse(parser_, data + offset, static_cast<int>(chunk), isFinal) != XML_STATUS_OK) {
                // A parser stopped from a callback makes XML_Parse report an error too, so the
                // deliberate stop after the root is told apart here and counts as success.
                if (rootRead_ && !handlerError_ && !refusal_) return;
                fail();
            }
            offset += chunk;
        } while (offset < size);
    }

    // Whole documents go to expat in pieces, so it never copies a whole part into its buffer.
    void feedInChunks(std::size_t bytesPerChunk) { chunkSize_ = bytesPerChunk; }

    // Ends the parse, as a success, once the handler has seen the root's start tag.
    void stopAfterRoot() { stopAfterRoot_ = true; }

private:
    // The recorded causes come first: after XML_StopParser, expat's own code would only say that
    // parsing was aborted. Expat counts columns from 0, hence the added 1.
    [[noreturn]] void fail() {
        if (handlerError_) std::rethrow_exception(handlerError_);
        if (refusal_) throw XMLParseError(*refusal_, refusalLine_, refusalColumn_, XMLParseError::Cause::refused);
        XML_Parser parser = parser_;
        const XML_Error code = XML_GetErrorCode(parser);
        throw XMLParseError(
            XML_ErrorString(code), XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser) + 1,
            code == XML_ERROR_UNBOUND_PREFIX ? XMLParseError::Cause::unboundPrefix : XMLParseError::Cause::malformed,
            static_cast<int>(code));
    }

    // Expat may still deliver some callbacks after XML_StopParser, so they check this before doing
    // anything for the handler.
    bool stopped() const { return handlerError_ || refusal_ || rootRead_; }

    // Notes the position while expat is still at the offending construct; fail() throws the error
    // later, outside expat's frames.
    void refuse(std::string reason) {
        XML_Parser parser = parser_;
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
            XML_StopParser(parser_, XML_FALSE);
        }
    }

    static ExpatParser& self(void* userData) { return *static_cast<ExpatParser*>(userData); }

    static void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
        ExpatParser& parser = self(userData);
        if (parser.stopped()) return;
        // The root counts as depth 1, so a limit of 1 allows the root but no children. The element
        // that exceeds the limit never reaches the handler.
        if (++parser.depth_ > parser.maxDepth_) {
            parser.refuse("elements nested deeper than " + std::to_string(parser.maxDepth_));
            return;
        }
        parser.guarded([&] {
            if constexpr (std::is_same_v<Handler, XMLHandler>) {
                XMLAttributes list;
                // Expat passes names and values alternately and ends the array with a null
                // pointer.
                for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
                    list.push_back({attribute[0], attribute[1]});
                }
                parser.handler_.startElement(name, list);
            } else {
                // Clearing keeps the vector's capacity for the next tag. The views point into
                // expat's memory, so a handler must copy whatever it wants to keep after the call.
                parser.views_.clear();
                for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2)
                    parser.views_.push_back({attribute[0], attribute[1]});
                parser.handler_.startElement(name, XMLAttributeList(parser.views_));
            }
        });
        // Checked after the handler has run: if it threw, the parse must fail with that exception
        // rather than end as a success.
        if (parser.stopAfterRoot_ && !parser.stopped()) {
            parser.rootRead_ = true;
            XML_StopParser(parser.parser_, XML_FALSE);
        }
    }

    static void XMLCALL onEnd(void* userData, const XML_Char* name) {
        ExpatParser& parser = self(userData);
        // Lowered even after a stop, which is harmless because onStart then returns before it
        // reads the depth.
        --parser.depth_;
        parser.guarded([&] { parser.handler_.endElement(name); });
    }

    // The text is not null-terminated, and expat may split one run of text over several calls, so
    // a handler has to join the pieces itself.
    static void XMLCALL onCharacters(void* userData, const XML_Char* text, int length) {
        ExpatParser& parser = self(userData);
        parser.guarded([&] { parser.handler_.characters(std::string_view(text, static_cast<std::size_t>(length))); });
    }

    static void XMLCALL onNamespaceStart(void* userData, const XML_Char* prefix, const XML_Char* uri) {
        ExpatParser& parser = self(userData);
        // Expat gives a null prefix for the default namespace and a null URI when a declaration is
        // undone; both reach the handler as empty strings.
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

    // Runs before the declarations inside the DOCTYPE are read, so the refusal comes ahead of any
    // entity they define.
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

    Handler& handler_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    XML_Parser parser_;
    std::size_t chunkSize_ = maxChunk;
    bool stopAfterRoot_ = false;
    bool rootRead_ = false;
    // At most one of handlerError_, refusal_ and rootRead_ gets set, since each is set only while
    // stopped() is false. That first cause decides how parse() ends.
    std::exception_ptr handlerError_;
    std::optional<std::string> refusal_;
    std::size_t refusalLine_ = 0;
    std::size_t refusalColumn_ = 0;
    std::vector<XMLAttributeView> views_;  // the current start tag's attributes, for XMLEventHandler
};

}  // namespace

void parseXML(std::string_view bytes, XMLHandler& handler, const XMLParseOptions& options) {
    // The unique_ptr frees the parser even when the handler's exception or a parse error leaves
    // this function.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(ExpatParser<XMLHandler>::create(options));
    ExpatParser<XMLHandler>(parser.get(), handler, options).parse(bytes.data(), bytes.size());
}

void parseXML(std::span<const std::uint8_t> bytes, XMLHandler& handler, const XMLParseOptions& options) {
    parseXML(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), handler, options);
}

namespace {

unsigned long randomSalt() {
    std::random_device device;
    return (static_cast<unsigned long>(device()) << 32) ^ device();
}

// Each thread keeps one parser and resets it for the next document, so its name tables and
// buffers are allocated once per thread rather than once per part. A parse started from inside
// a handler of this thread's parse gets a parser of its own.
class ThreadParser {
public:
    explicit ThreadParser(const XMLParseOptions& options) : options_(options) {}

    // Returns null while the parser is busy; otherwise the caller must pair it with release().
    // inUse_ is set only after creation, so a failed creation does not leave the parser marked
    // busy.
    XML_Parser acquire() {
        if (inUse_) return nullptr;
        if (!parser_) parser_.reset(ExpatParser<XMLEventHandler>::create(options_));
        inUse_ = true;
        // Drops the previous document's state, including its handlers and the pointer to an
        // ExpatParser that no longer exists. The salt has to follow, because the reset clears it
        // and expat accepts one only before parsing starts.
        XML_ParserReset(parser_.get(), nullptr);
        // A reset parser would draw a new hash salt from the kernel for every document; the
        // thread's own random salt guards its name tables just as well.
        XML_SetHashSalt(parser_.get(), salt_);
        return parser_.get();
    }
    void release() { inUse_ = false; }

private:
    XMLParseOptions options_;
    unsigned long salt_ = randomSalt();
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser_;
    bool inUse_ = false;
};

// The thread's parser for these options (names split with or without prefixes, or not at all),
// or a new one while that one is busy; body(parser) runs the parse.
template <class Body>
void withThreadParser(const XMLParseOptions& options, Body body) {
    // One parser for each combination that create() tells apart. The depth limit plays no part in
    // the choice: ExpatParser takes it from the caller's options for each parse.
    thread_local ThreadParser plain({}), spaced({.processNamespaces = true}),
        triplets({.processNamespaces = true, .reportPrefixes = true});
    ThreadParser& threadParser = !options.processNamespaces ? plain : options.reportPrefixes ? triplets : spaced;
    XML_Parser parser = threadParser.acquire();
    std::unique_ptr<XML_ParserStruct, ParserDeleter> own;
    if (!parser) {
        own.reset(ExpatParser<XMLEventHandler>::create(options));
        parser = own.get();
    }
    // Gives the thread's parser back even when body throws. Otherwise one malformed document would
    // leave it busy, and every later parse with these options on this thread would create its own.
    struct Release {
        ThreadParser& thread;
        bool borrowed;
        ~Release() {
            if (borrowed) thread.release();
        }
    } release{threadParser, !own};
    body(parser);
}

constexpr std::size_t streamChunk = std::size_t{64} * 1024;

}  // namespace

// The first match wins. An empty optional means the attribute is absent, while an attribute with
// an empty value gives an empty view.
std::optional<std::string_view> XMLAttributeList::find(std::string_view name) const {
    for (const XMLAttributeView& attribute : attributes_) {
        if (attribute.name == name) return attribute.value;
    }
    return std::nullopt;
}

void XMLEventHandler::startElement(std::string_view, const XMLAttributeList&) {}
void XMLEventHandler::endElement(std::string_view) {}
void XMLEventHandler::characters(std::string_view) {}

void parseXMLEvents(std::span<const std::uint8_t> bytes, XMLEventHandler& handler, std::size_t maxDepth) {
    const XMLParseOptions options{.maxDepth = maxDepth};
    withThreadParser(options, [&](XML_Parser parser) {
        ExpatParser<XMLEventHandler> run(parser, handler, options);
        run.feedInChunks(streamChunk);
        run.parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
}

void parseXMLEvents(std::span<const std::uint8_t> bytes, XMLEventHandler& handler,
                    const std::function<XMLEventHandler&()>& restart, std::size_t maxDepth) {
    // Tries XMLReader first. If it returns false, expat parses the whole document again from the
    // first byte, with the handler from restart(), since the first one may already have received
    // events. An exception from the reader passes through without a second attempt.
    if (XMLReader::read(bytes, handler, maxDepth)) return;
    parseXMLEvents(bytes, restart(), maxDepth);
}

// Success only says that the document is well formed up to the end of the root's start tag; what
// follows is not examined. The thread's parser serves XMLHandler as well, because create() does
// not depend on the handler type.
void parseXMLRoot(std::span<const std::uint8_t> bytes, XMLHandler& handler, const XMLParseOptions& options) {
    withThreadParser(options, [&](XML_Parser parser) {
        ExpatParser<XMLHandler> run(parser, handler, options);
        run.stopAfterRoot();
        run.parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
}

}  // namespace Platform
