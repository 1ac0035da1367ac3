#include "PictureProjection.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using SlideCore::Element;

// Element identifiers are the source's shape ids or the reader's made ones, never this.
const std::string backgroundNodeID = "background";

void tellPictureShown(const BuildContext& context, const std::string& key) {
    if (!context.options.pictureShown) return;
    const auto& assets = context.assets.assets();
    if (const auto found = assets.find(key); found != assets.end()) context.options.pictureShown(key, found->second);
}

}  // namespace

std::string pictureAssetKey(const BuildContext& context, const Element& element) {
    if (element.image && element.image->path) return element.image->path->str();
    return context.slide.slideID + "/" + element.id.str();
}

PM::LayoutContent pictureContent(BuildContext& context, const Element& element) {
    const std::string id = element.id.str();
    const std::string key = pictureAssetKey(context, element);
    // A picture the document names but does not hold (the reader has said so)
    // has no bytes: the renderer draws its placeholder in their place.
    if (!element.image->data && !element.image->path) {
        return PM::LayoutContent::image(key, element.image->alternativeText.str());
    }
    auto svg = context.slide.svgImagePaths.find(id);
    const std::string display = svg != context.slide.svgImagePaths.end() ? svg->second : key;
    context.assets.load(key, true, *element.image);
    if (display != key) context.assets.load(display, false, *element.image);
    tellPictureShown(context, display);
    return PM::LayoutContent::image(display, element.image->alternativeText.str());
}

std::optional<PM::LayoutImageCrop> layoutImageCrop(BuildContext& context, const SlideCore::ImageCrop& crop,
                                                   const std::optional<std::string>& id) {
    const PM::LayoutImageCrop layoutCrop{crop.top.value_or(0), crop.left.value_or(0), crop.bottom.value_or(0),
                                         crop.right.value_or(0)};
    if (layoutCrop.isValid()) return layoutCrop;
    context.warn("layout.imageCrop", "画像のトリミング範囲が不正または上限外のため、元画像を枠へ配置します。", id);
    return std::nullopt;
}

// A stretched picture background becomes the slide's first node, a picture
// covering the whole slide over the white background colour. Tiled pictures
// and pictures outside the package are left to the caller's notice.
bool appendBackgroundPicture(BuildContext& context, const SlideCore::PictureFill& picture) {
    if (picture.isTiled || !picture.image || !picture.image->path) return false;
    const SlideCore::Image image = SlideCore::Image::atPath(*picture.image->path, std::nullopt, "");
    context.assets.load(image.path->str(), true, image);
    tellPictureShown(context, image.path->str());
    PM::LayoutNode node;
    node.id = backgroundNodeID;
    node.sourceElementID = backgroundNodeID;
    node.size = {context.presentation.size.width, context.presentation.size.height};
    node.content = PM::LayoutContent::image(image.path->str(), "");
    if (picture.crop) node.imageCrop = layoutImageCrop(context, *picture.crop, std::nullopt);
    context.add(std::move(node));
    return true;
}

}  // namespace Orvessa::PresentationLayout
