// The writer frame and new packages: presentations built in code are written,
// opened again with the reader and compared; the package's names, ids,
// relationships and content types; the refusals of the frame; and read decks
// written back unchanged.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <SlideCore/CodecSet.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXWriter.hpp>

#include "DeckFixture.hpp"
#include "ElementCreation.hpp"
#include "RelationshipWriting.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using SlidePPTX::Testing::TestDeck;
using Testing::partText;

using Testing::plain;
using Testing::withNotes;

const Bytes onePixelPNG = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
    0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
    0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

Element element(std::string id, Element::Kind kind, Rect frame) {
    Element result;
    result.id = std::move(id);
    result.kind = kind;
    result.frame = frame;
    return result;
}

Element textBox(std::string id, std::string_view text, Rect frame) {
    Element result = element(std::move(id), Element::Kind::shape, frame);
    result.isTextBox = true;
    result.name = "Text";
    result.text = TextBody::fromPlainText(text);
    return result;
}

// Three slides: a text box and a picture with notes; a table; a group of two
// shapes, hidden, with notes and a link back to the first slide.
Presentation threeSlides() {
    Slide first;
    first.id = "first";
    first.name = "Opening";
    first.elements.push_back(textBox("t", "Hello\nworld", Rect{36, 36, 400, 80}));
    // Formatting the text builders write and the reader reads back.
    TextBody& text = *first.elements.back().text;
    text.insets = Insets{3.6, 7.2, 3.6, 7.2};
    text.verticalAlignment = VerticalAlignment::center;
    text.wrap = true;
    Paragraph& styled = text.paragraphs[1];
    styled.style.alignment = TextAlignment::right;
    styled.style.level = 1;
    styled.style.indent = -18;
    // The reader fills the plain spacing beside the typed one.
    styled.style.lineSpacing = 1.5;
    styled.style.lineSpacingValue = TextSpacing::percentage(1.5);
    styled.style.spaceBefore = 6;
    styled.style.spaceBeforeValue = TextSpacing::points(6);
    styled.style.bullet = Bullet::character("•");
    TextRun& run = styled.runs[0];
    run.style.bold = true;
    run.style.font.size = 10.5;
    run.style.font.family = "Aptos";
    run.style.color = Color::theme("accent2");
    run.style.language = "ja-JP";
    run.link = Link::external("https://example.com/?a=1&b=2");
    Element picture = element("p", Element::Kind::image, Rect{36, 150, 100, 100});
    picture.name = "Picture";
    picture.image = Image::fromData(onePixelPNG, "image/png", "");
    first.elements.push_back(picture);
    first.notes = TextBody::fromPlainText("Speaker notes");
    first.background = Fill::solid(Color::rgb("F0F0F0"));

    Slide second;
    second.id = "second";
    Element table = element("tb", Element::Kind::table, Rect{50, 50, 300, 60});
    table.name = "Table";
    table.table = Table{
        {100, 200},
        {30, 30},
        {{TableCell::withText("a"), TableCell::withText("b")}, {TableCell::withText("c"), TableCell::withText("d")}}};
    second.elements.push_back(table);

    Slide third;
    third.id = "third";
    third.isHidden = true;
    Element group = element("g", Element::Kind::group, Rect{0, 0, 200, 100});
    group.name = "Group";
    group.childFrame = Rect{0, 0, 400, 200};
    Element oval = element("o", Element::Kind::shape, Rect{0, 0, 100, 100});
    oval.name = "Oval";
    oval.geometry = ShapeGeometry::ellipse;
    oval.fill = Fill::solid(Color::theme("accent1"));
    oval.stroke = Stroke{Color::rgb("000000"), 2, Stroke::Dash::dash, Arrowhead::none, Arrowhead::none};
    group.children = {oval, textBox("l", "Back", Rect{200, 0, 200, 100})};
    group.children[1].text->paragraphs[0].runs[0].link = Link::slide("first");
    third.elements.push_back(group);
    third.notes = TextBody::fromPlainText("More notes");

    Presentation presentation(Size{960, 540}, {first, second, third}, Metadata{});
    presentation.metadata.title = "Quarterly & annual";
    presentation.firstSlideNumber = 5;
    return presentation;
}

PackageArchive archiveOf(const WriteResult& result) {
    return PackageArchive(result.data);
}

WriteResult writeNew(const Presentation& presentation) {
    return pptxCodec().implementation().write(presentation, plain);
}

