/*
 * Checks how a slide is fitted into a host area of another shape, what is painted around it, and
 * which strings accessibility gets. Each test starts from the canvas built by quarteredCanvas, and
 * the two that change its slide do so in place before asking for a result. Painting goes through
 * grab, which draws into an offscreen image so that single pixels, alpha included, can be
 * compared.
 */
#include <Orvessa/PresentationRendering/SlideCanvas.hpp>

#include <gtest/gtest.h>

#include "CairoHandles.hpp"
#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;

// A red 960 × 540 slide whose top-left quarter is a blue square.
SlideCanvas quarteredCanvas() {
    LayoutNode quarter;
    quarter.id = "quarter-node";
    quarter.sourceElementID = "quarter";
    quarter.size = {480, 270};
    quarter.content = LayoutContent::shape(LayoutShape::rectangle);
    quarter.fill = LayoutColor{0, 0, 1, 1};
    LayoutSlide slide;
    slide.id = "s1";
    slide.size = {960, 540};
    slide.background = LayoutColor{1, 0, 0, 1};
    slide.nodes = {quarter};
    return SlideCanvas{slide, {}, false, RenderOptions{TextLayoutPolicy::preserveLayout}};
}

// What a host widget of this size shows, painted offscreen on a transparent ground.
Pixels grab(const SlideCanvas& canvas, int width, int height) {
    // A new ARGB32 image surface starts fully transparent, so alpha 0 later means that nothing was
    // painted there.
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        CairoContext context(cairo_create(surface.get()));
        canvas.drawFitted(context.get(), width, height);
    }
    return Pixels::fromSurface(surface.get());
}

TEST(SlideCanvas, FitsTheSlideInItsContainerKeepingItsProportions) {
    const SlideCanvas canvas = quarteredCanvas();
    // The smaller ratio wins: min(480/960, 400/540) = 0.5 gives 480 × 270, and the spare 130 rows
    // split into 65 above and below. In the second case the height gives 0.5 and the spare 520
    // columns split into 260.
    EXPECT_EQ(canvas.fittedRect(480, 400), (RenderRect{0, 65, 480, 270})) << "letterboxed when taller";
    EXPECT_EQ(canvas.fittedRect(1000, 270), (RenderRect{260, 0, 480, 270})) << "pillarboxed when wider";
    EXPECT_EQ(canvas.fittedRect(0, 400), (RenderRect{}));

    // The slide covers rows 65 to 334 here, and its blue quarter spans 240 × 135 pixels from (0,
    // 65).
    const Pixels pixels = grab(canvas, 480, 400);
    EXPECT_PIXEL(pixels, 10, 70, (RGBA{0, 0, 255}), 0);
    EXPECT_PIXEL(pixels, 235, 130, (RGBA{0, 0, 255}), 0);  // the quarter ends at half scale
    EXPECT_PIXEL(pixels, 245, 130, (RGBA{255, 0, 0}), 0);
    EXPECT_PIXEL(pixels, 470, 330, (RGBA{255, 0, 0}), 0);
    EXPECT_EQ(pixels.at(240, 30).alpha, 0) << "the letterbox is left to the host";
    EXPECT_EQ(pixels.at(240, 370).alpha, 0);
}

TEST(SlideCanvas, ASlideWithoutSizeDrawsNothing) {
    SlideCanvas canvas = quarteredCanvas();
    // One zero dimension is enough to leave no usable fitting ratio, even though the height is
    // still valid.
    canvas.slide.size = {0, 540};
    const Pixels pixels = grab(canvas, 100, 100);
    EXPECT_EQ(pixels.at(50, 50).alpha, 0);
}

TEST(SlideCanvas, AnnouncesTheNameOrSlideAndReadsTheExtractedText) {
    SlideCanvas canvas = quarteredCanvas();
    canvas.slide.extractedText = "売上\n前年比";
    EXPECT_EQ(canvas.accessibilityLabel(), "スライド");
    EXPECT_EQ(canvas.accessibilityValue(), "売上\n前年比");
    canvas.slide.name = "表紙";
    EXPECT_EQ(canvas.accessibilityLabel(), "表紙");
}

}  // namespace
