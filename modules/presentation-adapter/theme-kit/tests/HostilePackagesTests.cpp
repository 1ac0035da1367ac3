// Odd, hostile and unusual-but-valid packages walked through everything the app does with a deck:
// open, every read, the audit, a preview and a repaired copy. Each either gives a correct result
// or a refusal in our own words that names the real cause; nothing else may escape.
#include <PresentationThemeKit/DocumentAudit.hpp>

#include <OOXMLCore/ZipArchive.hpp>
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <Platform/UTF8.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <PresentationTestSupport/HostileDecks.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace PresentationModel;
using PPTXAdapter::PresentationDocument;
using PresentationTestSupport::arialDeck;
using PresentationTestSupport::Bytes;
using PresentationTestSupport::editPart;
using PresentationTestSupport::listFirstSlide;
using PresentationTestSupport::PresentationBuilder;
using PresentationTestSupport::storeAsUTF16;
namespace fs = std::filesystem;

namespace {

const std::string officeRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A private folder for the copies of one test, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "hostile-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

RepairPlan arialToInter() {
    RepairPlan plan;
    plan.rules = {{RepairRule::ReplaceFont{
        Themes::FontName("Arial"), FontDestination::named(Themes::FontName("Inter")), {Themes::FontScript::latin}}}};
    return plan;
}

PresentationBuilder with(const std::function<void(PresentationBuilder&)>& change) {
    PresentationBuilder deck = arialDeck();
    change(deck);
    return deck;
}

// What one step of the walk did: nothing thrown, or the PresentationThemeError it threw.
struct Step {
    std::string name;
    std::optional<PresentationThemeError> error;
};

// Runs open, every read, the audit, a preview and a write. Anything thrown that is not a
// PresentationThemeError fails the test: that is internal text on its way to a user.
std::vector<Step> walk(const Bytes& bytes, const fs::path& copy, const RepairPlan& plan = arialToInter()) {
    std::vector<Step> steps;
    auto run = [&](const std::string& name, const std::function<void()>& call) {
        Step step{name, std::nullopt};
        try {
            call();
        } catch (const PresentationThemeError& error) {
            step.error = error;
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << " let through " << typeid(error).name() << ": " << error.what();
        }
        steps.push_back(std::move(step));
    };
    std::optional<PresentationDocument> document;
    run("open", [&] { document = PresentationDocument::open("deck.pptx", std::make_shared<const Bytes>(bytes)); });
    if (!document) return steps;
    const PresentationDocument& deck = *document;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"inspect", [&] { deck.inspect(); }},
        {"themeSchemes", [&] { deck.themeSchemes(); }},
        {"externalLinks", [&] { deck.externalLinks(); }},
        {"weight", [&] { deck.weight(10); }},
        {"embeddedFonts", [&] { deck.embeddedFonts(); }},
        {"documentProperties", [&] { deck.documentProperties(); }},
        {"sharingFacts", [&] { deck.sharingFacts(); }},
        {"hiddenSlideNumbers", [&] { deck.hiddenSlideNumbers(); }},
        {"masterOutline", [&] { deck.masterOutline(); }},
        {"audit", [&] { PresentationThemeKit::audit(deck, {}); }},
        {"preview", [&] { deck.preview(plan); }},
        {"write", [&] { deck.write(plan, copy); }},
    };
    for (const auto& [name, call] : calls) run(name, call);
    return steps;
}

// Texts that only our code or a library would write: none may reach a user's sentence.
void expectOwnWords(const PresentationThemeError& error) {
    for (const char* raw : {"std::", "bad_alloc", "OOXMLError", "malformedXML(", "corruptedContainer", "missingEntry",
                            "unsupportedForWriting(", "cannot be written back", "two changes of the plan",
                            "invalid slide root", "_rels/%"}) {
        EXPECT_EQ(error.detail().find(raw), std::string::npos) << error.description();
        EXPECT_EQ(error.part().find(raw), std::string::npos) << error.description();
    }
}

}  // namespace

TEST(HostilePackages, EveryStepGivesAResultOrARefusalNamingTheCause) {
    TemporaryFolder folder;
    for (const auto& deck : PresentationTestSupport::hostileDecks()) {
        SCOPED_TRACE(deck.name);
        const fs::path copy = folder / (std::to_string(std::hash<std::string>{}(deck.name)) + ".pptx");
        bool refused = false;
        for (const Step& step : walk(deck.bytes, copy)) {
            SCOPED_TRACE(step.name);
            if (deck.refusedAt.empty()) {
                EXPECT_FALSE(step.error) << step.error->description();
                continue;
            }
            if (step.name == deck.refusedAt) {
                EXPECT_TRUE(step.error) << "expected the refusal here";
                refused = true;
            }
            if (!step.error) continue;
            EXPECT_TRUE(refused) << "refused before " << deck.refusedAt << ": " << step.error->description();
            expectOwnWords(*step.error);
            EXPECT_EQ(toString(step.error->kind()), deck.refusalCase) << step.error->description();
            EXPECT_NE((step.error->part() + " " + step.error->detail()).find(deck.refusalNames), std::string::npos)
                << step.error->description();
        }
        if (deck.refusedAt.empty()) {
            // The repaired copy reopens and no longer uses the replaced font.
            const auto written = PresentationDocument::open(copy).inspect();
            for (const auto& font : written.fonts) EXPECT_NE(font.resolvedFont, Themes::FontName("Arial"));
        }
    }
}

