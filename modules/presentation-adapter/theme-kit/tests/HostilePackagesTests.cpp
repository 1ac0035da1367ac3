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
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace PresentationModel;
using PPTXAdapter::PresentationDocument;
using PresentationTestSupport::Bytes;
using PresentationTestSupport::PresentationBuilder;
using PresentationTestSupport::RunSpec;
using PresentationTestSupport::ShapeSpec;
using PresentationTestSupport::SlideSpec;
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

// A deck with one slide whose text is set in Arial, so a font rule has something to change.
PresentationBuilder arialDeck() {
    PresentationBuilder deck;
    deck.slides.push_back({.shapes = {ShapeSpec::textBox({RunSpec{.text = "Hello", .latin = "Arial"}})},
                           .notes = std::vector<RunSpec>{{.text = "Say hello", .latin = "Arial"}}});
    return deck;
}

RepairPlan arialToInter() {
    RepairPlan plan;
    plan.rules = {{RepairRule::ReplaceFont{
        Themes::FontName("Arial"), FontDestination::named(Themes::FontName("Inter")), {Themes::FontScript::latin}}}};
    return plan;
}

std::string partOf(const PresentationBuilder& deck, const std::string& path) {
    for (const auto& [name, text] : deck.parts()) {
        if (name == path) return text;
    }
    ADD_FAILURE() << path << " is not in the deck";
    return {};
}

// The part's text with `from` (which must occur) replaced by `to`.
void edit(PresentationBuilder& deck, const std::string& path, const std::string& from, const std::string& to) {
    std::string text = partOf(deck, path);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    deck.overrides[path] = text.replace(at, from.size(), to);
}

void addRelationship(PresentationBuilder& deck, const std::string& relsPath, const std::string& line) {
    edit(deck, relsPath, "</Relationships>", line + "</Relationships>");
}

// The slide list naming the first slide `times` times.
void listFirstSlide(PresentationBuilder& deck, int times) {
    std::string list;
    for (int i = 0; i < times; ++i) list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId2\"/>";
    const std::string presentation = partOf(deck, "ppt/presentation.xml");
    const auto start = presentation.find("<p:sldIdLst>") + std::string("<p:sldIdLst>").size();
    const auto end = presentation.find("</p:sldIdLst>");
    deck.overrides["ppt/presentation.xml"] = presentation.substr(0, start) + list + presentation.substr(end);
}

