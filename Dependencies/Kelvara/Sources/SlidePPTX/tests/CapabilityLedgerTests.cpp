// The codec's capability ledger, and the project's own fixtures it names: their
// digests, that each reads in its format and saves back unchanged, and the
// edits of a read deck that the ledger's evidence describes, made on them.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <Platform/Identity.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideCore/ZIPWriter.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXFeatureCapabilities.hpp>

#include "DeckFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
namespace fs = std::filesystem;

// The root comes from TAVOLIN_SOURCE_DIR. When it is unset, the path is relative to the working
// directory, so the tests then find their fixtures only if they run from the source root.
fs::path fixturePath(const std::string& name) {
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    return fs::path(source ? source : ".") / "Dependencies/Kelvara/Sources/SlidePPTX/tests/fixtures" / name;
}

// The ledger test compares membership here with a row's profile in both directions, so a new
// strict fixture has to be added to this set before a strict row can cite it.
const std::set<std::string> strictFixtures = {"strict-deck.pptx"};

// The bytes of a fixture: a committed file, or a deck its tests build in code.
Bytes fixtureBytes(const std::string& name) {
    // These two names are the exact strings that evidence rows give as their fixture. A name spelt
    // differently falls through to the last line and is looked for as a file on disk.
    if (name == "test-deck.pptx (built in code)") return *Testing::TestDeck{}.bytes();
    if (name == "signed-test-deck.pptx (built in code)") return *Testing::signedTestDeck().bytes();
    return Platform::readFile(fixturePath(name));
}

// Besides checking each row, this pins the sizes of the ledgers, so adding or removing a row means
// changing the counts here as well: 100 pptx rows, 40 of them strict, and 4 pptm rows.
TEST(PPTXFeatureCapabilities, EachFormatHasItsRowsAndEveryRowCitesEvidenceOfItsProfile) {
    const std::vector<FeatureCapability> pptx = pptxCodec().implementation().capabilities().features;
    EXPECT_EQ(pptx, PPTXFeatureCapabilities::features(PresentationFormat::pptx));
    ASSERT_EQ(pptx.size(), 100u);
    EXPECT_TRUE(PPTXFeatureCapabilities::features(PresentationFormat::odp).empty());
    EXPECT_TRUE(PPTXFeatureCapabilities::features(PresentationFormat::keynote).empty());
    const std::vector<FeatureCapability> pptm = pptmCodec().implementation().capabilities().features;
    ASSERT_EQ(pptm.size(), 4u);

    // Evidence ids cited by pptx rows, collected as a set because several rows may cite the same
    // id; each then counts once in the comparison with the evidence table below.
    std::set<std::string> cited;
    std::set<std::tuple<std::string, CapabilityOperation, std::string>> keys;
    std::size_t strictRows = 0;
    for (const auto* ledger : {&pptx, &pptm}) {
        // A feature, operation and profile may occur once per ledger, so the keys start afresh for
        // pptm and a triple that pptx also has is no duplicate.
        keys.clear();
        for (const FeatureCapability& row : *ledger) {
            SCOPED_TRACE(row.feature.rawValue.str());
            // The insertion reports false when the triple is already there, which would leave a
            // lookup by feature, operation and profile with two candidate rows.
            EXPECT_TRUE(keys.insert({row.feature.rawValue.str(), row.operation, row.profile.rawValue.str()}).second);
            const bool strict = row.profile == CapabilityProfile::ooxmlStrict;
            if (ledger == &pptx) strictRows += strict ? 1 : 0;
            // With the line above, this allows two profiles and no third, so the 100 pptx rows
            // split into 40 strict and 60 transitional ones.
            EXPECT_TRUE(strict || row.profile == CapabilityProfile::ooxmlTransitional);
            EXPECT_GE(row.evidence.size(), 1u);
            EXPECT_LE(row.evidence.size(), 3u);
            EXPECT_FALSE(row.notes.str().empty());
            for (const CapabilityEvidence& evidence : row.evidence) {
                if (ledger == &pptx) cited.insert(evidence.id.str());
                // Equality works both ways: a strict row may cite nothing but strict fixtures, and
                // a transitional row may not cite a strict one.
                EXPECT_EQ(strictFixtures.contains(evidence.fixture.str()), strict) << evidence.id.str();
            }
        }
    }
    EXPECT_EQ(strictRows, 40u);
    // With the 41 evidence rows that the next test pins, this expects 38 distinct ids. An evidence
    // row that no pptx feature cites makes the count fall short.
    EXPECT_EQ(cited.size(), PPTXFeatureCapabilities::evidence().size() - 3);  // E07, E12 and E23 serve pptm
    for (const FeatureCapability& row : pptm) EXPECT_EQ(row.profile, CapabilityProfile::ooxmlTransitional);

    const CodecCapabilities capabilities = pptxCodec().implementation().capabilities();
    // Looks up one feature and operation under either profile, to show that the profile selects
    // the row: the evidence differs between the two while the notes are the same.
    const auto preserved = [&](const CapabilityProfile& profile) {
        return capabilities.capability(FeatureID("IO-008"), CapabilityOperation::preserve, profile);
    };
    EXPECT_EQ(preserved(CapabilityProfile::ooxmlTransitional).evidence.at(0).id, CanonicalText("E05"));
    EXPECT_EQ(preserved(CapabilityProfile::ooxmlStrict).evidence.at(0).fixture, CanonicalText("strict-deck.pptx"));
    EXPECT_EQ(preserved(CapabilityProfile::ooxmlStrict).notes, preserved(CapabilityProfile::ooxmlTransitional).notes);
    EXPECT_EQ(
        capabilities.capability(FeatureID("TXT-002"), CapabilityOperation::read, CapabilityProfile::ooxmlTransitional)
            .status,
        CapabilityStatus::unverified);
}

