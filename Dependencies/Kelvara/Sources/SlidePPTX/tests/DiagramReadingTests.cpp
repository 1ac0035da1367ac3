/*
 * Tests reading a diagram from a graphic frame: its relIds lead through the slide's relationships
 * to the data part, whose extension names the saved drawing that supplies frames and shapes.
 * DiagramDeck builds a small package in which one link or part can be swapped, and the local
 * readDiagram runs the real one as if the frame sat on the slide. The tests then compare the
 * diagram, the places of the warnings or the exact error. The reader's diagramsInProgress list,
 * which stops cycles and deep nesting, is also set and inspected directly. The last test covers
 * the step that moves drawing shapes into PresentationML.
 */
#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "DiagramDrawing.hpp"
#include "AdvancedReaderFixture.hpp"
#include "DiagramReading.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlidePPTX::Testing;

const std::string dataPart = "ppt/diagrams/data1.xml";
const std::string drawingPart = "ppt/diagrams/drawing1.xml";
// The saved drawing has its own relationship type, so its links are written with relationshipEntry
// and this full type, while the other four go through standardRelationship.
const std::string drawingType = "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing";

// The ids match the relationships that DiagramDeck::reader writes for the slide, so the two must
// be changed together.
const std::string allLinks = R"(<dgm:relIds r:dm="rIdDm" r:lo="rIdLo" r:qs="rIdQs" r:cs="rIdCs"/>)";

// Two points holding three runs, one of them empty. The reader is expected to list a text per run
// and not per point, giving "One", "", "Two". The argument lands inside a:ext, where the link to
// the saved drawing belongs; an empty argument leaves a data model that names no drawing.
std::string dataModel(const std::string& extensions) {
    return R"(<dgm:dataModel><dgm:ptLst><dgm:pt><dgm:t><a:p><a:r><a:t>One</a:t></a:r></a:p></dgm:t></dgm:pt>)"
           R"(<dgm:pt><dgm:t><a:p><a:r><a:t/></a:r><a:r><a:t>Two</a:t></a:r></a:p></dgm:t></dgm:pt></dgm:ptLst>)"
           R"(<dgm:extLst><a:ext>)" +
           extensions + R"(</a:ext></dgm:extLst></dgm:dataModel>)";
}

// The group's offsets and extents are in EMU, 12700 to the point, chosen to give whole points: x
// 12700 is 1, y 25400 is 2, and the size 127000 by 63500 is 10 by 5. The child extent is twice
// that, 20 by 10, so the two frames cannot be confused.
const std::string savedDrawing =
    R"(<dsp:drawing><dsp:spTree><dsp:nvGrpSpPr/><dsp:grpSpPr><a:xfrm><a:off x="12700" y="25400"/>)"
    R"(<a:ext cx="127000" cy="63500"/><a:chOff x="0" y="0"/><a:chExt cx="254000" cy="127000"/></a:xfrm></dsp:grpSpPr>)"
    R"(<dsp:sp modelId="{1}"><dsp:nvSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr/>)"
    R"(<dsp:txBody><a:bodyPr/><a:p><a:r><a:t>One</a:t></a:r></a:p></dsp:txBody></dsp:sp></dsp:spTree></dsp:drawing>)";

// A complete, readable package by default; a test overrides the one field it is about. The fields
// are read when reader() is called, so changes must come first, and a later call builds a new
// package from the current values.
struct DiagramDeck {
    std::string data = dataModel(R"(<dsp:dataModelExt relId="rIdD"/>)");
    std::string drawing = savedDrawing;
    // The id has to agree with the relId in data. The target is relative to the data part's
    // folder, so "drawing1.xml" means ppt/diagrams/drawing1.xml; the same link written on the
    // slide needs "../diagrams/" in front.
    std::string dataRelationships = relationshipEntry("rIdD", drawingType, "drawing1.xml");
    // Relative to the slide's folder, which is why a case can point the data link back at the
    // slide with just "slide1.xml".
    std::string dataTarget = "../diagrams/data1.xml";
    std::string slideRelationships = "";

    // The layout, quick style and colours parts are bare roots, which is enough because these
    // tests check only the links to them.
    PPTXReader reader() const {
        return readerFor({
            {"ppt/slides/_rels/slide1.xml.rels",
             relationshipsXML(standardRelationship("rIdDm", "diagramData", dataTarget) +
                              standardRelationship("rIdLo", "diagramLayout", "../diagrams/layout1.xml") +
                              standardRelationship("rIdQs", "diagramQuickStyle", "../diagrams/quickStyle1.xml") +
                              standardRelationship("rIdCs", "diagramColors", "../diagrams/colors1.xml") +
                              slideRelationships)},
            {dataPart, declared(data)},
            {"ppt/diagrams/_rels/data1.xml.rels", relationshipsXML(dataRelationships)},
            {drawingPart, declared(drawing)},
            {"ppt/diagrams/layout1.xml", "<layoutDef/>"},
            {"ppt/diagrams/quickStyle1.xml", "<styleDef/>"},
            {"ppt/diagrams/colors1.xml", "<colorsDef/>"},
        });
    }

