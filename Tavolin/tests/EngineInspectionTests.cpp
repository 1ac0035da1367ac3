// The inspector over the real presentation adapter and audit engine.
#include <Tavolin/InspectorModel.hpp>

#include "TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace PresentationTestSupport;
using Tavolin::InspectorModel;
using TavolinTesting::waitUntil;

class EngineInspection : public TavolinTesting::TemporaryFolderTest {
protected:
    bool openAndWait(InspectorModel& model, const std::filesystem::path& url) {
        model.open(url);
        return waitUntil([&] { return !model.isLoading(); });
    }
};

TEST_F(EngineInspection, OpensABuiltDeckWithURLAndInventoryInOneUpdate) {
    PresentationBuilder deck;
    deck.slides.push_back(
        {.shapes = {ShapeSpec::placeholder(
             "title", {RunSpec{.text = "\u3053\u3093\u306B\u3061\u306F", .latin = "IPAGothic", .lang = "ja-JP"}})}});
    deck.slides.push_back(
        {.shapes = {ShapeSpec::textBox({RunSpec{.text = "Hi", .latin = "Arial", .hyperlink = "https://example.com/"}})},
         .hidden = true});
    const auto url = deck.writeTo(folder / "deck.pptx");

    InspectorModel model;
    int urlUpdates = 0;
    QObject::connect(&model, &InspectorModel::urlChanged, [&] {
        ++urlUpdates;
        EXPECT_EQ(model.url().has_value(), model.inventory().has_value());
    });
    ASSERT_TRUE(openAndWait(model, url));

    EXPECT_FALSE(model.lastError()) << *model.lastError();
    EXPECT_EQ(model.url(), url);
    EXPECT_EQ(urlUpdates, 1);
    ASSERT_TRUE(model.inventory() && model.themes() && model.audit());
    EXPECT_TRUE(model.installedFonts().contains(Themes::FontName("IPAGothic")));
    EXPECT_FALSE(model.installedFonts().contains(Themes::FontName("Arial")));
    ASSERT_EQ(model.summary().missingFonts.size(), 1u);
    EXPECT_EQ(model.summary().missingFonts[0].key, "font:Arial");
    EXPECT_EQ(model.hiddenSlides(), std::vector<std::int64_t>{2});
    EXPECT_EQ(model.masters().size(), 1u);
    EXPECT_EQ(model.externalLinks().size(), 1u);
    EXPECT_NE(model.index().places("lang:ja-JP"), nullptr);
}

TEST_F(EngineInspection, AFailedOpenLeavesTheSentenceForItsError) {
    PresentationBuilder wordDocument;
    wordDocument.mainPartPath = "word/document.xml";
    PresentationBuilder noContentTypes;
    noContentTypes.removed = {"[Content_Types].xml"};
    const std::string advice =
        "). It may be damaged. If PowerPoint can still open it, saving a fresh copy from "
        "there often fixes it.";
    const struct {
        std::filesystem::path url;
        std::string sentence;
    } cases[] = {
        {folder / "absent.pptx",
         "This file could not be read as a presentation (cannot read absent.pptx: No such file or directory" + advice},
        {wordDocument.writeTo(folder / "word.pptx"),
         "This file is not a PowerPoint presentation: officeDocument part is word/document.xml \u2014 not a "
         "PowerPoint package"},
        {noContentTypes.writeTo(folder / "bare.pptx"),
         "This file could not be read as a presentation ([Content_Types].xml not found \u2014 not an OOXML package" +
             advice},
    };
    for (const auto& [url, sentence] : cases) {
        InspectorModel model;
        ASSERT_TRUE(openAndWait(model, url));
        EXPECT_EQ(model.lastError(), sentence);
        EXPECT_FALSE(model.url() || model.inventory());
    }
}

}  // namespace
