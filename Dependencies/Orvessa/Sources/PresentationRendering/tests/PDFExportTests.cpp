#include <Orvessa/PresentationRendering/PDFExport.hpp>
#include <Orvessa/PresentationRendering/RenderError.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <regex>
#include <string>

#include <unistd.h>

#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>

#include "CairoHandles.hpp"
#include "PDFShadows.hpp"
#include "SlideDrawing.hpp"
#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;

using RenderFixtures::preserve;
const std::string shadowInformation144 =
    "PDFの影は前景の色とベクトル文字を保つため、合成アルファ画像（約144dpi、上限4096×4096画素）から描画します。"
    "拡大表示時の輪郭は近似です。";

LayoutNode square(std::string element, LayoutColor fill, std::optional<LayoutShadow> shadow) {
    LayoutNode node;
    node.id = element + "-node";
    node.sourceElementID = std::move(element);
    node.size = {40, 40};
    node.transform = LayoutTransform::translation(20, 20);
    node.content = LayoutContent::shape(LayoutShape::rectangle);
    node.fill = fill;
    node.shadow = shadow;
    return node;
}

LayoutSlide slideOf(std::string id, double width, double height, std::vector<LayoutNode> nodes = {}) {
    LayoutSlide slide;
    slide.id = std::move(id);
    slide.size = {width, height};
    slide.nodes = std::move(nodes);
    return slide;
}

std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The media boxes of the PDF's pages, in the order Cairo writes them.
std::vector<std::string> mediaBoxes(const std::string& pdf) {
    static const std::regex pageObject(R"(/Type /Page\b[^s][\s\S]*?/MediaBox \[ ([^\]]*) \])");
    std::vector<std::string> boxes;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), pageObject); it != std::sregex_iterator(); ++it)
        boxes.push_back((*it)[1]);
    return boxes;
}

RenderError::Kind failure(const LayoutDocument& document, bool includeHidden) {
    try {
        SlideRenderer::pdf(document, includeHidden, preserve);
    } catch (const RenderError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "a PDF was written";
    return RenderError::Kind::bitmapUnavailable;
}

TEST(PDFExport, OnePagePerSelectedSlideAtItsOwnSizeWithTheDocumentInformation) {
    LayoutDocument document;
    document.title = "Quarterly review";
    LayoutSlide hidden = slideOf("s2", 300, 300);
    hidden.isHidden = true;
    document.slides = {slideOf("s1", 960, 540), hidden, slideOf("s3", 400, 300)};

    const PDFRenderResult result = SlideRenderer::pdf(document, false, preserve);
    const std::string pdf = text(result.data);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(result.pageCount, 2);
    EXPECT_EQ(mediaBoxes(pdf), (std::vector<std::string>{"0 0 960 540", "0 0 400 300"}));
    EXPECT_NE(pdf.find("/Title (Quarterly review)"), std::string::npos);
    EXPECT_NE(pdf.find("/Creator (Orvessa Lab)"), std::string::npos);

    EXPECT_EQ(SlideRenderer::pdf(document, true, preserve).pageCount, 3);
}

TEST(PDFExport, RefusesNoSlidesAndUnusableSizesBeforeDrawing) {
    LayoutDocument document;
    EXPECT_EQ(failure(document, true), RenderError::Kind::emptyDocument);
    LayoutSlide hidden = slideOf("only", 100, 100);
    hidden.isHidden = true;
    document.slides = {hidden};
    EXPECT_EQ(failure(document, false), RenderError::Kind::emptyDocument);
    EXPECT_EQ(SlideRenderer::pdf(document, true, preserve).pageCount, 1);

    for (double side : {0.0, -1.0, 100000.5, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(side);
        document.slides = {slideOf("good", 100, 100), slideOf("bad", 100, side)};
        EXPECT_EQ(failure(document, false), RenderError::Kind::invalidSize);
    }
    // A hidden slide that is not exported is not checked either.
    document.slides[1].isHidden = true;
    EXPECT_EQ(SlideRenderer::pdf(document, false, preserve).pageCount, 1);
}

TEST(PDFExport, NoticesKeepTheSlidePositionAmongAllSlidesAndRepeatOncePerPage) {
    const LayoutShadow shadow{5, 5, 0, LayoutColor::black};
    const LayoutNode node = square("box", LayoutColor::black, shadow);
    LayoutDocument document;
    LayoutSlide hidden = slideOf("s2", 100, 100, {node});
    hidden.isHidden = true;
    // The same element twice on one page reports once there.
    document.slides = {slideOf("s1", 100, 100, {node, node}), hidden, slideOf("s3", 100, 100, {node})};

    const PDFRenderResult result = SlideRenderer::pdf(document, false, preserve);
    EXPECT_EQ(result.notices, (std::vector<PDFRenderNotice>{{"s1", 0, {"box", shadowInformation144}},
                                                            {"s3", 2, {"box", shadowInformation144}}}));
}

TEST(PDFExport, ACancelledTaskGetsNoPDF) {
    LayoutDocument document;
    document.slides = {slideOf("s1", 100, 100)};
    Platform::CancellationToken token;
    Platform::CancellationScope scope(token);
    token.cancel();
    EXPECT_THROW(SlideRenderer::pdf(document, false, preserve), Platform::CancellationError);
}

TEST(PDFShadow, MeasuresTheSlideAgainstTheOffsetGrownByThreeBlurs) {
    const PDFShadowMeasure measure = measurePDFShadow(LayoutShadow{6, -2, 4, LayoutColor::black}, {0, 0, 960, 540});
    ASSERT_TRUE(measure.mask);
    EXPECT_EQ(measure.mask->measured, (RenderRect{-18, -10, 984, 564}));
    EXPECT_EQ(measure.mask->scale, 2);
    EXPECT_EQ(measure.mask->pixelWidth, 1968);
    EXPECT_EQ(measure.mask->pixelHeight, 1128);

    const PDFShadowMeasure wide = measurePDFShadow(LayoutShadow{0, 0, 0, LayoutColor::black}, {0, 0, 8192, 100});
    ASSERT_TRUE(wide.mask);
    EXPECT_EQ(wide.mask->scale, 0.5);
    EXPECT_EQ(wide.mask->pixelWidth, 4096);
    EXPECT_EQ(wide.mask->pixelHeight, 50);
}

TEST(PDFShadow, ShadowsThatCannotBeMadeLeaveOnlyTheForeground) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::string distance = "PDFの影の距離・ぼかしが不正なため、前景だけを描画します。";
    const struct {
        const char* name;
        LayoutShadow shadow;
        std::string message;
    } cases[] = {
        {"negative blur", {2, 2, -1, LayoutColor::black}, distance},
        {"infinite offset", {infinity, 2, 0, LayoutColor::black}, distance},
        {"NaN blur", {2, 2, std::nan(""), LayoutColor::black}, distance},
        {"area too large", {0, 0, 1e308, LayoutColor::black}, "PDFの影の測定範囲が不正なため、前景だけを描画します。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSlide slide = slideOf("s", 100, 100, {square("box", LayoutColor{0, 0, 1, 1}, c.shadow)});
        CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100));
        CairoContext context(cairo_create(surface.get()));
        const std::vector<RenderNotice> notices =
            drawSlide(slide, {}, context.get(), false, preserve, std::nullopt, true);
        EXPECT_EQ(notices, (std::vector<RenderNotice>{{"box", c.message}}));
        cairo_surface_flush(surface.get());
        const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()) +
                                                                   30 * cairo_image_surface_get_stride(surface.get()));
        EXPECT_EQ(pixel[30], 0xFF0000FFu) << "the node itself is drawn";
    }

    // A node that draws nothing casts nothing and says only how shadows are made.
    LayoutDocument document;
    document.slides = {
        slideOf("s", 960, 540, {square("clear", LayoutColor{0, 0, 0, 0}, LayoutShadow{2, 2, 4, LayoutColor::black})})};
    EXPECT_EQ(SlideRenderer::pdf(document, false, preserve).notices,
              (std::vector<PDFRenderNotice>{{"s", 0, {"clear", shadowInformation144}}}));
}

