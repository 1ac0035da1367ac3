#include <Platform/XML.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace Platform;

// Records events as a compact trace: "<name a=v>", "text", "</name>".
class Recorder : public XMLHandler {
public:
    void startElement(const std::string& name, const XMLAttributes& attributes) override {
        trace += "<" + name;
        for (const auto& attribute : attributes) trace += " " + attribute.name + "=" + attribute.value;
        trace += ">";
    }
    void endElement(const std::string& name) override { trace += "</" + name + ">"; }
    void characters(std::string_view text) override { trace += text; }
    std::string trace;
};

std::string traceOf(std::string_view document, const XMLParseOptions& options = {}) {
    Recorder recorder;
    parseXML(document, recorder, options);
    return recorder.trace;
}

TEST(XML, LocalNameIsTheLastNonEmptyPiece) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"p:sldId", "sldId"}, {"sldId", "sldId"}, {"a:b:c", "c"}, {"r:id:", "id"}, {"", ""}, {"::", "::"},
    };
    for (const auto& [name, local] : cases) EXPECT_EQ(localName(name), local) << name;
}

TEST(XML, EventsWithoutNamespaceProcessing) {
    EXPECT_EQ(traceOf(R"(<?xml version="1.0"?><a:r xmlns:a="urn:x" a:k="1 &amp; 2">t<![CDATA[<c>]]></a:r>)"),
              "<a:r xmlns:a=urn:x a:k=1 & 2>t<c></a:r>");
}

TEST(XML, NamespaceProcessing) {
    XMLParseOptions options;
    options.processNamespaces = true;
    Recorder recorder;
    parseXML(std::string_view(R"(<a:r xmlns:a="urn:x" a:k="v" plain="p"><child/></a:r>)"), recorder, options);
    EXPECT_EQ(recorder.trace, "<urn:x r urn:x k=v plain=p><child></child></urn:x r>");

    EXPECT_EQ(splitNamespacedName("urn:x r"), std::make_pair(std::string_view("urn:x"), std::string_view("r")));
    EXPECT_EQ(splitNamespacedName("child"), std::make_pair(std::string_view(), std::string_view("child")));

    const XMLAttributes attributes{{"a", "1"}, {"b", "2"}};
    ASSERT_NE(findAttribute(attributes, "b"), nullptr);
    EXPECT_EQ(*findAttribute(attributes, "b"), "2");
    EXPECT_EQ(findAttribute(attributes, "B"), nullptr);
}

TEST(XML, PrefixesNamespaceScopesAndProcessingInstructions) {
    class Scopes : public Recorder {
    public:
        void startNamespace(std::string_view prefix, std::string_view uri) override {
            trace += "{" + std::string(prefix) + "=" + std::string(uri);
        }
        void endNamespace(std::string_view prefix) override { trace += "}" + std::string(prefix); }
        void processingInstruction(std::string_view target, std::string_view data) override {
            trace += "?" + std::string(target) + " " + std::string(data);
        }
    };
    XMLParseOptions options;
    options.processNamespaces = true;
    options.reportPrefixes = true;
    Scopes scopes;
    parseXML(
        std::string_view(R"(<?xml version="1.0"?><a:r xmlns:a="urn:x a" xmlns="urn:d"><c a:k="v"/><?pi data?></a:r>)"),
        scopes, options);
    EXPECT_EQ(scopes.trace,
              "{a=urn:x a{=urn:d<urn:x a\001r\001a><urn:d\001c urn:x a\001k\001a=v></urn:d\001c>?pi data"
              "</urn:x a\001r\001a>}}a");

    const XMLQualifiedName prefixed = splitQualifiedName("urn:x a\001k\001a");
    EXPECT_EQ(prefixed.namespaceURI, "urn:x a") << "a URI with a space still splits";
    EXPECT_EQ(prefixed.localName, "k");
    EXPECT_EQ(prefixed.prefix, "a");
    const XMLQualifiedName unprefixed = splitQualifiedName("urn:d\001c");
    EXPECT_EQ(unprefixed.namespaceURI, "urn:d");
    EXPECT_EQ(unprefixed.localName, "c");
    EXPECT_EQ(unprefixed.prefix, "");
    EXPECT_EQ(splitQualifiedName("plain").localName, "plain");

    try {
        traceOf(R"(<r u:k="v"/>)", options);
        ADD_FAILURE() << "an unbound prefix parsed";
    } catch (const XMLParseError& error) {
        EXPECT_EQ(error.cause(), XMLParseError::Cause::unboundPrefix);
    }
}

