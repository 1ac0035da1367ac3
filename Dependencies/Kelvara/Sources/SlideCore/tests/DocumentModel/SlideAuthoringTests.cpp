// Slide authoring: each operation appends one element with a fresh id and the
// values the operation stands for; a small slide authored end to end reads
// back as plain text and JSON.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/Slide.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::json;
using Testing::roundTrip;

const Rect placedFrame{10, 20, 300, 100};

std::vector<std::string> paragraphTexts(const Element& element) {
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : element.text->paragraphs) texts.push_back(paragraph.plainText());
    return texts;
}

TEST(SlideAuthoring, AddTextMakesOneParagraphPerLine) {
    Slide slide{.id = "S1"};
    const TextStyle style{.bold = true};
    const CanonicalText id = slide.addText("a\n\nb", placedFrame, style, TextAlignment::center, "Title");
    ASSERT_EQ(slide.elements.size(), 1u);
    const Element& element = slide.elements.back();
    EXPECT_EQ(element.id, id);
    EXPECT_TRUE(std::regex_match(id.str(), std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    EXPECT_EQ(element.kind, Element::Kind::shape);
    EXPECT_TRUE(element.isTextBox);
    EXPECT_EQ(element.name, "Title");
    EXPECT_EQ(element.geometry, ShapeGeometry::rectangle);
    EXPECT_EQ(element.frame, placedFrame);
    EXPECT_EQ(paragraphTexts(element), (std::vector<std::string>{"a", "", "b"}));
    for (const Paragraph& paragraph : element.text->paragraphs) {
        EXPECT_EQ(paragraph.style, ParagraphStyle{.alignment = TextAlignment::center});
        ASSERT_EQ(paragraph.runs.size(), 1u);
        EXPECT_EQ(paragraph.runs[0].style, style);
    }
    EXPECT_EQ(element.text->insets, std::nullopt);
    EXPECT_EQ(element.text->listStyle, std::nullopt);

    slide.addText("", placedFrame);
    EXPECT_EQ(paragraphTexts(slide.elements.back()), (std::vector<std::string>{""}));
    EXPECT_EQ(slide.elements.back().text->paragraphs[0].style.alignment, std::nullopt);
    slide.addText("end\n", placedFrame);
    EXPECT_EQ(paragraphTexts(slide.elements.back()), (std::vector<std::string>{"end", ""}));
}

TEST(SlideAuthoring, AddLineStoresANonNegativeFrameWithFlips) {
    struct Case {
        std::pair<double, double> from;
        std::pair<double, double> to;
        Rect frame;
        bool flipHorizontal;
        bool flipVertical;
    };
    const Case cases[] = {
        {{100, 50}, {20, 80}, {20, 50, 80, 30}, true, false},
        {{20, 80}, {100, 50}, {20, 50, 80, 30}, false, true},
        {{5, 5}, {5, 5}, {5, 5, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        Slide slide{.id = "S"};
        slide.addLine(c.from, c.to, Stroke{.color = Color::black, .width = 2}, ShapeGeometry::straightConnector);
        const Element& line = slide.elements.back();
        EXPECT_EQ(line.kind, Element::Kind::connector);
        EXPECT_EQ(line.name, "");
        EXPECT_EQ(line.frame, c.frame);
        EXPECT_EQ(line.flipHorizontal, c.flipHorizontal);
        EXPECT_EQ(line.flipVertical, c.flipVertical);
        EXPECT_EQ(line.geometry, ShapeGeometry::straightConnector);
        EXPECT_EQ(line.stroke, (Stroke{.color = Color::black, .width = 2}));
    }
}

TEST(SlideAuthoring, ShapesPicturesAndTablesTakeTheirArgumentsAsGiven) {
    Slide slide{.id = "S"};
    slide.addShape(ShapeGeometry::ellipse, placedFrame);
    const Element& shape = slide.elements.back();
    EXPECT_EQ(shape.geometry, ShapeGeometry::ellipse);
    EXPECT_FALSE(shape.fill || shape.stroke || shape.text || shape.isTextBox);

    slide.addImage(Image::fromData(Bytes{1, 2, 3}, "image/png", "Logo"), placedFrame);
    EXPECT_EQ(slide.elements.back().kind, Element::Kind::image);
    EXPECT_EQ(slide.elements.back().geometry, std::nullopt);
    slide.addTable(Table{}, placedFrame);
    EXPECT_EQ(slide.elements.back().kind, Element::Kind::table);
    EXPECT_EQ(slide.elements.back().name, "");

    const CanonicalText first = slide.addShape("rect", placedFrame);
    const CanonicalText second = slide.addShape("rect", placedFrame);
    EXPECT_NE(first, second) << "identical calls still give fresh ids";
    EXPECT_EQ(slide.elements.size(), 5u);
    EXPECT_EQ(slide.elements.back().id, second);
}

TEST(SlideAuthoring, AnAuthoredSlideReadsBackAsTextAndJSON) {
    Presentation presentation(Size::widescreen, {Slide{.id = "S1", .name = "Intro"}}, Metadata{});
    Slide& slide = presentation.slides[0];
    slide.addText("a\n\nb", placedFrame);
    slide.addLine({0, 0}, {100, 0}, Stroke{}, ShapeGeometry::line);
    std::vector<std::vector<TableCell>> rows;
    for (const char* row : {"1", "2"}) {
        std::vector<TableCell> cells;
        for (const char* column : {"x", "y", "z"}) cells.push_back(TableCell::withText(std::string(column) + row));
        rows.push_back(std::move(cells));
    }
    slide.addTable(Table{.columnWidths = {100, 100, 100}, .rowHeights = {20, 20}, .rows = rows}, placedFrame);
    slide.addImage(Image::fromData(Bytes{0x89, 'P', 'N', 'G'}, "image/png", "Logo"), placedFrame);

    EXPECT_EQ(slide.plainText(), "a\n\nb\nx1\ty1\tz1\nx2\ty2\tz2");
    EXPECT_EQ(presentation.plainText(), slide.plainText());

    const JSONValue written = encodeJSON(slide);
    EXPECT_EQ(written["elements"].size(), 4u);
    EXPECT_EQ(written["elements"][1]["kind"], json(R"("connector")"));
    EXPECT_EQ(written["elements"][3]["image"],
              json(R"({"data":"iVBORw==","contentType":"image/png","alternativeText":"Logo"})"));
    EXPECT_EQ(written["elements"][2]["table"]["rows"][1][2]["text"]["paragraphs"][0]["runs"][0]["text"],
              json(R"("z2")"));
    EXPECT_EQ(roundTrip(slide), slide);

    Element bare = slide.elements[1];
    bare.geometry.reset();
    bare.stroke.reset();
    bare.frame.reset();
    const JSONValue bareJSON = encodeJSON(bare);
    std::set<std::string> keys;
    for (const auto& [name, value] : bareJSON.items()) keys.insert(name);
    EXPECT_EQ(keys, (std::set<std::string>{"id", "name", "kind", "isTextBox", "rotation", "flipHorizontal",
                                           "flipVertical", "children"}));
    std::vector<std::string> order;
    for (const auto& [name, value] : bareJSON.items()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"id", "name", "kind", "isTextBox", "rotation", "flipHorizontal",
                                               "flipVertical", "children"}))
        << "in the element's declaration order";
}

}  // namespace
}  // namespace SlideCore
