// A slide part for the benchmarks that read XML: a root with the usual namespace
// declarations and one run of shapes repeated until the part reaches the size asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BenchSupport {

inline std::vector<std::uint8_t> syntheticSlidePart(std::string_view shapes, std::size_t targetSize) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
                       R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:cSld><p:spTree>)";
    while (text.size() < targetSize) text += shapes;
    text += "</p:spTree></p:cSld></p:sld>";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace BenchSupport
