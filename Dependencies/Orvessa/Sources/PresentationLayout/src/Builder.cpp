#include "Builder.hpp"

#include "VisualProjection.hpp"

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Tasks.hpp>

namespace Orvessa::PresentationLayout {

namespace {

// Element identifiers are the source's shape ids or the reader's made ones, never this.
const std::string backgroundNodeID = "background";

}  // namespace

Builder::Builder(const SlideCore::Presentation& presentation, const LayoutOptions& options,
                 PPTXInheritance& inheritance)
    : inheritance_(inheritance), context_(presentation, options) {}

PM::LayoutSlide Builder::slide(const SlideCore::Slide& source) {
    Platform::checkCancellation();
    InheritedSlide inherited = inheritance_.resolve(source);
    const SlideCore::Slide& drawn = inherited.slide;
    const SlideCore::Presentation& presentation = context_.presentation;
    SlideContext slideContext;
    slideContext.slideNumber = presentation.slideNumber(source.id);
    slideContext.slideID = drawn.id.str();
    slideContext.textOverflows = std::move(inherited.textOverflows);
    slideContext.presetAdjustments = std::move(inherited.presetAdjustments);
    slideContext.lineFormatting = std::move(inherited.lineFormatting);
    slideContext.svgImagePaths = std::move(inherited.svgImagePaths);
    slideContext.theme = std::move(inherited.theme);
    slideContext.colors = ColorContext(presentation, slideContext.theme, std::move(inherited.colorMap));
    context_.startSlide(std::move(slideContext), std::move(inherited.notices));

    PM::LayoutColor background = PM::LayoutColor::white;
    if (drawn.background) {
        const auto& payload = drawn.background->payload;
        if (const auto* solid = std::get_if<SlideCore::Fill::Solid>(&payload)) {
            background = layoutColor(context_, solid->color, PM::LayoutColor::white, std::nullopt);
        } else {
            const auto* picture = std::get_if<SlideCore::Fill::Picture>(&payload);
            const bool painted = picture && appendBackgroundPicture(picture->picture);
            if (!painted && (picture || std::holds_alternative<SlideCore::Fill::Pattern>(payload))) {
                context_.warn("layout.fill", "パターン・画像の塗りは未対応です。背景は白、要素は透明で代替します。",
                              std::nullopt);
            }
        }
    }
    std::optional<PM::LayoutGradient> backgroundGradient = layoutGradient(context_, drawn.background, std::nullopt);
    if (!drawn.background) {
        context_.warn("layout.background", "背景未指定のため白を使います。継承背景は未解決です。", std::nullopt);
    }
    if (drawn.transition || drawn.timing) {
        context_.warn("layout.animation", "画面切替・アニメーションは再生せず、静止画として表示します。", std::nullopt);
    }
    if (drawn.comments && !drawn.comments->empty()) {
        context_.warn("layout.comments", "コメントはスライド上に表示しません。", std::nullopt);
    }
    if (drawn.nativeFeatures && !drawn.nativeFeatures->empty()) {
        context_.warn("layout.nativeFeature", "スライドの追加機能には未対応の内容があります。", std::nullopt);
    }

    for (const auto& element : drawn.elements) append(element, PM::LayoutTransform::identity, {});

    PM::LayoutSlide slide;
    slide.id = drawn.id.str();
    slide.name = drawn.name.str();
    slide.size = {context_.presentation.size.width, context_.presentation.size.height};
    slide.background = background;
    slide.isHidden = drawn.isHidden;
    slide.nodes = context_.takeNodes();
    slide.notes = drawn.notes ? drawn.notes->plainText() : std::string();
    // The slide's own elements: the master's and layout's decorations are drawn but not extracted.
    slide.extractedText = extractedText(source.elements);
    slide.notices = context_.takeNotices();
    if (auto tables = context_.takeTables(); !tables.empty()) slide.tables = std::move(tables);
    slide.backgroundGradient = std::move(backgroundGradient);
    return slide;
}

// A stretched picture background becomes the slide's first node, a picture
// covering the whole slide over the white background colour. Tiled pictures
// and pictures outside the package are left to the caller's notice.
bool Builder::appendBackgroundPicture(const SlideCore::PictureFill& picture) {
    if (picture.isTiled || !picture.image || !picture.image->path) return false;
    const SlideCore::Image image = SlideCore::Image::atPath(*picture.image->path, std::nullopt, "");
    context_.assets.load(image.path->str(), true, image);
    PM::LayoutNode node;
    node.id = backgroundNodeID;
    node.sourceElementID = backgroundNodeID;
    node.size = {context_.presentation.size.width, context_.presentation.size.height};
    node.content = PM::LayoutContent::image(image.path->str(), "");
    if (picture.crop) {
        const PM::LayoutImageCrop crop{picture.crop->top.value_or(0), picture.crop->left.value_or(0),
                                       picture.crop->bottom.value_or(0), picture.crop->right.value_or(0)};
        if (crop.isValid()) {
            node.imageCrop = crop;
        } else {
            context_.warn("layout.imageCrop", std::string(badImageCropNotice), std::nullopt);
        }
    }
    context_.add(std::move(node));
    return true;
}

}  // namespace Orvessa::PresentationLayout
