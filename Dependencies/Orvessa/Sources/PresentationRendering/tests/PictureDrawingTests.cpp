/*
 * Draws small picture nodes and whole slides, then checks sampled pixels and the exact notices
 * reported. Most single-node tests go through drawPictureNode, which calls drawPicture on a 40 ×
 * 40 surface, with ScriptedSVGReader standing in where a chosen SVG outcome is needed. The
 * ImageCache passed along is the shared state: drawing fills it and reads from it, and
 * PicturesAhead fills it through collect and empties it through release. For a node, collect comes
 * before drawing and release after it. The last tests go through SlideRenderer, with decodes
 * started early or with more renders than the pool has workers.
 */
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "PictureDrawing.hpp"
#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::near;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;
using RenderFixtures::solidPNG;

// Notices are compared whole, so this must match the renderer's wording to the character.
const std::string undecodable = "画像形式を復号できません。PNG・JPEGなどで比較してください。";
const RGBA placeholderFill{0xF3, 0xF5, 0xF8};
using RenderFixtures::blue;
using RenderFixtures::green;
using RenderFixtures::red;

// The box fills the 40 × 40 surface that drawPictureNode makes. Notices are expected under the
// source element's "pic", not under the node's own id.
LayoutNode pictureNode(std::string assetID) {
    LayoutNode node;
    node.id = "picture";
    node.sourceElementID = "pic";
    node.size = {40, 40};
    node.content = LayoutContent::image(std::move(assetID), "");
    return node;
}

/// An SVG reader that answers as told, for pictures the real reader would not give.
class ScriptedSVGReader final : public SVGPictureReader {
public:
    std::optional<SVGPicture> picture;  // none: parsing fails

    // The length is checked first, so that input shorter than four bytes is not read past its end.
    bool isSVG(std::span<const std::uint8_t> bytes) const override {
        return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "<svg");
    }
    // The bytes are ignored and the scripted picture is returned by value, so a test can change it
    // between two draws. The limits are checked here because this is where the values drawPicture
    // passes on can be seen.
    SVGPicture parse(std::span<const std::uint8_t>, const SVGReadLimits& limits) const override {
        EXPECT_EQ(limits.maxBytes, 4000000);
        EXPECT_EQ(limits.maxElements, 10000);
        EXPECT_EQ(limits.maxDepth, 128);
        EXPECT_EQ(limits.maxCommands, 100000);
        if (!picture) throw SVGPictureError("SVGのXMLが不正、またはSVGのルート要素がありません。");
        return *picture;
    }
};

// Begins with "<svg", which is all that ScriptedSVGReader looks at before it claims the bytes.
SharedBytes svgBytes() {
    const std::string text = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    return SharedBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

struct Drawn {
    Pixels pixels;
    std::vector<RenderNotice> notices;
};

// The node's content must be an image, or std::get throws. The caller supplies the cache, so
// several draws can share one; the surface is new and transparent each time, so pixels from an
// earlier draw cannot pass for this one's.
Drawn drawPictureNode(const LayoutNode& node, const Assets& assets, ImageCache& images,
                      const SVGPictureReader& reader = linkedSVGReader()) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* context = cairo_create(surface);
    std::vector<RenderNotice> notices;
    drawPicture(node, std::get<LayoutContent::Image>(node.content.value).assetID, assets, context, images, std::nullopt,
                reader, notices);
    cairo_destroy(context);
    Drawn drawn{Pixels::fromSurface(surface), std::move(notices)};
    cairo_surface_destroy(surface);
    return drawn;
}

TEST(PictureDrawing, CropsCutTheirShareOfThePictureAway) {
    // The crops leave half the width and half the height to fill the 100 × 50 box, so the whole
    // picture measures 200 × 100. A quarter of 200 lies left of the box and a tenth of 100 above
    // it, hence -50 and -10.
    const auto rect =
        croppedPictureRect({100, 50}, LayoutImageCrop{.top = 0.1, .left = 0.25, .bottom = 0.4, .right = 0.25});
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, (RenderRect{-50, -10, 200, 100}));
    EXPECT_EQ(croppedPictureRect({100, 50}, std::nullopt), (RenderRect{0, 0, 100, 50}));
    // Negative crops add a margin instead: the box now spans 1 + 0.5 + 0.5 = 2 picture widths, so
    // the picture is 50 wide and starts half of that, 25, into the box.
    const auto widened = croppedPictureRect({100, 50}, LayoutImageCrop{.left = -0.5, .right = -0.5});
    EXPECT_EQ(*widened, (RenderRect{25, 0, 50, 50}));
    // Cutting half from each side leaves no width to scale up, so there is no rectangle.
    EXPECT_FALSE(croppedPictureRect({100, 50}, LayoutImageCrop{.left = 0.5, .right = 0.5}));
}