TEST(XML, RefusedAndMalformedDocuments) {
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<lolz>&lol2;</lolz>)";
    std::string deep;
    for (int i = 0; i < 5; ++i) deep += "<e>";
    for (int i = 0; i < 5; ++i) deep += "</e>";
    struct Case {
        std::string document;
        std::string message;
    };
    const Case cases[] = {
        {laughs, "DOCTYPE declarations are not allowed at line 2, column 1"},
        {R"(<!DOCTYPE r SYSTEM "file:///etc/passwd"><r/>)", "DOCTYPE declarations are not allowed at line 1"},
        {deep, "elements nested deeper than 4 at line 1, column 13"},
        {"<r>\n  <a></b></r>", "mismatched tag at line 2, column 8"},
        {"<r>&undefined;</r>", "undefined entity at line 1"},
        {"", "no element found at line 1"},
    };
    XMLParseOptions options;
    options.maxDepth = 4;
    for (const auto& c : cases) {
        try {
            traceOf(c.document, options);
            ADD_FAILURE() << c.document;
        } catch (const XMLParseError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
            const bool refused =
                c.message.find("not allowed") != std::string::npos || c.message.find("deeper") != std::string::npos;
            EXPECT_EQ(error.cause(), refused ? XMLParseError::Cause::refused : XMLParseError::Cause::malformed);
        }
    }
    EXPECT_NO_THROW(traceOf(deep.substr(3, deep.size() - 7), options));  // exactly four levels
}

TEST(XML, HandlerExceptionPropagatesUnchanged) {
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    class Thrower : public XMLHandler {
    public:
        void startElement(const std::string& name, const XMLAttributes&) override {
            seen.push_back(name);
            if (name == "stop") throw Failure("handler failed");
        }
        std::vector<std::string> seen;
    };
    Thrower thrower;
    EXPECT_THROW(parseXML(std::string_view("<r><stop/><after/></r>"), thrower), Failure);
    EXPECT_EQ(thrower.seen, (std::vector<std::string>{"r", "stop"}));
}

// The view-based parse: same events as parseXML, through views.
class ViewRecorder : public XMLEventHandler {
public:
    void startElement(std::string_view name, const XMLAttributeList& attributes) override {
        trace += "<";
        trace += name;
        attributes.forEach([this](std::string_view attribute, std::string_view value) {
            trace += " ";
            trace += attribute;
            trace += "=";
            trace += value;
        });
        trace += ">";
    }
    void endElement(std::string_view name) override {
        trace += "</";
        trace += name;
        trace += ">";
    }
    void characters(std::string_view text) override { trace += text; }
    std::string trace;
};

std::string viewTraceOf(std::string_view document, std::size_t maxDepth = 256) {
    ViewRecorder recorder;
    parseXMLEvents(std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()), recorder,
                   maxDepth);
    return recorder.trace;
}

// What the parse refuses, with the message the parse gives.
std::string refusalOf(const auto& parse) {
    try {
        parse();
    } catch (const XMLParseError& error) {
        return error.what();
    }
    return "accepted";
}

// Documents expat refuses, each for its own reason; nested five deep where the limit is four.
std::vector<std::string> refusedDocuments() {
    std::string deep;
    for (int i = 0; i < 5; ++i) deep += "<e>";
    for (int i = 0; i < 5; ++i) deep += "</e>";
    return {
        // document types and entities
        R"(<!DOCTYPE r [<!ENTITY x "y">]><r>&x;</r>)",
        R"(<!DOCTYPE r SYSTEM "file:///etc/passwd"><r/>)",
        "<r>&undefined;</r>",
        "<r a=\"&undefined;\"/>",
        // bad names
        "<1r/>",
        "<r><-a/></r>",
        "< r/>",
        "<r 1a=\"v\"/>",
        "<r><a></a ></r ><",
        // bad attributes
        "<r a=\"1\" a=\"2\"/>",
        "<r a=\"1\"b=\"2\"/>",
        "<r a=b/>",
        "<r a=\"x<y\"/>",
        "<r a=\"x&y\"/>",
        "<r a=\"1\"",
        // bad nesting and structure
        "<r><a></r></a>",
        "<r><a></a>",
        "<r/><r/>",
        "<r/>text",
        "text<r/>",
        "<r></R>",
        "",
        "   ",
        "<r>]]></r>",
        "<r><![CDATA[x</r>",
        "<![CDATA[x]]><r/>",
        "<r><!-- a -- b --></r>",
        "<r><!-- a ---></r>",
        "<r><!ELEMENT r ANY></r>",
        "<r><?xml version=\"1.0\"?></r>",
        "<r/><?XML x?>",
        "<?xml version=\"1.0\"?>\n<?xml version=\"1.0\"?><r/>",
        " <?xml version=\"1.0\"?><r/>",
        "<?xml version=\"1.0\" standalone=\"maybe\"?><r/>",
        deep,
        // bad encodings
        "<?xml version=\"1.0\" encoding=\"no-such\"?><r/>",
        "<r>\xC3\x28</r>",
        "<r>\xC0\xAF</r>",
        "<r>\xED\xA0\x80</r>",
        "<r>\xF4\x90\x80\x80</r>",
        "<r a=\"\xFF\"/>",
        "<r>\xE2\x82</r>",
        // characters XML forbids
        "<r>\x01</r>",
        std::string("<r>\0</r>", 8),
        "<r a=\"\x1F\"/>",
        "<r><!-- \x02 --></r>",
        "<r><![CDATA[\x0B]]></r>",
        "<r>&#0;</r>",
        "<r>&#x1;</r>",
        "<r>&#xD800;</r>",
        "<r>&#x110000;</r>",
        "<r>&#xFFFE;</r>",
        "<r>&#X41;</r>",
        "<r>&#;</r>",
        "<r>&#x;</r>",
        "<r a=\"&#0;\"/>",
        "<r>a & b ;</r>",
    };
}

