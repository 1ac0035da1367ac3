// Parsing a part into a MarkupNode tree.
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <expat.h>

#include <Platform/Tasks.hpp>
#include <Platform/XML.hpp>

#include "MarkupParsing.hpp"
#include "SlideCore/MarkupNode.hpp"
#include "SlideCore/NS.hpp"
#include "SlideCore/SlideError.hpp"

namespace SlideCore {
namespace {

// The parser's fault in the engine's own words.
std::string faultDescription(int code) {
    switch (static_cast<XML_Error>(code)) {
        case XML_ERROR_NO_MEMORY:
            return "メモリが足りません";
        case XML_ERROR_SYNTAX:
            return "構文が不正です";
        case XML_ERROR_NO_ELEMENTS:
            return "要素がありません";
        case XML_ERROR_INVALID_TOKEN:
            return "不正な文字または記号があります";
        case XML_ERROR_UNCLOSED_TOKEN:
            return "閉じられていないタグがあります";
        case XML_ERROR_PARTIAL_CHAR:
            return "途中で切れた文字があります";
        case XML_ERROR_TAG_MISMATCH:
            return "開始タグと終了タグが対応していません";
        case XML_ERROR_DUPLICATE_ATTRIBUTE:
            return "同じ属性が重複しています";
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
            return "ルート要素の後に余分な内容があります";
        case XML_ERROR_PARAM_ENTITY_REF:
        case XML_ERROR_UNDEFINED_ENTITY:
        case XML_ERROR_RECURSIVE_ENTITY_REF:
        case XML_ERROR_ASYNC_ENTITY:
        case XML_ERROR_BINARY_ENTITY_REF:
        case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
        case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
        case XML_ERROR_ENTITY_DECLARED_IN_PE:
        case XML_ERROR_INCOMPLETE_PE:
        case XML_ERROR_SUSPEND_PE:
            return "未定義または使えない実体参照があります";
        case XML_ERROR_BAD_CHAR_REF:
            return "不正な文字参照があります";
        case XML_ERROR_MISPLACED_XML_PI:
            return "XML宣言の位置が不正です";
        case XML_ERROR_UNKNOWN_ENCODING:
            return "未対応の文字コードです";
        case XML_ERROR_INCORRECT_ENCODING:
            return "宣言された文字コードと内容が一致しません";
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            return "閉じられていないCDATAセクションがあります";
        case XML_ERROR_UNBOUND_PREFIX:
            return "未宣言の接頭辞";
        case XML_ERROR_UNDECLARING_PREFIX:
            return "接頭辞の宣言を空にはできません";
        case XML_ERROR_XML_DECL:
        case XML_ERROR_TEXT_DECL:
            return "XML宣言が不正です";
        case XML_ERROR_PUBLICID:
            return "公開識別子が不正です";
        case XML_ERROR_RESERVED_PREFIX_XML:
        case XML_ERROR_RESERVED_PREFIX_XMLNS:
        case XML_ERROR_RESERVED_NAMESPACE_URI:
            return "予約された接頭辞または名前空間の使い方が不正です";
        default:
            return "XMLとして読めません";
    }
}

// What the builder records for a document the parser refused: the fault and where it is.
std::string faultDetail(const Platform::XMLParseError& error) {
    if (error.cause() == Platform::XMLParseError::Cause::unboundPrefix) return "未宣言の接頭辞";
    // A declaration the scan above missed is the only refusal left: the builder applies the depth itself.
    const std::string fault = error.cause() == Platform::XMLParseError::Cause::refused
                                  ? "DTD / ENTITYは禁止です"
                                  : faultDescription(error.parserCode());
    return fault + " (" + std::to_string(error.line()) + "行目 " + std::to_string(error.column()) + "列目)";
}

// Whether "<!DOCTYPE" or "<!ENTITY" stands anywhere in UTF-8 text. Each holds a '!', which a
// package's XML rarely does, so the search steps from one '!' to the next at memchr's speed
// instead of stopping at every '<' as a search for the whole keyword does.
bool holdsUTF8Declaration(std::string_view text) {
    for (std::size_t bang = text.find('!', 1); bang != std::string_view::npos; bang = text.find('!', bang + 1)) {
        if (text[bang - 1] != '<') continue;
        const std::string_view rest = text.substr(bang + 1);
        if (rest.starts_with("DOCTYPE") || rest.starts_with("ENTITY")) return true;
    }
    return false;
}

// "<!DOCTYPE" or "<!ENTITY" in UTF-8, UTF-16 and UTF-32 of either byte order,
// searched as plain bytes, so comments and CDATA count too.
bool holdsDeclaration(std::span<const std::uint8_t> bytes) {
    const std::string_view haystack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (holdsUTF8Declaration(haystack)) return true;
    // The wider encodings of the keywords hold zero bytes: without one, only UTF-8 needs a search.
    if (haystack.find('\0') == std::string_view::npos) return false;
    for (const std::string_view keyword : {std::string_view("<!DOCTYPE"), std::string_view("<!ENTITY")}) {
        for (const std::size_t width : {2, 4}) {
            for (const bool bigEndian : {false, true}) {
                std::string encoded;
                for (const char c : keyword) {
                    std::string unit(width, '\0');
                    unit[bigEndian ? width - 1 : 0] = c;
                    encoded += unit;
                }
                if (haystack.find(encoded) != std::string_view::npos) return true;
            }
        }
    }
    return false;
}

// The tree under construction, whichever parser reports it: the elements
// open, the prefixes in scope, the limits and the text between two tags.
class TreeAssembly {
public:
    TreeAssembly(std::string_view part, const PackageLimits& limits) : part_(part), limits_(limits) {
        prefixes_["xml"].push_back(std::string(NS::xml));
    }

