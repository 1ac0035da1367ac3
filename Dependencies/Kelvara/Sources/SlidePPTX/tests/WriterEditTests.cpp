// Editing a read deck: the package is patched where the model changed and
// every other entry is copied as stored; changes that would break references
// or drop content are refused.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <SlideCore/NS.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

#include "DeckFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using SlidePPTX::Testing::relationshipEntry;
using SlidePPTX::Testing::shape;
using SlidePPTX::Testing::shapeTree;
using SlidePPTX::Testing::TestDeck;
using SlidePPTX::Testing::TestSlide;
using SlidePPTX::Testing::transform;
using Testing::partText;

using Testing::plain;
using Testing::withNotes;

const std::string tableURI = "http://schemas.openxmlformats.org/drawingml/2006/table";

std::string cell(const std::string& text, const std::string& properties = "") {
    return "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>" + text + "</a:t></a:r></a:p></a:txBody>" +
           properties + "</a:tc>";
}

std::string tableFrame(const std::string& id, const std::string& rows) {
    return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + id +
           R"(" name="Table"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>)"
           R"(<p:xfrm><a:off x="0" y="2540000"/><a:ext cx="2540000" cy="762000"/></p:xfrm>)"
           R"(<a:graphic><a:graphicData uri=")" +
           tableURI + R"("><a:tbl><a:tblGrid><a:gridCol w="1270000"/><a:gridCol w="1270000"/></a:tblGrid>)" + rows +
           "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

std::string tableRow(const std::string& cells) {
    return R"(<a:tr h="381000">)" + cells + "</a:tr>";
}

// A box, a text shape with its own list style, and a 2 x 2 table on the first
// slide; two more slides, the last with notes.
TestDeck editDeck() {
    TestDeck deck;
    const std::string box =
        shape("2", transform("", R"(x="0" y="0")", R"(cx="1270000" cy="1270000")") +
                       R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
                       R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
                       R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>)");
    const std::string text =
        shape("3", transform("", R"(x="0" y="1270000")", R"(cx="2540000" cy="635000")"),
              R"(<p:txBody><a:bodyPr rtlCol="0"/><a:lstStyle><a:lvl1pPr marL="12700"/></a:lstStyle>)"
              R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Hello</a:t></a:r></a:p></p:txBody>)");
    const std::string table = tableFrame("4", tableRow(cell("a") + cell("b")) + tableRow(cell("c") + cell("d")));
    TestSlide second;
    second.id = "257";
    TestSlide third;
    third.id = "258";
    third.notes = shapeTree(shape("2", "", "", R"(<p:ph type="body"/>)"));
    TestSlide first;
    first.body = shapeTree(box + text + table);
    deck.slides = {first, second, third};
    return deck;
}

Presentation readPPTX(const SharedBytes& bytes) {
    return pptxCodec().implementation().read(bytes, withNotes).presentation;
}

WriteResult write(const Presentation& presentation) {
    return pptxCodec().implementation().write(presentation, plain);
}

Element& elementOf(Slide& slide, std::string_view id) {
    const auto found =
        std::find_if(slide.elements.begin(), slide.elements.end(), [&](const Element& e) { return e.id.str() == id; });
    EXPECT_NE(found, slide.elements.end()) << id;
    return *found;
}

