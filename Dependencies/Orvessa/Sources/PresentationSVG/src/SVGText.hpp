#pragma once
// Small text rules the SVG reader shares: Unicode white space trimming and the
// notices of one parse.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Orvessa::PresentationSVG {

/// True for Unicode white space and line breaks (tab to carriage return, U+0085 and the Z categories).
bool isWhiteSpaceOrLineBreak(char32_t codePoint);

/// The text without white space and line breaks at either end (a view into `text`).
std::string_view trimmedWhiteSpace(std::string_view text);

/// What one parse dropped or approximated: each text once, in order of first
/// occurrence, and whether any of them asks for the stored raster picture.
struct SVGNotices {
    std::vector<std::string> texts{};
    bool requiresRasterFallback = false;

    /// The flag counts even when the text was already there.
    void add(std::string text, bool fallback);

private:
    // A hostile style attribute can name hundreds of thousands of distinct
    // properties: membership is looked up, not searched.
    std::unordered_set<std::string> seen_{};
};

}  // namespace Orvessa::PresentationSVG