    // Puts the namespace declarations on the root element so that each part parses on its own.
    // Also used by the mutual nesting test, which builds its parts without a DiagramDeck.
    static std::string declared(const std::string& xml) {
        // The root's name ends at the first space, slash or closing bracket, which covers plain,
        // attributed and self-closing roots: in "<dsp:drawing><dsp:spTree>" that is index 12, and
        // in "<dgm:dataModelX/>" it is the slash. The declarations go in right there, so they must
        // bring their own leading space.
        const std::size_t end = xml.find_first_of(" />", 1);
        return xml.substr(0, end) + snippetNamespaces + xml.substr(end);
    }
};

// Overloads the function under test with a shorter form: the links are wrapped in a:graphicData,
// and both the relationships and the part name are the slide's. Errors and warnings about relIds
// therefore name slidePart.
std::optional<Diagram> readDiagram(const PPTXReader& reader, const std::string& links = allLinks) {
    return readDiagram(reader, node("<a:graphicData>" + links + "</a:graphicData>"), reader.relationships(slidePart),
                       slidePart);
}

// Reduces the warnings to pairs of part and element, in the order reported, and checks on the way
// that each carries the feature OBJ-001.
std::vector<std::pair<std::string, std::string>> warningPlaces(const PPTXReader& reader) {
    std::vector<std::pair<std::string, std::string>> places;
    for (const SlideWarning& warning : reader.warnings->result()) {
        EXPECT_EQ(warning.feature, FeatureID("OBJ-001"));
        places.emplace_back(warning.part.str(), warning.element.str());
    }
    return places;
}

TEST(DiagramReading, PartLinksDataTextsAndTheSavedDrawingsFramesAreRead) {
    const PPTXReader reader = DiagramDeck().reader();
    const auto diagram = readDiagram(reader);
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->data, (PartReference{"rIdDm", CanonicalText(dataPart)}));
    EXPECT_EQ(diagram->layout, (PartReference{"rIdLo", CanonicalText("ppt/diagrams/layout1.xml")}));
    EXPECT_EQ(diagram->quickStyle, (PartReference{"rIdQs", CanonicalText("ppt/diagrams/quickStyle1.xml")}));
    EXPECT_EQ(diagram->colors, (PartReference{"rIdCs", CanonicalText("ppt/diagrams/colors1.xml")}));
    EXPECT_EQ(diagram->drawing, (PartReference{"rIdD", CanonicalText(drawingPart)}));
    EXPECT_EQ(diagram->drawingFrame, (Rect{1, 2, 10, 5}));
    EXPECT_EQ(diagram->drawingChildFrame, (Rect{0, 0, 20, 10}));
    EXPECT_EQ(diagram->dataTexts, (std::vector<CanonicalText>{"One", "", "Two"}));
    ASSERT_TRUE(diagram->dataXML);
    // dataXML holds the data model as markup text starting at its root, next to the texts taken
    // out of it.
    EXPECT_TRUE(diagram->dataXML->str().starts_with("<dgm:dataModel"));
    EXPECT_TRUE(reader.warnings->result().empty());
    // The list of open diagrams must be empty again once a read has finished, or the next diagram
    // on this reader would count as nested in this one.
    EXPECT_TRUE(reader.diagramsInProgress->empty());
}

// Presentation programs name the saved drawing among the slide's relationships.
TEST(DiagramReading, TheSavedDrawingMayBeNamedByTheFramesPartAndItsShapesAreRead) {
    DiagramDeck deck;
    // The data part no longer defines rIdD although its extension still names it, so the id can
    // only be found through the part that holds the frame.
    deck.dataRelationships = "";
    deck.slideRelationships = relationshipEntry("rIdD", drawingType, "../diagrams/drawing1.xml");
    const PPTXReader reader = deck.reader();
    const auto diagram = readDiagram(reader);
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->drawing, (PartReference{"rIdD", CanonicalText(drawingPart)}));
    ASSERT_EQ(diagram->elements.size(), 1u);
    ASSERT_TRUE(diagram->elements[0].text.has_value());
    EXPECT_EQ(diagram->elements[0].text->plainText(), "One");

    // With the id in neither place the read fails, and the error names the data part, where the
    // extension stands, rather than the slide.
    deck.slideRelationships = "";
    EXPECT_EQ(slideErrorOf([&] { readDiagram(deck.reader()); }),
              SlideError::invalidRelationship(dataPart, "型または参照先が不正: rIdD"));
}