TEST(PPTXWriterEdit, OnlyThePartsAnEditReachesAreRewritten) {
    const SharedBytes source = editDeck().bytes();
    Presentation presentation = readPPTX(source);
    Slide& first = presentation.slides.front();
    elementOf(first, "2").frame->x += 10;
    elementOf(first, "3").text->paragraphs[0].runs[0].text = "Bye";
    elementOf(first, "4").table->rows[0][0].text.paragraphs[0].runs[0].text = "x";
    presentation.slides.pop_back();

    const WriteResult result = write(presentation);
    const PackageArchive before(source);
    const PackageArchive after(result.data);
    const std::set<std::string> rewritten = {"ppt/presentation.xml", "ppt/_rels/presentation.xml.rels",
                                             "ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels"};
    EXPECT_EQ(after.paths(), before.paths());
    for (const std::string& path : before.paths()) {
        if (rewritten.contains(path)) continue;
        SCOPED_TRACE(path);
        const PackageArchive::Entry& written = after.entries().at(CanonicalText(path));
        const PackageArchive::Entry& read = before.entries().at(CanonicalText(path));
        EXPECT_EQ(written.crc, read.crc);
        EXPECT_EQ(written.compressedSize, read.compressedSize);
    }

    // The moved box keeps its geometry, fill and line; the text body keeps
    // its own settings and list style; the deleted slide's parts stay.
    const std::string slide = partText(after, "ppt/slides/slide1.xml");
    EXPECT_NE(slide.find(R"(<a:off x="127000" y="0"></a:off>)"), std::string::npos) << slide;
    EXPECT_NE(slide.find(R"(<a:prstGeom prst="rect"><a:avLst></a:avLst></a:prstGeom><a:solidFill>)"),
              std::string::npos);
    EXPECT_NE(slide.find(R"(<a:bodyPr rtlCol="0"></a:bodyPr><a:lstStyle><a:lvl1pPr marL="12700">)"), std::string::npos);
    const std::string list = partText(after, "ppt/presentation.xml");
    EXPECT_EQ(list.find(R"(id="258")"), std::string::npos);
    EXPECT_EQ(partText(after, "ppt/_rels/presentation.xml.rels").find("slide3.xml"), std::string::npos);

    const Presentation reread = readPPTX(result.data);
    ASSERT_EQ(reread.slides.size(), 2u);
    Slide rereadFirst = reread.slides.front();
    EXPECT_EQ(elementOf(rereadFirst, "2").frame, elementOf(first, "2").frame);
    EXPECT_EQ(elementOf(rereadFirst, "3").plainText(), "Bye");
    EXPECT_EQ(elementOf(rereadFirst, "4").table->rows[0][0].text.paragraphs[0].runs[0].text, "x");

    std::vector<std::string> warnings;
    for (const SlideWarning& warning : result.warnings) {
        warnings.push_back(warning.element.str() + " " + warning.feature.value_or(FeatureID("none")).rawValue.str());
    }
    // One for the text shape, one for the table cell.
    EXPECT_EQ(warnings, (std::vector<std::string>{"sldIdLst none", "txBody TXT-002", "txBody TXT-002"}));
    EXPECT_EQ(result.warnings.front().code, SlideWarning::Code::orphanedParts);
}

TEST(PPTXWriterEdit, SlideOrderSettingsBackgroundNotesAndMetadataAreWrittenInEitherConformance) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "Strict" : "transitional");
        TestDeck deck = editDeck();
        deck.strict = strict;
        Presentation presentation = readPPTX(deck.bytes());
        std::swap(presentation.slides[0], presentation.slides[1]);
        Slide& last = presentation.slides[2];
        last.name = "Closing";
        last.isHidden = true;
        last.background = Fill::solid(Color::rgb("112233"));
        last.notes = TextBody::fromPlainText("New notes");
        presentation.metadata.title = "Title";

        const WriteResult result = write(presentation);
        const Presentation reread = readPPTX(result.data);
        std::vector<std::string> order;
        for (const Slide& slide : reread.slides) order.push_back(slide.id.str());
        EXPECT_EQ(order, (std::vector<std::string>{"257", "256", "258"}));
        EXPECT_EQ(reread.slides[2].name, CanonicalText("Closing"));
        EXPECT_TRUE(reread.slides[2].isHidden);
        EXPECT_EQ(reread.slides[2].background, last.background);
        EXPECT_EQ(reread.slides[2].plainText(), "");
        ASSERT_TRUE(reread.slides[2].notes);
        EXPECT_EQ(reread.slides[2].notes->paragraphs[0].runs[0].text, "New notes");
        // The deck had no core properties: a new part holds them.
        EXPECT_EQ(reread.metadata.title, CanonicalText("Title"));
        EXPECT_NO_THROW(PackageArchive(result.data).read("docProps/kelvara1.xml"));

        std::set<std::string> warned;
        for (const SlideWarning& warning : result.warnings) {
            warned.insert(warning.part.str() + " " + warning.element.str() + " " +
                          warning.slideID.value_or(CanonicalText("-")).str());
        }
        EXPECT_EQ(warned, (std::set<std::string>{"ppt/slides/slide3.xml bg 258",
                                                 "ppt/notesSlides/notesSlide3.xml txBody 258"}));
    }
}

