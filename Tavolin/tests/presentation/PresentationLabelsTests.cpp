// The words shown for the inspection's values, and where a link lives.
#include <Tavolin/presentation/PresentationLabels.hpp>

#include <Platform/Enumeration.hpp>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace PresentationModel;
using Tavolin::label;

TEST(PresentationLabels, LinkSourceSaysWhereTheLinkLives) {
    using enum PresentationPartKind;
    const struct {
        LinkSource source;
        const char* text;
    } cases[] = {
        {{"", std::nullopt, std::nullopt}, "The package itself"},
        {{"customXml/item1.xml", std::nullopt, 4},
         "customXml/item1.xml"},  // no known kind: the path, never the ordinal
        {{"ppt/slides/slide3.xml", slide, 3}, "Slide 3"},
        {{"ppt/notesSlides/notesSlide2.xml", notesSlide, 2}, "Notes 2"},
        {{"ppt/presentation.xml", presentation, 1}, "Presentation defaults"},  // one of a kind, never numbered
        {{"ppt/charts/chart9.xml", chart, std::nullopt}, "Chart"},
        {{"ppt/slideLayouts/slideLayout12.xml", slideLayout, 12}, "Layout 12"},
    };
    for (const auto& [source, text] : cases) {
        SCOPED_TRACE(std::string(source.partPath));
        EXPECT_EQ(label(source), text);
    }
}

// Every case has a word of its own: a case added later without one shows up here.
template <class Enumeration>
void expectDistinctLabels(const char* name) {
    SCOPED_TRACE(name);
    std::set<std::string> seen;
    for (const auto& [value, raw] : enumerationCases(Enumeration{})) {
        const std::string text = label(value);
        EXPECT_FALSE(text.empty()) << raw;
        EXPECT_TRUE(seen.insert(text).second) << raw << " repeats " << text;
    }
}

TEST(PresentationLabels, EveryCaseHasItsOwnWord) {
    expectDistinctLabels<DocumentProperties::Field>("field");
    expectDistinctLabels<PackageWeight::Category>("category");
    expectDistinctLabels<PresentationPartKind>("part kind");
    expectDistinctLabels<ExternalLink::Kind>("link kind");
    expectDistinctLabels<EmbeddedFont::Style>("face style");
    EXPECT_EQ(label(DocumentProperties::Field::creator), "Author");
    EXPECT_EQ(label(DocumentProperties::Field::lastModifiedBy), "Last saved by");
    EXPECT_EQ(label(PackageWeight::Category::diagrams), "SmartArt");
    EXPECT_EQ(label(PresentationPartKind::theme), "Shape and text box defaults");
    EXPECT_EQ(label(ExternalLink::Kind::package), "Linked workbook or file");
    EXPECT_EQ(label(EmbeddedFont::Style::boldItalic), "Bold Italic");
}

}  // namespace