TEST(PPTXWriterNew, ThreeSlidesReadBackAsBuilt) {
    const Presentation model = threeSlides();
    const WriteResult written = writeNew(model);
    EXPECT_TRUE(written.warnings.empty());
    const Presentation read = pptxCodec().implementation().read(written.data, withNotes).presentation;

    EXPECT_EQ(read.size, model.size);
    EXPECT_EQ(read.metadata, model.metadata);
    EXPECT_EQ(read.firstSlideNumber, 5);
    ASSERT_EQ(read.slides.size(), 3u);
    EXPECT_EQ(read.slides[0].name, CanonicalText("Opening"));
    EXPECT_EQ(read.slides[0].background, model.slides[0].background);
    EXPECT_EQ(read.slides[0].notes->plainText(), "Speaker notes");
    EXPECT_FALSE(read.slides[1].notes);
    EXPECT_TRUE(read.slides[2].isHidden);
    EXPECT_EQ(read.slides[2].notes, model.slides[2].notes);

    const Element& text = read.slides[0].elements.at(0);
    EXPECT_EQ(text.kind, Element::Kind::shape);
    EXPECT_TRUE(text.isTextBox);
    EXPECT_EQ(text.id, CanonicalText("2"));
    EXPECT_EQ(text.frame, model.slides[0].elements[0].frame);
    EXPECT_EQ(text.text, model.slides[0].elements[0].text);
    EXPECT_EQ(read.slides[0].notes, model.slides[0].notes);

    const Element& picture = read.slides[0].elements.at(1);
    EXPECT_EQ(picture.kind, Element::Kind::image);
    EXPECT_EQ(picture.frame, model.slides[0].elements[1].frame);
    ASSERT_TRUE(picture.image && picture.image->path);
    EXPECT_EQ(*read.asset(picture.image->path->str()), onePixelPNG);

    const Element& table = read.slides[1].elements.at(0);
    EXPECT_EQ(table.kind, Element::Kind::table);
    EXPECT_EQ(table.frame, model.slides[1].elements[0].frame);
    ASSERT_TRUE(table.table);
    EXPECT_EQ(table.table->columnWidths, model.slides[1].elements[0].table->columnWidths);
    EXPECT_EQ(table.table, model.slides[1].elements[0].table);

    const Element& group = read.slides[2].elements.at(0);
    EXPECT_EQ(group.kind, Element::Kind::group);
    EXPECT_EQ(group.childFrame, model.slides[2].elements[0].childFrame);
    ASSERT_EQ(group.children.size(), 2u);
    const Element& oval = group.children[0];
    EXPECT_EQ(oval.geometry, ShapeGeometry::ellipse);
    EXPECT_EQ(oval.fill, model.slides[2].elements[0].children[0].fill);
    EXPECT_EQ(oval.stroke, model.slides[2].elements[0].children[0].stroke);
    // A slide link names the slide's part once read.
    TextBody linked = *model.slides[2].elements[0].children[1].text;
    linked.paragraphs[0].runs[0].link = Link::slide("ppt/slides/slide1.xml");
    EXPECT_EQ(group.children[1].text, linked);
}