TEST(DiagramReading, WithoutAReadableSavedDrawingTheDiagramKeepsItsTextsAndWarns) {
    {
        // Quick style and colours are optional, and an id that is not given leaves its reference
        // empty without an error. A data model that names no drawing leads to a single warning,
        // placed on the frame's relIds.
        SCOPED_TRACE("no extension; only data and layout linked");
        DiagramDeck deck;
        deck.data = dataModel("");
        const PPTXReader reader = deck.reader();
        const auto diagram = readDiagram(reader, R"(<dgm:relIds r:dm="rIdDm" r:lo="rIdLo"/>)");
        ASSERT_TRUE(diagram);
        EXPECT_FALSE(diagram->quickStyle);
        EXPECT_FALSE(diagram->colors);
        EXPECT_FALSE(diagram->drawing);
        EXPECT_FALSE(diagram->drawingFrame);
        EXPECT_EQ(diagram->dataTexts.size(), 3u);
        EXPECT_EQ(warningPlaces(reader), (std::vector<std::pair<std::string, std::string>>{{slidePart, "relIds"}}));
    }
    {
        // Both extensions name the same valid drawing, yet neither is used: the drawing is taken
        // only when the choice is unambiguous. The data model gets a warning of its own ahead of
        // the one for the frame.
        SCOPED_TRACE("two extensions");
        DiagramDeck deck;
        deck.data = dataModel(R"(<dsp:dataModelExt relId="rIdD"/><dsp:dataModelExt relId="rIdD"/>)");
        const PPTXReader reader = deck.reader();
        EXPECT_FALSE(readDiagram(reader)->drawing);
        EXPECT_EQ(warningPlaces(reader),
                  (std::vector<std::pair<std::string, std::string>>{{dataPart, "dataModel"}, {slidePart, "relIds"}}));
    }
    {
        // An external target is kept in the third member of the reference, with no part path in
        // the second. There is nothing in the package to read, so the diagram has no elements, and
        // the warning falls on the extension that named it.
        SCOPED_TRACE("an external drawing, named by r:id");
        DiagramDeck deck;
        deck.data = dataModel(R"(<dsp:dataModelExt r:id="rIdX"/>)");
        deck.dataRelationships = relationshipEntry("rIdX", drawingType, "https://example.com/d.xml", "External");
        const PPTXReader reader = deck.reader();
        const auto diagram = readDiagram(reader);
        EXPECT_EQ(diagram->drawing, (PartReference{"rIdX", std::nullopt, CanonicalText("https://example.com/d.xml")}));
        EXPECT_TRUE(diagram->elements.empty());
        EXPECT_EQ(warningPlaces(reader), (std::vector<std::pair<std::string, std::string>>{{dataPart, "dataModelExt"},
                                                                                           {slidePart, "relIds"}}));
    }
    {
        // Without a data model there is still a diagram, only without dataXML and texts. A frame
        // with no relIds in the dgm namespace gives no diagram at all; the chart and the x:relIds
        // are there to show that neither is taken for one.
        SCOPED_TRACE("no data model linked; a frame without relIds");
        const PPTXReader reader = DiagramDeck().reader();
        const auto diagram = readDiagram(reader, R"(<dgm:relIds r:lo="rIdLo"/>)");
        EXPECT_FALSE(diagram->dataXML);
        EXPECT_TRUE(diagram->dataTexts.empty());
        EXPECT_FALSE(readDiagram(reader, R"(<c:chart r:id="rIdDm"/><x:relIds/>)"));
        // Counts over both reads, since they share the reader.
        EXPECT_EQ(reader.warnings->result().size(), 1u);
    }
}