    MarkupNode::Pointer root() const { return root_; }
    bool complete() const { return root_ && stack_.empty(); }

    [[noreturn]] void fail(std::string detail) const {
        throw SlideError::invalidXML(std::string(part_), std::move(detail));
    }

protected:
    void declare(std::string_view prefix, std::string_view uri) {
        prefixes_[std::string(prefix)].push_back(std::string(uri));
        scope_.reset();
    }

    void undeclare(std::string_view prefix) {
        auto found = prefixes_.find(prefix);
        if (found != prefixes_.end() && !found->second.empty()) found->second.pop_back();
        scope_.reset();
    }

    // The URI the prefix is bound to now, or none.
    const std::string* boundURI(std::string_view prefix) const {
        const auto found = prefixes_.find(prefix);
        return found == prefixes_.end() || found->second.empty() ? nullptr : &found->second.back();
    }

    // A new element inside the open one (or the root), counted against the limits.
    MarkupNode& openElement(std::string localName, std::string namespaceURI, std::string writtenName) {
        Platform::checkCancellation();
        flushText();
        ++nodes_;
        if (nodes_ > limits_.maxXMLNodes || static_cast<std::int64_t>(stack_.size()) >= limits_.maxXMLDepth) {
            throw SlideError::limitExceeded("XML深さ/要素数: " + std::string(part_));
        }
        auto node = std::make_shared<MarkupNode>(std::move(localName), std::move(namespaceURI), std::move(writtenName),
                                                 AttributeMap{}, AttributeMap{}, scope());
        if (!stack_.empty()) {
            stack_.back()->content.emplace_back(node);
        } else if (root_) {
            fail("複数ルート");
        } else {
            root_ = node;
        }
        stack_.push_back(std::move(node));
        return *stack_.back();
    }

    void text(std::string_view text) {
        Platform::checkCancellation();
        if (!stack_.empty()) pendingText_ += text;  // text outside the root is dropped
    }

    void closeElement(std::string_view localName, std::string_view namespaceURI) {
        Platform::checkCancellation();
        flushText();
        if (stack_.empty() || stack_.back()->name() != localName || stack_.back()->namespaceURI() != namespaceURI) {
            fail("不正なXML境界");
        }
        stack_.pop_back();
    }

