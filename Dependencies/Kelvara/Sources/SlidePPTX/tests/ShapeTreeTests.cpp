// Shape trees: what kind each child is, its identifier, the members the tree
// itself carries, pictures, groups, kept XML, and the warnings for what is not
// interpreted.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "DeckFixture.hpp"
#include "ShapeTreeReading.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;
using Code = SlideWarning::Code;

TestDeck deckWith(const std::string& children, const std::string& relationships = "") {
    TestDeck deck;
    deck.slides[0].body = shapeTree(children);
    deck.slides[0].relationships = relationships;
    deck.parts["ppt/media/image1.png"] = {"PNG", ""};
    return deck;
}

ReadSlide readShapes(const std::string& children, const std::string& relationships = "") {
    return readFirstSlide(deckWith(children, relationships));
}

std::optional<SlideError> shapesError(const std::string& children, const std::string& relationships = "") {
    return slideErrorOf([&] { (void)readShapes(children, relationships); });
}

std::vector<std::string> elementsOf(const std::vector<SlideWarning>& warnings) {
    std::vector<std::string> result;
    for (const SlideWarning& warning : warnings) result.push_back(warning.element.str());
    return result;
}

const std::string imageRelationship =
    relationshipEntry("rIdI", std::string(NS::r) + "/image", "../media/image1.png") +
    relationshipEntry("rIdX", std::string(NS::r) + "/image", "https://example.com/a.png", "External") +
    relationshipEntry("rIdH", std::string(NS::r) + "/hyperlink", "../media/image1.png");

std::string picture(const std::string& blip, const std::string& fill = "") {
    return R"(<p:pic><p:nvPicPr><p:cNvPr id="9" name="P"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>)" + blip +
           fill + "</p:blipFill><p:spPr/></p:pic>";
}

TEST(ShapeTree, AnEmptyTreeGivesNothing) {
    const ReadSlide read = readShapes("");
    EXPECT_TRUE(read.slide.elements.empty());
    EXPECT_TRUE(read.warnings.empty());
}

// A repeated or malformed id gets a made identifier and one warning: decks
// that presentation programs wrote carry both, and must still open.
TEST(ShapeTree, ShapeIdentifiersAreUnsigned32BitAndUniqueInThePart) {
    EXPECT_EQ(readShapes(shape("4294967295")).slide.elements[0].id, CanonicalText("4294967295"));
    EXPECT_EQ(readShapes(shape("007") + shape("7")).slide.elements[0].id, CanonicalText("007"));
    for (const std::string bad : {"4294967296", "-1", "", " 5", "5 ", "1e3"}) {
        SCOPED_TRACE(bad);
        const ReadSlide read = readShapes(shape(bad));
        EXPECT_EQ(read.slide.elements[0].id, CanonicalText("opaque-0-0"));
        EXPECT_EQ(elementsOf(read.warnings), (std::vector<std::string>{"cNvPr"}));
    }
    const ReadSlide repeated = readShapes(shape("5") + shape("5"));
    EXPECT_EQ(repeated.slide.elements[1].id, CanonicalText("opaque-1-1"));
    EXPECT_EQ(elementsOf(repeated.warnings), (std::vector<std::string>{"cNvPr"}));
    const std::string group = R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="6" name="G"/><p:cNvGrpSpPr/><p:nvPr/>)"
                              R"(</p:nvGrpSpPr><p:grpSpPr/>)" +
                              shape("5") + "</p:grpSp>";
    const ReadSlide grouped = readShapes(shape("5") + group);
    ASSERT_EQ(grouped.slide.elements.size(), 2u);
    ASSERT_EQ(grouped.slide.elements[1].children.size(), 1u);
    EXPECT_EQ(grouped.slide.elements[1].children[0].id, CanonicalText("opaque-0-2"))
        << "groups share the part's identifiers";
}

