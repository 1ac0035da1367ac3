// One slide part: visibility, links to its layout and theme override, the
// colour-map override, notes, the children it keeps unread, and the order of
// its warnings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "DeckFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;
using Code = SlideWarning::Code;

// The default body is an empty shape tree rather than an empty string, because a slide without a
// tree is refused. A test that passes only attributes therefore still gets a readable slide.
TestDeck deckWithSlide(const std::string& attributes, const std::string& body = shapeTree("")) {
    TestDeck deck;
    deck.slides[0].attributes = attributes;
    deck.slides[0].body = body;
    return deck;
}

// The two attributes accept different words for false. "off" leaves a slide visible but turns its
// master shapes off, so one shared boolean parser would break a row here. A missing showMasterSp
// stays unset, while a missing show plainly means visible.
TEST(SlidePart, VisibilityAndMasterShapesReadTheirOwnWords) {
    struct Case {
        std::string attributes;
        bool hidden;
        std::optional<bool> showMasterShapes;
    };
    const std::vector<Case> cases = {
        {"", false, std::nullopt},
        {R"( show="0")", true, std::nullopt},
        {R"( show="false")", true, std::nullopt},
        {R"( show="off")", false, std::nullopt},
        {R"( showMasterSp="off")", false, false},
        {R"( showMasterSp="0")", false, false},
        {R"( showMasterSp="yes")", false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.attributes);
        const Slide slide = readFirstSlide(deckWithSlide(test.attributes)).slide;
        EXPECT_EQ(slide.isHidden, test.hidden);
        EXPECT_EQ(slide.showMasterShapes, test.showMasterShapes);
    }
}

TEST(SlidePart, LinksAndColorMapOverride) {
    // The colour-map override is appended after the text of shapeTree, which makes it a sibling of
    // the slide body and not a child of it.
    TestDeck deck = deckWithSlide("", shapeTree("") + R"(<p:clrMapOvr><a:overrideClrMapping bg1="lt1" tx1="dk1"/>)"
                                                      R"(</p:clrMapOvr>)");
    // Targets resolve against the folder of the slide: from ppt/slides/,
    // "../theme/themeOverride1.xml" becomes ppt/theme/themeOverride1.xml. The layout link expected
    // below is not written here; it comes with the deck.
    deck.slides[0].relationships =
        relationshipEntry("rIdT", deck.relationshipType("themeOverride"), "../theme/themeOverride1.xml");
    deck.parts["ppt/theme/themeOverride1.xml"] = {"<a:themeOverride/>", ""};
    const Slide slide = readFirstSlide(deck).slide;
    EXPECT_EQ(slide.layoutPath, CanonicalText("ppt/slideLayouts/slideLayout1.xml"));
    EXPECT_EQ(slide.themeOverridePath, CanonicalText("ppt/theme/themeOverride1.xml"));
    EXPECT_EQ(slide.colorMapOverride, (ColorMap{{"bg1", "lt1"}, {"tx1", "dk1"}}));
    EXPECT_EQ(slide.usesMasterColorMapping, false);

    // The field has three states: false with a map of its own, true when the slide names the
    // master's mapping, and unset when the slide says nothing. Folding unset into true would lose
    // that last difference.
    const Slide keeps =
        readFirstSlide(deckWithSlide("", shapeTree("") + "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>")).slide;
    EXPECT_EQ(keeps.usesMasterColorMapping, true);
    EXPECT_FALSE(keeps.colorMapOverride.has_value());
    const Slide plain = readFirstSlide(deckWithSlide("")).slide;
    EXPECT_FALSE(plain.usesMasterColorMapping.has_value());
    EXPECT_FALSE(plain.comments.has_value());
    EXPECT_FALSE(plain.nativeFeatures.has_value());
}

