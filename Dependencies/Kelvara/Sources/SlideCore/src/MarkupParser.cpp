// Parsing a part into a MarkupNode tree.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <expat.h>

#include <Platform/Tasks.hpp>
#include <Platform/XML.hpp>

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

// "<!DOCTYPE" or "<!ENTITY" in UTF-8, UTF-16 and UTF-32 of either byte order,
// searched as plain bytes, so comments and CDATA count too.
bool holdsDeclaration(std::span<const std::uint8_t> bytes) {
    const std::string_view haystack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const std::string_view keyword : {std::string_view("<!DOCTYPE"), std::string_view("<!ENTITY")}) {
        for (const std::size_t width : {1, 2, 4}) {
            for (const bool bigEndian : {false, true}) {
                if (width == 1 && bigEndian) continue;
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

// Builds the tree from the parser's events. Errors are thrown from the
// handlers; the platform parser stops at the first and passes it on.
class TreeBuilder : public Platform::XMLHandler {
public:
    TreeBuilder(std::string_view part, const PackageLimits& limits) : part_(part), limits_(limits) {
        prefixes_["xml"].push_back(std::string(NS::xml));
    }

    MarkupNode::Pointer root() const { return root_; }
    bool complete() const { return root_ && stack_.empty(); }

    void startNamespace(std::string_view prefix, std::string_view uri) override {
        prefixes_[std::string(prefix)].push_back(std::string(uri));
        scope_.reset();
    }

    void endNamespace(std::string_view prefix) override {
        auto found = prefixes_.find(std::string(prefix));
        if (found != prefixes_.end() && !found->second.empty()) found->second.pop_back();
        scope_.reset();
    }

    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        Platform::checkCancellation();
        flushText();
        ++nodes_;
        if (nodes_ > limits_.maxXMLNodes || static_cast<std::int64_t>(stack_.size()) >= limits_.maxXMLDepth) {
            throw SlideError::limitExceeded("XML深さ/要素数: " + std::string(part_));
        }
        const Platform::XMLQualifiedName element = Platform::splitQualifiedName(name);
        auto node =
            std::make_shared<MarkupNode>(std::string(element.localName), std::string(element.namespaceURI),
                                         writtenName(element), MarkupNode::TextMap{}, MarkupNode::TextMap{}, scope());
        for (const Platform::XMLAttribute& attribute : attributes) addAttribute(*node, attribute);
        if (!stack_.empty()) {
            stack_.back()->content.emplace_back(node);
        } else if (root_) {
            fail("複数ルート");
        } else {
            root_ = node;
        }
        stack_.push_back(std::move(node));
    }

    void characters(std::string_view text) override {
        Platform::checkCancellation();
        if (!stack_.empty()) pendingText_ += text;  // text outside the root is dropped
    }

    void endElement(const std::string& name) override {
        Platform::checkCancellation();
        flushText();
        const Platform::XMLQualifiedName element = Platform::splitQualifiedName(name);
        if (stack_.empty() || stack_.back()->name() != element.localName ||
            stack_.back()->namespaceURI() != element.namespaceURI) {
            fail("不正なXML境界");
        }
        stack_.pop_back();
    }

    void processingInstruction(std::string_view, std::string_view) override {
        fail("processing instructionは未対応です");
    }

    [[noreturn]] void fail(std::string detail) const {
        throw SlideError::invalidXML(std::string(part_), std::move(detail));
    }

private:
    static std::string writtenName(const Platform::XMLQualifiedName& name) {
        if (name.prefix.empty()) return std::string(name.localName);
        return std::string(name.prefix) + ":" + std::string(name.localName);
    }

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

    // The key is the local name, or the prefix's URI, "|" and the local name.
    void addAttribute(MarkupNode& node, const Platform::XMLAttribute& attribute) const {
        const Platform::XMLQualifiedName name = Platform::splitQualifiedName(attribute.name);
        std::string key(name.localName);
        if (!name.prefix.empty()) {
            const auto found = prefixes_.find(std::string(name.prefix));
            if (found == prefixes_.end() || found->second.empty()) fail("未宣言の接頭辞");
            key = found->second.back() + "|" + key;
        }
        node.attributes[key] = attribute.value;
        node.attributeNames[key] = writtenName(name);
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
    std::map<std::string, std::vector<std::string>> prefixes_;
    MarkupNode::Scope scope_;
    std::int64_t nodes_ = 0;
    std::string pendingText_;
};

}  // namespace

MarkupNode::Pointer MarkupNode::parse(std::span<const std::uint8_t> bytes, std::string_view part,
                                      const PackageLimits& limits) {
    Platform::checkCancellation();
    if (limits.maxXMLDepth < 1 || limits.maxXMLNodes < 1) throw SlideError::limitExceeded("XMLの上限値が不正です");
    if (holdsDeclaration(bytes)) throw SlideError::invalidXML(std::string(part), "DTD / ENTITYは禁止です");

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
