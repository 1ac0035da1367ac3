#include "AdapterTestHelpers.hpp"

#include <PPTXAdapter/PartJob.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PartJob;
using PPTXAdapter::PartScope;
using PresentationModel::PresentationPartKind;
using Kind = PresentationModel::PresentationPartKind;

namespace {

struct JobRow {
    Kind kind;
    std::int64_t ordinal;
    std::string path;
    std::optional<std::string> schemeID;
};

std::vector<JobRow> rowsOf(const std::vector<PartJob>& jobs)
{
    std::vector<JobRow> rows;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].order, static_cast<std::int64_t>(i));
        EXPECT_EQ(jobs[i].scope == PartScope::objectDefaults, jobs[i].kind == Kind::theme) << jobs[i].path;
        rows.push_back({jobs[i].kind, jobs[i].ordinal, jobs[i].path,
                        jobs[i].scheme ? std::optional(jobs[i].scheme->id.rawValue) : std::nullopt});
    }
    return rows;
}

void expectRows(const std::vector<JobRow>& actual, const std::vector<JobRow>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("job " + std::to_string(i));
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].ordinal, expected[i].ordinal);
        EXPECT_EQ(actual[i].path, expected[i].path);
        EXPECT_EQ(actual[i].schemeID, expected[i].schemeID);
    }
}

} // namespace

TEST(PartJobs, EveryPartKindInJobOrder)
{
    PresentationBuilder deck;
    deck.slides.push_back({.layout = 2, .charts = {{}}, .diagrams = {{}}, .notes = std::vector<PresentationTestSupport::RunSpec>{{.text = "n"}}});
    deck.slides.push_back({.layout = 1});
    const auto jobs = openDeck(deck).partJobs(false);
    const std::string t1 = "ppt/theme/theme1.xml#fonts", t2 = "ppt/theme/theme2.xml#fonts";
    expectRows(rowsOf(jobs), {
        {Kind::slide, 1, "ppt/slides/slide1.xml", t1},
        {Kind::slide, 2, "ppt/slides/slide2.xml", t1},
        {Kind::slideLayout, 1, "ppt/slideLayouts/slideLayout1.xml", t1},
        {Kind::slideLayout, 2, "ppt/slideLayouts/slideLayout2.xml", t1},
        {Kind::slideMaster, 1, "ppt/slideMasters/slideMaster1.xml", t1},
        {Kind::notesSlide, 1, "ppt/notesSlides/notesSlide1.xml", t2},
        {Kind::notesMaster, 1, "ppt/notesMasters/notesMaster1.xml", t2},
        {Kind::presentation, 1, "ppt/presentation.xml", std::nullopt},
        {Kind::diagram, 1, "ppt/diagrams/data1.xml", t1},
        {Kind::chart, 1, "ppt/charts/chart1.xml", t1},
        {Kind::theme, 1, "ppt/theme/theme1.xml", t1},
        {Kind::theme, 2, "ppt/theme/theme2.xml", t2},
    });
}