// Each row breaks one thing in an otherwise readable deck and expects the exact error, part and
// message included. A link of the wrong type fails just like an unknown id: rIdCs exists, but as
// colours, so it cannot serve as a quick style. The rows on roots and shape trees keep a plausible
// local name in the wrong namespace, or nearly the right name, to show that both are compared.
TEST(DiagramReading, WrongLinksBrokenPartsAndSelfReferencesFail) {
    const struct {
        std::string name;
        DiagramDeck deck;
        std::string links;
        SlideError error;
    } cases[] = {
        {"quick style linked as colours",
         {},
         R"(<dgm:relIds r:qs="rIdCs"/>)",
         SlideError::invalidRelationship(slidePart, "型または参照先が不正: rIdCs")},
        {"unknown data id",
         {},
         R"(<dgm:relIds r:dm="rId404"/>)",
         SlideError::invalidRelationship(slidePart, "型または参照先が不正: rId404")},
        {"data part is the slide",
         {.dataTarget = "slide1.xml"},
         allLinks,
         SlideError::corruptedPackage("循環したdiagram参照")},
        {"data root",
         {.data = "<dgm:dataModelX/>"},
         allLinks,
         SlideError::corruptedPackage("不正なdiagram data: " + dataPart)},
        {"drawing id absent from the data part",
         {.dataRelationships = ""},
         allLinks,
         SlideError::invalidRelationship(dataPart, "型または参照先が不正: rIdD")},
        {"drawing is the data part",
         {.dataRelationships = relationshipEntry("rIdD", drawingType, "data1.xml")},
         allLinks,
         SlideError::corruptedPackage("循環したdiagram drawing参照")},
        {"drawing is the slide",
         {.dataRelationships = relationshipEntry("rIdD", drawingType, "../slides/slide1.xml")},
         allLinks,
         SlideError::corruptedPackage("循環したdiagram drawing参照")},
        {"drawing root",
         {.drawing = "<p:drawing><dsp:spTree/></p:drawing>"},
         allLinks,
         SlideError::corruptedPackage("不正なdiagram drawing: " + drawingPart)},
        {"drawing without a shape tree",
         {.drawing = "<dsp:drawing><p:spTree/></dsp:drawing>"},
         allLinks,
         SlideError::corruptedPackage("不正なdiagram drawing: " + drawingPart)},
    };
    // The bindings go by position, so their order must follow that of the struct's members.
    for (const auto& [name, deck, links, error] : cases) {
        SCOPED_TRACE(name);
        // Built outside slideErrorOf, so only an error thrown by readDiagram itself can satisfy
        // the row.
        const PPTXReader reader = deck.reader();
        EXPECT_EQ(slideErrorOf([&] { readDiagram(reader, links); }), error);
    }
}

// diagramsInProgress is a flat list with two entries for each open diagram, its data part followed
// by its drawing part. Filling it by hand puts the reader in the middle of a nested read without
// building the nested packages.
TEST(DiagramReading, DiagramsNestedInSavedDrawingsEndAtCyclesAndAtTheNestingCap) {
    const PPTXReader reader = DiagramDeck().reader();
    // As if this diagram were placed by the shapes of another diagram's saved drawing.
    *reader.diagramsInProgress = {dataPart, "ppt/diagrams/drawing9.xml"};
    EXPECT_EQ(slideErrorOf([&] { readDiagram(reader); }), SlideError::corruptedPackage("循環したdiagram参照"));
    *reader.diagramsInProgress = {"ppt/diagrams/data9.xml", drawingPart};
    EXPECT_EQ(slideErrorOf([&] { readDiagram(reader); }), SlideError::corruptedPackage("循環したdiagram drawing参照"));

    reader.diagramsInProgress->clear();
    // Opens as many other diagrams as the cap allows, under paths that match no part of the deck,
    // so that the depth and not a cycle ends the next read.
    for (std::size_t level = 0; level < maxDiagramNesting; ++level) {
        reader.diagramsInProgress->push_back("ppt/diagrams/data_" + std::to_string(level) + ".xml");
        reader.diagramsInProgress->push_back("ppt/diagrams/drawing_" + std::to_string(level) + ".xml");
    }
    EXPECT_EQ(slideErrorOf([&] { readDiagram(reader); }), SlideError::limitExceeded("diagramの入れ子: " + drawingPart));
    // Removing one pair leaves room for exactly one more diagram, which is the deepest that may
    // still be read.
    reader.diagramsInProgress->resize(reader.diagramsInProgress->size() - 2);
    EXPECT_TRUE(readDiagram(reader));
    // The successful read took away its own pair and left the outer entries alone: two for each of
    // the maxDiagramNesting - 1 diagrams still open.
    EXPECT_EQ(reader.diagramsInProgress->size(), 2 * maxDiagramNesting - 2);
}

