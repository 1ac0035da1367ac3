#pragma once
// Checks of patched parts for the adapter's and the repair engine's tests: a patched part still
// parses, and it equals the original with exactly the named texts replaced, so no other byte moved.
#include <OOXMLCore/XMLPatcher.hpp>
#include <Platform/XML.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace PresentationTestSupport {

// Pairs of (text that occurs exactly once in the original, its replacement).
using Changes = std::vector<std::pair<std::string, std::string>>;

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

inline std::string textOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The original with each `from` (which must occur exactly once) replaced by its `to`.
inline std::string expectedText(std::string text, const Changes& changes) {
    for (const auto& [from, to] : changes) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " occurs twice";
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// The original with the patches applied must parse and equal the original with the changes made.
inline void expectOnlyChanged(const std::string& original, std::span<const OOXMLCore::XMLPatch> patches,
                              const Changes& changes, const std::string& partPath = "part") {
    const std::string text = textOf(OOXMLCore::XMLPatcher::apply(patches, bytesOf(original), partPath));
    Platform::XMLHandler ignore;
    EXPECT_NO_THROW(Platform::parseXML(text, ignore)) << text;
    EXPECT_EQ(text, expectedText(original, changes));
}

}  // namespace PresentationTestSupport
