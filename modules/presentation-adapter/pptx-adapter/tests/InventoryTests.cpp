#include "AdapterTestHelpers.hpp"

#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include <gtest/gtest.h>

#include <future>

using namespace AdapterTests;
using PresentationModel::PresentationInventory;
using PresentationModel::PresentationObjectKind;
using PresentationTestSupport::DiagramSpec;
using PresentationTestSupport::RunSpec;
using PresentationTestSupport::ShapeSpec;
using PartKind = PresentationModel::PresentationPartKind;

namespace {

// A table in a graphic frame, a group holding a text box, and an AlternateContent whose
// Fallback repeats the Choice's text with other fonts.
const std::string rawShapes =
    R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="40" name="Table 1"/><p:cNvGraphicFramePr/><p:nvPr/>)"
    R"(</p:nvGraphicFramePr><a:graphic><a:graphicData uri="t"><a:tbl><a:tr h="1"><a:tc><a:txBody><a:bodyPr/>)"
    R"(<a:p><a:r><a:rPr lang="en-GB"><a:latin typeface="Cell Face"/></a:rPr><a:t>cell</a:t></a:r></a:p></a:txBody>)"
    R"(</a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>)"
    R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="41" name="Group 1"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)"
    R"(<p:sp><p:nvSpPr><p:cNvPr id="42" name="Grouped"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr/>)"
    R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr><a:latin typeface="Grouped Face"/></a:rPr><a:t>g</a:t></a:r></a:p>)"
    R"(</p:txBody></p:sp></p:grpSp>)"
    R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
    R"(<mc:Choice Requires="p14"><p:sp><p:nvSpPr><p:cNvPr id="43" name="New"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
    R"(<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:rPr><a:latin typeface="Choice Face"/></a:rPr><a:t>c</a:t></a:r>)"
    R"(</a:p></p:txBody></p:sp></mc:Choice><mc:Fallback><p:sp><p:nvSpPr><p:cNvPr id="43" name="Old"/><p:cNvSpPr/>)"
    R"(<p:nvPr/></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:rPr><a:latin typeface="Fallback Face"/>)"
    R"(</a:rPr><a:t>c</a:t></a:r></a:p></p:txBody></p:sp></mc:Fallback></mc:AlternateContent>)";

PresentationBuilder fullDeck() {
    PresentationBuilder deck;
    deck.masters[0].theme.minor.latin = "Body Face";
    deck.hasHandoutMaster = true;
    deck.slides.push_back(
        {.layout = 2,
         .shapes = {ShapeSpec::placeholder("title", {RunSpec{.text = "Title", .latin = "+mn-lt"}})},
         .charts = {{.titleRuns = {RunSpec{.text = "Sales", .latin = "Chart Face", .lang = "fr-FR"}}}},
         .diagrams = {DiagramSpec{.runs = {RunSpec{.text = "Step", .latin = "Diagram Face"}}, .writesDrawing = true}},
         .rawShapes = rawShapes,
         .notes = std::vector<RunSpec>{{.text = "Say it", .lang = "de-DE"}}});
    // No layout: nothing resolves "+mn-lt" here.
    deck.slides.push_back({.layout = 0, .shapes = {ShapeSpec::textBox({RunSpec{.text = "Loose", .latin = "+mn-lt"}})}});
    return deck;
}

std::vector<std::string> fontsOn(const PresentationInventory& inventory, PartKind kind) {
    std::vector<std::string> fonts;
    for (const auto& font : inventory.fonts) {
        if (font.location.part == kind)
            fonts.push_back(font.resolvedFont ? font.resolvedFont->rawValue : "<unresolved>");
    }
    return fonts;
}

}  // namespace

