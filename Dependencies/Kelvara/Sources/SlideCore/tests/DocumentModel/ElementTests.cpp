// Elements: plain text through text bodies, tables and groups, equality, the
// JSON form and the small values they carry; a diagram's drawing nests
// elements inside an element.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/Element.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::keys;
using Testing::roundTrip;

Element textBox(CanonicalText id, std::string_view text) {
    return Element{.id = std::move(id), .kind = Element::Kind::shape, .text = TextBody::fromPlainText(text)};
}

Element group(CanonicalText id, std::vector<Element> children) {
    return Element{.id = std::move(id),
                   .kind = Element::Kind::group,
                   .frame = Rect{0, 0, 100, 100},
                   .children = std::move(children),
                   .childFrame = Rect{0, 0, 100, 100}};
}

TEST(Element, PlainTextPrefersTextThenTableThenChildren) {
    Element textAndTable = textBox("1", "");
    textAndTable.table = Table{.rows = {{TableCell::withText("cell")}}};
    EXPECT_EQ(textAndTable.plainText(), "") << "a present text body wins even when empty";
    EXPECT_EQ(textBox("1", "\n").plainText(), "\n");

    Element tableOnly{.id = "t",
                      .kind = Element::Kind::table,
                      .table = Table{.rows = {{TableCell::withText("x"), TableCell::withText("y")}}}};
    EXPECT_EQ(tableOnly.plainText(), "x\ty");

    const Element picture{.id = "p", .kind = Element::Kind::image};
    EXPECT_EQ(group("g", {textBox("a", "A"), picture, textBox("b", "B")}).plainText(), "A\nB");
    EXPECT_EQ(group("g", {picture}).plainText(), "");
    const Element nested = group("outer", {group("inner", {textBox("a", "A"), textBox("b", "B")}), textBox("c", "C")});
    EXPECT_EQ(nested.plainText(), "A\nB\nC");
}

TEST(Element, BareElementWritesExactlyItsEightRequiredKeys) {
    const Element bare{.id = "E1", .name = "Box", .kind = Element::Kind::shape};
    EXPECT_EQ(keys(encodeJSON(bare)), (std::set<std::string>{"id", "name", "kind", "isTextBox", "rotation",
                                                             "flipHorizontal", "flipVertical", "children"}));
    EXPECT_EQ(roundTrip(bare), bare);

    Element withRaw = bare;
    withRaw.setRawXML("");
    EXPECT_EQ(encodeJSON(withRaw)["rawXML"], json(R"("")"));
    EXPECT_NE(withRaw, bare);
}

TEST(Element, EqualityIsMemberwiseAndOrdered) {
    const Element a = group("g", {textBox("1", "a"), textBox("2", "b")});
    Element reordered = a;
    std::swap(reordered.children[0], reordered.children[1]);
    EXPECT_NE(a, reordered);
    Element renamed = a;
    renamed.name = "other";
    EXPECT_NE(a, renamed);
    Element spinning = a;
    spinning.rotation = std::nan("");
    EXPECT_NE(spinning, spinning);
}

TEST(Element, KindWordsAreExact) {
    EXPECT_EQ(fromString<Element::Kind>("group"), Element::Kind::group);
    EXPECT_EQ(fromString<Element::Kind>("Group"), std::nullopt);
    EXPECT_EQ(fromString<Element::Kind>(" group"), std::nullopt);
    EXPECT_NE(decodingFailure<Element>(json(R"({"id":"1","name":"","kind":"picture","isTextBox":false,"rotation":0,
        "flipHorizontal":false,"flipVertical":false,"children":[]})")),
              "decoded");
    EXPECT_EQ(decodingFailure<Element>(json(R"({"id":"1","name":"","kind":"shape","isTextBox":false,"rotation":0,
        "flipHorizontal":false,"flipVertical":false})")),
              "missing member \"children\"");
}

TEST(Element, SmallValues) {
    EXPECT_EQ(ShapeGeometry::straightConnector.preset, "straightConnector1");
    EXPECT_EQ(ShapeGeometry::elbowConnector.preset, "bentConnector3");
    const ShapeGeometry literal = "rect";
    EXPECT_EQ(literal, ShapeGeometry::rectangle);
    EXPECT_EQ(encodeJSON(ShapeGeometry::ellipse), json(R"({"preset":"ellipse"})"));

    EXPECT_EQ(encodeJSON(Image::atPath("ppt/media/image1.png", std::nullopt, "")),
              json(R"({"path":"ppt/media/image1.png","alternativeText":""})"));
    const Image fromBytes = Image::fromData(Bytes{0x89, 'P', 'N', 'G'}, "image/png", "Logo");
    EXPECT_EQ(encodeJSON(fromBytes), json(R"({"data":"iVBORw==","contentType":"image/png","alternativeText":"Logo"})"));
    EXPECT_EQ(roundTrip(fromBytes), fromBytes);
    EXPECT_EQ(Image::fromData(Bytes{1, 2}, "a", ""), Image::fromData(Bytes{1, 2}, "a", "")) << "bytes by content";
    EXPECT_NE(Image::fromData(Bytes{}, "a", ""), (Image{.contentType = CanonicalText("a")})) << "empty bytes are bytes";

    EXPECT_NE((Placeholder{"body", 0}), (Placeholder{"body", std::nullopt}));
    EXPECT_EQ(roundTrip(Placeholder{"obj", 3}), (Placeholder{"obj", 3}));
}

TEST(Element, CopiesShareImageBytesButNotTheirTrees) {
    Element picture{.id = "p", .kind = Element::Kind::image, .image = Image::fromData(Bytes(1024, 7), "image/png", "")};
    const Element copy = picture;
    EXPECT_EQ(copy.image->data.get(), picture.image->data.get()) << "the bytes are shared, not duplicated";

    Element frame{.id = "d", .kind = Element::Kind::opaque};
    frame.diagram = Diagram{.elements = {textBox("s1", "Step 1")}, .dataTexts = {"Step 1"}};
    Element edited = frame;
    (*edited.diagram).elements[0].name = "changed";
    EXPECT_EQ(frame.diagram->elements[0].name, "") << "a copy's diagram is its own";
    EXPECT_NE(edited, frame);
}

TEST(Element, DiagramDrawingsNestElementsAndRoundTrip) {
    Element frame{.id = "d", .kind = Element::Kind::opaque, .frame = Rect{10, 10, 300, 200}};
    frame.diagram = Diagram{.drawing = PartReference{"rId9", CanonicalText("ppt/diagrams/drawing1.xml")},
                            .drawingFrame = Rect{0, 0, 300, 200},
                            .drawingChildFrame = Rect{0, 0, 600, 400},
                            .elements = {group("g", {textBox("s1", "Step 1")})},
                            .dataTexts = {"Step 1"},
                            .dataXML = CanonicalText("<dgm:dataModel/>")};
    frame.setRawXML("<p:graphicFrame/>");
    EXPECT_EQ(roundTrip(frame), frame);
    EXPECT_EQ(frame.plainText(), "") << "a diagram's texts are not the element's";
}

}  // namespace
}  // namespace SlideCore