TEST(PictureDrawing, AnInvalidCropPlacesTheWholePictureAndSaysSo) {
    LayoutNode node = pictureNode("red");
    // The two crops add up to 1.4 of the width, more than there is. Sampling near two opposite
    // corners shows that the picture then fills the box uncropped.
    node.imageCrop = LayoutImageCrop{.left = 0.7, .right = 0.7};
    ImageCache images;
    const Drawn drawn = drawPictureNode(node, {{"red", solidPNG(red)}}, images);
    EXPECT_TRUE(near(drawn.pixels.at(2, 2), red, 0));
    EXPECT_TRUE(near(drawn.pixels.at(37, 37), red, 0));
    EXPECT_EQ(drawn.notices,
              (std::vector<RenderNotice>{{"pic", "画像のトリミング範囲が不正なため、元画像を枠へ配置します。"}}));
}

TEST(PictureDrawing, AnUndecodablePictureShowsThePlaceholder) {
    // Windows metafiles, which no decoder reads: an enhanced one's header record
    // (" EMF" at byte 40) and a placeable one's key.
    std::vector<std::uint8_t> emf(44, 0);
    emf[0] = 1, emf[4] = 108;
    // Bytes 40 to 43 are the last of the 44, so the data ends right after the signature.
    std::copy_n(" EMF", 4, emf.begin() + 40);
    const std::vector<std::uint8_t> wmf{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xE8, 3, 0xE8, 3, 0xE8, 3};
    const struct {
        const char* name;
        Assets assets;
    } cases[] = {
        {"a GIF cut after its signature",
         {{"p", SharedBytes(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'})}}},
        {"EMF", {{"p", SharedBytes(emf)}}},
        {"WMF", {{"p", SharedBytes(wmf)}}},
        {"no bytes", {}},
        {"over the pixel cap", {{"p", RenderFixtures::shared(RenderFixtures::pngHeaderOnly(60000, 60000))}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the key "p" and failed decodes are cached, so a shared cache would
        // answer later cases with the first one's failure.
        ImageCache images;
        const Drawn drawn = drawPictureNode(pictureNode("p"), c.assets, images);
        EXPECT_TRUE(near(drawn.pixels.at(20, 30), placeholderFill, 0));
        EXPECT_EQ(drawn.notices, (std::vector<RenderNotice>{{"pic", undecodable}}));
    }
}

TEST(PictureDrawing, EachAssetIsDecodedOncePerRenderAndDrawnFromTheCache) {
    ImageCache images;
    drawPictureNode(pictureNode("red"), {{"red", solidPNG(red)}}, images);
    ASSERT_EQ(images.size(), 1u);
    // The bytes are gone, the decoded picture is not.
    const Drawn again = drawPictureNode(pictureNode("red"), {}, images);
    EXPECT_TRUE(near(again.pixels.at(20, 20), red, 0));
    EXPECT_TRUE(again.notices.empty());

    // A failed decode is remembered too.
    drawPictureNode(pictureNode("bad"), {{"bad", SharedBytes(std::vector<std::uint8_t>{1, 2, 3})}}, images);
    EXPECT_EQ(images.size(), 2u);
    // The entry exists but holds no picture; at() would throw if the failure had not been stored.
    EXPECT_FALSE(images.at("bad"));
}

TEST(PictureDrawing, AFramedPictureIsStrokedAroundItsBox) {
    LayoutNode node = pictureNode("missing");
    // The stroke is centred on the box's edge, so 2 of its 4 points fall inside, over columns 0
    // and 1; column 1 is sampled. The asset is missing, which shows that the frame is drawn around
    // a placeholder too.
    node.stroke = LayoutStroke{.color = LayoutColor{0, 0, 1, 1}, .width = 4};
    ImageCache images;
    const Drawn drawn = drawPictureNode(node, {}, images);
    EXPECT_TRUE(near(drawn.pixels.at(1, 20), {0, 0, 255}, 0));
}

TEST(PictureDrawing, AnSVGThatFailsWithoutAStandInTakesTheRasterRoadForItsOwnBytes) {
    // With no picture set, parse throws. The bytes are then tried as a raster image, which fails
    // as well, so both notices are expected, in that order.
    ScriptedSVGReader reader;
    ImageCache images;
    const Drawn drawn = drawPictureNode(pictureNode("svg"), {{"svg", svgBytes()}}, images, reader);
    EXPECT_TRUE(near(drawn.pixels.at(20, 30), placeholderFill, 0));
    EXPECT_EQ(drawn.notices, (std::vector<RenderNotice>{
                                 {"pic", "SVGを解釈できません: SVGのXMLが不正、またはSVGのルート要素がありません。"},
                                 {"pic", undecodable}}));
}

TEST(PictureDrawing, AnSVGFallsBackToItsStoredStandIn) {
    const Assets assets{{"svg", svgBytes()}, {"png", solidPNG(red)}};
    LayoutNode node = pictureNode("svg");
    node.imageFallbackAssetID = "png";

    ScriptedSVGReader failing;
    ImageCache images;
    const Drawn failed = drawPictureNode(node, assets, images, failing);
    EXPECT_TRUE(near(failed.pixels.at(20, 20), red, 0));
    ASSERT_EQ(failed.notices.size(), 2u);
    EXPECT_EQ(failed.notices[1].message, "PPTX内の保存済み代替画像を使用します。");

    // Here parsing succeeds, but the picture asks for the raster fallback and the node names one.
    // The reader's own notice comes first, then the one about the replacement.
    ScriptedSVGReader partial;
    partial.picture =
        SVGPicture{.size = {10, 10}, .notices = {"フィルターを省略しました。"}, .requiresRasterFallback = true};
    const Drawn replaced = drawPictureNode(node, assets, images, partial);
    EXPECT_TRUE(near(replaced.pixels.at(20, 20), red, 0));
    EXPECT_EQ(
        replaced.notices,
        (std::vector<RenderNotice>{
            {"pic", "フィルターを省略しました。"},
            {"pic",
             "SVGに未対応の描画機能があるため、PPTX内の保存済み代替画像を表示します。SVG原本もシーンに保持します。"}}));
}

TEST(PictureDrawing, AnSVGIsDrawnAsVectorsScaledIntoTheBoxWithItsNoticesReattributed) {
    LayoutNode child;
    child.id = "c";
    child.sourceElementID = "svg-child";
    child.size = {5, 10};
    // The child covers x from 5 to 10 of a 10 × 10 picture. Scaled by 4 into the 40-point box it
    // fills columns 20 to 39, so column 30 is blue and column 10 stays transparent.
    child.transform = LayoutTransform::translation(5, 0);
    child.content = LayoutContent::shape(LayoutShape::rectangle);
    child.fill = LayoutColor{0, 0, 1, 1};
    LayoutNode odd = child;
    odd.content = LayoutContent::unsupported("foreignObject");
    odd.transform = LayoutTransform::scale(0, 0);
    ScriptedSVGReader reader;
    reader.picture = SVGPicture{.size = {10, 10}, .nodes = {child, odd}, .requiresRasterFallback = true};
    ImageCache images;
    const Drawn drawn = drawPictureNode(pictureNode("svg"), {{"svg", svgBytes()}}, images, reader);
    EXPECT_TRUE(near(drawn.pixels.at(30, 20), {0, 0, 255}, 0));  // the right half, scaled by 4
    EXPECT_EQ(drawn.pixels.at(10, 20).alpha, 0);
    EXPECT_TRUE(drawn.notices.empty()) << "a degenerate child draws nothing";

    // Given a real size, the unsupported child is drawn and reports itself, under the picture
    // node's "pic" rather than its own "svg-child".
    reader.picture->nodes[1].transform = LayoutTransform::identity;
    const Drawn withNotice = drawPictureNode(pictureNode("svg"), {{"svg", svgBytes()}}, images, reader);
    EXPECT_EQ(withNotice.notices,
              (std::vector<RenderNotice>{{"pic", "未対応の内容（foreignObject）を矩形で代替表示します。"}}));
}

SharedBytes quadrantsJPEG(int width, int height) {
    return RenderFixtures::shared(RenderFixtures::jpegFile(
        width, height, [=](int x, int y) { return RenderFixtures::quadrants(x, y, width, height); }));
}

TEST(PicturesAhead, DecodesAheadExactlyThePicturesDrawingLooksUp) {
    const Assets assets{{"photo", quadrantsJPEG(64, 48)}, {"red", solidPNG(red)}, {"svg", svgBytes()}};
    LayoutNode small = pictureNode("photo");
    small.size = {16, 12};
    small.transform = LayoutTransform::translation(3, 4);
    LayoutNode large = pictureNode("photo");
    large.size = {40, 30};
    LayoutNode shape = pictureNode("red");
    shape.content = LayoutContent::shape(LayoutShape::rectangle);
    // The JPEG twice at one size and once at another, a PNG, an SVG, a missing asset and no picture.
    const std::vector<LayoutNode> nodes{shape, small, pictureNode("red"), pictureNode("svg"), pictureNode("missing"),
                                        large, small};

    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100));
    const CairoContext context(cairo_create(surface.get()));
    cairo_scale(context.get(), 1.5, 1.5);
    ImageCache images;
    {
        PicturesAhead ahead(nodes, assets, context.get(), images);
        // The index is inclusive: nodes 0 and 1 are the shape, which needs no picture, and the
        // small photo, so one entry is expected.
        ahead.collect(1, images);
        EXPECT_EQ(images.size(), 1u) << "only the pictures of the nodes drawn so far are waited for";
        ahead.collect(nodes.size() - 1, images);
    }
    ASSERT_EQ(images.size(), 3u);

    // Drawing every raster picture finds it in the cache: nothing is decoded again.
    for (const LayoutNode& node : nodes) {
        const auto* picture = std::get_if<LayoutContent::Image>(&node.content.value);
        if (picture == nullptr || picture->assetID == "svg") continue;
        CairoStateGuard state(context.get());
        ASSERT_TRUE(concatTransform(context.get(), node.transform));
        std::vector<RenderNotice> notices;
        drawPicture(node, picture->assetID, assets, context.get(), images, std::nullopt, linkedSVGReader(), notices);
    }
    // An unchanged count means that no lookup missed and added an entry, not even the one for the
    // missing asset.
    EXPECT_EQ(images.size(), 3u);
    cairo_surface_flush(surface.get());
    const Pixels pixels = Pixels::fromSurface(surface.get());
    // The small photo is drawn last, over the large one. At scale 1.5 it starts at (4.5, 6) and
    // measures 24 × 18, so its red quarter reaches to (16.5, 15). The large one measures 60 × 45,
    // with its white quarter from (30, 22.5) on. The tolerance of 40 allows for JPEG loss.
    EXPECT_TRUE(near(pixels.at(7, 8), {255, 0, 0}, 40)) << "the small photo's red quadrant";
    EXPECT_TRUE(near(pixels.at(50, 40), {255, 255, 255}, 40)) << "the large photo's white quadrant";
}

TEST(PicturesAhead, ReleasesEachPictureAfterTheLastNodeDrawnWithIt) {
    const Assets assets{{"photo", quadrantsJPEG(64, 48)}, {"red", solidPNG(red)}};
    LayoutNode text = pictureNode("red");
    text.content = LayoutContent::shape(LayoutShape::rectangle);
    // The photo on the first and the fourth node, the red picture on the second only.
    const std::vector<LayoutNode> nodes{pictureNode("photo"), pictureNode("red"), text, pictureNode("photo"), text};

    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100));
    const CairoContext context(cairo_create(surface.get()));
    ImageCache images;
    PicturesAhead ahead(nodes, assets, context.get(), images);
    // The photo stays through nodes 1 and 2 because node 3 still needs it. The red picture comes
    // and goes within node 1, so the count there is 1 again, and node 3 brings it to 0.
    const std::vector<std::size_t> kept{1, 1, 1, 0, 0};  // pictures left once each node is drawn
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        SCOPED_TRACE(index);
        // The order matters: release may drop this node's picture, so in a real render the drawing
        // belongs between these two calls.
        ahead.collect(index, images);
        ahead.release(index, images);
        EXPECT_EQ(images.size(), kept[index]);
    }
}

// A 40-point square slide of these nodes.
LayoutSlide squareSlide(std::vector<LayoutNode> nodes) {
    LayoutSlide slide;
    slide.id = "s";
    slide.size = {40, 40};
    slide.nodes = std::move(nodes);
    return slide;
}

TEST(PicturesDecodedAhead, ARenderTakesOnlyTheDecodesOfTheBytesItDraws) {
    LayoutNode left = pictureNode("red");
    left.size = {20, 40};
    LayoutNode right = pictureNode("blue");
    right.size = {20, 40};
    right.transform = LayoutTransform::translation(20, 0);
    LayoutNode photo = pictureNode("photo");
    photo.size = {10, 10};
    const LayoutSlide slide = squareSlide({left, right, photo});
    const Assets assets{{"red", solidPNG(red)}, {"blue", solidPNG(blue)}, {"photo", quadrantsJPEG(64, 64)}};
    const RenderOptions options{TextLayoutPolicy::preserveLayout};

    PicturesDecodedAhead ahead;
    // Decodes are started under an asset's key together with the bytes they were made from, and
    // the render accepts one only if those bytes are the ones it draws.
    ahead.start("red", assets.at("red"));
    // Under the blue picture's key but over other bytes: a decode from an earlier layout.
    ahead.start("blue", solidPNG(green));
    // A JPEG is decoded for the size it is drawn at, so it is not started here.
    ahead.start("photo", assets.at("photo"));
    ahead.start("unused", solidPNG(green));
    const RenderedSlide rendered = SlideRenderer::png(slide, assets, 1, options, ahead);

    // Starting early may save time but must not change the result: the PNG has to equal, byte for
    // byte, one rendered without any decodes in hand.
    EXPECT_EQ(rendered.png, SlideRenderer::png(slide, assets, 1, options).png);
    const Pixels pixels = Pixels::fromPNG(rendered.png);
    // The photo covers only the top left 10 × 10 points, so (15, 30) shows the red picture beneath
    // it and (2, 2) falls in the photo's own red quarter.
    EXPECT_EQ(pixels.at(15, 30), red);
    EXPECT_EQ(pixels.at(30, 30), blue) << "the decode of other bytes under its key is not drawn";
    EXPECT_TRUE(near(pixels.at(2, 2), {255, 0, 0}, 40)) << "the photo's red quadrant";
}

TEST(PicturesAhead, RendersOnEveryWorkerOfThePoolStillFinish) {
    // Each render waits for the pictures it started decoding. Were those decodes only
    // queued behind the renders themselves, no worker would be left to run them.
    LayoutNode first = pictureNode("photo");
    first.size = {20, 20};
    LayoutNode second = pictureNode("red");
    second.transform = LayoutTransform::translation(20, 20);
    const LayoutSlide slide = squareSlide({first, second});
    const Assets assets{{"photo", quadrantsJPEG(64, 64)}, {"red", solidPNG(red)}};
    // More than twice as many renders as workers, 9 for a pool of 4, so that renders can occupy
    // every worker while others still wait in the queue.
    const std::size_t renders = 2 * Platform::ThreadPool::shared().threadCount() + 1;
    const std::vector<std::size_t> sizes = Platform::TaskGroup::map<std::size_t>(renders, [&](std::size_t) {
        return SlideRenderer::png(slide, assets, 2, RenderOptions{TextLayoutPolicy::preserveLayout}).png.size();
    });
    // Reaching this line is the real check, since a deadlock would keep map from returning; the
    // sizes only confirm that each render produced a PNG.
    for (const std::size_t size : sizes) EXPECT_GT(size, 0u);
}

}  // namespace