// A part reached by several paths is read once, with its first role, and a font rule changes it once.
TEST(HostilePackages, APartReachedTwiceIsOneJob) {
    const auto once = PresentationDocument::open("a.pptx", std::make_shared<const Bytes>(arialDeck().build()));
    const auto repeated = PresentationDocument::open(
        "b.pptx", std::make_shared<const Bytes>(with([](auto& d) { listFirstSlide(d, 5); }).build()));
    EXPECT_EQ(repeated.partJobs(true), once.partJobs(true));
    EXPECT_EQ(repeated.inspect().fonts.size(), once.inspect().fonts.size());
    const auto preview = repeated.preview(arialToInter());
    ASSERT_EQ(preview.effects.size(), 1u);
    ASSERT_EQ(preview.effects[0].sites.size(), 2u);  // the slide and its notes, each once
    EXPECT_EQ(preview.effects[0].sites[0].location.ordinal, 1);

    const auto notesAtSlide = PresentationDocument::open(
        "c.pptx", std::make_shared<const Bytes>(with([](auto& d) {
                                                    editPart(d, "ppt/slides/_rels/slide1.xml.rels",
                                                             "../notesSlides/notesSlide1.xml", "slide1.xml");
                                                }).build()));
    for (const auto& job : notesAtSlide.partJobs(true)) {
        SCOPED_TRACE(job.path);
        EXPECT_NE(job.kind, PresentationPartKind::notesSlide);
    }

    // A master listed twice, or named as a layout, is one master for every read and for the
    // master step alike.
    const auto masterTwice = PresentationDocument::open(
        "d.pptx", std::make_shared<const Bytes>(
                      with([](auto& d) {
                          editPart(d, "ppt/presentation.xml", "</p:sldMasterIdLst>",
                                   "<p:sldMasterId id=\"2147483700\" r:id=\"rId1\"/>"
                                   "</p:sldMasterIdLst>");
                          editPart(d, "ppt/slideMasters/_rels/slideMaster1.xml.rels", "</Relationships>",
                                   "<Relationship Id=\"rId90\" Type=\"" + officeRel +
                                       "slideLayout\" Target=\"slideMaster1.xml\"/></Relationships>");
                      }).build()));
    const auto outline = masterTwice.masterOutline();
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].layouts.size(), 2u);
    EXPECT_EQ(masterTwice.themeSchemes().masters.size(), 1u);
    const auto removal = [&] {
        RepairPlan plan;
        plan.masterRemovals = {2};
        masterTwice.preview(plan);
    };
    try {
        removal();
        ADD_FAILURE() << "a second master was removed";
    } catch (const PresentationThemeError& error) {
        EXPECT_EQ(error.detail(), "no slide master 2 in this presentation");
    }
    EXPECT_EQ(repeated.masterOutline()[0].layouts[0].slideNumbers, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

// Reads of a deck stored in UTF-16 equal those of the same deck in UTF-8; the parts a repair does
// not touch stay as stored, and a patched part is written back as UTF-8.
TEST(HostilePackages, UTF16PartsReadAsTheirUTF8Twins) {
    PresentationBuilder plain = arialDeck();
    plain.slides[0].hidden = true;
    plain.slides[0].pictures = {{.linkTarget = "https://example.com/logo.png"}};
    plain.coreProperties = std::map<std::string, std::string>{{"dc:title", "Quarterly 四半期"}};
    // Every XML part of the deck, relationships and content types included, stored as UTF-16.
    PresentationBuilder wide = plain;
    for (const auto& [path, text] : plain.parts()) {
        if (path.ends_with(".xml") || path.ends_with(".rels")) storeAsUTF16(wide, path);
    }
    const auto a = PresentationDocument::open("a.pptx", std::make_shared<const Bytes>(plain.build()));
    const auto b = PresentationDocument::open("b.pptx", std::make_shared<const Bytes>(wide.build()));
    EXPECT_EQ(b.inspect(), a.inspect());
    EXPECT_EQ(b.themeSchemes(), a.themeSchemes());
    EXPECT_EQ(b.externalLinks(), a.externalLinks());
    EXPECT_EQ(b.documentProperties(), a.documentProperties());
    EXPECT_EQ(b.hiddenSlideNumbers(), std::vector<std::int64_t>{1});
    EXPECT_EQ(b.masterOutline(), a.masterOutline());
    EXPECT_EQ(b.sharingFacts(), a.sharingFacts());

    // A plan that patches a slide, a relationships part and the core properties.
    RepairPlan plan = arialToInter();
    plan.slidesToReveal = {1};
    plan.propertyChanges = {{DocumentProperties::Field::title, CanonicalText("Q3")}};
    const auto links = b.externalLinks();
    ASSERT_EQ(links.size(), 1u);
    const auto& link = links[0];
    plan.linkChanges = {{link.source.partPath, link.relationshipID, CanonicalText("https://example.com/new.png")}};
    EXPECT_EQ(b.preview(plan), a.preview(plan));

    TemporaryFolder folder;
    b.write(plan, folder / "copy.pptx");
    const OOXMLCore::ZipArchive original(std::make_shared<const Bytes>(wide.build()));
    const auto copy = PresentationDocument::open(folder / "copy.pptx");
    // Untouched parts stay as stored; patched ones are UTF-8 and say so.
    EXPECT_EQ(copy.archive().read("ppt/_rels/presentation.xml.rels"), original.read("ppt/_rels/presentation.xml.rels"));
    for (const std::string path : {"ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels", "docProps/core.xml"}) {
        const auto patched = copy.archive().read(path);
        const std::string text(patched.begin(), patched.end());
        EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"")) << path << ": " << text.substr(0, 60);
    }
    EXPECT_TRUE(copy.hiddenSlideNumbers().empty());
    a.write(plan, folder / "plain.pptx");
    EXPECT_EQ(copy.documentProperties(), PresentationDocument::open(folder / "plain.pptx").documentProperties());
    EXPECT_EQ(copy.externalLinks()[0].target, CanonicalText("https://example.com/new.png"));
}