TEST(PPTXWriterNew, PackageNamesIdsAndRelationships) {
    const WriteResult written = writeNew(threeSlides());
    const PackageArchive archive = archiveOf(written);
    const std::vector<std::string> expected = {
        "[Content_Types].xml",
        "_rels/.rels",
        "docProps/core.xml",
        "ppt/_rels/presentation.xml.rels",
        "ppt/media/kelvara1.png",
        "ppt/notesMasters/_rels/kelvara2.xml.rels",
        "ppt/notesMasters/kelvara2.xml",
        "ppt/notesSlides/_rels/kelvara3.xml.rels",
        "ppt/notesSlides/_rels/kelvara4.xml.rels",
        "ppt/notesSlides/kelvara3.xml",
        "ppt/notesSlides/kelvara4.xml",
        "ppt/presentation.xml",
        "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
        "ppt/slideLayouts/slideLayout1.xml",
        "ppt/slideMasters/_rels/slideMaster1.xml.rels",
        "ppt/slideMasters/slideMaster1.xml",
        "ppt/slides/_rels/slide1.xml.rels",
        "ppt/slides/_rels/slide2.xml.rels",
        "ppt/slides/_rels/slide3.xml.rels",
        "ppt/slides/slide1.xml",
        "ppt/slides/slide2.xml",
        "ppt/slides/slide3.xml",
        "ppt/theme/theme1.xml",
    };
    EXPECT_EQ(archive.paths(), expected);

    const std::string presentation = partText(archive, "ppt/presentation.xml");
    EXPECT_FALSE(presentation.starts_with("<?xml"));
    EXPECT_NE(presentation.find(R"(firstSlideNum="5")"), std::string::npos);
    // A stored tree lists attributes by key, and the relationship namespace sorts first.
    EXPECT_NE(presentation.find(R"(<p:sldId r:id="kvrId2" id="256"></p:sldId><p:sldId r:id="kvrId3" id="257">)"
                                R"(</p:sldId><p:sldId r:id="kvrId4" id="258"></p:sldId>)"),
              std::string::npos);
    EXPECT_NE(presentation.find(R"(<p:sldSz cx="12192000" cy="6858000"></p:sldSz>)"), std::string::npos);
    EXPECT_NE(partText(archive, "ppt/_rels/presentation.xml.rels")
                  .find(R"(Id="kvrId5" Target="/ppt/notesMasters/kelvara2.xml")"),
              std::string::npos);

    const std::string layout = partText(archive, "ppt/slideLayouts/slideLayout1.xml");
    EXPECT_FALSE(layout.starts_with("<?xml"));
    EXPECT_NE(layout.find(R"(preserve="1" type="blank")"), std::string::npos);
    EXPECT_TRUE(partText(archive, "ppt/slideMasters/slideMaster1.xml").starts_with("<?xml"));
    const std::string hidden = partText(archive, "ppt/slides/slide3.xml");
    EXPECT_FALSE(hidden.starts_with("<?xml"));
    EXPECT_NE(hidden.find(R"(show="0")"), std::string::npos);
    // Ids go depth first: the group, its two children.
    EXPECT_NE(hidden.find(R"(id="2" name="Group")"), std::string::npos);
    EXPECT_NE(hidden.find(R"(id="3" name="Oval")"), std::string::npos);
    EXPECT_NE(hidden.find(R"(id="4" name="Text")"), std::string::npos);

    // One notes master for both notes slides, sharing the slide master's theme.
    EXPECT_NE(partText(archive, "ppt/notesMasters/_rels/kelvara2.xml.rels").find(R"(Target="/ppt/theme/theme1.xml")"),
              std::string::npos);
    for (const char* notes : {"ppt/notesSlides/_rels/kelvara3.xml.rels", "ppt/notesSlides/_rels/kelvara4.xml.rels"}) {
        EXPECT_NE(partText(archive, notes).find(R"(Id="kvrId1" Target="/ppt/notesMasters/kelvara2.xml")"),
                  std::string::npos);
    }
    const std::string slide1Rels = partText(archive, "ppt/slides/_rels/slide1.xml.rels");
    // In element order: the text box's hyperlink, the picture, then the notes.
    EXPECT_NE(slide1Rels.find(R"(Id="kvrId2" Target="https://example.com/?a=1&amp;b=2" TargetMode="External")"),
              std::string::npos);
    EXPECT_NE(slide1Rels.find(R"(Id="kvrId3" Target="/ppt/media/kelvara1.png")"), std::string::npos);
    EXPECT_NE(slide1Rels.find(R"(Id="kvrId4" Target="/ppt/notesSlides/kelvara3.xml")"), std::string::npos);
}

TEST(PPTXWriterNew, ContentTypesListDefaultsThenOverridesByName) {
    Presentation presentation(Size{960, 540}, {}, Metadata{});
    for (int index = 1; index <= 10; ++index) {
        Slide slide;
        slide.id = std::to_string(index);
        presentation.slides.push_back(slide);
    }
    const std::string types = partText(archiveOf(writeNew(presentation)), "[Content_Types].xml");
    EXPECT_NE(
        types.find(R"(<Default ContentType="application/vnd.openxmlformats-package.relationships+xml" )"
                   R"(Extension="rels"></Default><Default ContentType="application/xml" Extension="xml"></Default>)"
                   R"(<Override ContentType="application/vnd.openxmlformats-package.core-properties+xml" )"
                   R"(PartName="/docProps/core.xml"></Override>)"),
        std::string::npos);
    EXPECT_LT(types.find("/ppt/slides/slide10.xml"), types.find("/ppt/slides/slide2.xml"));
}

TEST(PPTXWriterNew, AnEmptyPresentationHasOnlyItsMaster) {
    const PackageArchive archive = archiveOf(writeNew(Presentation(Size{720, 540}, {}, Metadata{})));
    EXPECT_NE(partText(archive, "ppt/presentation.xml").find("<p:sldIdLst></p:sldIdLst>"), std::string::npos);
    const OPCPackage package(archive, PackageLimits{});
    const auto rels = package.relationships("ppt/presentation.xml");
    ASSERT_EQ(rels.size(), 1u);
    EXPECT_EQ(rels.begin()->second.type, CanonicalText("slideMaster"));
}

TEST(PPTXWriterNew, RefusesWhatANewPackageCannotHold) {
    const auto withElement = [](auto change) {
        Presentation presentation(Size{960, 540}, {Slide{}}, Metadata{});
        presentation.slides[0].id = "s";
        Element shape = element("e", Element::Kind::shape, Rect{0, 0, 10, 10});
        change(shape);
        presentation.slides[0].elements = {shape};
        return presentation;
    };
    const std::vector<std::pair<Presentation, SlideError>> cases = {
        {withElement([](Element& e) { e.frame.reset(); }), SlideError::invalidModel("新規要素にはframeが必要です")},
        {withElement([](Element& e) { e.geometry = ShapeGeometry("notAShape"); }),
         SlideError::invalidModel("未知の図形プリセット: notAShape")},
        {withElement([](Element& e) { e.rawXML = CanonicalText("<p:sp/>"); }),
         SlideError::unsafeEdit("未解釈要素は別スライドへコピーできません")},
        {withElement([](Element& e) {
             e.placeholder = Placeholder{"body", 1};
         }),
         SlideError::unsafeEdit("新規プレースホルダーの作成は未対応です")},
        {withElement([](Element& e) {
             e.kind = Element::Kind::group;
             e.childFrame = Rect{0, 0, 0, 10};
         }),
         SlideError::invalidModel("新規グループには正のchildFrameが必要です")},
        {withElement([](Element& e) { e.kind = Element::Kind::image; }),
         SlideError::invalidModel("新規画像内容がありません")},
        {withElement([](Element& e) {
             e.kind = Element::Kind::image;
             e.image = Image::atPath("ppt/media/none.png", "image/png", "");
         }),
         SlideError::invalidModel("画像bytesまたは元パーツがありません")},
        {withElement([](Element& e) {
             e.text = TextBody::fromPlainText("x");
             e.text->paragraphs[0].runs[0].link = Link::slide("nowhere");
         }),
         SlideError::invalidModel("リンク先スライドがありません")},
        {withElement([](Element& e) {
             e.kind = Element::Kind::table;
             e.table = Table{{10, 10},
                             {10},
                             {{TableCell::withText("a", {}, {}, {}, {}, 1, 2),
                               TableCell::withText("", {}, {}, {}, {}, 1, 1, true)}}};
         }),
         SlideError::unsafeEdit("結合表の新規保存は未対応です")},
        {withElement([](Element& e) { e.fill = Fill::pattern(PatternFill{}); }),
         SlideError::unsafeEdit("追加の塗りは読取専用です")},
    };
    for (const auto& [presentation, error] : cases) {
        EXPECT_EQ(slideErrorOf([&] { writeNew(presentation); }), error) << error.description();
    }

    Presentation transition(Size{960, 540}, {Slide{}}, Metadata{});
    transition.slides[0].id = "s";
    transition.slides[0].transition = SlideTransition{};
    EXPECT_EQ(slideErrorOf([&] { writeNew(transition); }),
              SlideError::unsafeEdit("遷移・時間構造・コメント・追加内容の新規保存は未対応です"));
    transition.slides[0].transition.reset();
    transition.slides[0].showMasterShapes = false;
    EXPECT_EQ(slideErrorOf([&] { writeNew(transition); }),
              SlideError::unsafeEdit("継承投影を持つスライドの新規保存は未対応です"));

    const Presentation empty(Size{960, 540}, {}, Metadata{});
    EXPECT_EQ(slideErrorOf([&] { pptmCodec().implementation().write(empty, plain); }),
              SlideError::unsafeEdit("マクロ付き文書の新規作成は未対応です"));
    Presentation styled = empty;
    styled.setDefaultTextStyle(TextListStyle{});
    EXPECT_EQ(slideErrorOf([&] { writeNew(styled); }),
              SlideError::unsafeEdit("既定テキスト書式・テーマパーツの新規保存は未対応です"));
}

TEST(PPTXWriterFrame, RelationshipsReuseEqualOnesAndFillTheSmallestGap) {
    const MarkupNode::Pointer rels = MarkupNode::fragment("<a:x/>");
    const std::string r = std::string(NS::r);
    const auto relationship = [&](const std::string& id, const std::string& target) {
        const std::string xml = R"(<Relationship xmlns=")" + std::string(NS::rels) + R"(" Id=")" + id + R"(" Type=")" +
                                r + R"(/slide" Target=")" + target + R"("/>)";
        return MarkupNode::parse(std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "rels",
                                 PackageLimits{});
    };
    rels->content = {relationship("kvrId1", "/a.xml"), relationship("kvrId3", "/b.xml")};
    EXPECT_EQ(addRelationship(*rels, "slide", "/c.xml", false, false), "kvrId2");
    EXPECT_EQ(addRelationship(*rels, "slide", "/c.xml", false, false), "kvrId2");
    EXPECT_EQ(addRelationship(*rels, "slide", "/b.xml", false, false), "kvrId3");
    EXPECT_EQ(addRelationship(*rels, "slide", "/c.xml", true, false), "kvrId4");
    EXPECT_EQ(rels->children().size(), 4u);
    EXPECT_EQ(rels->children()[3]->attr("TargetMode"), "External");
    EXPECT_EQ(addRelationship(*rels, "slide", "/a b.xml", false, true), "kvrId5");
    EXPECT_EQ(rels->children()[4]->attr("Target"), "/a%20b.xml");
    EXPECT_EQ(rels->children()[4]->attr("Type"), std::string(NS::strictR) + "/slide");
}

