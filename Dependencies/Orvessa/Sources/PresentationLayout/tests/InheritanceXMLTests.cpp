#include <Orvessa/PresentationLayout/InheritanceXML.hpp>

#include <gtest/gtest.h>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>

namespace Orvessa::PresentationLayout {
namespace {

using PresentationModel::LayoutError;
using SlideCore::SlideError;

const std::string p(SlideCore::NS::p);
const std::string a(SlideCore::NS::a);
const std::string strictA(SlideCore::NS::strictA);

std::shared_ptr<const InheritanceXML> parse(std::string_view xml) {
    return InheritanceXML::parse(xml, "part.xml");
}

std::string failure(std::string_view xml) {
    try {
        parse(xml);
    } catch (const SlideError& error) {
        return error.description();
    } catch (const LayoutError& error) {
        return error.description();
    }
    return "";
}

std::string nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<e>";
    for (int i = 0; i < depth; ++i) xml += "</e>";
    return xml;
}

TEST(InheritanceXML, LookupsMatchDrawingAndPresentationElementsInEitherForm) {
    const auto root = parse(R"(<p:sp xmlns:p=")" + p + R"(" xmlns:a=")" + strictA +
                            R"(" xmlns:c="urn:chart"><c:xfrm/><p:spPr><a:xfrm rot="60000"/></p:spPr>)"
                            R"(<a:ln/><a:ln/><other/></p:sp>)");
    EXPECT_EQ(root->name, "sp");
    EXPECT_EQ(root->namespaceURI, p);
    ASSERT_NE(root->transform(), nullptr);
    EXPECT_EQ(root->transform()->number("rot"), 60000);
    EXPECT_EQ(root->child("xfrm"), nullptr);  // the chart namespace's xfrm is not ours
    EXPECT_EQ(root->named("ln").size(), 2u);
    EXPECT_EQ(root->child("other"), nullptr);
}

TEST(InheritanceXML, AttributesAreKeyedByNamespaceOnlyWhenTheirPrefixIsBound) {
    const auto root = parse(R"(<p:sldId xmlns:p=")" + p + R"(" xmlns:r=")" + std::string(SlideCore::NS::strictR) +
                            R"(" id="256" r:id="rId2" x:y="kept" xml:lang="ja"/>)");
    EXPECT_EQ(*root->attr("id"), "256");
    EXPECT_EQ(*root->relationship("id"), "rId2");
    EXPECT_EQ(*root->attr("x:y"), "kept");
    EXPECT_EQ(*root->attr(std::string(SlideCore::NS::xml) + "|lang"), "ja");
    EXPECT_EQ(root->attr("xmlns:p"), nullptr);
}

TEST(InheritanceXML, BooleansAndNumbersAreStrict) {
    const auto root = parse(R"(<e t="true" o="on" z="0" T="True" y="yes" n="" sp=" 1" e="1e3" h="0x10" inf="inf"/>)");
    EXPECT_EQ(root->boolean("t"), true);
    EXPECT_EQ(root->boolean("o"), true);
    EXPECT_EQ(root->boolean("z"), false);
    for (const char* key : {"T", "y", "n", "missing"}) EXPECT_EQ(root->boolean(key), std::nullopt) << key;
    EXPECT_EQ(root->number("sp"), std::nullopt);
    EXPECT_EQ(root->number("e"), 1000);
    EXPECT_EQ(root->number("h"), 16);
    EXPECT_EQ(root->number("inf"), std::nullopt);
}

TEST(InheritanceXML, ShapeAccessorsReadOnlyTheFirstNonVisualChild) {
    const auto shape = parse(R"(<p:sp xmlns:p=")" + p +
                             R"("><p:nvSpPr><p:nvPr><p:ph idx="1"/></p:nvPr></p:nvSpPr>)"
                             R"(<p:nvPicPr><p:cNvPr id="9"/></p:nvPicPr></p:sp>)");
    EXPECT_EQ(shape->shapeID(), nullptr);
    ASSERT_NE(shape->placeholder(), nullptr);
    EXPECT_EQ(*shape->placeholder()->attr("idx"), "1");

    const auto slide = parse(R"(<p:sld xmlns:p=")" + p +
                             R"("><p:cSld><p:spTree><p:nvGrpSpPr/><p:grpSpPr/>)"
                             R"(<p:sp/><p:extLst/></p:spTree></p:cSld></p:sld>)");
    ASSERT_EQ(slide->shapes().size(), 2u);
    EXPECT_EQ(slide->shapes()[1]->name, "extLst");
}

TEST(InheritanceXML, TextSplitByCDATAReadsAsOne) {
    EXPECT_EQ(parse("<t>ab<![CDATA[<c>]]>d</t>")->text, "ab<c>d");
}

TEST(InheritanceXML, RefusesDocumentTypesInEveryEncodingAndMalformedInput) {
    const std::string refused = "XMLが不正です";
    const std::string utf16 = std::string("<\0!\0D\0O\0C\0T\0Y\0P\0E\0", 18);
    const struct {
        std::string xml;
        std::string detail;
    } cases[] = {
        {"<!DOCTYPE e><e/>", "DTD / ENTITYは禁止です"},
        {"<e><!-- <!ENTITY --></e>", "DTD / ENTITYは禁止です"},
        {utf16, "DTD / ENTITYは禁止です"},
        {"<x:e/>", "名前空間接頭辞が宣言されていません"},
        {"<e>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const std::string message = failure(c.xml);
        EXPECT_NE(message.find("part.xml"), std::string::npos) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
}

TEST(InheritanceXML, DepthAndElementLimits) {
    const std::string limit = LayoutError::limitExceeded("継承XMLの深さ・要素数").description();
    EXPECT_NO_THROW(parse(nested(128)));
    EXPECT_EQ(failure(nested(129)), limit);

    std::string flat = "<r>";
    for (int i = 1; i < InheritanceXML::maxElements; ++i) flat += "<e/>";
    EXPECT_EQ(parse(flat + "</r>")->children.size(), 999'999u);
    EXPECT_EQ(failure(flat + "<e/></r>"), limit);
}

TEST(InheritanceXML, CancellationStopsTheParse) {
    Platform::CancellationToken token;
    Platform::CancellationScope scope(token);
    token.cancel();
    EXPECT_THROW(parse("<e/>"), Platform::CancellationError);
    EXPECT_THROW(parse(nested(2)), Platform::CancellationError);
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
