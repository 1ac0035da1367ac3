// The byte-level XML layer: the tokenizer, the element, attribute and property
// scanners, the patcher fed with what the scanners found, and our own XML reader
// held against expat.
#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/PropertyScanner.hpp>
#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <OOXMLCore/XMLElementScanner.hpp>
#include <OOXMLCore/XMLPatcher.hpp>
#include <OOXMLCore/XMLTokenizer.hpp>
#include <Platform/XML.hpp>

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "FuzzInput.hpp"

namespace {

using namespace OOXMLCore;

constexpr std::string_view part = "ppt/slides/slide1.xml";

void requireWithin(const ByteRange& range, std::size_t size) {
    if (range.lower < 0 || range.lower > range.upper || range.upper > static_cast<std::int64_t>(size)) std::abort();
}

void tokenize(std::span<const std::uint8_t> bytes) {
    const NameSet attributes{"typeface", "lang", "altLang", "r:id", "val"};
    XMLTokenizer::walk(bytes, part, attributes, {}, [&](const XMLTokenizer::Event& event) {
        if (const auto* start = std::get_if<XMLTokenizer::StartTag>(&event)) {
            requireWithin(start->range, bytes.size());
            for (const auto& attribute : start->attributes) requireWithin(attribute.valueRange, bytes.size());
        } else {
            requireWithin(std::get<XMLTokenizer::EndTag>(event).range, bytes.size());
        }
    });
}

// Typography repairs: every typeface and language value rewritten in place.
void patchAttributes(std::span<const std::uint8_t> bytes) {
    const auto sites = XMLAttributeScanner::scan(bytes, {}, {"typeface", "lang"}, part);
    std::vector<XMLPatch> patches;
    for (const auto& site : sites) {
        requireWithin(site.valueRange, bytes.size());
        patches.push_back({site.valueRange, XMLAttributeScanner::escape("Inter & <\"'>", site.quote)});
    }
    const auto patched = XMLPatcher::apply(patches, bytes, part);
    // Values swapped for escaped text leave a part the tokenizer read still readable.
    tokenize(patched);
}

// Document properties: children of the root replaced, a new one inserted before its end tag.
void patchProperties(std::span<const std::uint8_t> bytes) {
    std::vector<XMLPatch> patches;
    for (const auto& site : PropertyScanner::topLevelElements(bytes, part)) {
        requireWithin(site.elementRange, bytes.size());
        requireWithin(site.contentRange, bytes.size());
        if (!site.isSelfClosing && patches.empty())
            patches.push_back({site.contentRange, PropertyScanner::escapeText("a<b")});
    }
    if (const auto insertion = PropertyScanner::rootInsertion(bytes, part)) {
        requireWithin({insertion->offset, insertion->offset}, bytes.size());
        PropertyScanner::declaresPrefix("dc", insertion->rootStartTag);
        if (patches.empty() || patches.front().range.upper <= insertion->offset)
            patches.push_back({{insertion->offset, insertion->offset}, {'<', 'x', '/', '>'}});
    }
    XMLPatcher::apply(patches, bytes, part);
}

void scanElements(std::span<const std::uint8_t> bytes) {
    if (const auto range = XMLElementScanner::firstElement({"p:sld", "p:cSld", "p:spTree"}, bytes, part))
        requireWithin(*range, bytes.size());
    const auto ranges = XMLElementScanner::elements(
        {"rPr", "defRPr", "endParaRPr", "latin"}, bytes, part, {"lang", "typeface"},
        [](const XMLElementScanner::AttributeMap& attributes) { return attributes.size() != 1; });
    for (const auto& range : ranges) requireWithin(range, bytes.size());
}

// Events as one text, from either parse.
struct Trace : Platform::XMLHandler, Platform::XMLEventHandler {
    std::string text;
    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        text += "<" + name;
        for (const auto& attribute : attributes) text += " " + attribute.name + "=" + attribute.value;
        text += ">";
    }
    void startElement(std::string_view name, const Platform::XMLAttributeList& attributes) override {
        text += "<";
        text += name;
        attributes.forEach([&](std::string_view attribute, std::string_view value) {
            text += " ";
            text += attribute;
            text += "=";
            text += value;
        });
        text += ">";
    }
    void endElement(const std::string& name) override { text += "</" + name + ">"; }
    void endElement(std::string_view name) override {
        text += "</";
        text += name;
        text += ">";
    }
    void characters(std::string_view piece) override { text += piece; }
};

// Our reader accepts only what expat accepts, with the same events, and leaves every fault to
// expat, so the outcome and its message are expat's.
void compareWithExpat(std::span<const std::uint8_t> bytes) {
    Trace expat, quick;
    std::string expatOutcome, quickOutcome;
    try {
        Platform::parseXML(bytes, static_cast<Platform::XMLHandler&>(expat));
    } catch (const Platform::XMLParseError& error) {
        expatOutcome = error.what();
    }
    try {
        Platform::parseXMLEvents(bytes, static_cast<Platform::XMLEventHandler&>(quick),
                                 [&]() -> Platform::XMLEventHandler& {
                                     quick.text.clear();
                                     return quick;
                                 });
    } catch (const Platform::XMLParseError& error) {
        quickOutcome = error.what();
    }
    if (expatOutcome != quickOutcome || (expatOutcome.empty() && expat.text != quick.text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = Fuzz::bytes(data, size);
    const std::vector<void (*)(std::span<const std::uint8_t>)> readers{tokenize, patchAttributes, patchProperties,
                                                                       scanElements, compareWithExpat};
    for (const auto reader : readers) {
        try {
            reader(bytes);
        } catch (const OOXMLError&) {
        }
    }
    return 0;
}
