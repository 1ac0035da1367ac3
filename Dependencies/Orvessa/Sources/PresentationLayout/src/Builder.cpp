/*
 * Lays out one slide at a time over a BuildContext that lives as long as the Builder, so pictures
 * and the node count carry over between slides. Each call resolves the inheritance, starts the
 * slide, then paints the background before the elements, because nodes are painted in the order
 * they are added. The projections leave nodes, tables and notices in the context, and the end of
 * the call takes them out, which leaves it empty for the next slide.
 */
#include "Builder.hpp"

#include <Platform/Tasks.hpp>

#include "ElementProjection.hpp"
#include "ExtractedText.hpp"
#include "PictureProjection.hpp"
#include "VisualProjection.hpp"

namespace Orvessa::PresentationLayout {

namespace {

// What the projections of the slide read, taken from what the inheritance step found for it.
SlideContext slideContext(const SlideCore::Presentation& presentation, const SlideCore::Slide& source,
                          InheritedSlide& inherited) {
    SlideContext context;
    context.slideNumber = presentation.slideNumber(source.id);
    context.slideID = inherited.slide.id.str();
    context.textOverflows = std::move(inherited.textOverflows);
    context.presetAdjustments = std::move(inherited.presetAdjustments);
    context.lineFormatting = std::move(inherited.lineFormatting);
    context.svgImagePaths = std::move(inherited.svgImagePaths);
    context.theme = std::move(inherited.theme);
    // Runs after the theme has been moved, so it has to read context.theme; inherited.theme no
    // longer holds it here.
    context.colors = ColorContext(presentation, context.theme, std::move(inherited.colorMap));
    return context;
}

// The slide's background colour; a stretched picture background is painted
// over white as the slide's first node.
PM::LayoutColor backgroundColor(BuildContext& context, const std::optional<SlideCore::Fill>& background) {
    if (!background) return PM::LayoutColor::white;
    const auto& payload = background->payload;
    if (const auto* solid = std::get_if<SlideCore::Fill::Solid>(&payload)) {
        return layoutColor(context, solid->color, PM::LayoutColor::white, std::nullopt);
    }
    const auto* picture = std::get_if<SlideCore::Fill::Picture>(&payload);
    const bool painted = picture && appendBackgroundPicture(context, picture->picture);
    // A solid fill has returned by now. A picture that could not be painted and a pattern share
    // this notice; a gradient passes without one, since the caller reads it separately through
    // layoutGradient.
    if (!painted && (picture || std::holds_alternative<SlideCore::Fill::Pattern>(payload))) {
        context.warn("layout.fill", "パターン・画像の塗りは未対応です。背景は白、要素は透明で代替します。",
                     std::nullopt);
    }
    return PM::LayoutColor::white;
}

// What a still picture of the slide leaves out or cannot know.
void reportSlideOmissions(BuildContext& context, const SlideCore::Slide& drawn) {
    if (!drawn.background) {
        context.warn("layout.background", "背景未指定のため白を使います。継承背景は未解決です。", std::nullopt);
    }
    if (drawn.transition || drawn.timing) {
        context.warn("layout.animation", "画面切替・アニメーションは再生せず、静止画として表示します。", std::nullopt);
    }
    if (drawn.comments && !drawn.comments->empty()) {
        context.warn("layout.comments", "コメントはスライド上に表示しません。", std::nullopt);
    }
    if (drawn.nativeFeatures && !drawn.nativeFeatures->empty()) {
        context.warn("layout.nativeFeature", "スライドの追加機能には未対応の内容があります。", std::nullopt);
    }
}

}  // namespace

Builder::Builder(const SlideCore::Presentation& presentation, const LayoutOptions& options,
                 PPTXInheritance& inheritance)
    : inheritance_(inheritance), context_(presentation, options) {}

PM::LayoutSlide Builder::slide(const SlideCore::Slide& source) {
    Platform::checkCancellation();
    const SlideCore::Presentation& presentation = context_.presentation;
    // `inherited` has to live until the end of the call: `drawn` refers into it, and slideContext
    // moves out only its other members.
    InheritedSlide inherited = inheritance_.resolve(source);
    const SlideCore::Slide& drawn = inherited.slide;
    // Comes before any projection, since colours, notices and nodes all go to the slide the
    // context is on.
    context_.startSlide(slideContext(presentation, source, inherited), std::move(inherited.notices));

    const PM::LayoutColor background = backgroundColor(context_, drawn.background);
    std::optional<PM::LayoutGradient> backgroundGradient = layoutGradient(context_, drawn.background, std::nullopt);
    reportSlideOmissions(context_, drawn);
    for (const auto& element : drawn.elements) appendElement(context_, element, PM::LayoutTransform::identity, {});

    PM::LayoutSlide slide;
    slide.id = drawn.id.str();
    slide.name = drawn.name.str();
    slide.size = {presentation.size.width, presentation.size.height};
    slide.background = background;
    slide.isHidden = drawn.isHidden;
    slide.nodes = context_.takeNodes();
    slide.notes = drawn.notes ? drawn.notes->plainText() : std::string();
    // The slide's own elements: the master's and layout's decorations are drawn but not extracted.
    slide.extractedText = extractedText(source.elements, [this] { return context_.fieldContext(); });
    // Taken after the background, the omissions and the elements have been projected, so that
    // their notices are all included.
    slide.notices = context_.takeNotices();
    // A slide without tables leaves the field as it was constructed instead of assigning an empty
    // list.
    if (auto tables = context_.takeTables(); !tables.empty()) slide.tables = std::move(tables);
    slide.backgroundGradient = std::move(backgroundGradient);
    return slide;
}

}  // namespace Orvessa::PresentationLayout