TEST(ShapeTree, ChildrenWithoutAnIdentifierGetAGeneratedOne) {
    const std::string nameless = R"(<p:sp><p:nvSpPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/></p:sp>)";
    EXPECT_EQ(readShapes(nameless).slide.elements[0].id, CanonicalText("opaque-0-0"));
    const std::string alternate = R"(<mc:AlternateContent xmlns:mc="urn:mc"><mc:Choice/><mc:Fallback/>)"
                                  R"(</mc:AlternateContent>)";
    const ReadSlide read = readShapes(shape("2") + alternate);
    ASSERT_EQ(read.slide.elements.size(), 2u);
    const Element& opaque = read.slide.elements[1];
    EXPECT_EQ(opaque.id, CanonicalText("opaque-1-1"));
    EXPECT_EQ(opaque.kind, Element::Kind::opaque);
    EXPECT_TRUE(opaque.rawXML.has_value());
    EXPECT_EQ(elementsOf(read.warnings), (std::vector<std::string>{"AlternateContent", "Choice", "Fallback"}));
    EXPECT_EQ(read.warnings[0].feature, FeatureID("OBJ-011"));
    EXPECT_EQ(read.warnings[0].slideID, CanonicalText("256"));
    EXPECT_EQ(read.warnings[0].elementID, CanonicalText("opaque-1-1"));
    EXPECT_EQ(opaque.nativeFeatures->size(), 2u) << "the two unread children travel with the element";
}

TEST(ShapeTree, FramesRotationAndFlipsComeFromTheTransform) {
    struct Case {
        std::string transform;
        std::optional<Rect> frame;
        double rotation;
        bool flipH;
        bool flipV;
    };
    const std::vector<Case> cases = {
        {transform("", R"(x="914400" y="12700")", R"(cx="914400" cy="12700")"), Rect{72, 1, 72, 1}, 0, false, false},
        {transform("", R"(x="0" y="0")", R"(cx="914400")"), std::nullopt, 0, false, false},
        {transform("", R"(x="-12700" y="0")", R"(cx="0" cy="-12700")"), Rect{-1, 0, 0, -1}, 0, false, false},
        {transform(R"( rot="5400000" flipH="on")", "", ""), std::nullopt, 90, true, false},
        {transform(R"( rot="abc" flipH="yes" flipV="1")", "", ""), std::nullopt, 0, false, true},
        {transform(R"( rot="inf" flipV="true")", "", ""), std::nullopt, 0, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.transform);
        const Element element = readShapes(shape("2", test.transform)).slide.elements.at(0);
        EXPECT_EQ(element.frame, test.frame);
        EXPECT_EQ(element.rotation, test.rotation);
        EXPECT_EQ(element.flipHorizontal, test.flipH);
        EXPECT_EQ(element.flipVertical, test.flipV);
    }
    const std::string frame =
        R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="3" name="F"/><p:cNvGraphicFramePr/>)"
        R"(<p:nvPr/></p:nvGraphicFramePr>)" +
        std::string(R"(<p:xfrm><a:off x="12700" y="25400"/><a:ext cx="38100" cy="50800"/></p:xfrm>)") +
        "</p:graphicFrame>";
    EXPECT_EQ(readShapes(frame).slide.elements.at(0).frame, (Rect{1, 2, 3, 4})) << "graphic frames carry p:xfrm";
}

TEST(ShapeTree, PresetGeometryTextBoxAndPlaceholders) {
    const ReadSlide read = readShapes(
        R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="T"/><p:cNvSpPr txBox="1"/><p:nvPr><p:ph/></p:nvPr></p:nvSpPr>)"
        R"(<p:spPr><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></p:spPr></p:sp>)" +
        shape("3", R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 1"/></a:avLst></a:prstGeom>)",
              "", R"(<p:ph type="body" idx="4294967296"/>)") +
        shape("4", "", "", R"(<p:ph type="title" idx="x"/>)"));
    const std::vector<Element>& elements = read.slide.elements;
    EXPECT_EQ(elements[0].name, CanonicalText("T"));
    EXPECT_TRUE(elements[0].isTextBox);
    EXPECT_EQ(elements[0].geometry, ShapeGeometry::ellipse);
    EXPECT_EQ(elements[0].placeholder, (Placeholder{"obj", std::nullopt}));
    EXPECT_FALSE(elements[1].isTextBox);
    EXPECT_EQ(elements[1].placeholder, (Placeholder{"body", 4294967296}));
    EXPECT_EQ(elements[2].placeholder, (Placeholder{"title", std::nullopt}));
    EXPECT_FALSE(elements[2].geometry.has_value());

    EXPECT_EQ(elementsOf(read.warnings), (std::vector<std::string>{"ph", "avLst"}));
    EXPECT_EQ(read.warnings[0].count, 3) << "one warning for all placeholders of the part";
    EXPECT_EQ(read.warnings[0].code, Code::uninterpretedFormatting);
    EXPECT_EQ(read.warnings[0].slideID, std::nullopt);
}