TEST(PPTXWriterFrame, NamesAndShapeIdsTakeTheNextFreeNumber) {
    PPTXWriter writer(Presentation(Size{1, 1}, {}, Metadata{}), PresentationFormat::pptx, plain);
    writer.output.put("ppt/media/kelvara1.png", "");
    writer.output.put("ppt/media/kelvara2.png", "");
    EXPECT_EQ(writer.output.unique("ppt/media", "png"), "ppt/media/kelvara3.png");
    // One counter serves every directory.
    EXPECT_EQ(writer.output.unique("ppt/notesMasters", "xml"), "ppt/notesMasters/kelvara4.xml");
    EXPECT_EQ(slideErrorOf([&] { writer.output.parse("ppt/none.xml"); }), SlideError::missingPart("ppt/none.xml"));

    std::set<std::string> ids = {"1", "2", "4"};
    EXPECT_EQ(nextID(ids), "3");
    EXPECT_EQ(nextID(ids), "5");
}

TEST(PPTXWriterFrame, StrictWritesRefuseListingEveryWarningOnce) {
    PPTXWriter writer(Presentation(Size{960, 540}, {}, Metadata{}), PresentationFormat::pptx, WriteOptions(true, true));
    writer.warning("ppt/slides/slide1.xml", "txBody", "first");
    writer.warning("ppt/slides/slide1.xml", "txBody", "again");
    writer.warning("ppt/slides/slide1.xml", "tbl", "second");
    EXPECT_EQ(slideErrorOf([&] { writer.write(); }), SlideError::unsafeEdit("strict保存: first; second"));
}