// Each digest is computed again from the present bytes, so replacing a fixture file requires a new
// digest in the ledger. The decks built in code are held to the same rule and must come out byte
// for byte the same on every run.
TEST(PPTXFeatureCapabilities, EvidenceIdsAreUniqueAndDigestsAreThoseOfTheFixtures) {
    std::set<std::string> ids;
    for (const CapabilityEvidence& evidence : PPTXFeatureCapabilities::evidence()) {
        SCOPED_TRACE(evidence.id.str());
        EXPECT_TRUE(ids.insert(evidence.id.str()).second);
        EXPECT_EQ(evidence.fixtureSHA256.str(),
                  Platform::SHA256::hex(Platform::SHA256::digest(fixtureBytes(evidence.fixture.str()))));
    }
    // Duplicates were already reported in the loop, so this pins the number of evidence rows; it
    // changes together with the table.
    EXPECT_EQ(ids.size(), 41u);
}

// A renamed or removed test would leave its evidence rows citing nothing.
TEST(PPTXFeatureCapabilities, EveryEvidenceRowCitesARegisteredTest) {
    // GoogleTest's registry holds the tests linked into this executable, so a test cited as
    // evidence must be built into the same binary as this one.
    std::set<std::string> registered;
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    // The total counts include tests that a filter or a DISABLED_ prefix keeps from running, so a
    // filtered run still finds the cited names. A disabled test keeps the prefix in its name,
    // however, and no longer matches its citation.
    for (int suite = 0; suite < tests.total_test_suite_count(); ++suite) {
        const ::testing::TestSuite& cases = *tests.GetTestSuite(suite);
        for (int index = 0; index < cases.total_test_count(); ++index) {
            // Evidence names a test as suite and test joined by a dot, for example
            // LedgerFixtures.ReadAndSaveUnchangedInTheirFormats.
            registered.insert(std::string(cases.name()) + "." + cases.GetTestInfo(index)->name());
        }
    }
    for (const CapabilityEvidence& evidence : PPTXFeatureCapabilities::evidence()) {
        EXPECT_TRUE(registered.contains(evidence.test.str())) << evidence.id.str() << " " << evidence.test.str();
    }
}

