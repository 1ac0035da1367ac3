#include "LayoutTestSupport.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

// A text box without a size: each of its runs reports the same missing size.
Element unsizedText(std::string id) {
    Element element = textBox(std::move(id), "one\ntwo");
    for (auto& paragraph : element.text->paragraphs) paragraph.runs[0].style.font.size.reset();
    return element;
}

TEST(SlideBuilder, ANoticeIsKeptOncePerSlideAndElement) {
    const PM::LayoutDocument document =
        layout(deck({slide("S1", {unsizedText("T"), unsizedText("U")}), slide("S2", {unsizedText("T")})}));
    const std::string message = "文字サイズ未指定のため18 ptを使います。";
    const std::vector<PM::LayoutNotice> first{{"layout.fontSize", message, "S1", "T"},
                                              {"layout.fontSize", message, "S1", "U"}};
    EXPECT_EQ(document.slides[0].notices, first);
    EXPECT_EQ(document.slides[1].notices, (std::vector<PM::LayoutNotice>{{"layout.fontSize", message, "S2", "T"}}));
}

TEST(SlideBuilder, ReportsWhatAStillImageCannotShow) {
    Slide withTransition = slide("S1");
    withTransition.transition = SlideCore::SlideTransition{};
    Slide withTiming = slide("S2");
    withTiming.timing = SlideCore::SlideTiming{};
    withTiming.comments = std::vector<SlideCore::SlideComment>{};
    withTiming.nativeFeatures = std::vector<SlideCore::NativeFeatureDescriptor>{};
    Slide withComment = slide("S3");
    withComment.comments = std::vector<SlideCore::SlideComment>{SlideCore::SlideComment{}};
    withComment.nativeFeatures = std::vector<SlideCore::NativeFeatureDescriptor>{SlideCore::NativeFeatureDescriptor{}};

    const auto slides = layout(deck({withTransition, withTiming, withComment})).slides;
    const std::vector<std::string> animation{"画面切替・アニメーションは再生せず、静止画として表示します。"};
    EXPECT_EQ(messages(slides[0], "layout.animation"), animation);
    EXPECT_EQ(slides[1].notices.size(), 1u) << "empty lists report nothing";
    EXPECT_EQ(messages(slides[1], "layout.animation"), animation);
    EXPECT_EQ(messages(slides[2], "layout.comments"), std::vector<std::string>{"コメントはスライド上に表示しません。"});
    EXPECT_EQ(messages(slides[2], "layout.nativeFeature"),
              std::vector<std::string>{"スライドの追加機能には未対応の内容があります。"});
    EXPECT_FALSE(slides[2].tables) << "a slide without tables has none, not an empty list";
}

TEST(SlideBuilder, BackgroundGradientIsPaintedOverWhite) {
    Slide gradient = slide("S1");
    gradient.background = SlideCore::Fill::gradient(
        SlideCore::GradientFill{.stops = {{0, SlideCore::Color::rgb("000000")}, {1, SlideCore::Color::rgb("FFFFFF")}},
                                .angle = 90,
                                .rawXML = {}});
    const PM::LayoutSlide laidOut = layout(deck({gradient})).slides[0];
    EXPECT_EQ(laidOut.background, PM::LayoutColor::white);
    ASSERT_TRUE(laidOut.backgroundGradient);
    EXPECT_EQ(laidOut.backgroundGradient->angle, 90);
    EXPECT_TRUE(laidOut.notices.empty());
}

// A group that scales its child space by (sx, sy) and turns the child by `rotation`.
Element scaledGroup(double sx, double sy, double rotation, bool withText = true) {
    Element child = withText ? textBox("T", "text") : shape("T");
    child.frame = SlideCore::Rect{0, 0, 10, 10};
    child.rotation = rotation;
    Element group;
    group.id = "G";
    group.kind = Element::Kind::group;
    group.frame = SlideCore::Rect{0, 0, 10, 10};
    group.childFrame = SlideCore::Rect{0, 0, 10 / sx, 10 / sy};
    group.children = {child};
    return group;
}

TEST(SlideBuilder, TextInScaledGroupsKeepsItsOwnScale) {
    const PM::LayoutSlide stretched = layoutSlide({scaledGroup(2, 1, 0)});
    EXPECT_EQ(node(stretched, "T").textScale, (PM::LayoutSize{2, 1}));
    EXPECT_TRUE(stretched.notices.empty());

    const PM::LayoutSlide turned = layoutSlide({scaledGroup(2, 1, 30)});
    EXPECT_TRUE(node(turned, "T").textScale);
    EXPECT_EQ(messages(turned, "layout.groupTextSkew").size(), 1u);

    for (double scale : {2e6, 1e-7}) {
        const PM::LayoutSlide extreme = layoutSlide({scaledGroup(scale, 1, 0)});
        EXPECT_FALSE(node(extreme, "T").textScale) << scale;
        EXPECT_EQ(messages(extreme, "layout.groupTextScale"),
                  std::vector<std::string>{"文字のグループ倍率が退化または上限外のため、図形と同じ変換で代替します。"});
    }
    EXPECT_FALSE(node(layoutSlide({scaledGroup(2, 1, 30, false)}), "T").textScale) << "no text, no text scale";
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