TEST(Inventory, DeckWithEveryPartKind) {
    const PresentationInventory inventory = openDeck(fullDeck()).inspect();
    const std::map<PartKind, std::int64_t> counts = {
        {PartKind::slide, 2},        {PartKind::slideLayout, 2}, {PartKind::slideMaster, 1},
        {PartKind::notesSlide, 1},   {PartKind::notesMaster, 1}, {PartKind::handoutMaster, 1},
        {PartKind::presentation, 1}, {PartKind::diagram, 1},     {PartKind::chart, 1},
        {PartKind::theme, 3},
    };
    EXPECT_EQ(inventory.partCounts, counts);

    EXPECT_EQ(fontsOn(inventory, PartKind::slide),
              (std::vector<std::string>{"Body Face", "Cell Face", "Grouped Face", "Choice Face", "<unresolved>"}));
    EXPECT_EQ(fontsOn(inventory, PartKind::chart), (std::vector<std::string>{"Chart Face"}));
    EXPECT_EQ(fontsOn(inventory, PartKind::diagram), (std::vector<std::string>{"Diagram Face"}));

    std::vector<std::optional<PresentationModel::ObjectContext>> objects;
    for (const auto& font : inventory.fonts) objects.push_back(font.object);
    ASSERT_GE(objects.size(), 4u);
    EXPECT_EQ(objects[1], (PresentationModel::ObjectContext{PresentationObjectKind::table, "Table 1", 40}));
    EXPECT_EQ(objects[2], (PresentationModel::ObjectContext{PresentationObjectKind::textBox, "Grouped", 42}));
    EXPECT_EQ(objects[3], (PresentationModel::ObjectContext{PresentationObjectKind::shape, "New", 43}));

    // Languages in job order: slide 1 (table), notes slide, chart.
    std::vector<std::pair<PartKind, std::string>> languages;
    for (const auto& language : inventory.languages)
        languages.emplace_back(language.location.part, language.tag.rawValue);
    EXPECT_EQ(languages, (std::vector<std::pair<PartKind, std::string>>{
                             {PartKind::slide, "en-GB"}, {PartKind::notesSlide, "de-DE"}, {PartKind::chart, "fr-FR"}}));
}

// The summary lists every kind: a kind without jobs is counted as 0, not left out.
TEST(Inventory, KindsWithoutJobsCountZero) {
    PresentationBuilder deck;  // no slides' notes, handout masters, diagrams or charts
    const auto counts = openDeck(deck).inspect().partCounts;
    for (const PartKind kind : {PartKind::notesSlide, PartKind::handoutMaster, PartKind::diagram, PartKind::chart}) {
        SCOPED_TRACE(PresentationModel::toString(kind));
        const auto found = counts.find(kind);
        ASSERT_NE(found, counts.end());
        EXPECT_EQ(found->second, 0);
    }
    EXPECT_EQ(counts.size(), PresentationModel::allCases<PartKind>().size());
}

TEST(Inventory, SameResultWhateverThePoolSize) {
    PresentationBuilder deck = fullDeck();
    for (int i = 0; i < 30; ++i)
        deck.slides.push_back({.shapes = {ShapeSpec::textBox(
                                   {RunSpec{.text = "s" + std::to_string(i), .latin = "Face " + std::to_string(i)}})}});
    const auto document = openDeck(deck);
    Platform::ThreadPool single(1);
    const PresentationInventory expected = document.inspect(single);
    ASSERT_EQ(expected.fonts.size(), 37u);
    Platform::ThreadPool eight(8);
    for (int round = 0; round < 50; ++round) {
        ASSERT_EQ(document.inspect(single), expected) << "pool of 1, round " << round;
        ASSERT_EQ(document.inspect(eight), expected) << "pool of 8, round " << round;
    }
}

TEST(Inventory, CancellationWhileChildrenWait) {
    const auto document = openDeck(fullDeck());
    Platform::ThreadPool pool(1);
    std::promise<void> release;
    // The pool's only worker is held, so the group's helper child waits in the queue.
    pool.submit([gate = release.get_future().share()] { gate.wait(); });
    Platform::CancellationToken token;
    Platform::CancellationScope scope(token);
    token.cancel();
    EXPECT_THROW(document.inspect(pool), Platform::CancellationError);
    release.set_value();
}

TEST(Inventory, UnreadablePartFailsTheInspection) {
    PresentationBuilder deck = fullDeck();
    deck.overrides["ppt/charts/chart1.xml"] = "<c:chartSpace><c:chart>";
    const auto error = themeErrorOf([&] { openDeck(deck).inspect(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), PresentationThemeError::Kind::malformedXML);
    EXPECT_EQ(error->part(), "ppt/charts/chart1.xml");
}