// The part stored as UTF-16 (little-endian, with a byte order mark), its declaration saying so.
void storeAsUTF16(PresentationBuilder& deck, const std::string& path) {
    std::string text = partOf(deck, path);
    if (const auto at = text.find("encoding=\"UTF-8\""); at != std::string::npos)
        text.replace(at, 16, "encoding=\"UTF-16\"");
    std::string stored = "\xFF\xFE";
    auto put = [&](char32_t unit) {
        stored += static_cast<char>(unit & 0xFF);
        stored += static_cast<char>((unit >> 8) & 0xFF);
    };
    for (std::size_t offset = 0; offset < text.size();) {
        const auto decoded = Platform::UTF8::decodeScalar(text, offset);
        offset += decoded.length;
        if (decoded.scalar < 0x10000) {
            put(decoded.scalar);
        } else {
            put(0xD800 + ((decoded.scalar - 0x10000) >> 10));
            put(0xDC00 + ((decoded.scalar - 0x10000) & 0x3FF));
        }
    }
    deck.overrides[path] = stored;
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

struct Refusal {
    std::string firstStep;  // where the refusal first shows; every later failure is the same cause
    PresentationThemeError::Kind kind;
    std::string names;  // a text the part or detail must hold: the real cause
};

struct Fixture {
    std::string name;
    Bytes bytes;
    std::optional<Refusal> refusal;  // none: every step succeeds
};

PresentationBuilder with(const std::function<void(PresentationBuilder&)>& change) {
    PresentationBuilder deck = arialDeck();
    change(deck);
    return deck;
}

Bytes withPackage(const PresentationBuilder& deck,
                  const std::function<void(OOXMLTestSupport::PackageBuilder&)>& change) {
    auto package = deck.packageBuilder();
    change(package);
    return package.build();
}

OOXMLTestSupport::EntrySpec& entryNamed(OOXMLTestSupport::PackageBuilder& package, const std::string& name) {
    for (auto& entry : package.entries()) {
        if (entry.name == name) return entry;
    }
    throw std::runtime_error(name + " is not in the package");
}

std::vector<Fixture> fixtures() {
    using Kind = PresentationThemeError::Kind;
    const std::string master = "ppt/slideMasters/slideMaster1.xml";
    auto truncated = [](PresentationBuilder& deck, const std::string& path) {
        const std::string text = partOf(deck, path);
        deck.overrides[path] = text.substr(0, text.size() / 2);
    };
    return {
        // Unbounded work: repeated slide ids are one slide; past any package's size, refused up front.
        {"one slide listed five times", with([](auto& d) { listFirstSlide(d, 5); }).build(), std::nullopt},
        {"one slide listed 70,000 times", with([](auto& d) { listFirstSlide(d, 70'000); }).build(),
         Refusal{"inspect", Kind::invalidPackage, "lists 70000 slides; Tavolin reads at most 65535"}},
        // Internal text: damaged parts that the byte-level scanners meet.
        {"truncated master", with([&](auto& d) { truncated(d, master); }).build(),
         Refusal{"inspect", Kind::malformedXML, master}},
        {"truncated layout", with([&](auto& d) { truncated(d, "ppt/slideLayouts/slideLayout1.xml"); }).build(),
         Refusal{"inspect", Kind::malformedXML, "ppt/slideLayouts/slideLayout1.xml"}},
        {"truncated diagram drawing",
         with([&](auto& d) {
             d.slides[0].diagrams = {{.runs = {{.text = "d", .latin = "Arial"}}, .writesDrawing = true}};
             truncated(d, "ppt/diagrams/drawing1.xml");
         }).build(),
         Refusal{"preview", Kind::malformedXML, "ppt/diagrams/drawing1.xml"}},
        {"UTF-16 master with a broken surrogate", with([&](auto& d) {
                                                      storeAsUTF16(d, master);
                                                      d.overrides[master] += std::string("\x00\xD8", 2);
                                                  }).build(),
         Refusal{"inspect", Kind::malformedXML, master}},
        // UTF-16 parts of every kind the byte-level readers meet are valid and read.
        {"UTF-16 slide, presentation, master and relationships",
         with([&](auto& d) {
             for (const std::string& path :
                  std::vector<std::string>{"ppt/slides/slide1.xml", "ppt/presentation.xml", master,
                                           "ppt/_rels/presentation.xml.rels", "ppt/slides/_rels/slide1.xml.rels"})
                 storeAsUTF16(d, path);
         }).build(),
         std::nullopt},
        // One part reached by two paths.
        {"notes relationship naming the slide", with([](auto& d) {
                                                    edit(d, "ppt/slides/_rels/slide1.xml.rels",
                                                         "../notesSlides/notesSlide1.xml", "slide1.xml");
                                                }).build(),
         std::nullopt},
        {"layout relationship naming the master",
         with([](auto& d) {
             addRelationship(
                 d, "ppt/slideMasters/_rels/slideMaster1.xml.rels",
                 "<Relationship Id=\"rId90\" Type=\"" + officeRel + "slideLayout\" Target=\"slideMaster1.xml\"/>");
         }).build(),
         std::nullopt},
        {"master listed twice", with([](auto& d) {
                                    edit(d, "ppt/presentation.xml", "</p:sldMasterIdLst>",
                                         "<p:sldMasterId id=\"2147483700\" r:id=\"rId1\"/></p:sldMasterIdLst>");
                                }).build(),
         std::nullopt},
        // Write refusals are write refusals.
        {"entries flagged encrypted",
         withPackage(arialDeck(), [](auto& p) { entryNamed(p, "ppt/slides/slide1.xml").flag = 1; }),
         Refusal{"open", Kind::invalidPackage, "ppt/slides/slide1.xml is stored encrypted"}},
        {"an entry named twice",
         withPackage(arialDeck(),
                     [](auto& p) { p.add("docProps/custom.xml", "<a/>").add("docProps/custom.xml", "<b/>"); }),
         Refusal{"write", Kind::unsupportedForWriting, "duplicate entry names"}},
        {"bytes before the first entry", withPackage(arialDeck(), [](auto& p) { p.leadingBytes(Bytes(7, 'x')); }),
         Refusal{"write", Kind::unsupportedForWriting, "7 bytes precede the first entry"}},
        {"ZIP64 package", withPackage(arialDeck(), [](auto& p) { p.zip64(); }),
         Refusal{"write", Kind::unsupportedForWriting, "ZIP64 package"}},
        // The part named is the part at fault.
        {"master relationship to an absolute URL", with([](auto& d) {
                                                       edit(d, "ppt/_rels/presentation.xml.rels",
                                                            "slideMasters/slideMaster1.xml", "http://example.com/%zz");
                                                   }).build(),
         Refusal{"inspect", Kind::invalidPackage, "slide master http://example.com/%zz (relationship rId1) not found"}},
        {"plain text", PresentationTestSupport::Bytes(80, 'a'),
         Refusal{"open", Kind::unsupportedFormat, "not a ZIP package"}},
    };
}

}  // namespace

TEST(HostilePackages, EveryStepGivesAResultOrARefusalNamingTheCause) {
    TemporaryFolder folder;
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        const fs::path copy = folder / (std::to_string(std::hash<std::string>{}(fixture.name)) + ".pptx");
        bool refused = false;
        for (const Step& step : walk(fixture.bytes, copy)) {
            SCOPED_TRACE(step.name);
            if (!fixture.refusal) {
                EXPECT_FALSE(step.error) << step.error->description();
                continue;
            }
            if (step.name == fixture.refusal->firstStep) {
                EXPECT_TRUE(step.error) << "expected the refusal here";
                refused = true;
            }
            if (!step.error) continue;
            EXPECT_TRUE(refused) << "refused before " << fixture.refusal->firstStep << ": "
                                 << step.error->description();
            expectOwnWords(*step.error);
            EXPECT_EQ(step.error->kind(), fixture.refusal->kind) << step.error->description();
            EXPECT_NE((step.error->part() + " " + step.error->detail()).find(fixture.refusal->names), std::string::npos)
                << step.error->description();
        }
        if (!fixture.refusal) {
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
                                                    edit(d, "ppt/slides/_rels/slide1.xml.rels",
                                                         "../notesSlides/notesSlide1.xml", "slide1.xml");
                                                }).build()));
    for (const auto& job : notesAtSlide.partJobs(true)) {
        SCOPED_TRACE(job.path);
        EXPECT_NE(job.kind, PresentationPartKind::notesSlide);
    }
}

