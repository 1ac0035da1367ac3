#pragma once
// What the text tests share: every test binary that links TestFonts.cpp uses
// the tests' own font configuration, and these builders make layout runs and
// paragraphs in a line.
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutText.hpp>

namespace Orvessa::PresentationRendering::TestFonts {

/// The family of the built probe font: every glyph 500 units wide at 1000
/// units per em; horizontal header 800/−200/250; Regular and Italic, no bold.
inline const std::string probeFamily = "Tavolin Probe";

PresentationModel::LayoutRun run(std::string text, std::optional<std::string> family, double size);
PresentationModel::LayoutParagraph paragraph(std::vector<PresentationModel::LayoutRun> runs);
PresentationModel::LayoutText wrapped(std::vector<PresentationModel::LayoutParagraph> paragraphs);

}  // namespace Orvessa::PresentationRendering::TestFonts