TEST(LedgerFixtures, ReadAndSaveUnchangedInTheirFormats) {
    struct Case {
        std::string name;
        const Codec& codec;
        // The expected plain text of the first slide; an empty string skips that check.
        std::string firstText;
    };
    for (const Case& fixture :
         {Case{"libreoffice-deck.pptx", pptxCodec(), ""}, Case{"strict-deck.pptx", pptxCodec(), "Strict"},
          Case{"macro-deck.pptm", pptmCodec(), "Macro"}}) {
        SCOPED_TRACE(fixture.name);
        const SharedBytes bytes = std::make_shared<const Bytes>(Platform::readFile(fixturePath(fixture.name)));
        const ReadResult read = fixture.codec.implementation().read(bytes, ReadOptions(PackageLimits{}, true));
        // This has to stop the test rather than just record a failure, because the next check
        // indexes the first slide.
        ASSERT_FALSE(read.presentation.slides.empty());
        if (!fixture.firstText.empty()) {
            EXPECT_EQ(read.presentation.slides[0].plainText(), fixture.firstText);
        }
        const WriteResult written = fixture.codec.implementation().write(read.presentation, WriteOptions(true, true));
        // The whole package is compared and not just its parts, so entry order, compression and
        // ZIP headers must survive the save too.
        EXPECT_EQ(*written.data, *bytes);
    }
}

// ---- Edits of the fixtures ----

const std::string producerDeck = "libreoffice-deck.pptx";
const std::string strictDeck = "strict-deck.pptx";
const std::string firstSlide = "ppt/slides/slide1.xml";
const std::string firstSlideRelationships = "ppt/slides/_rels/slide1.xml.rels";
const std::string contentTypes = "[Content_Types].xml";

// Shared by the edit tests through readDeck, so that a deck and its saved copy are read with the
// same options and their models can be compared directly.
const ReadOptions withNotes(PackageLimits{}, true);
const WriteOptions plain(false, true);

using PartTexts = std::map<std::string, std::string>;

// Also used for the PNG: building the string from a pair of iterators keeps zero bytes, which a C
// string would cut off.
std::string fixtureText(const std::string& name) {
    const Bytes bytes = Platform::readFile(fixturePath(name));
    return std::string(bytes.begin(), bytes.end());
}

// Works on the first occurrence of the marker. A missing marker fails the test, but the assertion
// returns from this helper alone: the caller carries on with the text unchanged, so later failures
// may be mere consequences of the first one.
void insertAt(std::string& text, std::string_view marker, const std::string& addition, bool after) {
    const std::size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    text.insert(after ? at + marker.size() : at, addition);
}

// Repeated insertions before the same marker end up in call order, since the marker moves behind
// each addition. Shape 60 inserted before the closing shape tree tag is thus followed by chart 61.
void insertBefore(std::string& text, std::string_view marker, const std::string& addition) {
    insertAt(text, marker, addition, false);
}

// A committed fixture with some parts changed or added: the edits below start
// from the ledger's own decks, with the content each edit needs put in.
SharedBytes amended(const std::string& name, const std::function<void(PartTexts&)>& change) {
    // Every entry is unpacked and the package is written anew, even where the text is untouched.
    // The result, not the committed file, is therefore the source that the tests compare a save
    // against.
    const PackageArchive archive(std::make_shared<const Bytes>(Platform::readFile(fixturePath(name))));
    PartTexts parts;
    for (const std::string& path : archive.paths()) {
        const Bytes bytes = archive.read(path);
        parts[path] = std::string(bytes.begin(), bytes.end());
    }
    // The change edits the map in place and may add parts. Indexing a misspelt path creates an
    // empty part, which insertAt then reports because it finds no marker in it.
    change(parts);
    ZIPWriter::Parts written;
    for (const auto& [path, text] : parts) written[CanonicalText(path)] = Bytes(text.begin(), text.end());
    return std::make_shared<const Bytes>(ZIPWriter::write(written, true));
}

// A relationship of a standard type in the deck's own conformance class.
std::string relationship(bool strict, const std::string& id, const std::string& type, const std::string& target,
                         bool external = false) {
    // Values are pasted into the XML without escaping, so callers must pass ids and targets free
    // of quotes, ampersands and angle brackets. The two conformance classes differ in the base of
    // the type URI; the last part of the type is the same.
    return R"(<Relationship Id=")" + id + R"(" Type=")" + std::string(strict ? NS::strictR : NS::r) + "/" + type +
           R"(" Target=")" + target + (external ? R"(" TargetMode="External"/>)" : R"("/>)");
}

// The picture fixture as a part of the deck, declared when the deck has no PNG type yet.
void addPicturePart(PartTexts& parts) {
    parts["ppt/media/image1.png"] = fixtureText("one-pixel.png");
    // A second Default for the same extension would make the content types invalid, so the
    // declaration is added only when none is present.
    if (parts[contentTypes].find(R"(Extension="png")") == std::string::npos) {
        insertBefore(parts[contentTypes], "</Types>", R"(<Default Extension="png" ContentType="image/png"/>)");
    }
}