// Reads of a deck stored in UTF-16 equal those of the same deck in UTF-8; the parts a repair does
// not touch stay as stored, and a patched part is written back as UTF-8.
TEST(HostilePackages, UTF16PartsReadAsTheirUTF8Twins) {
    PresentationBuilder plain = arialDeck();
    plain.slides[0].hidden = true;
    plain.slides[0].pictures = {{.linkTarget = "https://example.com/logo.png"}};
    PresentationBuilder wide = plain;
    const std::vector<std::string> widened = {"ppt/slides/slide1.xml", "ppt/presentation.xml",
                                              "ppt/slideMasters/slideMaster1.xml", "ppt/_rels/presentation.xml.rels",
                                              "ppt/slides/_rels/slide1.xml.rels"};
    for (const auto& path : widened) storeAsUTF16(wide, path);
    const auto a = PresentationDocument::open("a.pptx", std::make_shared<const Bytes>(plain.build()));
    const auto b = PresentationDocument::open("b.pptx", std::make_shared<const Bytes>(wide.build()));
    EXPECT_EQ(b.inspect(), a.inspect());
    EXPECT_EQ(b.externalLinks(), a.externalLinks());
    EXPECT_EQ(b.hiddenSlideNumbers(), std::vector<std::int64_t>{1});
    EXPECT_EQ(b.masterOutline(), a.masterOutline());
    EXPECT_EQ(b.preview(arialToInter()), a.preview(arialToInter()));

    TemporaryFolder folder;
    b.write(arialToInter(), folder / "copy.pptx");
    const OOXMLCore::ZipArchive original(std::make_shared<const Bytes>(wide.build()));
    const auto copy = PresentationDocument::open(folder / "copy.pptx");
    EXPECT_EQ(copy.archive().read("ppt/_rels/presentation.xml.rels"), original.read("ppt/_rels/presentation.xml.rels"));
    const auto patched = copy.archive().read("ppt/slides/slide1.xml");
    const std::string text(patched.begin(), patched.end());
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"")) << text.substr(0, 60);
    EXPECT_NE(text.find("typeface=\"Inter\""), std::string::npos);
}