// Two diagrams whose saved drawings each place the other through a graphic
// frame (D1 -> DM2 -> D2 -> DM1). Reading ends with the cycle error instead of
// recursing without end; it needs the shape-tree reader to read the frames.
TEST(DiagramReading, MutuallyNestedDiagramDrawingsEndInACycleError) {
    // Builds a drawing whose only content is a graphic frame linking a further data model. The
    // prefix keeps the ids of the two drawings apart: "rIdTwo" becomes r:dm="rIdTwoDm", which is
    // looked up in the relationships of the drawing and not of the slide.
    const auto drawingPlacing = [](const std::string& relationshipPrefix) {
        return R"(<dsp:drawing><dsp:spTree><dsp:nvGrpSpPr/><dsp:grpSpPr/><p:graphicFrame><p:nvGraphicFramePr>)"
               R"(<p:cNvPr id="5" name="f"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm/>)"
               R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram">)"
               R"(<dgm:relIds r:dm=")" +
               relationshipPrefix + R"(Dm"/></a:graphicData></a:graphic></p:graphicFrame></dsp:spTree></dsp:drawing>)";
    };
    // Each data part and each drawing needs its own relationships part here, because every step of
    // the loop is resolved from the part it starts in. Layout, quick style and colours are left
    // out, as the frames link only data.
    const PPTXReader reader = readerFor({
        {"ppt/slides/_rels/slide1.xml.rels",
         relationshipsXML(standardRelationship("rIdDm", "diagramData", "../diagrams/data1.xml"))},
        {dataPart, DiagramDeck::declared(dataModel(R"(<dsp:dataModelExt relId="rIdD"/>)"))},
        {"ppt/diagrams/_rels/data1.xml.rels", relationshipsXML(relationshipEntry("rIdD", drawingType, "drawing1.xml"))},
        {drawingPart, DiagramDeck::declared(drawingPlacing("rIdTwo"))},
        {"ppt/diagrams/_rels/drawing1.xml.rels",
         relationshipsXML(standardRelationship("rIdTwoDm", "diagramData", "data2.xml"))},
        {"ppt/diagrams/data2.xml", DiagramDeck::declared(dataModel(R"(<dsp:dataModelExt relId="rIdD"/>)"))},
        {"ppt/diagrams/_rels/data2.xml.rels", relationshipsXML(relationshipEntry("rIdD", drawingType, "drawing2.xml"))},
        {"ppt/diagrams/drawing2.xml", DiagramDeck::declared(drawingPlacing("rIdOne"))},
        {"ppt/diagrams/_rels/drawing2.xml.rels",
         relationshipsXML(standardRelationship("rIdOneDm", "diagramData", "data1.xml"))},
    });
    // Reading goes from data1 through drawing1 and data2 to drawing2, whose frame asks for data1
    // while that is still open, so it is the data check that stops it and not the drawing check.
    EXPECT_EQ(slideErrorOf([&] { readDiagram(reader, R"(<dgm:relIds r:dm="rIdDm"/>)"); }),
              SlideError::corruptedPackage("循環したdiagram参照"));
    // The entries must be removed when an error unwinds the nested reads too; left behind, they
    // would make a later read of the same diagram on this reader look like a cycle.
    EXPECT_TRUE(reader.diagramsInProgress->empty());
}

// normalizedDiagramDrawing gives the shapes a PresentationML form, so that dsp:sp can be found as
// p:sp with its attributes intact, while content in the drawing namespace such as a:p stays where
// it was.
TEST(DiagramDrawing, ShapeTreeElementsMoveIntoPresentationMLAndTheSourceStaysAsRead) {
    const Node drawing = node(savedDrawing);
    // Taken before the conversion and compared at the end, which would reveal a conversion that
    // renamed the nodes in place rather than working on a copy.
    const std::string before = drawing->xml();
    const Node shapeTree = drawing->child("spTree", "http://schemas.microsoft.com/office/drawing/2008/diagram");
    const Node normalized = normalizedDiagramDrawing(*shapeTree);

    EXPECT_TRUE(normalized->isP());
    EXPECT_EQ(normalized->qualifiedName, "p:spTree");
    const Node shape = normalized->child("sp");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->attr("modelId"), "{1}");
    const Node body = shape->child("txBody");
    ASSERT_TRUE(body && body->isP());
    EXPECT_TRUE(body->child("p")->isA());
    EXPECT_EQ(body->text(), "One");
    EXPECT_EQ(drawing->xml(), before);

    // A drawing part declares no "p" prefix; the moved elements declare it.
    const Node kept = normalizedDiagramDrawing(*MarkupNode::parse(
        bytesOf(
            R"(<dsp:sp xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram"><dsp:txXfrm/>t</dsp:sp>)"),
        "drawing", PackageLimits()));
    // Not everything moves: dsp:txXfrm keeps its namespace, so the dsp declaration has to stay
    // beside the added p one. Loose text such as "t" is carried over as well.
    EXPECT_EQ(kept->xml(), R"(<p:sp xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram")"
                           R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><dsp:txXfrm>)"
                           R"(</dsp:txXfrm>t</p:sp>)");
}

}  // namespace
}  // namespace SlidePPTX