// The picture refers to rIdPicture, so the caller must also add that relationship to the slide and
// call addPicturePart. The crop goes between the blip and the stretch, where the schema expects
// the source rectangle, and the media goes into the non-visual properties. The size of 127000 EMU
// is 10 points.
std::string picture(const std::string& id, const std::string& crop = "", const std::string& media = "") {
    return R"(<p:pic><p:nvPicPr><p:cNvPr id=")" + id + R"(" name="Picture" descr="Dot"/><p:cNvPicPr/><p:nvPr>)" +
           media + R"(</p:nvPr></p:nvPicPr><p:blipFill><a:blip r:embed="rIdPicture"/>)" + crop +
           R"(<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x="0" y="0"/>)"
           R"(<a:ext cx="127000" cy="127000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)";
}

// The properties follow the transform directly, so callers give them in schema order: geometry,
// then fill, then effects. The shape has no text body.
std::string shapeWith(const std::string& id, const std::string& properties) {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id +
           R"(" name="Shape"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
           R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="127000" cy="127000"/></a:xfrm>)" +
           properties + "</p:spPr></p:sp>";
}

// A bar chart with one cached value as element "61" of the first slide, its
// part related and declared.
void addChart(PartTexts& parts, bool strict) {
    // The same URI has to appear as the graphic data's type, as the namespace of the chart
    // reference and as that of the chart part, so it is chosen once for all three.
    const std::string chartNamespace = strict ? "http://purl.oclc.org/ooxml/drawingml/chart"
                                              : "http://schemas.openxmlformats.org/drawingml/2006/chart";
    // The frame goes behind the elements already in the shape tree, so the deck's own elements
    // keep their indexes. The p, a and r prefixes must already be declared by the slide; c is
    // declared here.
    insertBefore(
        parts[firstSlide], "</p:spTree>",
        R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="61" name="Chart"/><p:cNvGraphicFramePr/><p:nvPr/>)"
        R"(</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="127000" cy="127000"/></p:xfrm><a:graphic>)"
        R"(<a:graphicData uri=")" +
            chartNamespace + R"("><c:chart xmlns:c=")" + chartNamespace +
            R"(" r:id="rIdChart"/></a:graphicData></a:graphic></p:graphicFrame>)");
    // The target is relative to the slide's folder: from ppt/slides it leads to
    // ppt/charts/chart1.xml, the part stored next.
    insertBefore(parts[firstSlideRelationships], "</Relationships>",
                 relationship(strict, "rIdChart", "chart", "../charts/chart1.xml"));
    // The formula names a sheet cell, but no workbook is added with the chart, so the value 4 can
    // come only from the cache.
    parts["ppt/charts/chart1.xml"] =
        R"(<c:chartSpace xmlns:c=")" + chartNamespace +
        R"("><c:chart><c:plotArea><c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:ser>)"
        R"(<c:idx val="0"/><c:order val="0"/><c:val><c:numRef><c:f>Sheet1!$B$2</c:f><c:numCache><c:ptCount val="1"/>)"
        R"(<c:pt idx="0"><c:v>4</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser></c:barChart></c:plotArea>)"
        R"(</c:chart></c:chartSpace>)";
    // Part names in the content types begin with a slash, unlike the paths that key the map of
    // parts.
    insertBefore(parts[contentTypes], "</Types>",
                 R"(<Override PartName="/ppt/charts/chart1.xml")"
                 R"( ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>)");
}

Presentation readDeck(const SharedBytes& bytes) {
    return pptxCodec().implementation().read(bytes, withNotes).presentation;
}

WriteResult write(const Presentation& presentation) {
    return pptxCodec().implementation().write(presentation, plain);
}

// Searches the slide's top-level list only. The reference points into the slide, so it lasts no
// longer than the slide and its element list stay as they are. An unknown id throws a logic_error,
// so that a slip in a test is not mistaken for a refusal by the codec.
Element& elementOf(Slide& slide, std::string_view id) {
    for (Element& element : slide.elements) {
        if (element.id.str() == id) return element;
    }
    throw std::logic_error("no element " + std::string(id));
}