    static std::string writtenName(std::string_view prefix, std::string_view localName) {
        if (prefix.empty()) return std::string(localName);
        std::string name;
        name.reserve(prefix.size() + 1 + localName.size());
        return name.append(prefix).append(1, ':').append(localName);
    }

private:
    // The prefixes in scope, rebuilt only after a declaration came or went.
    MarkupNode::Scope scope() {
        if (scope_) return scope_;
        auto fresh = std::make_shared<MarkupNode::TextMap>();
        for (const auto& [prefix, uris] : prefixes_) {
            if (!uris.empty()) fresh->emplace(prefix, uris.back());
        }
        scope_ = std::move(fresh);
        return scope_;
    }

    // Character data between two markup events becomes one text item, however
    // the parser split it.
    void flushText() {
        if (pendingText_.empty()) return;
        stack_.back()->content.emplace_back(std::move(pendingText_));
        pendingText_.clear();
    }

    std::string_view part_;
    PackageLimits limits_;
    MarkupNode::Pointer root_;
    std::vector<MarkupNode::Pointer> stack_;
    std::map<std::string, std::vector<std::string>, std::less<>> prefixes_;
    MarkupNode::Scope scope_;
    std::int64_t nodes_ = 0;
    std::string pendingText_;
};

// Builds the tree from expat's events, with expat resolving the prefixes.
// Errors are thrown from the handlers; the platform parser stops at the first
// and passes it on.
class TreeBuilder : public Platform::XMLHandler, public TreeAssembly {
public:
    using TreeAssembly::TreeAssembly;

    void startNamespace(std::string_view prefix, std::string_view uri) override { declare(prefix, uri); }

    void endNamespace(std::string_view prefix) override { undeclare(prefix); }

    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        const Platform::XMLQualifiedName element = Platform::splitQualifiedName(name);
        MarkupNode& node = openElement(std::string(element.localName), std::string(element.namespaceURI),
                                       writtenName(element.prefix, element.localName));
        for (const Platform::XMLAttribute& attribute : attributes) addAttribute(node, attribute);
    }

    void characters(std::string_view content) override { text(content); }

    void endElement(const std::string& name) override {
        const Platform::XMLQualifiedName element = Platform::splitQualifiedName(name);
        closeElement(element.localName, element.namespaceURI);
    }