TEST(XMLEvents, RefusesEverythingTheStringParseRefusesWithTheSameMessage) {
    XMLParseOptions options;
    options.maxDepth = 4;
    for (const std::string& document : refusedDocuments()) {
        SCOPED_TRACE(testing::PrintToString(document));
        const std::string expected = refusalOf([&] { traceOf(document, options); });
        EXPECT_NE(expected, "accepted");
        EXPECT_EQ(refusalOf([&] { viewTraceOf(document, 4); }), expected);
    }
}

TEST(XMLEvents, SameEventsAcrossChunksAndReusesTheParserAfterAFailure) {
    // A document several times the feeding chunk, with a tag and a reference across chunk edges.
    std::string big = "<r>";
    while (big.size() < 200000) big += "<a:p name=\"x&amp;y\" id=\"7\">text &#233; <![CDATA[<raw>]]></a:p>";
    big += "</r>";
    EXPECT_EQ(viewTraceOf(big), traceOf(big));
    EXPECT_THROW(viewTraceOf("<r><a></r>"), XMLParseError);
    EXPECT_EQ(viewTraceOf("<r k=\"v\">t</r>"), "<r k=v>t</r>");
}

TEST(XMLEvents, AParseStartedFromAHandlerGetsItsOwnParser) {
    class Nested : public XMLEventHandler {
    public:
        void startElement(std::string_view name, const XMLAttributeList& attributes) override {
            trace += name;
            if (name == "outer") trace += "(" + viewTraceOf("<inner x=\"1\"/>") + ")";
            if (const auto id = attributes.find("id")) trace += *id;
        }
        std::string trace;
    };
    Nested nested;
    const std::string_view document = "<outer><b id=\"2\"/></outer>";
    parseXMLEvents(std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()), nested);
    EXPECT_EQ(nested.trace, "outer(<inner x=1></inner>)b2");
}

// The fast parse through a recorder, and whether the fast reader left the document to expat.
struct QuickTrace {
    std::string trace;
    bool restarted = false;
};

QuickTrace quickTraceOf(std::string_view document, std::size_t maxDepth = 256) {
    ViewRecorder recorder;
    QuickTrace result;
    parseXMLEvents(
        std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()), recorder,
        [&]() -> XMLEventHandler& {
            result.restarted = true;
            recorder.trace.clear();
            return recorder;
        },
        maxDepth);
    result.trace = recorder.trace;
    return result;
}

TEST(XMLQuickly, RefusesEverythingExpatRefusesWithExpatsOwnMessage) {
    for (const std::string& document : refusedDocuments()) {
        SCOPED_TRACE(testing::PrintToString(document));
        XMLParseOptions options;
        options.maxDepth = 4;
        const std::string expected = refusalOf([&] { traceOf(document, options); });
        EXPECT_NE(expected, "accepted");
        EXPECT_EQ(refusalOf([&] { quickTraceOf(document, 4); }), expected);
    }
}

