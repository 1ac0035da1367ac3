#pragma once
// The slides a slide show skips: those whose root says show="0" or "false".
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace PPTXAdapter {

class PresentationDocument;

// Slide numbers (from 1, in slide order) of the hidden slides. A slide list entry without a
// relationship or target is invalidPackage("missing slide relationship").
std::vector<std::int64_t> hiddenSlideNumbers(const PresentationDocument& document);

// Whether a slide part's root says show="0" or "false" (trimmed). Reads nothing after the root's
// start tag. Throws malformedXML(path, "invalid slide root") unless the root is a slide.
bool isHiddenSlide(std::span<const std::uint8_t> slide, const std::string& path);

}  // namespace PPTXAdapter