// The entries of the source that the saved package does not hold as stored.
std::set<std::string> rewrittenParts(const SharedBytes& source, const SharedBytes& saved) {
    const PackageArchive before(source);
    const PackageArchive after(saved);
    std::set<std::string> rewritten;
    // Walks the entries of the source, so a part that the save adds is not reported. The picture
    // test counts the paths as well for that reason.
    for (const std::string& path : before.paths()) {
        // A dropped entry counts as rewritten and is tested first, before its bytes are asked for.
        // Comparing compressed bytes is stricter than comparing content: an entry that was
        // unpacked and packed again differently is reported even if its text is the same.
        if (!after.entries().contains(CanonicalText(path)) ||
            after.compressedBytes(path) != before.compressedBytes(path)) {
            rewritten.insert(path);
        }
    }
    return rewritten;
}

TEST(LedgerFixtures, MovingATextBoxKeepsItsRichTextAndAChartOnAnotherSlide) {
    const SharedBytes source = amended(producerDeck, [](PartTexts& parts) { addChart(parts, false); });
    const Presentation read = readDeck(source);
    Presentation moved = read;
    moved.slides[1].elements[0].frame->y += 10;

    const WriteResult result = write(moved);
    const std::string secondSlide = "ppt/slides/slide2.xml";
    // The relationships of the slide are written along with it even though the move does not touch
    // them. The chart belongs to the first slide, so neither its part nor that slide may appear
    // here.
    EXPECT_EQ(rewrittenParts(source, result.data),
              (std::set<std::string>{secondSlide, "ppt/slides/_rels/slide2.xml.rels"}));
    const Presentation reread = readDeck(result.data);
    EXPECT_EQ(reread.slides[0], read.slides[0]);
    EXPECT_EQ(reread.slides[1].elements[0].text, read.slides[1].elements[0].text);
    // What the model does not hold of the moved box's text stays in its part.
    const Bytes slide = PackageArchive(result.data).read(secondSlide);
    const std::string slideText(slide.begin(), slide.end());
    EXPECT_NE(slideText.find(R"(<a:buFont charset="2" typeface="starbats">)"), std::string::npos) << slideText;
    EXPECT_NE(slideText.find(R"(spc="-1" strike="noStrike")"), std::string::npos);
}

TEST(LedgerFixtures, AnEditedPictureKeepsThePackagesOtherPartsAndItsOriginalMedia) {
    const SharedBytes source = amended(producerDeck, [](PartTexts& parts) {
        insertBefore(parts[firstSlide], "</p:spTree>", picture("50"));
        insertBefore(parts[firstSlideRelationships], "</Relationships>",
                     relationship(false, "rIdPicture", "image", "../media/image1.png"));
        // The relationship above points at ppt/media/image1.png, which this call stores; without
        // it the picture's target would be absent from the package.
        addPicturePart(parts);
    });
    Presentation presentation = readDeck(source);
    Element& edited = elementOf(presentation.slides[0], "50");
    ASSERT_EQ(edited.kind, Element::Kind::image);
    // Other bytes than the picture's own, so that they need a part of their own.
    const std::string dot = fixtureText("one-pixel.png");
    Bytes replacement(dot.begin(), dot.end());
    // One more byte is enough to make the data differ from the stored media, while it is still
    // passed on as image/png.
    replacement.push_back(0);
    edited.image = Image::fromData(replacement, CanonicalText("image/png"), CanonicalText("Two dots"));

    // The new media part is declared, so the content types and the main part
    // are written too; the old media part is among the entries kept as stored.
    const WriteResult result = write(presentation);
    EXPECT_EQ(rewrittenParts(source, result.data),
              (std::set<std::string>{contentTypes, "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels",
                                     firstSlide, firstSlideRelationships}));
    const PackageArchive saved(result.data);
    // Exactly one path is added, the new media part. Since rewrittenParts does not list the old
    // one, it is still stored with its original bytes.
    EXPECT_EQ(saved.paths().size(), PackageArchive(source).paths().size() + 1);
    Slide reread = readDeck(result.data).slides[0];
    const Element& written = elementOf(reread, "50");
    ASSERT_TRUE(written.image && written.image->path);
    EXPECT_NE(*written.image->path, CanonicalText("ppt/media/image1.png"));
    EXPECT_EQ(saved.read(written.image->path->str()), replacement);
    EXPECT_EQ(written.image->alternativeText, CanonicalText("Two dots"));

    // The reference still points into the presentation that was just saved. Removing the image
    // altogether must be refused with this exact message, which says that deleting a picture or
    // editing an external reference is not supported.
    edited.image.reset();
    EXPECT_EQ(slideErrorOf([&] { write(presentation); }),
              SlideError::unsafeEdit("画像の削除または外部参照編集は未対応です"));
}