    void processingInstruction(std::string_view, std::string_view) override {
        fail("processing instructionは未対応です");
    }

private:
    // The key is the local name, or the prefix's URI, "|" and the local name.
    void addAttribute(MarkupNode& node, const Platform::XMLAttribute& attribute) const {
        const Platform::XMLQualifiedName name = Platform::splitQualifiedName(attribute.name);
        std::string key(name.localName);
        if (!name.prefix.empty()) {
            const std::string* uri = boundURI(name.prefix);
            if (!uri) fail("未宣言の接頭辞");
            key = *uri + "|" + key;
        }
        node.attributes.insert_or_assign(key, attribute.value);
        // An unprefixed attribute is written as its key; no prefixed key (which holds "|") can equal it.
        if (!name.prefix.empty()) {
            node.attributeNames.insert_or_assign(std::move(key), writtenName(name.prefix, name.localName));
        }
    }
};

// Thrown where the quick builder meets what only expat judges exactly.
struct LeftToExpat {};

// Whether the text can open a name without a colon: the fast reader hands
// over only ASCII names, and namespace processing refuses a part after the
// colon that opens with a digit, "-" or ".".
bool opensName(std::string_view text) {
    const char first = text.front();
    return first == '_' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

// A name as written split at its one colon; none for a name with more
// colons, an empty side or a side that cannot open a name, which namespace
// processing would judge.
std::optional<std::pair<std::string_view, std::string_view>> prefixAndLocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return std::pair{std::string_view(), name};
    if (colon == 0 || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view prefix = name.substr(0, colon);
    const std::string_view localName = name.substr(colon + 1);
    if (!opensName(prefix) || !opensName(localName)) return std::nullopt;
    return std::pair{prefix, localName};
}

// Builds the same tree as TreeBuilder from the fast reader's events, resolving
// the prefixes itself. It builds a tree only for the documents whose namespaces
// it judges exactly as expat does (plain declarations and bound prefixes) and
// throws LeftToExpat on anything else: a declaration that undeclares or uses a
// reserved prefix or URI, an unbound prefix, a name with several colons, two
// attributes with one expanded name.
class QuickTreeBuilder : public Platform::XMLEventHandler, public TreeAssembly {
public:
    using TreeAssembly::TreeAssembly;

    void startElement(std::string_view name, const Platform::XMLAttributeList& attributes) override {
        std::vector<std::string>& declared = declaredPrefixes_.emplace_back();
        std::size_t ordinary = 0;
        attributes.forEach([&](std::string_view attribute, std::string_view value) {
            if (const std::optional<std::string_view> prefix = declaredPrefix(attribute)) {
                if (value.empty() || value == NS::xml || value == xmlnsURI) throw LeftToExpat();
                declare(*prefix, value);
                declared.emplace_back(*prefix);
            } else {
                ++ordinary;
            }
        });
        const auto element = prefixAndLocalName(name);
        if (!element) throw LeftToExpat();
        const auto& [prefix, localName] = *element;
        const std::string* uri = boundURI(prefix);
        if (!prefix.empty() && (!uri || prefix == "xml")) throw LeftToExpat();
        MarkupNode& node = openElement(std::string(localName), uri ? *uri : std::string(), std::string(name));
        addAttributes(node, attributes, ordinary);
    }

    void characters(std::string_view content) override { text(content); }

    void endElement(std::string_view name) override {
        const auto element = prefixAndLocalName(name);
        if (!element || declaredPrefixes_.empty()) throw LeftToExpat();
        const std::string* uri = boundURI(element->first);
        closeElement(element->second, uri ? std::string_view(*uri) : std::string_view());
        for (const std::string& declared : declaredPrefixes_.back()) undeclare(declared);
        declaredPrefixes_.pop_back();
    }

private:
    static constexpr std::string_view xmlnsURI = "http://www.w3.org/2000/xmlns/";

    // The prefix an attribute declares ("" for the default namespace), or none
    // for an ordinary attribute. A name in the reserved "xmlns" family that is
    // neither is left to expat.
    static std::optional<std::string_view> declaredPrefix(std::string_view attribute) {
        if (!attribute.starts_with("xmlns")) return std::nullopt;
        if (attribute == "xmlns") return std::string_view();
        const auto name = prefixAndLocalName(attribute);
        if (!name || name->first != "xmlns" || name->second == "xml" || name->second == "xmlns") throw LeftToExpat();
        return name->second;
    }

    // The element's ordinary attributes (not declarations), of which there are
    // `count`, gathered in document order and sorted once.
    void addAttributes(MarkupNode& node, const Platform::XMLAttributeList& attributes, std::size_t count) const {
        std::vector<AttributeMap::Entry> values;
        std::vector<AttributeMap::Entry> names;  // only prefixed ones, rare outside relationships
        values.reserve(count);
        attributes.forEach([&](std::string_view attribute, std::string_view value) {
            if (declaredPrefix(attribute)) return;
            std::string key = keyOf(attribute);
            if (key != attribute) names.emplace_back(key, attribute);
            values.emplace_back(std::move(key), value);
        });
        std::optional<AttributeMap> sortedValues = AttributeMap::ofDistinctKeys(std::move(values));
        // Two attributes with one expanded name: expat refuses the document in its own words.
        if (!sortedValues) throw LeftToExpat();
        node.attributes = std::move(*sortedValues);
        node.attributeNames = *AttributeMap::ofDistinctKeys(std::move(names));
    }

    // The local name, or the prefix's URI, "|" and the local name.
    std::string keyOf(std::string_view attribute) const {
        const auto name = prefixAndLocalName(attribute);
        if (!name) throw LeftToExpat();
        if (name->first.empty()) return std::string(name->second);
        const std::string* uri = boundURI(name->first);
        if (!uri) throw LeftToExpat();
        std::string key;
        key.reserve(uri->size() + 1 + name->second.size());
        return key.append(*uri).append(1, '|').append(name->second);
    }

    // For each open element, the prefixes its start tag declared.
    std::vector<std::vector<std::string>> declaredPrefixes_;
};

// Whether a processing instruction may follow the XML declaration: the fast
// reader skips them, and a tree is refused for one.
bool mayHoldProcessingInstruction(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.size() > 5 && text.starts_with("<?xml") &&
        std::string_view(" \t\r\n").find(text[5]) != std::string_view::npos) {
        const std::size_t end = text.find("?>");
        if (end == std::string_view::npos) return true;
        text.remove_prefix(end + 2);
    }
    return text.find("<?") != std::string_view::npos;
}

}  // namespace