TEST(PDFShadow, OnlyTheColouredAlphaFallsAtTheOffset) {
    // A half-transparent square whose sharp shadow lies clear of it on one side.
    const LayoutNode node = square("box", LayoutColor{0, 0, 1, 0.5}, LayoutShadow{30, 30, 0, LayoutColor::black});
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100));
    {
        CairoContext context(cairo_create(surface.get()));
        drawSlide(slideOf("s", 100, 100, {node}), {}, context.get(), false, preserve, std::nullopt, true);
    }
    std::vector<std::uint8_t> png;
    cairo_surface_write_to_png_stream(
        surface.get(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::vector<std::uint8_t>*>(closure)->insert(
                static_cast<std::vector<std::uint8_t>*>(closure)->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    const Pixels pixels = Pixels::fromPNG(png);
    EXPECT_PIXEL(pixels, 25, 25, (RGBA{127, 127, 255}), 2);  // the node alone, drawn once
    // The shadow takes the node's alpha: black at half strength.
    EXPECT_PIXEL(pixels, 80, 80, (RGBA{127, 127, 127}), 2);
    EXPECT_PIXEL(pixels, 55, 55, (RGBA{63, 63, 191}), 2);  // the node over its shadow
    EXPECT_PIXEL(pixels, 15, 85, (RGBA{255, 255, 255}), 0);
}

TEST(PDFExport, WritesTheFileWholeOrNotAtAll) {
    const auto folder = std::filesystem::temp_directory_path() / ("pdf-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    LayoutDocument document;
    document.slides = {slideOf("s1", 200, 100)};
    const auto file = folder / "deck.pdf";
    const PDFRenderResult result = SlideRenderer::writePDF(document, file, false, preserve);
    EXPECT_EQ(Platform::readFile(file), result.data);

    document.slides[0].isHidden = true;
    EXPECT_THROW(SlideRenderer::writePDF(document, file, false, preserve), RenderError);
    EXPECT_EQ(Platform::readFile(file), result.data) << "a failed export leaves the file as it was";
    std::filesystem::remove_all(folder);
}

}  // namespace