TEST(LedgerFixtures, FieldAndSpacingEditsKeepTheRunsAndTheStrictNamespace) {
    // After the first text box's own text: a bold run, a slide number and an italic run.
    const std::string paragraph =
        R"(<a:p><a:pPr><a:lnSpc><a:spcPct val="100000"/></a:lnSpc></a:pPr>)"
        R"(<a:r><a:rPr lang="en-GB" b="1"/><a:t>Page </a:t></a:r>)"
        R"(<a:fld id="{5C7A8C1E-1111-4222-8333-944455556666}" type="slidenum"><a:rPr lang="en-GB"/><a:t>1</a:t></a:fld>)"
        R"(<a:r><a:rPr lang="en-GB" i="1"/><a:t> of 9</a:t></a:r></a:p>)";
    for (const std::string& name : {producerDeck, strictDeck}) {
        SCOPED_TRACE(name);
        // The first closing text body tag ends the first text box, so the new paragraph becomes
        // its last one, which is why the edit below takes the back of the list.
        const SharedBytes source =
            amended(name, [&](PartTexts& parts) { insertBefore(parts[firstSlide], "</p:txBody>", paragraph); });
        Presentation presentation = readDeck(source);
        TextBody& text = *presentation.slides[0].elements[0].text;
        Paragraph& edited = text.paragraphs.back();
        // Text, field and text must stay three runs; the edits below index the middle one and need
        // its field.
        ASSERT_EQ(edited.runs.size(), 3u);
        ASSERT_TRUE(edited.runs[1].field);
        edited.style.lineSpacing = 1.5;
        // The model holds the spacing in two members, and both are set so that they agree. The
        // source has 100000, which is 100 percent, and the edit makes it 150 percent.
        edited.style.lineSpacingValue = TextSpacing::percentage(1.5);
        edited.runs[1].text = "2";
        // The number shown is likewise held twice, as the run's text and as the field's cached
        // text, so both change from 1 to 2.
        edited.runs[1].field->cachedText = "2";

        const WriteResult result = write(presentation);
        EXPECT_EQ(readDeck(result.data).slides[0].elements[0].text->paragraphs, text.paragraphs);
        const Bytes slide = PackageArchive(result.data).read(firstSlide);
        const std::string slideText(slide.begin(), slide.end());
        if (name == strictDeck) {
            EXPECT_NE(slideText.find(NS::strictA), std::string::npos);
            // One transitional URI anywhere in the saved slide would mix the two conformance
            // classes, so the common prefix of those namespaces is searched for instead of single
            // names.
            EXPECT_EQ(slideText.find("http://schemas.openxmlformats.org/"), std::string::npos) << slideText;
        }
    }
}

// A change of one projected value, and the refusal it meets.
struct ProjectionEdit {
    // The ledger's feature id, used here just to label a failure.
    std::string feature;
    std::function<void(Slide&)> change;
    // Compared as the complete error message, so rewording it in the codec breaks these tests.
    std::string refusal;
};

void expectRefused(const SharedBytes& source, const std::vector<ProjectionEdit>& edits) {
    for (const ProjectionEdit& edit : edits) {
        SCOPED_TRACE(edit.feature);
        // The deck is read anew for each edit, so that a refusal can be due to that edit alone and
        // not to one left over from before.
        Presentation presentation = readDeck(source);
        // The change runs outside the error capture below: an exception from the edit itself, such
        // as a missing element, fails the test instead of passing as a refusal.
        edit.change(presentation.slides[0]);
        EXPECT_EQ(slideErrorOf([&] { write(presentation); }), SlideError::unsafeEdit(edit.refusal));
    }
}

// Says that a read-only projection cannot be changed; shared by the edits that meet this general
// refusal.
const std::string projectionRefused = "読取専用の投影を変更できません";