MarkupNode::Pointer MarkupParsing::quickly(std::span<const std::uint8_t> bytes, std::string_view part,
                                           const PackageLimits& limits) {
    if (mayHoldProcessingInstruction(bytes)) return nullptr;
    QuickTreeBuilder builder(part, limits);
    try {
        Platform::parseXMLEvents(
            bytes, builder, []() -> Platform::XMLEventHandler& { throw LeftToExpat(); },
            std::numeric_limits<std::size_t>::max());
    } catch (const Platform::CancellationError&) {
        throw;
    } catch (...) {
        // Expat reads the document again from the start, and so meets any fault
        // first as it always has, with its own words.
        return nullptr;
    }
    return builder.complete() ? builder.root() : nullptr;
}

MarkupNode::Pointer MarkupParsing::withExpat(std::span<const std::uint8_t> bytes, std::string_view part,
                                             const PackageLimits& limits) {
    TreeBuilder builder(part, limits);
    Platform::XMLParseOptions options;
    options.processNamespaces = true;
    options.reportPrefixes = true;
    options.maxDepth = std::numeric_limits<std::size_t>::max();  // the builder applies the limits
    try {
        Platform::parseXML(bytes, builder, options);
    } catch (const Platform::XMLParseError& error) {
        builder.fail(faultDetail(error));
    }
    Platform::checkCancellation();
    if (!builder.complete()) builder.fail("不完全なXML");
    return builder.root();
}

bool MarkupParsing::sameTree(const MarkupNode& a, const MarkupNode& b) {
    if (a.name() != b.name() || a.namespaceURI() != b.namespaceURI() || a.qualifiedName != b.qualifiedName ||
        a.attributes != b.attributes || a.attributeNames != b.attributeNames || a.namespaces() != b.namespaces() ||
        a.content.size() != b.content.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.content.size(); ++index) {
        const auto* aText = std::get_if<std::string>(&a.content[index]);
        const auto* bText = std::get_if<std::string>(&b.content[index]);
        if (aText || bText) {
            if (!aText || !bText || *aText != *bText) return false;
        } else if (!sameTree(*std::get<MarkupNode::Pointer>(a.content[index]),
                             *std::get<MarkupNode::Pointer>(b.content[index]))) {
            return false;
        }
    }
    return true;
}

MarkupNode::Pointer MarkupNode::parse(std::span<const std::uint8_t> bytes, std::string_view part,
                                      const PackageLimits& limits) {
    Platform::checkCancellation();
    if (limits.maxXMLDepth < 1 || limits.maxXMLNodes < 1) throw SlideError::limitExceeded("XMLの上限値が不正です");
    if (holdsDeclaration(bytes)) throw SlideError::invalidXML(std::string(part), "DTD / ENTITYは禁止です");
    if (Pointer tree = MarkupParsing::quickly(bytes, part, limits)) return tree;
    return MarkupParsing::withExpat(bytes, part, limits);
}

MarkupNode::Pointer MarkupNode::fragment(std::string_view snippet, bool strict) {
    std::string document = "<wrapper";
    const std::array<std::pair<std::string_view, std::string_view>, 3> prefixes = {{
        {"a", strict ? NS::strictA : NS::a},
        {"p", strict ? NS::strictP : NS::p},
        {"r", strict ? NS::strictR : NS::r},
    }};
    for (const auto& [prefix, uri] : prefixes) {
        document += " xmlns:" + std::string(prefix) + "=\"" + std::string(uri) + "\"";
    }
    document += ">" + std::string(snippet) + "</wrapper>";
    const Pointer wrapper = parse(std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()),
                                  "generated", PackageLimits{});
    const std::vector<Pointer> elements = wrapper->children();
    if (elements.size() != 1) throw SlideError::invalidModel("生成XMLには一つのルートが必要です");
    return elements.front();
}

}  // namespace SlideCore