TEST(ShapeTree, PicturesResolveTheirImagePartOrKeepAnExternalLink) {
    const Element embedded =
        readShapes(picture(R"(<a:blip r:embed="rIdI"/>)", R"(<a:srcRect l="10000"/><a:stretch/>)"), imageRelationship)
            .slide.elements.at(0);
    EXPECT_EQ(embedded.kind, Element::Kind::image);
    ASSERT_TRUE(embedded.image.has_value());
    EXPECT_EQ(embedded.image->path, CanonicalText("ppt/media/image1.png"));
    EXPECT_EQ(embedded.image->contentType, CanonicalText("image/png"));
    EXPECT_EQ(embedded.image->alternativeText, CanonicalText(""));

    const ReadSlide linked = readShapes(picture(R"(<a:blip r:link="rIdX"/>)"), imageRelationship);
    EXPECT_EQ(linked.slide.elements.at(0).kind, Element::Kind::image);
    EXPECT_FALSE(linked.slide.elements.at(0).image.has_value());
    EXPECT_EQ(elementsOf(linked.warnings), std::vector<std::string>{"blip"});

    const SlideError badReference = SlideError::corruptedPackage("画像relationshipが不正です");
    EXPECT_EQ(shapesError(picture(R"(<a:blip r:embed="rIdH"/>)"), imageRelationship), badReference);
    EXPECT_EQ(shapesError(picture(R"(<a:blip r:embed="rIdX"/>)"), imageRelationship), badReference);
    EXPECT_EQ(shapesError(picture(R"(<a:blip r:link="rIdI"/>)"), imageRelationship), badReference);
}

TEST(ShapeTree, APictureWithoutItsImageIsKeptWithNoBytesAndAWarning) {
    const std::string relationships = imageRelationship +
                                      relationshipEntry("rIdA", std::string(NS::r) + "/image", "../media/absent.png") +
                                      relationshipEntry("rIdF", std::string(NS::r) + "/image", "#bookmark");
    struct Case {
        std::string name;
        std::string picture;
        std::string element;
    };
    const std::vector<Case> cases = {
        {"no blip fill", R"(<p:pic><p:nvPicPr><p:cNvPr id="9" name="P" descr="図"/></p:nvPicPr><p:spPr/></p:pic>)",
         "pic"},
        {"a blip naming nothing", picture("<a:blip/>"), "blip"},
        {"a relationship missing", picture(R"(<a:blip r:embed="rId404"/>)"), "blip"},
        {"an empty reference", picture(R"(<a:blip r:embed=""/>)"), "blip"},
        {"a part missing", picture(R"(<a:blip r:embed="rIdA"/>)"), "blip"},
        {"a target naming no part", picture(R"(<a:blip r:embed="rIdF"/>)"), "blip"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ReadSlide read = readShapes(test.picture, relationships);
        const Element& element = read.slide.elements.at(0);
        EXPECT_EQ(element.kind, Element::Kind::image);
        ASSERT_TRUE(element.image.has_value());
        EXPECT_EQ(element.image->path, std::nullopt);
        EXPECT_EQ(element.image->data, nullptr);
        ASSERT_EQ(read.warnings.size(), 1u);
        EXPECT_EQ(read.warnings[0].code, Code::unsupportedContent);
        EXPECT_EQ(read.warnings[0].element, CanonicalText(test.element));
        EXPECT_EQ(read.warnings[0].message, CanonicalText("参照先のない画像を原本に保持します"));
    }
    EXPECT_EQ(readShapes(cases[0].picture).slide.elements.at(0).image->alternativeText, CanonicalText("図"));
}

TEST(ShapeTree, GraphicFramesAreTablesOrOpaqueObjects) {
    const auto frame = [](const std::string& id, const std::string& data) {
        return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + id +
               R"(" name="F"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><a:graphic><a:graphicData uri="u">)" +
               data + "</a:graphicData></a:graphic></p:graphicFrame>";
    };
    const std::string tableXML = R"(<a:tbl><a:tblGrid><a:gridCol w="12700"/></a:tblGrid><a:tr h="12700"><a:tc>)"
                                 R"(<a:txBody><a:bodyPr/><a:p/></a:txBody></a:tc></a:tr></a:tbl>)";
    const ReadSlide read = readShapes(frame("2", tableXML) + frame("3", R"(<c:chart xmlns:c="urn:c"/>)"));
    const Element& table = read.slide.elements.at(0);
    const Element& chart = read.slide.elements.at(1);
    EXPECT_EQ(table.kind, Element::Kind::table);
    EXPECT_TRUE(table.table.has_value());
    EXPECT_FALSE(table.rawXML.has_value());
    EXPECT_EQ(chart.kind, Element::Kind::opaque);
    ASSERT_TRUE(chart.rawXML.has_value());
    EXPECT_NE(chart.rawXML->str().find("graphicFrame"), std::string::npos);
    std::vector<SlideWarning> kept;
    for (const SlideWarning& warning : read.warnings) {
        if (warning.feature == FeatureID("OBJ-011")) kept.push_back(warning);
    }
    ASSERT_EQ(kept.size(), 1u) << "only the opaque frame is kept as XML";
    EXPECT_EQ(kept[0].element, CanonicalText("graphicFrame"));
    EXPECT_EQ(kept[0].elementID, CanonicalText("3"));
}