TEST(PPTXWriterEdit, ChangesThatWouldBreakAReferenceOrLoseContentAreRefused) {
    const std::string ns(NS::p);
    struct Case {
        std::string name;
        TestDeck deck;
        std::function<void(Presentation&)> change;
        SlideError error;
    };
    std::vector<Case> cases;

    TestDeck linked = editDeck();
    linked.slides[0].relationships = relationshipEntry("rIdH", linked.relationshipType("slide"), "slide2.xml");
    cases.push_back({"a slide another slide links to", linked,
                     [](Presentation& p) { p.slides.erase(p.slides.begin() + 1); },
                     SlideError::unsafeEdit("削除スライドを他のパーツが参照しています: ppt/slides/slide1.xml")});

    TestDeck shown = editDeck();
    shown.presentationExtra = R"(<p:custShowLst><p:custShow name="Short"><p:sldLst><p:sld r:id="rIdS2"/></p:sldLst>)"
                              R"(</p:custShow></p:custShowLst>)";
    cases.push_back({"a slide a custom show lists", shown,
                     [](Presentation& p) { p.slides.erase(p.slides.begin() + 1); },
                     SlideError::unsafeEdit("削除スライドを他のパーツが参照しています: ppt/presentation.xml")});

    TestDeck animated;
    animated.slides[0].body =
        shapeTree(shape("2", transform("", R"(x="0" y="0")", R"(cx="12700" cy="12700")"))) +
        R"(<p:timing><p:tnLst><p:par><p:cTn id="1"><p:tgtEl><p:spTgt spid="2"/></p:tgtEl></p:cTn></p:par></p:tnLst>)"
        R"(</p:timing>)";
    cases.push_back({"a shape an animation targets", animated, [](Presentation& p) { p.slides[0].elements.clear(); },
                     SlideError::unsafeEdit("削除要素を参照しています: {" + ns + "}sld[1]/{" + ns + "}timing[1]/{" +
                                            ns + "}tnLst[1]/{" + ns + "}par[1]/{" + ns + "}cTn[1]/{" + ns +
                                            "}tgtEl[1]/{" + ns + "}spTgt[1]")});

    TestDeck strict;
    strict.strict = true;
    cases.push_back({"a slide added to a Strict deck", strict,
                     [](Presentation& p) {
                         Slide added;
                         added.id = "new";
                         p.slides.push_back(added);
                     },
                     SlideError::unsafeEdit("Strict文書へのスライド追加は未対応です")});

    // A graphic frame has no shape properties: its fill cannot be written.
    cases.push_back({"a fill given to a table element", editDeck(),
                     [](Presentation& p) { elementOf(p.slides[0], "4").fill = Fill::solid(Color::rgb("00FF00")); },
                     SlideError::unsafeEdit("表の図形塗り・線は変更できません")});

    // Shape changes that would lose content or that the model cannot mean.
    const auto onShape = [](std::string id, std::function<void(Element&)> change) {
        return [id, change](Presentation& p) { change(elementOf(p.slides[0], id)); };
    };
    cases.push_back({"a changed list style", editDeck(), onShape("3", [](Element& e) { e.text->listStyle.reset(); }),
                     SlideError::unsafeEdit("リスト既定書式の編集は未対応です")});
    cases.push_back({"another kind", editDeck(), onShape("2", [](Element& e) { e.kind = Element::Kind::connector; }),
                     SlideError::unsafeEdit("図形種類・未解釈XML・プレースホルダーの変更は未対応です")});
    cases.push_back({"a preset on a table", editDeck(), onShape("4", [](Element& e) { e.geometry = "ellipse"; }),
                     SlideError::unsafeEdit("この要素のgeometry変更は未対応です")});
    cases.push_back({"an unknown preset", editDeck(), onShape("2", [](Element& e) { e.geometry = "blob"; }),
                     SlideError::invalidModel("未知の図形プリセット: blob")});

    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        Presentation presentation = readPPTX(test.deck.bytes());
        test.change(presentation);
        EXPECT_EQ(slideErrorOf([&] { write(presentation); }), test.error);
    }
}

