#pragma once
// A deck whose text boxes have frames, so the preview program lays them out:
// a title and a body on slide 1 set in "DejaVu Sans", a second slide with a
// caption. A font rule from "DejaVu Sans" to the wider "DejaVu Sans Mono"
// makes the body take another line, more than its box holds.
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <filesystem>
#include <string>

namespace ComparisonSamples {

inline std::string framedTextBox(int id, const char* name, long x, long y, long width, long height,
                                 const std::string& text, int size) {
    using PresentationTestSupport::escapeXML;
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name +
           "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" + std::to_string(width) + "\" cy=\"" +
           std::to_string(height) +
           "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr "
           "wrap=\"square\"/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\" sz=\"" +
           std::to_string(size) + "\"><a:latin typeface=\"DejaVu Sans\"/></a:rPr><a:t>" + escapeXML(text) +
           "</a:t></a:r></a:p></p:txBody></p:sp>";
}

// A two-slide deck; mainContentType makes it a template (templateMainType) instead.
inline std::filesystem::path comparisonDeck(
    const std::filesystem::path& file,
    const std::string& mainContentType = PresentationTestSupport::presentationMainType) {
    PresentationTestSupport::PresentationBuilder deck;
    deck.mainContentType = mainContentType;
    deck.slides.push_back(
        {.rawShapes = framedTextBox(10, "Title", 457200, 300000, 8229600, 900000, "Quarterly review", 4000) +
                      framedTextBox(11, "Body", 457200, 1400000, 5200000, 1700000,
                                    "Revenue grew in every region this quarter, and the board asked for the "
                                    "figures by product line before the next meeting.",
                                    2400)});
    deck.slides.push_back(
        {.rawShapes = framedTextBox(10, "Caption", 457200, 457200, 8229600, 900000, "Appendix", 3200)});
    return deck.writeTo(file);
}

}  // namespace ComparisonSamples
