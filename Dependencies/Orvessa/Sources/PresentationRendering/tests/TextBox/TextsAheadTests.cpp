// Texts prepared ahead of their drawing: which nodes' texts, in what order, and that a text
// drawn from its prepared form gives the very pixels it gives when prepared as it is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CairoHandles.hpp"
#include "NodeDrawing.hpp"
#include "TextBoxFixtures.hpp"
#include "TextsAhead.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutContent;
using PresentationModel::LayoutNode;
using PresentationModel::LayoutShape;
using TextBoxFixtures::textNode;

constexpr int aheadCanvasSide = 200;

// The canvas's bytes once the node is drawn on white, from its prepared text when given.
std::vector<std::uint8_t> canvasAfterDrawing(const LayoutNode& node,
                                             std::optional<PreparedText> prepared = std::nullopt) {
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, aheadCanvasSide, aheadCanvasSide));
    const CairoContext context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    cairo_translate(context.get(), node.transform.tx, node.transform.ty);
    ImageCache images;
    (void)drawNodeContent(node, {}, context.get(), images, std::nullopt, std::move(prepared));
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return {data, data + cairo_image_surface_get_stride(surface.get()) * aheadCanvasSide};
}

TEST(TextsAhead, PreparesEachTextOnceFromTheNodeAskedForAndDrawsItAsPreparedThere) {
    // A larger run whose line depends on where the text wraps, and the line's spacing with it.
    PresentationModel::LayoutText wrapping;
    wrapping.paragraphs.push_back(TestFonts::paragraph(
        {TestFonts::run("one two ", TestFonts::probeFamily, 12), TestFonts::run("BIG", TestFonts::probeFamily, 24),
         TestFonts::run(" three four five six seven", TestFonts::probeFamily, 12)}));
    wrapping.wrap = true;
    LayoutNode shape = textNode("shape", {60, 40}, 10, 10, wrapping);
    shape.text.reset();
    // Its text is laid out twice as wide as its box and drawn at half size: a text prepared
    // for the box's own width would wrap elsewhere.
    LayoutNode scaled = textNode("scaled", {60, 40}, 10, 60, wrapping);
    scaled.textScale = PresentationModel::LayoutSize{2, 2};
    const std::vector<LayoutNode> nodes{textNode("first", {60, 40}, 10, 10, wrapping), shape, scaled,
                                        textNode("last", {80, 40}, 10, 120, wrapping)};

    TextsAhead texts(nodes);
    ASSERT_TRUE(texts.prepareNext(1)) << "the scaled node's text, the first from node 1 on";
    EXPECT_FALSE(texts.take(0)) << "nodes before the one asked for are left as they are";
    EXPECT_FALSE(texts.take(1)) << "a node without text has none to prepare";
    std::optional<PreparedText> prepared = texts.take(2);
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(texts.take(2)) << "taken once";
    EXPECT_EQ(canvasAfterDrawing(scaled, std::move(prepared)), canvasAfterDrawing(scaled));

    ASSERT_TRUE(texts.prepareNext(1));
    ASSERT_FALSE(texts.prepareNext(1)) << "every text from node 1 on is prepared";
    EXPECT_EQ(canvasAfterDrawing(nodes[3], texts.take(3)), canvasAfterDrawing(nodes[3]));
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
