/*
 * Points fontconfig at the tests' own configuration during static initialization, replacing a
 * value already in the environment. The builders then move their arguments into layout runs,
 * paragraphs and wrapped texts. run() reads the flag that initializer sets, so calling it ties a
 * test to this setup even when the result is dropped.
 */
#include "TestFonts.hpp"

#include <cstdlib>

namespace Orvessa::PresentationRendering::TestFonts {

namespace {
// Before any test runs, and so before the font catalog first reads the configuration.
const bool configured = setenv("FONTCONFIG_FILE", TAVOLIN_TEST_FONTCONFIG_FILE, 1) == 0;
}  // namespace

PresentationModel::LayoutRun run(std::string text, std::optional<std::string> family, double size) {
    (void)configured;
    PresentationModel::LayoutRun run;
    run.text = std::move(text);
    run.fontFamily = std::move(family);
    run.fontSize = size;
    return run;
}

PresentationModel::LayoutParagraph paragraph(std::vector<PresentationModel::LayoutRun> runs) {
    PresentationModel::LayoutParagraph paragraph;
    paragraph.runs = std::move(runs);
    return paragraph;
}

PresentationModel::LayoutText wrapped(std::vector<PresentationModel::LayoutParagraph> paragraphs) {
    PresentationModel::LayoutText text;
    text.paragraphs = std::move(paragraphs);
    text.wrap = true;
    return text;
}

}  // namespace Orvessa::PresentationRendering::TestFonts