TEST(ShapeTree, GroupsReadTheirMembersAndChildSpace) {
    const std::string group =
        R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="2" name="G"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
        R"(<p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="127000" cy="127000"/>)"
        R"(<a:chOff x="12700" y="12700"/><a:chExt cx="254000" cy="254000"/></a:xfrm></p:grpSpPr>)" +
        shape("3") + R"(<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="4" name="C"/></p:nvCxnSpPr></p:cxnSp>)" + "</p:grpSp>";
    const Element read = readShapes(group).slide.elements.at(0);
    EXPECT_EQ(read.kind, Element::Kind::group);
    EXPECT_EQ(read.frame, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(read.childFrame, (Rect{1, 1, 20, 20}));
    ASSERT_EQ(read.children.size(), 2u);
    EXPECT_EQ(read.children[0].id, CanonicalText("3"));
    EXPECT_EQ(read.children[1].kind, Element::Kind::connector);
}

TEST(ShapeTree, WarnsOfWhatItKeepsWithoutInterpreting) {
    const ReadSlide read =
        readShapes(shape("2", R"(<a:grpFill/><a:scene3d/><p:xfrm/>)",
                         R"(<p:style/><p:extLst/><x:other xmlns:x="urn:x"/>)", R"(<p:ph/><p:custDataLst/>)"));
    EXPECT_EQ(elementsOf(read.warnings),
              (std::vector<std::string>{"ph", "grpFill", "scene3d", "xfrm", "style", "extLst", "other"}));
    const Element& element = read.slide.elements.at(0);
    EXPECT_FALSE(element.fill.has_value()) << "a group fill gives no fill";
    ASSERT_TRUE(element.nativeFeatures.has_value());
    EXPECT_EQ(element.nativeFeatures->size(), 6u) << "two unread children, three properties, one nvPr child";
    EXPECT_FALSE(readShapes(shape("3")).slide.elements.at(0).nativeFeatures.has_value());
}

TEST(ShapeTree, HostileTreesFailCleanly) {
    std::string deep;
    for (int level = 0; level < 200; ++level) {
        deep += R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id=")" + std::to_string(level + 10) + R"(" name=""/></p:nvGrpSpPr>)";
    }
    for (int level = 0; level < 200; ++level) deep += "</p:grpSp>";
    EXPECT_EQ(shapesError(deep)->kind(), SlideError::Kind::limitExceeded);

    std::string many;
    for (int index = 0; index < 20; ++index) many += shape(std::to_string(index + 2));
    EXPECT_EQ(
        slideErrorOf([&] { (void)readFirstSlide(deckWith(many), true, PackageLimits{.maxXMLNodes = 50}); })->kind(),
        SlideError::Kind::limitExceeded);
}

TEST(ShapeTree, RectAndDrawingChildReadDrawingMLOnly) {
    const auto node = MarkupNode::parse(
        bytesOf(R"(<p:x xmlns:p=")" + std::string(NS::p) + R"(" xmlns:a=")" + std::string(NS::a) +
                R"("><p:srcRect/><a:srcRect t="1"/><a:off x="1e5" y="0"/><a:ext cx="0" cy="12700"/></p:x>)"),
        "x", {});
    EXPECT_EQ(drawingChild(node, "srcRect")->attr("t"), "1");
    EXPECT_EQ(drawingChild(nullptr, "srcRect"), nullptr);
    EXPECT_EQ(rectOf(node, "off", "ext"), (Rect{100000.0 / 12700, 0, 0, 1}));
    EXPECT_EQ(rectOf(node, "chOff", "chExt"), std::nullopt);
}

}  // namespace
}  // namespace SlidePPTX