TEST(SlidePart, ASlideWithoutItsShapeTreeIsRefused) {
    const SlideError refused = SlideError::corruptedPackage("スライド本体がありません: ppt/slides/slide1.xml");
    // The three bodies fail at successive depths: no body at all, a body without children, and a
    // body whose only child is a background. The last shows that some content is not enough; the
    // tree itself must be there.
    for (const std::string body : {"", "<p:cSld/>", "<p:cSld><p:bg/></p:cSld>"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(slideErrorOf([&] { (void)readFirstSlide(deckWithSlide("", body)); }), refused);
    }
    // The slide is replaced after the deck is built, so that its tree is valid and only the root
    // name is wrong. It must give the same error as an absent tree.
    TestDeck notASlide;
    ZIPWriter::Parts parts = notASlide.build();
    parts["ppt/slides/slide1.xml"] = bytesOf(notASlide.root("notes", "", shapeTree("")));
    // The reader is opened outside the lambda, so an error from opening would not be taken for the
    // expected one. Opening has to succeed, and the slide is refused only when it is read.
    const PPTXReader reader =
        PPTXReader::open(std::make_shared<const Bytes>(ZIPWriter::write(parts, true)), ReadOptions({}, true));
    EXPECT_EQ(slideErrorOf([&] { (void)reader.readSlide("256", "ppt/slides/slide1.xml"); }), refused);
}

TEST(SlidePart, NotesArePresentWhenReadAndReportedWhenOmitted) {
    TestDeck deck;
    // The only shape is a slide image placeholder without text. Notes that exist but hold no text
    // must stay distinct from no notes, so the value is present with an empty paragraph list.
    deck.slides[0].notes = shapeTree(shape("2", "", "", R"(<p:ph type="sldImg"/>)"));
    const ReadSlide read = readFirstSlide(deck);
    ASSERT_TRUE(read.slide.notes.has_value()) << "present even when no shape gives text";
    EXPECT_TRUE(read.slide.notes->paragraphs.empty());
    EXPECT_TRUE(read.warnings.empty());

    // Passing false leaves the notes unread. The result then has no notes value, and the warning
    // is what tells this slide from one that never had notes.
    const ReadSlide omitted = readFirstSlide(deck, false);
    EXPECT_FALSE(omitted.slide.notes.has_value());
    // Comparing the whole list also fails on an extra warning. The message says that reading was
    // skipped and that saving keeps the original part.
    const std::vector<SlideWarning> expected = {
        SlideWarning{Code::notesOmitted, "ppt/notesSlides/notesSlide1.xml", "notes",
                     "ノート読み取りを省略しました。保存では元パーツを保持します", 1, std::nullopt,
                     CanonicalText("256"), std::nullopt}};
    EXPECT_EQ(omitted.warnings, expected);

    // The deck still needs notes so that a notes part is linked from the slide; its content is
    // then swapped for one with a slide root. Wrong notes make the reading of the whole slide
    // fail, not just the notes.
    deck.slides[0].notes = shapeTree("");
    ZIPWriter::Parts parts = deck.build();
    parts["ppt/notesSlides/notesSlide1.xml"] = bytesOf(deck.root("sld", "", shapeTree("")));
    const PPTXReader reader =
        PPTXReader::open(std::make_shared<const Bytes>(ZIPWriter::write(parts, true)), ReadOptions({}, true));
    EXPECT_EQ(slideErrorOf([&] { (void)reader.readSlide("256", "ppt/slides/slide1.xml"); }),
              SlideError::corruptedPackage("不正なnotes: ppt/notesSlides/notesSlide1.xml"));
}

// Which notes shapes are read shows in whether the notes part's relationships
// are needed: here they are broken, so reading them fails.
TEST(SlidePart, NotesTextComesFromTheBodyAndFromShapesThatAreNoPlaceholders) {
    const std::string text = "<p:txBody><a:bodyPr/><a:p/></p:txBody>";
    struct Case {
        std::string placeholder;
        bool read;
    };
    // A placeholder without a type, such as one with only idx="1", is treated like a body and
    // read. Titles and slide images are passed over although they carry the same text body here.
    const std::vector<Case> cases = {
        {R"(<p:ph type="title"/>)", false},
        {R"(<p:ph type="sldImg"/>)", false},
        {R"(<p:ph type="body"/>)", true},
        {R"(<p:ph idx="1"/>)", true},
        {"", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.placeholder);
        TestDeck deck;
        deck.slides[0].notes = shapeTree(shape("2", "", text, test.placeholder));
        ZIPWriter::Parts parts = deck.build();
        // For the title row this part is never needed, so no error arises and the expectation is
        // false. For the body row it is opened, its root is refused, and the expectation is true.
        parts["ppt/notesSlides/_rels/notesSlide1.xml.rels"] = bytesOf("<broken/>");
        const PPTXReader reader =
            PPTXReader::open(std::make_shared<const Bytes>(ZIPWriter::write(parts, true)), ReadOptions({}, true));
        const std::optional<SlideError> error =
            slideErrorOf([&] { (void)reader.readSlide("256", "ppt/slides/slide1.xml"); });
        EXPECT_EQ(error.has_value(), test.read);
    }
}

TEST(SlidePart, AnExternalNotesRelationshipGivesNoNotes) {
    TestDeck deck;
    // The relationship has the right type, so only its external mode keeps it from giving notes.
    // The whole presentation is read here because the stored list of notes paths must stay empty
    // too.
    deck.slides[0].relationships =
        relationshipEntry("rIdN", deck.relationshipType("notesSlide"), "https://example.com/n.xml", "External");
    const ReadResult result = pptxCodec().implementation().read(deck.bytes(), ReadOptions({}, true));
    EXPECT_FALSE(result.presentation.slides[0].notes.has_value());
    EXPECT_TRUE(result.presentation.storage->notesPaths().empty());
}

TEST(SlidePart, KeepsUnreadChildrenAndReportsInStepOrder) {
    // Replacing zero characters at position 8, just past "<p:cSld>", inserts the background as the
    // first child of the slide body. The last two elements follow the body as siblings.
    const std::string body = shapeTree(shape("2", "", "", "<p:ph/>"))
                                 .replace(std::string("<p:cSld>").size(), 0, R"(<p:bg><p:bgRef idx="1001"/></p:bg>)") +
                             R"(<p:extLst/><x:timing xmlns:x="urn:x"/>)";
    const ReadSlide read = readFirstSlide(deckWithSlide("", body));
    // Warnings follow the steps of reading, not the order in the XML. The background stands before
    // the shapes in the text, yet its warning comes last, after those for the shape and the unread
    // siblings.
    ASSERT_EQ(read.warnings.size(), 4u);
    EXPECT_EQ(read.warnings[0].element, CanonicalText("ph"));
    EXPECT_EQ(read.warnings[1].element, CanonicalText("extLst"));
    EXPECT_EQ(read.warnings[1].slideID, CanonicalText("256"));
    EXPECT_EQ(read.warnings[1].message, CanonicalText("未対応の要素を原本に保持します"));
    EXPECT_EQ(read.warnings[2].element, CanonicalText("timing")) << "a foreign element with a known name";
    EXPECT_EQ(read.warnings[3].element, CanonicalText("bgRef"));
    EXPECT_EQ(read.warnings[3].code, Code::uninterpretedFormatting);
    EXPECT_EQ(read.warnings[3].slideID, std::nullopt);
    ASSERT_TRUE(read.slide.nativeFeatures.has_value());
    // Two entries stand against four warnings, so a warning does not by itself mean that a native
    // feature is recorded.
    EXPECT_EQ(read.slide.nativeFeatures->size(), 2u);
}

}  // namespace
}  // namespace SlidePPTX
