#include "AdapterTestHelpers.hpp"

#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <PPTXAdapter/PartJob.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include "../src/FileNumber.hpp"

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PartJob;
using PPTXAdapter::PartScope;
using PresentationModel::PresentationPartKind;
using PartKind = PresentationModel::PresentationPartKind;
using PresentationTestSupport::DiagramSpec;
using PresentationTestSupport::RunSpec;

using OOXMLTestSupport::officeRel;

namespace {

struct JobRow {
    PartKind kind;
    std::int64_t ordinal;
    std::string path;
    std::optional<std::string> schemeID;
};

std::vector<JobRow> rowsOf(const std::vector<PartJob>& jobs) {
    std::vector<JobRow> rows;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i].path);
        EXPECT_EQ(jobs[i].order, static_cast<std::int64_t>(i));
        EXPECT_EQ(jobs[i].scope == PartScope::objectDefaults, jobs[i].kind == PartKind::theme);
        rows.push_back({jobs[i].kind, jobs[i].ordinal, jobs[i].path,
                        jobs[i].scheme ? std::optional(jobs[i].scheme->id.rawValue) : std::nullopt});
    }
    return rows;
}

void expectRows(const std::vector<JobRow>& actual, const std::vector<JobRow>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("job " + std::to_string(i));
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].ordinal, expected[i].ordinal);
        EXPECT_EQ(actual[i].path, expected[i].path);
        EXPECT_EQ(actual[i].schemeID, expected[i].schemeID);
    }
}

}  // namespace

TEST(PartJobs, EveryPartKindInJobOrder) {
    PresentationBuilder deck;
    deck.slides.push_back({.layout = 2,
                           .charts = {{}},
                           .diagrams = {{}},
                           .notes = std::vector<PresentationTestSupport::RunSpec>{{.text = "n"}}});
    deck.slides.push_back({.layout = 1});
    const auto jobs = openDeck(deck).partJobs(false);
    const std::string t1 = "ppt/theme/theme1.xml#fonts", t2 = "ppt/theme/theme2.xml#fonts";
    expectRows(rowsOf(jobs), {
                                 {PartKind::slide, 1, "ppt/slides/slide1.xml", t1},
                                 {PartKind::slide, 2, "ppt/slides/slide2.xml", t1},
                                 {PartKind::slideLayout, 1, "ppt/slideLayouts/slideLayout1.xml", t1},
                                 {PartKind::slideLayout, 2, "ppt/slideLayouts/slideLayout2.xml", t1},
                                 {PartKind::slideMaster, 1, "ppt/slideMasters/slideMaster1.xml", t1},
                                 {PartKind::notesSlide, 1, "ppt/notesSlides/notesSlide1.xml", t2},
                                 {PartKind::notesMaster, 1, "ppt/notesMasters/notesMaster1.xml", t2},
                                 {PartKind::presentation, 1, "ppt/presentation.xml", std::nullopt},
                                 {PartKind::diagram, 1, "ppt/diagrams/data1.xml", t1},
                                 {PartKind::chart, 1, "ppt/charts/chart1.xml", t1},
                                 {PartKind::theme, 1, "ppt/theme/theme1.xml", t1},
                                 {PartKind::theme, 2, "ppt/theme/theme2.xml", t2},
                             });
}

TEST(PartJobs, LayoutReachedOnlyThroughASlideTakesItsMastersScheme) {
    PresentationBuilder deck;
    deck.masters.push_back({});
    deck.masters[1].theme.minor.latin = "Second Body";
    deck.masters[1].layouts = {{"Lonely", "obj", {}}};
    // The second master lists no layout: its layout is reached only from slide 2.
    deck.overrides["ppt/slideMasters/_rels/slideMaster2.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type=")" +
        officeRel + R"(theme" Target="../theme/theme2.xml"/></Relationships>)";
    deck.slides = {{.layout = 2}, {.layout = 3}, {.layout = 1}, {.layout = 0}};
    deck.removed.insert("ppt/slides/_rels/slide3.xml.rels");
    const std::string t1 = "ppt/theme/theme1.xml#fonts", t2 = "ppt/theme/theme2.xml#fonts";
    const auto rows = rowsOf(openDeck(deck).partJobs(false));
    ASSERT_GE(rows.size(), 7u);
    expectRows({rows.begin(), rows.begin() + 7},
               {
                   {PartKind::slide, 1, "ppt/slides/slide1.xml", t1},
                   {PartKind::slide, 2, "ppt/slides/slide2.xml", t2},
                   {PartKind::slide, 3, "ppt/slides/slide3.xml", std::nullopt},  // no relationships part
                   {PartKind::slide, 4, "ppt/slides/slide4.xml", std::nullopt},  // no layout
                   {PartKind::slideLayout, 1, "ppt/slideLayouts/slideLayout1.xml", t1},
                   {PartKind::slideLayout, 2, "ppt/slideLayouts/slideLayout2.xml", t1},
                   {PartKind::slideLayout, 3, "ppt/slideLayouts/slideLayout3.xml", t2},
               });
}