TEST(LedgerFixtures, ProjectionEditsAreRefusedAndAnUnchangedSaveKeepsTheSource) {
    // A shape with a transformed theme colour, a free-form outline and an
    // outer shadow, beside a chart whose values are cached in its part.
    const std::string projected = shapeWith(
        "60", R"(<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst>)"
              R"(<a:path w="100" h="100"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="100" y="100"/>)"
              R"(</a:lnTo><a:close/></a:path></a:pathLst></a:custGeom>)"
              R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)"
              R"(<a:effectLst><a:outerShdw blurRad="50800" dist="38100" dir="2700000"><a:srgbClr val="000000"/>)"
              R"(</a:outerShdw></a:effectLst>)");
    for (const std::string& name : {producerDeck, strictDeck}) {
        SCOPED_TRACE(name);
        const bool strict = name == strictDeck;
        const SharedBytes source = amended(name, [&](PartTexts& parts) {
            insertBefore(parts[firstSlide], "</p:spTree>", projected);
            addChart(parts, strict);
        });
        // Saving the unedited deck must give back the same bytes. This also shows that the
        // refusals below come from the edits and not from the content put in.
        EXPECT_EQ(*write(readDeck(source)).data, *source);

        // Turns a change of one element into a change of the slide, applied to shape 60. The
        // change is captured by value because the returned function outlives the parameter.
        const auto shape = [](std::function<void(Element&)> change) {
            return [change](Slide& slide) { change(elementOf(slide, "60")); };
        };
        expectRefused(
            source,
            {
                {"PNT-002", shape([](Element& e) {
                     auto& color = std::get<Color::Value>(std::get<Fill::Solid>(e.fill->payload).color.payload);
                     // Changes the luminance transform from 75000 to 50000 and leaves the theme
                     // colour itself alone. This is refused with a message of its own about
                     // colours that carry transforms.
                     color.value.transforms[0].value = CanonicalText("50000");
                 }),
                 "色変換を持つ色の書換えは未対応です"},
                {"GEO-004", shape([](Element& e) { e.customGeometry->paths[0].width = 200; }), projectionRefused},
                {"PNT-009", shape([](Element& e) {
                     std::get<VisualEffect::Shadow>(e.effects->direct->at(0).payload).shadow.blurRadius = 8;
                 }),
                 projectionRefused},
                {"CHT-004",
                 [](Slide& slide) {
                     // Replaces the cached 4 of the single point in the single series that
                     // addChart writes.
                     elementOf(slide, "61").chart->groups[0].series[0].values->points[0].text = CanonicalText("5");
                 },
                 projectionRefused},
            });
    }
}

