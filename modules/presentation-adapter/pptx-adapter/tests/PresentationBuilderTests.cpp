#include "AdapterTestHelpers.hpp"

#include <Platform/XML.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using namespace PresentationTestSupport;

// The builder is the fixture of every adapter test: its parts must be well-formed and complete.
TEST(PresentationBuilder, WritesWellFormedPartsForEveryFeature) {
    PresentationBuilder deck;
    deck.masters.push_back({.name = "Second", .preserve = "1", .sharesThemeOf = 0, .alsoListsLayouts = {1}});
    RunSpec run{.text = "Tom & Jerry <3",
                .latin = "Arial",
                .ea = "MS Gothic",
                .cs = "Arial",
                .lang = "en-US",
                .altLang = "ja-JP",
                .color = "FF0000",
                .hyperlink = "https://example.com/?a=1&b=2"};
    deck.slides.push_back({.layout = 3,
                           .shapes = {ShapeSpec::placeholder("title", {run}), ShapeSpec::textBox({{.text = "x"}})},
                           .pictures = {{}, {.linkTarget = "file:///picture.png"}},
                           .charts = {{}},
                           .diagrams = {{}},
                           .hidden = true,
                           .notes = std::vector<RunSpec>{{.text = "notes"}}});
    deck.slides.push_back({.layout = 0});
    deck.embeddedFonts.push_back({.typeface = "Inter", .faces = {{}, {.style = "bold", .writesPart = false}}});
    deck.coreProperties = std::map<std::string, std::string>{{"dc:title", "A & B"}};
    deck.appProperties = std::map<std::string, std::string>{{"Company", "Firm"}};
    deck.hasThumbnail = true;

    std::string types;
    for (const auto& [path, text] : deck.parts()) {
        if (path == "[Content_Types].xml") types = text;
        if (!path.ends_with(".xml") && !path.ends_with(".rels")) continue;
        SCOPED_TRACE(path);
        Platform::XMLHandler ignore;
        EXPECT_NO_THROW(Platform::parseXML(text, ignore));
        if (path.starts_with("ppt/") && path.find("/_rels/") == std::string::npos) {
            EXPECT_NE(types.find("PartName=\"/" + path + "\""), std::string::npos) << "no content type";
        }
    }
    const auto document = openDeck(deck);
    for (const char* part : {"ppt/slideLayouts/slideLayout4.xml", "ppt/theme/theme2.xml", "ppt/media/image1.png",
                             "ppt/charts/chart1.xml", "ppt/diagrams/data1.xml", "ppt/notesSlides/notesSlide1.xml",
                             "ppt/notesMasters/notesMaster1.xml", "ppt/fonts/font1.fntdata", "docProps/thumbnail.jpeg"})
        EXPECT_TRUE(document.archive().contains(part)) << part;
    EXPECT_FALSE(document.archive().contains("ppt/fonts/font2.fntdata"));
}
