#pragma once
// Small XML helpers for the tests: documents as bytes in other encodings, and
// parsing with the default limits.
#include <string>
#include <string_view>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/MarkupNode.hpp>

namespace SlideCore::Testing {

/// ASCII text widened to UTF-16 or UTF-32 code units of the given byte order, after a byte-order mark.
inline Bytes widened(std::string_view ascii, std::size_t width, bool bigEndian) {
    Bytes out;
    const auto unit = [&](char32_t c) {
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t shift = 8 * (bigEndian ? width - 1 - i : i);
            out.push_back(static_cast<std::uint8_t>(c >> shift));
        }
    };
    unit(0xFEFF);
    for (const char c : ascii) unit(static_cast<unsigned char>(c));
    return out;
}

inline MarkupNode::Pointer parsed(std::string_view text, const PackageLimits& limits = {}) {
    return MarkupNode::parse(Bytes(text.begin(), text.end()), "test.xml", limits);
}

}  // namespace SlideCore::Testing