TEST(LedgerFixtures, AdvancedProjectionsSurviveUnrelatedEditsAndRefuseTheirOwn) {
    const std::string fills =
        shapeWith("70", R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:gradFill><a:gsLst>)"
                        R"(<a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/>)"
                        R"(</a:gs></a:gsLst><a:lin ang="0"/></a:gradFill>)") +
        shapeWith("71",
                  R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:pattFill prst="dkDnDiag"><a:fgClr>)"
                  R"(<a:srgbClr val="000000"/></a:fgClr><a:bgClr><a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill>)") +
        shapeWith("72", R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:blipFill><a:blip r:embed="rIdPicture"/>)"
                        R"(<a:stretch><a:fillRect/></a:stretch></a:blipFill>)");
    // The crop takes 10000, which is 10 percent, from the left and from the right. The picture's
    // own image uses the same relationship as the picture fill of shape 72.
    const std::string film =
        picture("73", R"(<a:srcRect l="10000" r="10000"/>)", R"(<a:videoFile r:link="rIdVideo"/>)");
    // The timing tree targets shape 70, so the projected list of target elements has an entry for
    // the last group of edits to clear.
    const std::string timing = R"(<p:timing><p:tnLst><p:par><p:cTn id="1"><p:tgtEl><p:spTgt spid="70"/></p:tgtEl>)"
                               R"(</p:cTn></p:par></p:tnLst></p:timing>)";
    for (const std::string& name : {producerDeck, strictDeck}) {
        SCOPED_TRACE(name);
        const bool strict = name == strictDeck;
        const SharedBytes source = amended(name, [&](PartTexts& parts) {
            std::string& slide = parts[firstSlide];
            insertBefore(slide, "</p:spTree>", fills + film);
            insertAt(slide, "</p:cSld>", R"(<p:transition spd="slow"><p:fade/></p:transition>)" + timing, true);
            // One picture relationship serves both the fill and the film. The video is external
            // and needs no part, while the comments relationship needs the part added next.
            insertBefore(parts[firstSlideRelationships], "</Relationships>",
                         relationship(strict, "rIdPicture", "image", "../media/image1.png") +
                             relationship(strict, "rIdVideo", "video", "https://example.com/film.mp4", true) +
                             relationship(strict, "rIdComments", "comments", "../comments/comment1.xml"));
            parts["ppt/comments/comment1.xml"] =
                R"(<p:cmLst xmlns:p=")" + std::string(strict ? NS::strictP : NS::p) +
                R"("><p:cm authorId="0" idx="1"><p:pos x="10" y="10"/><p:text>Check the figures</p:text></p:cm></p:cmLst>)";
            insertBefore(
                parts[contentTypes], "</Types>",
                R"(<Override PartName="/ppt/comments/comment1.xml")"
                R"( ContentType="application/vnd.openxmlformats-officedocument.presentationml.comments+xml"/>)");
            addPicturePart(parts);
        });
        const Presentation read = readDeck(source);
        const Slide& original = read.slides[0];
        // The checks and edits below dereference all three, so a deck in which one was not read
        // must stop the test here.
        ASSERT_TRUE(original.transition && original.timing && original.comments);

        // Moving the first text box rewrites its slide and nothing it refers to.
        Presentation moved = read;
        moved.slides[0].elements[0].frame->x += 10;
        const WriteResult result = write(moved);
        // The picture, the comments and the content types are absent from the set, so they stay as
        // stored while the slide around them is written again.
        EXPECT_EQ(rewrittenParts(source, result.data), (std::set<std::string>{firstSlide, firstSlideRelationships}));
        const Slide reread = readDeck(result.data).slides[0];
        ASSERT_EQ(reread.elements.size(), original.elements.size());
        // Starts at 1 because element 0 is the one moved. The size check above keeps the index
        // within both lists.
        for (std::size_t index = 1; index < reread.elements.size(); ++index) {
            EXPECT_EQ(reread.elements[index], original.elements[index]) << reread.elements[index].id.str();
        }
        EXPECT_EQ(reread.transition, original.transition);
        EXPECT_EQ(reread.timing, original.timing);
        EXPECT_EQ(reread.comments, original.comments);

        // Like the shape helper of the previous test, but for the fill of the element with the
        // given id. The id and the change are copied into the returned function, which is called
        // after this one has returned.
        const auto fill = [](std::string id, std::function<void(Fill&)> change) {
            return [id, change](Slide& slide) { change(*elementOf(slide, id).fill); };
        };
        const std::string fillRefused = "追加の塗りを変更できません";
        const std::string slideRefused = "読取専用の遷移・時間構造・コメント・追加内容を変更できません";
        // Each edit alters one value that the move above left intact, so the same content is shown
        // to survive an unrelated change and to refuse its own. Additional fills, slide-level
        // content and the other projections each have their own message.
        expectRefused(
            source,
            {
                {"PNT-004", fill("70", [](Fill& f) { std::get<Fill::Gradient>(f.payload).gradient.angle = 45; }),
                 fillRefused},
                {"PNT-005",
                 fill("71",
                      [](Fill& f) { std::get<Fill::Pattern>(f.payload).pattern.preset = CanonicalText("cross"); }),
                 fillRefused},
                {"PNT-006",
                 fill("72", [](Fill& f) { std::get<Fill::Picture>(f.payload).picture.rotateWithShape = true; }),
                 fillRefused},
                {"IMG-003", [](Slide& slide) { elementOf(slide, "73").image->crop->left = 0.2; }, projectionRefused},
                {"MED-001", [](Slide& slide) { elementOf(slide, "73").media->clear(); }, projectionRefused},
                {"ANI-001", [](Slide& slide) { slide.transition->speed = CanonicalText("fast"); }, slideRefused},
                {"ANI-005", [](Slide& slide) { slide.timing->targetElementIDs.clear(); }, slideRefused},
                {"REV-001", [](Slide& slide) { slide.comments->at(0).text = CanonicalText("Done"); }, slideRefused},
            });
    }
}

}  // namespace
}  // namespace SlidePPTX