TEST(PPTXWriterEdit, TableCellsArePatchedInPlaceUntilTheGridChanges) {
    TestDeck deck;
    const std::string properties =
        R"(<a:tcPr marL="0"><a:lnL w="12700"><a:noFill/></a:lnL><a:cell3D><a:bevel/></a:cell3D><a:noFill/>)"
        R"(<a:extLst><a:ext uri="{K}"/></a:extLst></a:tcPr>)";
    deck.slides[0].body = shapeTree(tableFrame("2", tableRow(cell("a", properties) + cell("b"))));
    Presentation presentation = readPPTX(deck.bytes());
    Table& table = *presentation.slides[0].elements[0].table;
    table.rows[0][0].fill = Fill::solid(Color::rgb("00FF00"));
    table.columnWidths[1] = 50;
    table.styleID = CanonicalText("{S}");

    WriteResult result = write(presentation);
    std::string slide = partText(PackageArchive(result.data), "ppt/slides/slide1.xml");
    // The solid fill lands after the edge lines and 3-D settings, before the
    // extensions; only the second column's width changed.
    EXPECT_NE(slide.find(R"(<a:cell3D><a:bevel></a:bevel></a:cell3D><a:solidFill><a:srgbClr val="00FF00">)"
                         R"(</a:srgbClr></a:solidFill><a:extLst>)"),
              std::string::npos)
        << slide;
    EXPECT_NE(slide.find(R"(<a:gridCol w="1270000"></a:gridCol><a:gridCol w="635000"></a:gridCol>)"),
              std::string::npos);
    EXPECT_NE(slide.find(R"(<a:tbl><a:tblPr><a:tableStyleId>{S}</a:tableStyleId></a:tblPr><a:tblGrid>)"),
              std::string::npos);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].feature, FeatureID("TBL-001"));
    EXPECT_EQ(readPPTX(result.data).slides[0].elements[0].table, table);

    // A row more is no patch: the table is built again, which cannot carry
    // the first cell's own edge lines.
    table.rows[0][0].borders.reset();
    table.rows.push_back({TableCell::withText("c"), TableCell::withText("d")});
    table.rowHeights.push_back(30);
    result = write(presentation);
    slide = partText(PackageArchive(result.data), "ppt/slides/slide1.xml");
    EXPECT_EQ(slide.find("cell3D"), std::string::npos);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].element, CanonicalText("tbl"));
    EXPECT_EQ(readPPTX(result.data).slides[0].elements[0].table->rows.size(), 2u);
}