TEST(PartJobs, NotesHandoutAndSharedThemes) {
    PresentationBuilder deck;
    deck.masters.push_back({.sharesThemeOf = 0});
    deck.hasHandoutMaster = true;
    const std::vector<RunSpec> note{{.text = "note"}};
    deck.slides = {{.notes = note}, {}, {.notes = note}};
    addRelationship(deck, "ppt/_rels/presentation.xml.rels", "rIdTheme", officeRel + "theme", "theme/theme1.xml");

    const std::string t1 = "ppt/theme/theme1.xml#fonts", t2 = "ppt/theme/theme2.xml#fonts",
                      t3 = "ppt/theme/theme3.xml#fonts";
    const auto rows = rowsOf(openDeck(deck).partJobs(false));
    expectRows({rows.begin() + 3 + 4, rows.end()},
               {
                   {PartKind::slideMaster, 1, "ppt/slideMasters/slideMaster1.xml", t1},
                   {PartKind::slideMaster, 2, "ppt/slideMasters/slideMaster2.xml", t1},
                   {PartKind::notesSlide, 1, "ppt/notesSlides/notesSlide1.xml", t2},
                   {PartKind::notesSlide, 3, "ppt/notesSlides/notesSlide2.xml", t2},
                   {PartKind::notesMaster, 1, "ppt/notesMasters/notesMaster1.xml", t2},
                   {PartKind::handoutMaster, 1, "ppt/handoutMasters/handoutMaster1.xml", t3},
                   {PartKind::presentation, 1, "ppt/presentation.xml", t1},
                   {PartKind::theme, 1, "ppt/theme/theme1.xml", t1},
                   {PartKind::theme, 2, "ppt/theme/theme2.xml", t2},
                   {PartKind::theme, 3, "ppt/theme/theme3.xml", t3},
               });

    // A notes master without theme leaves its notes slides without scheme and is no failure.
    deck.removed.insert("ppt/notesMasters/_rels/notesMaster1.xml.rels");
    const auto withoutTheme = rowsOf(openDeck(deck).partJobs(false));
    EXPECT_EQ(withoutTheme[9].kind, PartKind::notesSlide);
    EXPECT_EQ(withoutTheme[9].schemeID, std::nullopt);
    EXPECT_EQ(withoutTheme[11].kind, PartKind::notesMaster);
    EXPECT_EQ(withoutTheme[11].schemeID, std::nullopt);
}

TEST(PartJobs, DiagramsPairDataAndDrawingByFileNumber) {
    PresentationBuilder deck;
    deck.slides = {
        {.diagrams = {DiagramSpec{.writesDrawing = true}, DiagramSpec{}, DiagramSpec{.writesDrawing = true}}},
        {.layout = 2}};
    // Slide 2 shares the first data part: it stays one job, under slide 1.
    addRelationship(deck, "ppt/slides/_rels/slide2.xml.rels", "rIdShared", officeRel + "diagramData",
                    "../diagrams/data1.xml");
    const std::string t1 = "ppt/theme/theme1.xml#fonts";
    auto diagramRows = [&](bool forRepair) {
        std::vector<JobRow> rows;
        for (const auto& row : rowsOf(openDeck(deck).partJobs(forRepair))) {
            if (row.kind == PartKind::diagram) rows.push_back(row);
        }
        return rows;
    };
    expectRows(diagramRows(false), {
                                       {PartKind::diagram, 1, "ppt/diagrams/data1.xml", t1},
                                       {PartKind::diagram, 2, "ppt/diagrams/data2.xml", t1},
                                       {PartKind::diagram, 3, "ppt/diagrams/data3.xml", t1},
                                   });
    expectRows(diagramRows(true), {
                                      {PartKind::diagram, 1, "ppt/diagrams/data1.xml", t1},
                                      {PartKind::diagram, 1, "ppt/diagrams/drawing1.xml", t1},
                                      {PartKind::diagram, 2, "ppt/diagrams/data2.xml", t1},
                                      {PartKind::diagram, 3, "ppt/diagrams/data3.xml", t1},
                                      {PartKind::diagram, 3, "ppt/diagrams/drawing3.xml", t1},
                                  });
    deck.removed.insert("ppt/diagrams/drawing3.xml");
    EXPECT_EQ(diagramRows(true).size(), 4u);
}

