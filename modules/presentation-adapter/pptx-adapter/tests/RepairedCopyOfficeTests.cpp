// End to end with a real office suite: repaired copies must open and render. Skips when no
// "soffice" is installed.
#include "AdapterTestHelpers.hpp"

#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PresentationModel::RepairPlan;
using PresentationModel::RepairRule;
using PresentationTestSupport::ChartSpec;
using PresentationTestSupport::DiagramSpec;
using PresentationTestSupport::MasterSpec;
using PresentationTestSupport::PictureSpec;
using PresentationTestSupport::RunSpec;
using PresentationTestSupport::ShapeSpec;
namespace fs = std::filesystem;

namespace {

// The parentheses run the command in a subshell, so the redirection silences the whole of it and
// not just its last part. A zero status from std::system means success; a missing program gives a
// nonzero status and so false, not an exception.
bool run(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// The copies have spaces and parentheses in their names, such as "rich content (repaired).pptx",
// so without the quotes the shell would split or reject them.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct OfficeCase {
    const char* name;
    PresentationBuilder deck;
    RepairPlan plan;
};

std::vector<OfficeCase> cases() {
    const RunSpec title{.text = "Quarterly review", .latin = "Arial", .lang = "en-GB"};
    const RunSpec body{.text = "Numbers went up", .latin = "Arial", .ea = "MS Gothic", .lang = "ja-JP"};

    // Both runs use Arial as the Latin face, so the font rule reaches both slides. It names the
    // Latin script alone, and the language rule matches the en-GB title but not the ja-JP body.
    OfficeCase typography{"typography", {}, {}};
    typography.deck.slides = {{.layout = 1, .shapes = {ShapeSpec::placeholder("title", {title})}},
                              {.layout = 2, .shapes = {ShapeSpec::placeholder("body", {body}, 1)}}};
    typography.plan.rules = {
        RepairRule{RepairRule::ReplaceFont{Themes::FontName("Arial"),
                                           PresentationModel::FontDestination::named(Themes::FontName("DejaVu Sans")),
                                           {Themes::FontScript::latin}}},
        RepairRule{RepairRule::ReplaceLanguage{Themes::LanguageTag("en-GB"), Themes::LanguageTag("en-US")}},
    };

    OfficeCase masters{"masters", {}, {}};
    masters.deck.masters.push_back(MasterSpec{});
    masters.deck.masters.push_back(MasterSpec{});
    masters.deck.slides = {{.layout = 1, .shapes = {ShapeSpec::placeholder("title", {title})}},
                           {.layout = 6, .shapes = {ShapeSpec::textBox({body})}}};
    // Removal and merge go into one plan but name different masters, 2 for the removal and 3 and 1
    // for the merge, so the two changes do not compete for the same one.
    masters.plan.masterRemovals = {2};
    masters.plan.masterMerges = {{3, 1, {}}};

    OfficeCase rich{"rich content", {}, {}};
    rich.deck.slides = {{.layout = 1,
                         .shapes = {ShapeSpec::textBox({RunSpec{.text = "Site", .hyperlink = "https://old.example/"}})},
                         .charts = {ChartSpec{}},
                         .diagrams = {DiagramSpec{}},
                         .hidden = true,
                         .notes = std::vector<RunSpec>{body}}};
    rich.deck.coreProperties = std::map<std::string, std::string>{{"dc:title", "Draft"}};
    rich.plan.slidesToReveal = {1};
    rich.plan.propertyChanges = {{PresentationModel::DocumentProperties::Field::title, "Final"}};
    // The link is addressed by part name and relationship id, so "rId3" has to be the id the
    // builder gives the hyperlink on slide 1.
    rich.plan.linkChanges = {{"ppt/slides/slide1.xml", "rId3", "https://new.example/"}};
    return {typography, masters, rich};
}

}  // namespace

// The copies are written (and reopened) even without an office suite; only the conversion skips.
TEST(RepairedCopyInOffice, ConvertsToPDF) {
    // mkdtemp replaces the six X characters in place, so the string must be writable and the
    // folder is read from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "repaired-office-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::vector<fs::path> copies;
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const fs::path source = c.deck.writeTo(folder / (std::string(c.name) + ".pptx"));
        const fs::path copy = folder / (std::string(c.name) + " (repaired).pptx");
        const auto report = PresentationDocument::open(source).write(c.plan, copy);
        EXPECT_FALSE(report.wasCopy);
        EXPECT_NO_THROW(PresentationDocument::open(copy).inspect());
        copies.push_back(copy);
    }
    // GTEST_SKIP returns from the test body, so the folder has to be removed before it.
    if (!run("command -v soffice")) {
        fs::remove_all(folder);
        GTEST_SKIP() << "soffice is not installed";
    }
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.filename().string());
        fs::path pdf = copy;
        pdf.replace_extension(".pdf");
        // A profile inside the test folder keeps the conversion apart from the user's own profile
        // and from an office instance already running on it.
        EXPECT_TRUE(run("soffice -env:UserInstallation=file://" + (folder / "profile").string() +
                        " --headless --convert-to pdf --outdir " + quoted(folder) + " " + quoted(copy)));
        // A zero exit status alone does not prove that a PDF was written. The existence check
        // comes first because file_size throws for a missing file.
        EXPECT_TRUE(fs::exists(pdf) && fs::file_size(pdf) > 0);
    }
    fs::remove_all(folder);
}