TEST(XMLQuickly, ReadsWhatExpatReadsWithTheSameEvents) {
    const std::string_view cases[] = {
        "<r/>",
        "\xEF\xBB\xBF<r/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<r/>\n",
        "<?xml version='1.0' encoding='utf-8'?><r/>",
        "<!-- before --><?pi data?><r><!--in--><?pi?></r><!-- after --> <?pi x?>\n",
        "<a:r xmlns:a=\"urn:x\" a:k=\"1 &amp; 2\">t<![CDATA[<c>]]></a:r>",
        "<r a=\"tab\there\" b=\"lf\nhere\" c=\"crlf\r\nhere\" d=\"cr\rhere\" e=\"&#9;&#10;&#13;\"/>",
        "<r>crlf\r\nand cr\rand lf\n<![CDATA[cd\r\nata\r]]></r>",
        "<r a='single \"quoted\"' "
        "b=\"&lt;&gt;&apos;&quot;\">&#233;&#x1F600;&#65;\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80</r>",
        "<r>a ] b ]] c ]]&gt; d > e</r>",
        "<_r:x.y-z  k = \"v\" ><:a/></_r:x.y-z >",
        "<r>\x7F\xEF\xBF\xBD</r>",
    };
    for (const std::string_view document : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(document)));
        const QuickTrace quick = quickTraceOf(document);
        EXPECT_FALSE(quick.restarted);
        EXPECT_EQ(quick.trace, viewTraceOf(document));
    }
}

TEST(XMLQuickly, LeavesWhatItDoesNotJudgeToExpatFromAFreshHandler) {
    // Valid documents that the fast reader does not read itself, some after giving events.
    const std::string utf16("\xFF\xFE<\0r\0/\0>\0", 10);
    std::string manyAttributes = "<r><a/><b";
    for (int i = 0; i < 100; ++i) manyAttributes += " k" + std::to_string(i) + "=\"v\"";
    manyAttributes += "/></r>";
    const std::string_view cases[] = {
        utf16,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>",
        "<r><a>text</a><\xC3\xA9l\xC3\xA9ment/></r>",
        "<r><a k=\"v\" \xC3\xA9=\"1\"/></r>",
        "<?xml version=\"1.1\"?><r/>",
        "<r>&#x00000000041;</r>",
        manyAttributes,
    };
    for (const std::string_view document : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(document)));
        const QuickTrace quick = quickTraceOf(document);
        EXPECT_TRUE(quick.restarted);
        EXPECT_EQ(quick.trace, viewTraceOf(document));
    }
}

TEST(XMLQuickly, CopyableHandlersGoBackToTheirStartWhenExpatReadsAgain) {
    struct Counter : XMLEventHandler {
        void startElement(std::string_view, const XMLAttributeList&) override { ++starts; }
        int starts = 0;
    };
    const std::string_view document = "<r><a/><b/><\xC3\xA9/></r>";
    Counter counter;
    parseXMLEventsQuickly(std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()), counter);
    EXPECT_EQ(counter.starts, 4);
}

// The root-only parse: the root's start tag and nothing after it; before it, parseXML's refusals.
std::string rootTraceOf(std::string_view document, const XMLParseOptions& options = {}) {
    Recorder recorder;
    parseXMLRoot(std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()), recorder, options);
    return recorder.trace;
}

TEST(XMLRoot, StopsAfterTheRootsStartTagAndRefusesWhatComesBeforeItAsParseXMLDoes) {
    // Whatever follows the root's start tag is never read: a cut document, bad nesting, a DOCTYPE.
    EXPECT_EQ(rootTraceOf("<?xml version=\"1.0\"?><r a=\"1\"><b></c>"), "<r a=1>");
    EXPECT_EQ(rootTraceOf("<r>"), "<r>");
    const XMLParseOptions namespaces{.processNamespaces = true};
    EXPECT_EQ(rootTraceOf("<p:sld xmlns:p=\"urn:p\" show=\"0\"><x:cut", namespaces), "<urn:p sld show=0>");
    // The thread's parser is reused with other options in between: no state leaks from one to the next.
    EXPECT_EQ(rootTraceOf("<q:s xmlns:q=\"urn:q\"/>", {.processNamespaces = true, .reportPrefixes = true}),
              "<urn:q\x01s\x01q>");
    EXPECT_EQ(rootTraceOf("<p:sld xmlns:p=\"urn:p\"/>"), "<p:sld xmlns:p=urn:p>");

    const std::string_view refused[] = {
        R"(<!DOCTYPE r [<!ENTITY x "y">]><r/>)",
        "<1r/>",
        "<r a=\"1\" a=\"2\">",
        "\x01<r/>",
        "<?xml version=\"1.0\" encoding=\"no-such\"?><r/>",
        "<r a=\"\xC3\x28\">",
        "<r a=\"1\"",  // cut inside the root's start tag
        "<p:r>",       // an unbound prefix, with namespace processing
        "",
    };
    for (const std::string_view document : refused) {
        SCOPED_TRACE(std::string(document));
        const std::string expected = refusalOf([&] { traceOf(document, namespaces); });
        EXPECT_NE(expected, "accepted");
        EXPECT_EQ(refusalOf([&] { rootTraceOf(document, namespaces); }), expected);
    }
}

}  // namespace