TEST(PartJobs, FileNumbers) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"ppt/diagrams/data3.xml", "3"},
        {"ppt/diagrams/drawing03.xml", "03"},
        {"ppt/diagrams/data12b7.xml", "12"},
        {"ppt/diagrams/data.xml", std::nullopt},
        {"ppt/diagrams7/data.xml", std::nullopt},
        {"ppt/diagrams/data\xD9\xA3.xml", "\xD9\xA3"},  // ARABIC-INDIC DIGIT THREE
        {"", std::nullopt},
    };
    for (const auto& [path, number] : cases) EXPECT_EQ(PPTXAdapter::fileNumber(path), number) << path;
}

TEST(PartJobs, BrokenListsFailTheCall) {
    struct Case {
        std::string name;
        std::string relsPath;
        std::string id;
        std::string elementList;
        std::string message;
    };
    const Case cases[] = {
        {"slide", "ppt/_rels/presentation.xml.rels", "rId99",
         R"(<p:sldIdLst><p:sldId id="300" r:id="rId99"/></p:sldIdLst>)", "slide relationship rId99 not found"},
        {"handout master", "", "rId98",
         R"(<p:handoutMasterIdLst><p:handoutMasterId r:id="rId98"/></p:handoutMasterIdLst>)",
         "handoutMasterId relationship rId98 not found"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PresentationBuilder deck;
        std::string presentation;
        for (const auto& [path, text] : deck.parts()) {
            if (path == "ppt/presentation.xml") presentation = text;
        }
        presentation.insert(presentation.find("<p:sldSz"), testCase.elementList);
        deck.overrides["ppt/presentation.xml"] = presentation;
        const auto error = themeErrorOf([&] { openDeck(deck).partJobs(false); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), PresentationThemeError::Kind::invalidPackage);
        EXPECT_EQ(error->detail(), testCase.message);
    }
}

// The plan is made once per opened document: later calls, and copies of the document, get the
// same jobs with the very same font schemes, and every job under one theme shares its scheme.
TEST(PartJobs, PlannedOncePerDocumentWithOneSchemePerTheme) {
    PresentationBuilder deck;
    deck.slides.push_back({.layout = 2});
    deck.slides.push_back({.layout = 1});
    const auto document = openDeck(deck);
    const auto first = document.partJobs(false);
    const auto copy = document;
    const auto repair = copy.partJobs(true);
    ASSERT_EQ(first.size(), repair.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].path);
        EXPECT_EQ(first[i].scheme.get(), repair[i].scheme.get());
        if (first[i].scheme && first[0].scheme && first[i].scheme->id == first[0].scheme->id) {
            EXPECT_EQ(first[i].scheme.get(), first[0].scheme.get());
        }
    }
    EXPECT_NE(first[0].scheme, nullptr);
}

// A refusal is kept with the plan: the package cannot change, so neither can its answer.
TEST(PartJobs, ARefusedPlanIsRefusedAgain) {
    PresentationBuilder deck;
    deck.slides.push_back({});
    deck.removed.insert("ppt/slides/slide1.xml");
    const auto document = openDeck(deck);
    const auto first = themeErrorOf([&] { document.partJobs(false); });
    ASSERT_TRUE(first);
    EXPECT_EQ(themeErrorOf([&] { document.inspect(); }), first);
}