TEST(PPTXWriterEdit, AddedSlidesPropertiesAndTextGoWhereTheSchemaWantsThem) {
    TestDeck deck = editDeck();
    deck.core = "<dc:creator>Ann</dc:creator><cp:keywords>old</cp:keywords>";
    // A shape with neither properties nor text, but an extension list.
    deck.slides[1].body = shapeTree(
        R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Bare"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:extLst></p:extLst></p:sp>)");
    Presentation presentation = readPPTX(deck.bytes());
    Element& bare = presentation.slides[1].elements[0];
    bare.frame = Rect{0, 0, 10, 10};
    bare.text = TextBody::fromPlainText("new");
    Slide added;
    added.id = "new";
    added.elements.push_back(Element());
    added.elements.back().id = "added";
    added.elements.back().frame = Rect{0, 0, 10, 10};
    presentation.slides.push_back(added);
    presentation.metadata.title = "T";
    presentation.metadata.keywords.reset();

    const WriteResult result = write(presentation);
    const PackageArchive archive(result.data);
    const std::string slide = partText(archive, "ppt/slides/slide2.xml");
    const auto position = [&](std::string_view text) { return slide.find(text); };
    EXPECT_LT(position("<p:nvSpPr>"), position("<p:spPr>"));
    EXPECT_LT(position("<p:spPr>"), position("<p:txBody>"));
    EXPECT_LT(position("<p:txBody>"), position("<p:extLst>"));
    EXPECT_NE(partText(archive, "ppt/presentation.xml").find(R"(id="259")"), std::string::npos);

    const Presentation reread = readPPTX(result.data);
    ASSERT_EQ(reread.slides.size(), 4u);
    EXPECT_EQ(reread.slides[3].elements.size(), 1u);
    EXPECT_EQ(reread.slides[1].elements[0].plainText(), "new");
    EXPECT_EQ(reread.metadata.title, CanonicalText("T"));
    EXPECT_EQ(reread.metadata.creator, CanonicalText("Ann"));
    EXPECT_FALSE(reread.metadata.keywords);
}

TEST(PPTXWriterEdit, ChangedShapePropertiesKeepTheSchemaOrderInsideGroupsToo) {
    TestDeck deck;
    // A group whose member has its line before its preset, and an effect list.
    const std::string member =
        shape("3", R"(<a:ln w="12700"></a:ln><a:prstGeom prst="rect"><a:avLst><a:gd name="adj" fmla="val 1"/>)"
                   R"(</a:avLst></a:prstGeom><a:effectLst/>)" +
                       transform("", R"(x="0" y="0")", R"(cx="12700" cy="12700")"));
    deck.slides[0].body = shapeTree(
        R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="2" name="Group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>)" +
        transform("", R"(x="0" y="0")", R"(cx="12700" cy="12700")") + "</p:grpSpPr>" + member + "</p:grpSp>");
    Presentation presentation = readPPTX(deck.bytes());
    Element& changed = presentation.slides[0].elements[0].children[0];
    changed.geometry = "ellipse";
    changed.fill = Fill::solid(Color::rgb("00FF00"));

    const WriteResult result = write(presentation);
    const std::string slide = partText(PackageArchive(result.data), "ppt/slides/slide1.xml");
    EXPECT_NE(slide.find(R"(</a:xfrm><a:prstGeom prst="ellipse"><a:avLst></a:avLst></a:prstGeom><a:solidFill>)"),
              std::string::npos)
        << slide;
    EXPECT_NE(slide.find(R"(</a:solidFill><a:ln w="12700"></a:ln><a:effectLst></a:effectLst></p:spPr>)"),
              std::string::npos);
    std::set<std::string> warned;
    for (const SlideWarning& warning : result.warnings) warned.insert(warning.element.str());
    EXPECT_EQ(warned, (std::set<std::string>{"geometry", "fill"}));
    EXPECT_EQ(readPPTX(result.data).slides[0].elements[0].children[0].geometry, changed.geometry);
}

TEST(PPTXWriterEdit, AMissingSlideListIsAddedBeforeTheSlideSize) {
    TestDeck deck;
    deck.slides.clear();
    ZIPWriter::Parts parts = deck.build();
    parts[CanonicalText("ppt/presentation.xml")] =
        Testing::bytesOf(deck.root("presentation", "", deck.slideSize + R"(<p:notesSz cx="1" cy="1"/>)"));
    Presentation presentation = readPPTX(std::make_shared<const Bytes>(ZIPWriter::write(parts, true)));
    Slide added;
    added.id = "new";
    added.layoutPath = CanonicalText("ppt/slideLayouts/slideLayout1.xml");
    presentation.slides.push_back(added);

    const WriteResult result = write(presentation);
    const std::string main = partText(PackageArchive(result.data), "ppt/presentation.xml");
    EXPECT_LT(main.find("<p:sldIdLst>"), main.find("<p:sldSz"));
    EXPECT_EQ(readPPTX(result.data).slides.size(), 1u);
}

}  // namespace
}  // namespace SlidePPTX
