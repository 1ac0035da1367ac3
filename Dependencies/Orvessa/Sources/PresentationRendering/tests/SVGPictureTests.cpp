#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;
using RenderFixtures::solidPNG;

using RenderFixtures::blue;
using RenderFixtures::red;
using RenderFixtures::white;
const RGBA darkGreen{0, 160, 0};

/// Rounded card, dashed ring, translucent arc segment and a star scaled about its centre.
const std::string drawable = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
  <title>card</title>
  <rect x="5" y="5" width="90" height="90" rx="12" fill="#e8f0fe" stroke="#1a73e8" stroke-width="3"/>
  <circle cx="50" cy="50" r="30" fill="none" stroke="rgb(234 67 53)" stroke-width="6"
          stroke-dasharray="10 6" stroke-linecap="round"/>
  <path d="M20 80 A30 30 0 0 1 80 80 Z" style="fill: rgba(52, 168, 83, 0.6)"/>
  <g transform="translate(50 50) scale(0.4) translate(-50 -50)">
    <polygon points="50,15 61,40 88,40 66,56 74,82 50,66 26,82 34,56 12,40 39,40" fill="#fbbc04"/>
  </g>
</svg>)svg";

/// Text is not reproduced, so a stored raster picture is better.
const std::string withText = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <rect width="10" height="10" fill="red"/><text x="1" y="5">label</text></svg>)svg";

const std::string withDocumentType = R"svg(<!doctype svg><svg xmlns="http://www.w3.org/2000/svg">
  <rect width="10" height="10" fill="red"/></svg>)svg";

SharedBytes text(const std::string& value) {
    return SharedBytes(std::vector<std::uint8_t>(value.begin(), value.end()));
}

LayoutNode picture(std::string element, std::string assetID, std::string fallbackID, double x) {
    LayoutNode node;
    node.id = element + "-node";
    node.sourceElementID = std::move(element);
    node.size = {90, 90};
    node.transform = LayoutTransform::translation(x, 5);
    node.content = LayoutContent::image(std::move(assetID), "");
    node.imageFallbackAssetID = std::move(fallbackID);
    return node;
}

/// Keeps a rendered slide for a person to look at when TAVOLIN_SCREENSHOT_DIR names a folder.
void keepForViewing(const std::vector<std::uint8_t>& png, const std::string& name) {
    const char* folder = std::getenv("TAVOLIN_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST(SVGPictures, APictureWithAnSVGAndARasterFallbackRenders) {
    LayoutSlide slide;
    slide.id = "slide";
    slide.size = {300, 100};
    slide.nodes = {picture("vectors", "card.svg", "red.png", 5), picture("text", "text.svg", "green.png", 105),
                   picture("doctype", "doctype.svg", "blue.png", 205)};
    const Assets assets{
        {"card.svg", text(drawable)}, {"text.svg", text(withText)},       {"doctype.svg", text(withDocumentType)},
        {"red.png", solidPNG(red)},   {"green.png", solidPNG(darkGreen)}, {"blue.png", solidPNG(blue)}};
    const RenderedSlide rendered =
        SlideRenderer::png(slide, assets, 2, RenderOptions{TextLayoutPolicy::preserveLayout});
    keepForViewing(rendered.png, "svg-pictures.png");
    const Pixels pixels = Pixels::fromPNG(rendered.png);

    // The drawable picture is drawn as vectors, 0.9 points per unit: its own fallback stays unused.
    EXPECT_PIXEL(pixels, 12, 12, white, 0);                       // outside the rounded card
    EXPECT_PIXEL(pixels, 28, 100, (RGBA{0xe8, 0xf0, 0xfe}), 2);   // the card's fill
    EXPECT_PIXEL(pixels, 100, 100, (RGBA{0xfb, 0xbc, 0x04}), 2);  // the star in the middle
    // The others show their stored raster pictures.
    EXPECT_PIXEL(pixels, 300, 100, darkGreen, 0);
    EXPECT_PIXEL(pixels, 500, 100, blue, 0);

    const std::vector<RenderNotice> expected{
        {"vectors", "SVGの楕円弧は90度以下のcubic Bezier区間で近似します。"},
        {"text", "SVGの未対応要素（text）は描画しません。"},
        {"text",
         "SVGに未対応の描画機能があるため、PPTX内の保存済み代替画像を表示します。SVG原本もシーンに保持します。"},
        {"doctype", "SVGを解釈できません: SVGのDTD・実体宣言には対応していません。外部データは取得しません。"},
        {"doctype", "PPTX内の保存済み代替画像を使用します。"},
    };
    EXPECT_EQ(rendered.notices, expected);
}

/// Zigzags with mitred, round and bevelled joins on a square view box, for a wide root.
std::string zigzags(std::string_view aspect) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 100 100"
  preserveAspectRatio=")svg" +
           std::string(aspect) + R"svg(">
  <rect width="100" height="100" fill="#dfe7f5"/>
  <polyline points="8,85 20,20 32,85" fill="none" stroke="navy" stroke-width="8"/>
  <polyline points="38,85 50,20 62,85" fill="none" stroke="teal" stroke-width="8" stroke-linejoin="round"
            stroke-linecap="round"/>
  <polyline points="68,85 80,20 92,85" fill="none" stroke="purple" stroke-width="8" stroke-linejoin="bevel"
            stroke-linecap="square"/>
</svg>)svg";
}

TEST(SVGPictures, TheViewBoxIsFittedOrSlicedIntoThePictureFrame) {
    LayoutSlide slide;
    slide.id = "slide";
    slide.size = {420, 110};
    LayoutNode meet = picture("meet", "meet.svg", "none", 5);
    LayoutNode slice = picture("slice", "slice.svg", "none", 215);
    for (LayoutNode* node : {&meet, &slice}) {
        node->size = {200, 100};
        node->imageFallbackAssetID.reset();
    }
    slide.nodes = {meet, slice};
    const Assets assets{{"meet.svg", text(zigzags("xMidYMid meet"))}, {"slice.svg", text(zigzags("xMinYMin slice"))}};
    const RenderedSlide rendered =
        SlideRenderer::png(slide, assets, 2, RenderOptions{TextLayoutPolicy::preserveLayout});
    keepForViewing(rendered.png, "svg-aspect.png");
    const Pixels pixels = Pixels::fromPNG(rendered.png);

    const RGBA card{0xdf, 0xe7, 0xf5};
    // Meet: the square view box sits in the middle half of the wide frame.
    EXPECT_PIXEL(pixels, 2 * (5 + 25), 2 * 55, white, 0);
    EXPECT_PIXEL(pixels, 2 * (5 + 55), 2 * 55, card, 1);
    EXPECT_PIXEL(pixels, 2 * (5 + 175), 2 * 55, white, 0);
    // Slice: scaled to the frame's width from the top-left, its lower half cut off by the frame.
    EXPECT_PIXEL(pixels, 2 * (215 + 5), 2 * 55, card, 1);
    EXPECT_PIXEL(pixels, 2 * (215 + 195), 2 * 55, card, 1);
    EXPECT_PIXEL(pixels, 2 * (215 + 100), 2 * 107, white, 0);  // below the frame

    EXPECT_EQ(
        rendered.notices,
        (std::vector<RenderNotice>{{"slice", "SVGのsliceによるviewport外のクリッピングは描画先の画像枠で行います。"}}));
}

}  // namespace
