#include <OOXMLCore/XMLElementScanner.hpp>

#include "XMLText.hpp"

#include <Platform/XML.hpp>

#include <algorithm>

namespace OOXMLCore::XMLElementScanner {

namespace {

struct Pending {
    std::int64_t lower;
    std::size_t depth;
};

bool stackEndsWith(const std::vector<std::string>& stack, const std::vector<std::string>& path) {
    return stack.size() >= path.size() &&
           std::equal(path.begin(), path.end(), stack.end() - static_cast<std::ptrdiff_t>(path.size()));
}

}  // namespace

std::optional<ByteRange> firstElement(const std::vector<std::string>& path, std::span<const std::uint8_t> bytes,
                                      std::string_view partPath) {
    if (path.empty()) return std::nullopt;
    std::vector<std::string> openElements;
    std::optional<Pending> pending;
    std::optional<ByteRange> result;
    // The walk goes on after a result so that a later fault still fails the scan.
    XMLTokenizer::walk(bytes, partPath, [&](const XMLTokenizer::Event& event) {
        if (result) return;
        if (const auto* start = std::get_if<XMLTokenizer::StartTag>(&event)) {
            openElements.emplace_back(start->name);
            if (!pending && stackEndsWith(openElements, path)) {
                if (start->isSelfClosing)
                    result = start->range;
                else
                    pending = Pending{start->range.lower, openElements.size()};
            }
            if (start->isSelfClosing) openElements.pop_back();
            return;
        }
        const auto& end = std::get<XMLTokenizer::EndTag>(event);
        if (pending && openElements.size() == pending->depth && openElements.back() == end.name) {
            result = ByteRange{pending->lower, end.range.upper};
            pending.reset();
        }
        if (!openElements.empty()) openElements.pop_back();
    });
    return result;
}

std::vector<ByteRange> elements(const NameSet& names, std::span<const std::uint8_t> bytes, std::string_view partPath,
                                const NameSet& decoding, const AttributePredicate& predicate) {
    static const NameSet everyElement;
    std::vector<ByteRange> results;
    std::int64_t depth = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> pending;  // lower bound, depth
    XMLTokenizer::walk(bytes, partPath, decoding, everyElement, [&](const XMLTokenizer::Event& event) {
        if (const auto* start = std::get_if<XMLTokenizer::StartTag>(&event)) {
            ++depth;
            if (!pending && names.contains(Platform::localName(start->name))) {
                AttributeMap attributes;
                for (const XMLTokenizer::Attribute& attribute : start->attributes)
                    attributes.insert_or_assign(std::string(attribute.name), std::string(attribute.value));
                if (!predicate || predicate(attributes)) {
                    if (start->isSelfClosing)
                        results.push_back(start->range);
                    else
                        pending = std::pair{start->range.lower, depth};
                }
            }
            if (start->isSelfClosing) --depth;
            return;
        }
        const auto& end = std::get<XMLTokenizer::EndTag>(event);
        if (pending && depth == pending->second) {
            results.push_back({pending->first, end.range.upper});
            pending.reset();
        }
        --depth;
    });
    return results;
}

}  // namespace OOXMLCore::XMLElementScanner
