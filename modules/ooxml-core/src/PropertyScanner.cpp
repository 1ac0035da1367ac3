#include <OOXMLCore/PropertyScanner.hpp>

#include <OOXMLCore/XMLTokenizer.hpp>

#include <Platform/UTF8.hpp>
#include "XMLText.hpp"

#include <Platform/XML.hpp>

#include <cctype>

namespace OOXMLCore::PropertyScanner {

std::vector<PropertyElementSite> topLevelElements(std::span<const std::uint8_t> bytes, std::string_view partPath) {
    struct PendingChild {
        std::string name;
        ByteRange startTag;
    };
    std::vector<PropertyElementSite> sites;
    std::optional<PendingChild> pending;
    std::int64_t depth = 0;
    XMLTokenizer::walk(bytes, partPath, [&](const XMLTokenizer::Event& event) {
        if (const auto* start = std::get_if<XMLTokenizer::StartTag>(&event)) {
            if (depth == 1) {
                if (start->isSelfClosing) {
                    const std::string name(start->name);
                    const ByteRange atEnd{start->range.upper, start->range.upper};
                    sites.push_back({name, std::string(Platform::localName(name)), start->range, atEnd, true});
                } else {
                    pending = PendingChild{std::string(start->name), start->range};
                }
            }
            if (!start->isSelfClosing) ++depth;
            return;
        }
        const auto& end = std::get<XMLTokenizer::EndTag>(event);
        if (depth == 2 && pending && pending->name == end.name) {
            const ByteRange element{pending->startTag.lower, end.range.upper};
            const ByteRange content{pending->startTag.upper, end.range.lower};
            std::string localName(Platform::localName(pending->name));
            sites.push_back({std::move(pending->name), std::move(localName), element, content, false});
            pending.reset();
        }
        --depth;
    });
    return sites;
}

std::optional<RootInsertion> rootInsertion(std::span<const std::uint8_t> bytes, std::string_view partPath) {
    std::optional<std::string> rootStartTag;
    std::optional<std::int64_t> offset;
    std::int64_t depth = 0;
    XMLTokenizer::walk(bytes, partPath, [&](const XMLTokenizer::Event& event) {
        if (const auto* start = std::get_if<XMLTokenizer::StartTag>(&event)) {
            if (start->isSelfClosing) return;
            if (depth == 0) {
                const auto tag = bytes.subspan(static_cast<std::size_t>(start->range.lower),
                                               static_cast<std::size_t>(start->range.size()));
                std::string text;
                Platform::UTF8::appendReplacingInvalid(text, {reinterpret_cast<const char*>(tag.data()), tag.size()});
                rootStartTag = std::move(text);
            }
            ++depth;
            return;
        }
        const auto& end = std::get<XMLTokenizer::EndTag>(event);
        if (depth == 1) offset = end.range.lower;
        --depth;
    });
    if (!rootStartTag || !offset) return std::nullopt;
    return RootInsertion{*offset, std::move(*rootStartTag)};
}

bool declaresPrefix(std::string_view prefix, std::string_view startTag) {
    if (prefix.empty()) return true;
    const std::string declaration = "xmlns:" + std::string(prefix);
    for (auto found = startTag.find(declaration); found != std::string_view::npos;
         found = startTag.find(declaration, found + 1)) {
        std::size_t p = found + declaration.size();
        while (p < startTag.size() &&
               (startTag[p] == ' ' || startTag[p] == '\t' || startTag[p] == '\n' || startTag[p] == '\r'))
            ++p;
        if (p < startTag.size() && startTag[p] == '=') return true;
    }
    return false;
}

std::vector<std::uint8_t> escapeText(std::string_view text) {
    return XMLText::escape(text, XMLText::EscapeContext::text);
}

}  // namespace OOXMLCore::PropertyScanner