// Groups nest as deep as the model allows, deeper than a package reader
// accepts: the write must fail cleanly rather than produce such a part.
TEST(PPTXWriterNew, GroupsTooDeepToReadBackAreRefused) {
    Element top = element("g0", Element::Kind::group, Rect{0, 0, 10, 10});
    top.childFrame = Rect{0, 0, 10, 10};
    Element* current = &top;
    for (int level = 1; level <= 127; ++level) {
        Element child = *current;
        child.id = "g" + std::to_string(level);
        child.children.clear();
        current->children = {child};
        current = &current->children[0];
    }
    Presentation presentation(Size{960, 540}, {Slide{}}, Metadata{});
    presentation.slides[0].id = "s";
    presentation.slides[0].elements = {top};
    const std::optional<SlideError> error = slideErrorOf([&] { writeNew(presentation); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), SlideError::Kind::limitExceeded) << error->description();
}

// ---- Read decks ----

Presentation readDeck(const SharedBytes& bytes, const Codec& codec = pptxCodec()) {
    return codec.implementation().read(bytes, withNotes).presentation;
}

TEST(PPTXWriterRead, AnUnchangedDeckIsReturnedByteForByte) {
    for (const TestDeck& deck : {TestDeck{}, Testing::signedTestDeck()}) {
        const SharedBytes bytes = deck.bytes();
        for (const bool strict : {false, true}) {
            const WriteResult result = pptxCodec().implementation().write(readDeck(bytes), WriteOptions(strict, true));
            EXPECT_EQ(*result.data, *bytes);
            EXPECT_TRUE(result.warnings.empty());
        }
    }
}

