#include "Builder.hpp"

#include <cmath>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Tasks.hpp>

namespace Orvessa::PresentationLayout {

namespace {

// Element identifiers are the source's shape ids or the reader's made ones, never this.
const std::string backgroundNodeID = "background";

// Whether a transform scales its axes away from 1 (NaN never counts).
bool differsFromOne(double scale) {
    return std::fabs(scale - 1) > 1e-6;
}

bool inScaleRange(double scale) {
    return scale >= 1e-6 && scale <= 1e6;
}

}  // namespace

Builder::Builder(const SlideCore::Presentation& presentation, const LayoutOptions& options,
                 PPTXInheritance& inheritance)
    : presentation_(presentation),
      options_(options),
      inheritance_(inheritance),
      assets_(presentation, options.maxAssetBytes) {}

PM::LayoutSlide Builder::slide(const SlideCore::Slide& source) {
    Platform::checkCancellation();
    InheritedSlide inherited = inheritance_.resolve(source);
    const SlideCore::Slide& drawn = inherited.slide;
    slide_.slideNumber = presentation_.slideNumber(source.id);

    slide_.slideID = drawn.id.str();
    nodes_.clear();
    tables_.clear();
    notices_.start(slide_.slideID, std::move(inherited.notices));
    slide_.textOverflows = std::move(inherited.textOverflows);
    slide_.presetAdjustments = std::move(inherited.presetAdjustments);
    slide_.lineFormatting = std::move(inherited.lineFormatting);
    slide_.svgImagePaths = std::move(inherited.svgImagePaths);
    slide_.theme = std::move(inherited.theme);
    slide_.colors = ColorContext(presentation_, slide_.theme, std::move(inherited.colorMap));

    PM::LayoutColor background = PM::LayoutColor::white;
    if (drawn.background) {
        const auto& payload = drawn.background->payload;
        if (const auto* solid = std::get_if<SlideCore::Fill::Solid>(&payload)) {
            background = resolve(solid->color, PM::LayoutColor::white, std::nullopt);
        } else {
            const auto* picture = std::get_if<SlideCore::Fill::Picture>(&payload);
            const bool painted = picture && appendBackgroundPicture(picture->picture);
            if (!painted && (picture || std::holds_alternative<SlideCore::Fill::Pattern>(payload))) {
                warn("layout.fill", "パターン・画像の塗りは未対応です。背景は白、要素は透明で代替します。",
                     std::nullopt);
            }
        }
    }
    std::optional<PM::LayoutGradient> backgroundGradient = gradient(drawn.background, std::nullopt);
    if (!drawn.background) {
        warn("layout.background", "背景未指定のため白を使います。継承背景は未解決です。", std::nullopt);
    }
    if (drawn.transition || drawn.timing) {
        warn("layout.animation", "画面切替・アニメーションは再生せず、静止画として表示します。", std::nullopt);
    }
    if (drawn.comments && !drawn.comments->empty()) {
        warn("layout.comments", "コメントはスライド上に表示しません。", std::nullopt);
    }
    if (drawn.nativeFeatures && !drawn.nativeFeatures->empty()) {
        warn("layout.nativeFeature", "スライドの追加機能には未対応の内容があります。", std::nullopt);
    }

    for (const auto& element : drawn.elements) append(element, PM::LayoutTransform::identity, {});

    PM::LayoutSlide slide;
    slide.id = drawn.id.str();
    slide.name = drawn.name.str();
    slide.size = {presentation_.size.width, presentation_.size.height};
    slide.background = background;
    slide.isHidden = drawn.isHidden;
    slide.nodes = std::move(nodes_);
    slide.notes = drawn.notes ? drawn.notes->plainText() : std::string();
    // The slide's own elements: the master's and layout's decorations are drawn but not extracted.
    slide.extractedText = extractedText(source.elements);
    slide.notices = notices_.take();
    if (!tables_.empty()) slide.tables = std::move(tables_);
    slide.backgroundGradient = std::move(backgroundGradient);
    nodes_.clear();
    tables_.clear();
    return slide;
}

// A stretched picture background becomes the slide's first node, a picture
// covering the whole slide over the white background colour. Tiled pictures
// and pictures outside the package are left to the caller's notice.
bool Builder::appendBackgroundPicture(const SlideCore::PictureFill& picture) {
    if (picture.isTiled || !picture.image || !picture.image->path) return false;
    const SlideCore::Image image = SlideCore::Image::atPath(*picture.image->path, std::nullopt, "");
    assets_.load(image.path->str(), true, image);
    PM::LayoutNode node;
    node.id = backgroundNodeID;
    node.sourceElementID = backgroundNodeID;
    node.size = {presentation_.size.width, presentation_.size.height};
    node.content = PM::LayoutContent::image(image.path->str(), "");
    if (picture.crop) {
        const PM::LayoutImageCrop crop{picture.crop->top.value_or(0), picture.crop->left.value_or(0),
                                       picture.crop->bottom.value_or(0), picture.crop->right.value_or(0)};
        if (crop.isValid()) {
            node.imageCrop = crop;
        } else {
            warn("layout.imageCrop", std::string(badImageCropNotice), std::nullopt);
        }
    }
    add(std::move(node));
    return true;
}

void Builder::add(PM::LayoutNode node) {
    if (nodeCount_ >= options_.maxNodes) throw PM::LayoutError::limitExceeded("描画ノード数");
    if (node.text) {
        const auto& t = node.transform;
        const double sx = std::hypot(t.a, t.b);
        const double sy = std::hypot(t.c, t.d);
        if (differsFromOne(sx) || differsFromOne(sy)) {
            if (inScaleRange(sx) && inScaleRange(sy) && node.size.width * sx <= 1e6 && node.size.height * sy <= 1e6) {
                node.textScale = PM::LayoutSize{sx, sy};
                if (std::fabs(t.a * t.c + t.b * t.d) > sx * sy * 1e-6) {
                    warn("layout.groupTextSkew",
                         "縦横倍率の異なる回転グループの文字は、文字サイズを維持し、軸間の傾きを近似します。",
                         node.sourceElementID);
                }
            } else {
                warn("layout.groupTextScale",
                     "文字のグループ倍率が退化または上限外のため、図形と同じ変換で代替します。", node.sourceElementID);
            }
        }
    }
    ++nodeCount_;
    nodes_.push_back(std::move(node));
}

void Builder::warn(std::string_view code, std::string message, const std::optional<std::string>& elementID) {
    notices_.add(code, std::move(message), elementID);
}

PM::LayoutColor Builder::resolve(const SlideCore::Color& color, PM::LayoutColor fallback,
                                 const std::optional<std::string>& id) {
    auto resolved = slide_.colors.resolve(color);
    for (auto& message : resolved.messages) warn("layout.color", std::move(message), id);
    return resolved.color.value_or(fallback);
}

std::optional<PM::LayoutColor> Builder::color(const std::optional<SlideCore::Fill>& fill, PM::LayoutColor fallback,
                                              const std::optional<std::string>& id) {
    if (!fill) return std::nullopt;
    if (const auto* solid = std::get_if<SlideCore::Fill::Solid>(&fill->payload)) {
        return resolve(solid->color, fallback, id);
    }
    if (std::holds_alternative<SlideCore::Fill::Pattern>(fill->payload) ||
        std::holds_alternative<SlideCore::Fill::Picture>(fill->payload)) {
        warn("layout.fill", "パターン・画像の塗りは未対応です。背景は白、要素は透明で代替します。", id);
    }
    return std::nullopt;
}

}  // namespace Orvessa::PresentationLayout
