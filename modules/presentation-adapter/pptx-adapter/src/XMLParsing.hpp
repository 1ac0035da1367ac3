#pragma once
// What the adapter's streaming readers share (namespace processing off): the relationship id of
// an element, and a parse whose failure names the part.
#include <Platform/XML.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace PPTXAdapter {

// "r:id" when present, else the first attribute whose name ends with ":id".
inline const std::string* relationshipID(const Platform::XMLAttributes& attributes) {
    if (const std::string* id = Platform::findAttribute(attributes, "r:id")) return id;
    for (const auto& attribute : attributes) {
        if (std::string_view(attribute.name).ends_with(":id")) return &attribute.value;
    }
    return nullptr;
}

// The same over the allocation-free parse's attributes.
inline std::optional<std::string_view> relationshipID(const Platform::XMLAttributeList& attributes) {
    if (const auto id = attributes.find("r:id")) return id;
    std::optional<std::string_view> found;
    attributes.forEach([&](std::string_view name, std::string_view value) {
        if (!found && name.ends_with(":id")) found = value;
    });
    return found;
}

// Runs `parse`; a document that does not parse is malformedXML naming the part.
template <class Parse>
void wordingParseErrors(const std::string& part, Parse parse) {
    try {
        parse();
    } catch (const Platform::XMLParseError& error) {
        const std::string detail = error.what();
        throw PresentationModel::PresentationThemeError::malformedXML(part,
                                                                      detail.empty() ? "unknown parser error" : detail);
    }
}

// Runs the parser; a document that does not parse is malformedXML naming the part. An
// XMLEventHandler gets the allocation-free parse, through our own reader where it can.
template <class Handler>
void parseOrThrow(std::span<const std::uint8_t> bytes, Handler& handler, const std::string& part) {
    wordingParseErrors(part, [&] {
        if constexpr (std::is_base_of_v<Platform::XMLEventHandler, Handler>)
            Platform::parseXMLEventsQuickly(bytes, handler);
        else
            Platform::parseXML(bytes, handler);
    });
}

// The same for a handler that cannot go back to its start by being copied: `restart` puts it
// back and returns it.
inline void parseOrThrow(std::span<const std::uint8_t> bytes, Platform::XMLEventHandler& handler,
                         const std::string& part, const std::function<Platform::XMLEventHandler&()>& restart) {
    wordingParseErrors(part, [&] { Platform::parseXMLEvents(bytes, handler, restart); });
}

}  // namespace PPTXAdapter