// The preserved record over other bytes: a writer that opened its package
// again would fail on them.
Preservation sourceOverBytes(const Preservation& source, SharedBytes data) {
    return Preservation(std::move(data), source.archive(), source.mainPart(), source.limits(), source.originalSize(),
                        source.originalSlides(), source.originalMetadata(), source.originalTheme(), source.slidePaths(),
                        source.notesPaths(), source.notesOmitted(), source.originalFirstSlideNumber(),
                        source.originalDefaultTextStyle(), source.originalSourceThemes());
}

TEST(PPTXWriterRead, AnUnchangedDeckIsReturnedWithoutOpeningItsPackageAgain) {
    TestDeck deck;
    deck.presentationExtra = R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:defaultTextStyle>)";
    deck.parts["ppt/theme/theme1.xml"] = {
        R"(<a:theme xmlns:a=")" + deck.a() +
            R"(" name="T"><a:themeElements><a:clrScheme name="c"><a:dk1><a:srgbClr val="112233"/></a:dk1>)"
            R"(</a:clrScheme></a:themeElements></a:theme>)",
        "application/vnd.openxmlformats-officedocument.theme+xml"};
    Presentation read = readDeck(deck.bytes());
    ASSERT_TRUE(read.defaultTextStyle().has_value());
    ASSERT_EQ(read.sourceThemes().size(), 1u);
    const SharedBytes notAPackage = std::make_shared<const Bytes>(Testing::bytesOf("not a package"));
    read.storage = sourceOverBytes(*read.storage, notAPackage);
    const WriteResult result = pptxCodec().implementation().write(read, plain);
    EXPECT_EQ(*result.data, *notAPackage);
    EXPECT_TRUE(result.warnings.empty());
}

TEST(PPTXWriterRead, ChangesToAReadDeckAreRefusedInOrder) {
    Presentation signedRead = readDeck(Testing::signedTestDeck().bytes());
    signedRead.firstSlideNumber = 3;
    EXPECT_EQ(slideErrorOf([&] { pptxCodec().implementation().write(signedRead, plain); }),
              SlideError::unsafeEdit("署名付き文書は編集保存できません"));

    // The other format is refused before the model is compared.
    const Presentation unchanged = readDeck(TestDeck{}.bytes());
    EXPECT_EQ(slideErrorOf([&] { pptmCodec().implementation().write(unchanged, plain); }),
              SlideError::unsafeEdit(
                  "既存PPTX/PPTMの形式を変更できません。マクロや関連パーツの削除は明示的な変換が必要です"));
    TestDeck macro;
    macro.mainType = "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml";
    EXPECT_EQ(slideErrorOf([&] { pptxCodec().implementation().write(readDeck(macro.bytes(), pptmCodec()), plain); }),
              SlideError::unsafeEdit(
                  "既存PPTX/PPTMの形式を変更できません。マクロや関連パーツの削除は明示的な変換が必要です"));

    Presentation themed = unchanged;
    themed.theme.name = "Other";
    EXPECT_EQ(slideErrorOf([&] { pptxCodec().implementation().write(themed, plain); }),
              SlideError::unsafeEdit("既存テーマの書き換えは未対応です"));
    Presentation styled = unchanged;
    styled.setDefaultTextStyle(TextListStyle{});
    EXPECT_EQ(slideErrorOf([&] { pptxCodec().implementation().write(styled, plain); }),
              SlideError::unsafeEdit("既定テキスト書式・テーマパーツの書換えは未対応です"));
}

// ---- An independent consumer ----

TEST(PPTXWriterNew, AnotherOfficeSuiteConvertsTheDeckToPDF) {
    if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelvara-writer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Saved to a file the way the engine saves: through the codec set.
    CodecSet({pptxCodec()}).write(threeSlides(), folder / "deck.pptx", std::nullopt, plain);
    const std::string command = "cd '" + folder.string() + "' && HOME='" + folder.string() +
                                "' timeout 120 soffice --headless --convert-to pdf deck.pptx > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_GT(std::filesystem::file_size(folder / "deck.pdf"), 1000u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace SlidePPTX
