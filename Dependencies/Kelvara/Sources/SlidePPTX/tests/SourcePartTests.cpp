// Relationships read from the parts of installed slide clones, layout and
// master parts, and reading them again from a presentation read before.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXReader.hpp>
#include <SlidePPTX/SourcePartReading.hpp>

#include "Codecs/CodecFixtures.hpp"
#include "DeckFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;

// The relationship targets below spell these file names out again in relative form, so a change to
// either path has to be made there as well.
const std::string layoutPath = "ppt/slideLayouts/slideLayout1.xml";
const std::string masterPath = "ppt/slideMasters/slideMaster1.xml";

/// A deck whose one layout and one master are given as their roots' children.
TestDeck deckWithSourceParts(const std::string& layoutAttributes, const std::string& layoutBody,
                             const std::string& masterBody, const std::string& masterRelationships = "") {
    TestDeck deck;
    deck.parts[layoutPath] = {deck.root("sldLayout", layoutAttributes, layoutBody), layoutType};
    deck.parts[masterPath] = {deck.root("sldMaster", "", masterBody), masterType};
    deck.parts["ppt/theme/theme1.xml"] = {"<a:theme/>", ""};
    deck.relationshipParts["ppt/slideLayouts/_rels/slideLayout1.xml.rels"] =
        relationshipEntry("rId1", deck.relationshipType("slideMaster"), "../slideMasters/slideMaster1.xml");
    // Ids rId1 to rId3 are taken here, so relationships passed in must use others, since a
    // repeated id is refused. The third leads from the master back to itself: it is internal and
    // resolvable but no layout, which the test of layout list entries relies on.
    deck.relationshipParts["ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        relationshipEntry("rId1", deck.relationshipType("slideLayout"), "../slideLayouts/slideLayout1.xml") +
        relationshipEntry("rId2", deck.relationshipType("theme"), "../theme/theme1.xml") +
        relationshipEntry("rId3", deck.relationshipType("slideMaster"), "slideMaster1.xml") + masterRelationships;
    return deck;
}

// Each call opens a new reader. Tests that count warnings depend on this, because a reader gathers
// the warnings of what it has read.
PPTXReader readerOf(const TestDeck& deck) {
    return PPTXReader::open(deck.bytes(), ReadOptions(PackageLimits{}, true));
}

TEST(CloneRelationships, AreCheckedInOurOwnWords) {
    const std::string part = "ppt/slides/_rels/slide1.xml.rels";
    const std::string slide = std::string(NS::r) + "/slide";
    struct Case {
        std::string what;
        std::string xml;
        std::optional<SlideError> error;
    };
    // TargetMode is case-sensitive, so "external" is refused with a message of its own. The four
    // rows after it share one message. The foreign child has Id, Type and Target all filled in, so
    // its namespace alone makes it invalid.
    const std::vector<Case> cases = {
        {"root", R"(<Relations xmlns=")" + std::string(NS::rels) + R"("/>)",
         SlideError::invalidRelationship(part, "不正なrelationship root")},
        {"lower-case mode", relationshipsXML(relationshipEntry("rId1", slide, "a.xml", "external")),
         SlideError::invalidRelationship(part, "不正なTargetMode")},
        {"repeated id",
         relationshipsXML(relationshipEntry("rId1", slide, "slide1.xml") +
                          relationshipEntry("rId1", slide, "slide1.xml")),
         SlideError::invalidRelationship(part, "不正または重複したrelationship")},
        {"empty target", relationshipsXML(relationshipEntry("rId1", slide, "")),
         SlideError::invalidRelationship(part, "不正または重複したrelationship")},
        {"no type", relationshipsXML(R"(<Relationship Id="rId1" Target="slide1.xml"/>)"),
         SlideError::invalidRelationship(part, "不正または重複したrelationship")},
        {"foreign child", relationshipsXML(R"(<x:Relationship xmlns:x="urn:x" Id="rId1" Type="t" Target="a"/>)"),
         SlideError::invalidRelationship(part, "不正または重複したrelationship")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PPTXReader reader = readerOf(TestDeck{});
        // An extra part takes the place of the package's part with the same name, which is how
        // installed clones reach the reader. The key is the path of the relationships part, while
        // the call below names the slide and the reader derives the other path from it.
        reader.extraParts[CanonicalText(part)] = bytesOf(test.xml);
        EXPECT_EQ(slideErrorOf([&] { (void)reader.relationships("ppt/slides/slide1.xml"); }), test.error);
    }

    PPTXReader reader = readerOf(TestDeck{});
    reader.extraParts[CanonicalText("ppt/slides/kvclone-1.xml")] = bytesOf("<p:sld/>");
    // These five are all accepted, each for a different reason: a strict namespace, an unknown
    // external type, a climb to the package root, a target that does not exist, and a bare
    // fragment.
    reader.extraParts[CanonicalText(part)] = bytesOf(
        relationshipsXML(relationshipEntry("rId1", std::string(NS::strictR) + "/slide", "kvclone-1.xml") +
                         relationshipEntry("rId2", "urn:other/slide", "https://example.com", "External") +
                         relationshipEntry("rId3", slide, "../../ppt/slides/slide1.xml", "Internal") +
                         relationshipEntry("rId4", slide, "nowhere.xml") + relationshipEntry("rId5", slide, "#_ftn1")));
    const Relationships read = reader.relationships("ppt/slides/slide1.xml");
    // The strict namespace is cut off just like the ordinary one, leaving the type "slide", so
    // later code can compare one short name. The target keeps its written form beside the resolved
    // path.
    EXPECT_EQ(read.at("rId1"),
              (Relationship{"rId1", "slide", "kvclone-1.xml", CanonicalText("ppt/slides/kvclone-1.xml")}));
    // A type outside the known namespaces stays whole, even though it also ends in "/slide". An
    // external target gets no path.
    EXPECT_EQ(read.at("rId2"), (Relationship{"rId2", "urn:other/slide", "https://example.com", std::nullopt}));
    // From ppt/slides/, the two "../" steps reach the package root, and the rest leads back to
    // ppt/slides/slide1.xml.
    EXPECT_EQ(read.at("rId3").path, CanonicalText("ppt/slides/slide1.xml"));
    EXPECT_EQ(read.at("rId4").path, CanonicalText("ppt/slides/nowhere.xml")) << "absent parts fail where read";
    // A target that is only a fragment names no part, so the path stays unset and the last field
    // is true instead of the fragment being resolved as a file name.
    EXPECT_EQ(read.at("rId5"), (Relationship{"rId5", "slide", "#_ftn1", std::nullopt, true}));
}

TEST(LayoutPart, ReadsItsFieldsAndReportsWhatItKeepsUnread) {
    // The layout mixes fields the reader knows with one element it does not, the transition. The
    // single warning expected below shows that the colour-map override counts as read.
    const TestDeck deck = deckWithSourceParts(
        R"( type="title" showMasterSp="off")",
        shapeTree(shape("2"), "Title Slide") + R"(<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr><p:transition/>)",
        shapeTree(""));
    const PPTXReader reader = readerOf(deck);
    const SlideLayoutPart layout = reader.layout(layoutPath);
    EXPECT_EQ(layout.path(), CanonicalText(layoutPath));
    EXPECT_EQ(layout.name, CanonicalText("Title Slide"));
    EXPECT_EQ(layout.masterPath, CanonicalText(masterPath));
    EXPECT_FALSE(layout.themeOverridePath.has_value());
    ASSERT_EQ(layout.elements.size(), 1u);
    EXPECT_EQ(layout.layoutType, CanonicalText("title"));
    EXPECT_EQ(layout.showMasterShapes, false);
    EXPECT_EQ(layout.usesMasterColorMapping, true);
    // The reader is const, but its warnings are reached through a pointer and still grow. They are
    // checked before the two refused calls at the end, which use the same reader.
    ASSERT_EQ(reader.warnings->result().size(), 1u);
    EXPECT_EQ(reader.warnings->result()[0].element, CanonicalText("transition"));
    EXPECT_EQ(reader.warnings->result()[0].slideID, std::nullopt);

    // Without attributes or an override the optional fields stay unset, whereas the name is an
    // empty text.
    const SlideLayoutPart plain = readerOf(deckWithSourceParts("", shapeTree(""), shapeTree(""))).layout(layoutPath);
    EXPECT_FALSE(plain.showMasterShapes.has_value());
    EXPECT_FALSE(plain.usesMasterColorMapping.has_value());
    EXPECT_FALSE(plain.layoutType.has_value());
    EXPECT_EQ(plain.name, CanonicalText(""));

    // Both parts exist and are well formed; each is merely asked for as the other kind. The check
    // is therefore on the root element, not on whether the part can be found.
    EXPECT_EQ(slideErrorOf([&] { (void)reader.layout(masterPath); }),
              SlideError::corruptedPackage("不正なlayout: " + masterPath));
    EXPECT_EQ(slideErrorOf([&] { (void)reader.master(layoutPath); }),
              SlideError::corruptedPackage("不正なmaster: " + layoutPath));
}

TEST(MasterPart, ReadsItsLayoutListColorMapAndTheme) {
    // The second list entry has no id attribute and is still accepted, because the layout is found
    // through r:id.
    const PPTXReader reader = readerOf(deckWithSourceParts(
        "", shapeTree(""),
        shapeTree(shape("2") + shape("3"), "Office") + R"(<p:clrMap bg1="lt1" tx1="dk1"/>)" +
            R"(<p:sldLayoutIdLst><p:sldLayoutId id="1" r:id="rId1"/><p:sldLayoutId r:id="rId1"/></p:sldLayoutIdLst>)" +
            "<p:transition/><p:timing/><p:hf/><p:extLst/>"));
    const SlideMasterPart master = reader.master(masterPath);
    EXPECT_EQ(master.name, CanonicalText("Office"));
    EXPECT_EQ(master.themePath, CanonicalText("ppt/theme/theme1.xml"));
    EXPECT_EQ(master.elements.size(), 2u);
    EXPECT_EQ(master.colorMap, (ColorMap{{"bg1", "lt1"}, {"tx1", "dk1"}}));
    EXPECT_TRUE(master.textStyles.empty());
    // The list mirrors the entries one for one, so its length is not the number of distinct
    // layouts.
    EXPECT_EQ(master.layoutPaths, (std::vector<CanonicalText>{layoutPath, layoutPath})) << "listed twice, kept twice";
    std::vector<std::string> kept;
    // Only the four unread elements are reported, in document order. The colour map and the layout
    // list would show up here if they were no longer understood.
    for (const SlideWarning& warning : reader.warnings->result()) kept.push_back(warning.element.str());
    EXPECT_EQ(kept, (std::vector<std::string>{"transition", "timing", "hf", "extLst"}));
}

TEST(MasterPart, LayoutListEntriesMustLeadToLayouts) {
    const SlideError refused = SlideError::invalidRelationship(masterPath, "masterのlayout参照が不正です");
    const std::string external =
        relationshipEntry("rId4", std::string(NS::r) + "/slideLayout", "https://x/l.xml", "External");
    // Each id fails differently: rId3 leads to a master, rId9 has no relationship, rId4 has the
    // layout type but is external, and the empty id writes an entry without r:id. One bad entry
    // refuses the whole master instead of being skipped.
    for (const std::string id : {"rId3", "rId9", "rId4", ""}) {
        SCOPED_TRACE(id);
        const std::string entry = id.empty() ? "<p:sldLayoutId/>" : R"(<p:sldLayoutId r:id=")" + id + R"("/>)";
        const PPTXReader reader = readerOf(deckWithSourceParts(
            "", shapeTree(""), shapeTree("") + "<p:sldLayoutIdLst>" + entry + "</p:sldLayoutIdLst>", external));
        EXPECT_EQ(slideErrorOf([&] { (void)reader.master(masterPath); }), refused);
    }
}

TEST(SourcePartReading, ReadsAgainFromTheReadPresentation) {
    // The header and footer element in the layout is there to cause exactly one warning for each
    // reading.
    const TestDeck deck =
        deckWithSourceParts("", shapeTree("") + "<p:hf/>",
                            shapeTree("") + R"(<p:sldLayoutIdLst><p:sldLayoutId r:id="rId1"/></p:sldLayoutIdLst>)");
    const Presentation presentation =
        pptxCodec().implementation().read(deck.bytes(), ReadOptions(PackageLimits{}, false)).presentation;
    // The layout is read twice from the same presentation, with no reader kept by the caller.
    // Warnings carried over from the first reading would make the second list longer and break the
    // comparison.
    const SlideLayoutReadResult first = readLayout(presentation, layoutPath);
    const SlideLayoutReadResult second = readLayout(presentation, layoutPath);
    EXPECT_EQ(first.layout(), second.layout());
    EXPECT_EQ(first.warnings().size(), 1u) << "each reading has its own warnings";
    EXPECT_EQ(second.warnings(), first.warnings());
    EXPECT_EQ(readMaster(presentation, masterPath).master().layoutPaths, std::vector<CanonicalText>{layoutPath});
    // The asynchronous forms must give the same result as the direct ones; get() waits for it and
    // would rethrow an error from the reading.
    EXPECT_EQ(readLayoutAsync(presentation, layoutPath).get().layout(), first.layout());
    EXPECT_EQ(readMasterAsync(presentation, masterPath).get().master().themePath,
              CanonicalText("ppt/theme/theme1.xml"));
}

TEST(SourcePartReading, PartsOfSlideClonesTakePrecedence) {
    const TestDeck deck = deckWithSourceParts("", shapeTree(""), shapeTree(""));
    Presentation presentation =
        pptxCodec().implementation().read(deck.bytes(), ReadOptions(PackageLimits{}, true)).presentation;
    SlideClone clone;
    // The clone holds a layout under the very path the package uses, and differs from it only in
    // its name. Reading "Cloned" rather than an empty name proves which of the two was taken.
    clone.parts[CanonicalText(layoutPath)] =
        std::make_shared<const Bytes>(bytesOf(deck.root("sldLayout", "", shapeTree("", "Cloned"))));
    presentation.slideClones[CanonicalText("9")] = clone;
    EXPECT_EQ(readLayout(presentation, layoutPath).layout().name, CanonicalText("Cloned"));
}

TEST(SourcePartReading, NeedsASourcePackageOfItsOwnFormats) {
    // Presentations from other formats are refused with an error about the format, which differs
    // from the missing part reported below for a presentation that was built in memory.
    EXPECT_EQ(slideErrorOf([] { (void)readLayout(presentationReadAs(PresentationFormat::odp), layoutPath); }),
              SlideError::unsafeEdit("この形式のmaster/layout読取は未対応です"));
    EXPECT_EQ(slideErrorOf([] { (void)readMaster(presentationReadAs(PresentationFormat::keynote), masterPath); }),
              SlideError::unsafeEdit("この形式のmaster/layout読取は未対応です"));
    Presentation built(Size::standard, {}, Metadata{});
    EXPECT_EQ(slideErrorOf([&] { (void)readLayout(built, layoutPath); }), SlideError::missingPart("原本master/layout"));
    // With a duplicated slide the presentation is written, clone included, and read again.
    built.slides.emplace_back().id = "s";
    const PPTXCodec codec(false);
    // The slide is found by its id, so "s" has to be set first. Afterwards the presentation has a
    // package to read from, and the kind of call that failed above succeeds.
    codec.duplicateSlide("s", built, std::nullopt);
    // The written package uses the same part names as the test deck, so both path constants fit
    // here too, and its master lists just one layout.
    EXPECT_EQ(readMaster(built, masterPath).master().layoutPaths, std::vector<CanonicalText>{layoutPath});
}

}  // namespace
}  // namespace SlidePPTX
