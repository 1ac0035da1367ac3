#pragma once

#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace PresentationModel {
inline void PrintTo(const PresentationThemeError& error, std::ostream* out) {
    *out << error.description();
}
}  // namespace PresentationModel

namespace AdapterTests {

using PresentationModel::PresentationThemeError;
using PresentationTestSupport::Bytes;
using PresentationTestSupport::PresentationBuilder;

// The PresentationThemeError a call throws, or nothing when it returns normally.
template <typename Call>
std::optional<PresentationThemeError> themeErrorOf(Call&& call) {
    try {
        call();
    } catch (const PresentationThemeError& error) {
        return error;
    }
    return std::nullopt;
}

inline PPTXAdapter::PresentationDocument openBytes(Bytes bytes, const std::string& name = "deck.pptx") {
    return PPTXAdapter::PresentationDocument::open(name, std::make_shared<const Bytes>(std::move(bytes)));
}

inline PPTXAdapter::PresentationDocument openDeck(const PresentationBuilder& deck) {
    return openBytes(deck.build());
}

}  // namespace AdapterTests

namespace AdapterTests {

// Adds one internal relationship to a generated relationships part (through the deck's overrides).
inline void addRelationship(PresentationBuilder& deck, const std::string& relsPath, const std::string& id,
                            const std::string& type, const std::string& target) {
    std::string text;
    for (const auto& [path, partText] : deck.parts()) {
        if (path == relsPath) text = partText;
    }
    const std::string line = "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
    const auto end = text.rfind("</Relationships>");
    deck.overrides[relsPath] = end == std::string::npos ? text : text.insert(end, line);
}

}  // namespace AdapterTests
