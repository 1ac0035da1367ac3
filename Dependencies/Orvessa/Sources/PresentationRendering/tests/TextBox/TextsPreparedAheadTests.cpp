// Texts prepared before their nodes are drawn, while the drawing thread waits for a picture.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "../RenderFixtures.hpp"
#include "CairoHandles.hpp"
#include "NodeDrawing.hpp"
#include "TextBoxFixtures.hpp"
#include "TextsPreparedAhead.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutNode;
using TextBoxFixtures::probeText;
using TextBoxFixtures::textNode;

struct Drawing {
    std::vector<std::uint8_t> pixels;
    std::vector<RenderNotice> notices;
};

Drawing drawn(const LayoutNode& node, const PreparedText* prepared) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200));
    CairoContext context(cairo_create(surface.get()));
    ImageCache images;
    Drawing drawing;
    drawing.notices = drawNodeContent(node, {}, context.get(), images, std::nullopt, prepared);
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    drawing.pixels.assign(data, data + 200 * cairo_image_surface_get_stride(surface.get()));
    return drawing;
}

std::vector<LayoutNode> nodes() {
    LayoutNode plain = textNode("plain", {150, 40}, 10, 10, probeText({"Prepared ahead of time"}, 12, true));
    LayoutNode shape = plain;
    shape.text.reset();
    // Drawn in a scaled text box: its text is laid out at the scaled width.
    LayoutNode scaled = textNode("scaled", {150, 40}, 10, 100, probeText({"A scaled box wraps its text"}, 12, true));
    scaled.textScale = PresentationModel::LayoutSize{0.5, 2};
    return {plain, shape, scaled};
}

TEST(TextsPreparedAhead, ATextPreparedAheadIsDrawnAsOnePreparedWhileDrawing) {
    const std::vector<LayoutNode> slide = nodes();
    TextsPreparedAhead texts(slide);
    texts.prepareWhile(0, [] { return true; });
    EXPECT_EQ(texts.prepared(1), nullptr);  // no text
    for (const std::size_t index : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(slide[index].sourceElementID);
        ASSERT_NE(texts.prepared(index), nullptr);
        const Drawing ahead = drawn(slide[index], texts.prepared(index));
        const Drawing here = drawn(slide[index], nullptr);
        EXPECT_EQ(ahead.pixels, here.pixels);
        EXPECT_EQ(ahead.notices, here.notices);
    }
    texts.release(0);
    EXPECT_EQ(texts.prepared(0), nullptr);
}

TEST(TextsPreparedAhead, PreparesOnlyWhileWaitingAndNeverGoesBack) {
    const std::vector<LayoutNode> slide = nodes();
    TextsPreparedAhead texts(slide);
    int asked = 0;
    // Waiting long enough for one text: the one of the node about to be drawn.
    texts.prepareWhile(0, [&] { return asked++ == 0; });
    EXPECT_NE(texts.prepared(0), nullptr);
    EXPECT_EQ(texts.prepared(2), nullptr);
    texts.prepareWhile(0, [] { return false; });
    EXPECT_EQ(texts.prepared(2), nullptr);
    // Past node 1 without waiting: node 1's turn has gone, node 2's text is prepared.
    texts.release(0);
    texts.prepareWhile(2, [] { return true; });
    EXPECT_NE(texts.prepared(2), nullptr);
    EXPECT_EQ(texts.prepared(0), nullptr);
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
