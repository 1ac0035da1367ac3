/*
 * Lays out shapes with a stroke, a gradient or an outer shadow and checks the drawing values and
 * notices that result. Small builders set one such property on a plain shape, which then goes
 * through layoutSlide() and is read back by its ID. A setting that cannot be drawn takes one of
 * two ways: it is replaced by a usable value, as with stroke widths, or left out, as with
 * gradients and shadows.
 */
#include <cmath>
#include <limits>

#include "LayoutTestSupport.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

using SlideCore::Color;
using SlideCore::GradientFill;
using SlideCore::OuterShadow;
using SlideCore::VisualEffect;

Element stroked(std::string id, SlideCore::Stroke stroke) {
    Element element = shape(std::move(id));
    element.stroke = stroke;
    return element;
}

SlideCore::Stroke line(double width, SlideCore::Stroke::Dash dash = SlideCore::Stroke::Dash::solid) {
    return SlideCore::Stroke{Color::rgb("000000"), width, dash};
}

GradientFill gradient(std::vector<SlideCore::GradientStop> stops, double angle = 0, std::string rawXML = {}) {
    GradientFill fill{.stops = std::move(stops), .angle = angle, .rawXML = std::move(rawXML)};
    return fill;
}

// An empty result means that the gradient was refused. The list behind the pointer is overwritten,
// not extended, so a case can pass the same one to several calls and see the messages of the
// latest.
std::optional<PM::LayoutGradient> gradientOf(const GradientFill& fill, std::vector<std::string>* notices = nullptr) {
    Element element = shape("G");
    element.fill = SlideCore::Fill::gradient(fill);
    const PM::LayoutSlide slide = layoutSlide({element});
    if (notices) *notices = messages(slide, "layout.fill");
    return node(slide, "G").gradient;
}

TEST(Strokes, WidthsOutsideTheRangeDrawOnePoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Width 0 is valid and kept. The negative, NaN and too large widths become 1 pt with one
    // notice each, which makes three notices for four elements.
    const PM::LayoutSlide slide =
        layoutSlide({stroked("Z", line(0, SlideCore::Stroke::Dash::dash)), stroked("N", line(-1)),
                     stroked("Q", line(nan)), stroked("L", line(100001))});
    EXPECT_EQ(node(slide, "Z").stroke->width, 0);
    // The pattern is 4 and 3 times the width. At width 0 that would be dashes of no length, so
    // 0.01 is used as the factor: 0.04 and 0.03.
    EXPECT_EQ(node(slide, "Z").stroke->dash, (std::vector<double>{0.04, 0.03})) << "dashes of at least 0.01 pt";
    for (const char* id : {"N", "Q", "L"}) EXPECT_EQ(node(slide, id).stroke->width, 1) << id;
    EXPECT_EQ(messages(slide, "layout.stroke").size(), 3u) << "one notice for each element";
}

TEST(Strokes, DashesScaleWithTheWidthAndArrowsBecomeDecorations) {
    // The pattern is 8, 3, 1, 3, 1, 3 times the width, doubled here by the width of 2.
    SlideCore::Stroke arrowed = line(2, SlideCore::Stroke::Dash::lgDashDotDot);
    arrowed.startArrow = SlideCore::Arrowhead::triangle;
    // No accent9 can be found, so this one line also checks the fallback colour and its notice.
    arrowed.color = Color::theme("accent9");
    const PM::LayoutSlide slide = layoutSlide({stroked("A", arrowed)});
    const PM::LayoutStroke& stroke = *node(slide, "A").stroke;
    EXPECT_EQ(stroke.dash, (std::vector<double>{16, 6, 2, 6, 2, 6}));
    EXPECT_TRUE(stroke.startArrow);
    EXPECT_FALSE(stroke.endArrow);
    EXPECT_EQ(stroke.startDecoration, (PM::LayoutLineEnd{PM::LayoutLineEndKind::triangle, 3, 3}));
    // An end without an arrow still has a decoration, of kind none and with the default size 3 by
    // 3.
    EXPECT_EQ(stroke.endDecoration, (PM::LayoutLineEnd{PM::LayoutLineEndKind::none, 3, 3}));
    EXPECT_FALSE(stroke.cap);
    EXPECT_EQ(stroke.color, PM::LayoutColor::black) << "an unresolved line colour falls back to black";
    EXPECT_EQ(messages(slide, "layout.arrow").size(), 1u);
    EXPECT_EQ(messages(slide, "layout.color").size(), 1u);
}

TEST(Gradients, StopsSortStablyAndAnglesWrap) {
    const Color black = Color::rgb("000000"), white = Color::rgb("FFFFFF"), red = Color::rgb("FF0000");
    // The stops are given out of order, with two at 0.5, so the sort has to be stable to keep
    // white before red. The angle 450 is reduced by a full turn to 90.
    auto sorted = gradientOf(gradient({{1, black}, {0.5, white}, {0.5, red}, {0, white}}, 450));
    ASSERT_TRUE(sorted);
    ASSERT_EQ(sorted->stops.size(), 4u);
    EXPECT_EQ(sorted->stops[0].position, 0);
    EXPECT_EQ(sorted->stops[1].color, PM::LayoutColor::white) << "equal positions keep their order";
    EXPECT_EQ(sorted->stops[2].color, (PM::LayoutColor{1, 0, 0, 1}));
    EXPECT_EQ(sorted->angle, 90);
    EXPECT_FALSE(sorted->scaled);
    // A negative angle within one turn keeps its sign and is not turned into 270.
    EXPECT_EQ(gradientOf(gradient({{0, black}}, -90))->angle, -90);
}

TEST(Gradients, RefusedGradientsLeaveTheElementUnfilled) {
    const Color black = Color::rgb("000000");
    const std::string badStops = "グラデーションの角度・色位置・色数が不正または上限外です。";
    std::vector<std::string> notices;
    EXPECT_FALSE(gradientOf(gradient({}), &notices));
    EXPECT_EQ(notices, std::vector<std::string>{badStops});
    // Too many stops are refused as a whole, not cut down to the allowed number, with the same
    // message as an empty list.
    EXPECT_FALSE(gradientOf(gradient(std::vector<SlideCore::GradientStop>(257, {0, black})), &notices));
    EXPECT_EQ(notices, std::vector<std::string>{badStops});
    EXPECT_FALSE(gradientOf(gradient({{1.5, black}}), &notices));

    // The stop is valid here, so the refusal comes from the path alone, and with a message of its
    // own.
    GradientFill radial = gradient({{0, black}});
    radial.path = "circle";
    EXPECT_FALSE(gradientOf(radial, &notices));
    EXPECT_EQ(notices, std::vector<std::string>{"経路・反復・図形と独立した回転のグラデーションは未対応です。"
                                                "背景は白、要素は透明で代替します。"});
}

TEST(Gradients, OnlyAnUnmovedTileRectangleIsDrawn) {
    const Color black = Color::rgb("000000");
    // The fragment is parsed by itself, so it has to declare the prefix it uses.
    const std::string a = R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";
    std::vector<std::string> notices;
    // Offsets of zero leave the rectangle where it is, whether written as "0" or "0%", so the
    // gradient is drawn without a notice.
    EXPECT_TRUE(gradientOf(
        gradient({{0, black}}, 0, "<a:gradFill " + a + R"(><a:tileRect l="0" t="0%" r="0" b="0"/></a:gradFill>)"),
        &notices));
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(gradientOf(gradient({{0, black}}, 0, "<a:gradFill " + a + R"(><a:tileRect l="10000"/></a:gradFill>)"),
                            &notices));
    EXPECT_EQ(notices, std::vector<std::string>{"グラデーションのtileRectによる配置調整は未対応です。"});
    // The first text is never closed. The second is well formed and has the entity declaration
    // only inside a comment, yet it is refused with the same message.
    for (const std::string& unreadable :
         {std::string("<a:gradFill><a:tileRect/>"),
          "<a:gradFill " + a + R"(><!-- <!ENTITY e "x"> --><a:tileRect/></a:gradFill>)"}) {
        EXPECT_FALSE(gradientOf(gradient({{0, black}}, 0, unreadable), &notices));
        EXPECT_EQ(notices, std::vector<std::string>{"グラデーションのtileRect情報を解析できません。"}) << unreadable;
    }
}

Element shadowed(std::string id, std::vector<VisualEffect> effects, double rotation = 0) {
    Element element = shape(std::move(id));
    element.rotation = rotation;
    element.effects = SlideCore::ElementEffects{.direct = std::move(effects)};
    return element;
}

// Leaving rotateWithShape unset is a case of its own: the shadow then turns with the shape, as if
// it were true.
VisualEffect outer(double distance, double direction, std::optional<bool> rotateWithShape = std::nullopt) {
    return VisualEffect::outerShadow(OuterShadow{.blurRadius = 4,
                                                 .distance = distance,
                                                 .direction = direction,
                                                 .rotateWithShape = rotateWithShape,
                                                 .color = Color::rgb("000000")});
}

TEST(Shadows, TheFirstUsableOuterShadowIsDrawn) {
    const VisualEffect glow = VisualEffect::unsupported("glow", "<a:glow/>");
    // In A the glow is skipped and the first of two shadows wins, at distance 3. In B the distance
    // -1 is unusable, so the second shadow is taken. Direction 0 puts the whole distance on the x
    // axis.
    const PM::LayoutSlide slide =
        layoutSlide({shadowed("A", {glow, outer(3, 0), outer(5, 0)}), shadowed("B", {outer(-1, 0), outer(5, 0)})});
    EXPECT_EQ(node(slide, "A").shadow->offsetX, 3);
    EXPECT_EQ(node(slide, "A").shadow->blur, 4);
    EXPECT_EQ(node(slide, "B").shadow->offsetX, 5) << "an unusable shadow leaves room for the next";
    std::vector<std::string> effects;
    for (const auto& notice : slide.notices) {
        // Filtered by element, because B's refused shadow may add notices of its own to the same
        // slide.
        if (notice.code == "layout.effects" && notice.elementID == "A") effects.push_back(notice.message);
    }
    EXPECT_EQ(effects,
              (std::vector<std::string>{"外側の影以外の効果は未対応です。", "複数の影は最初の外側の影で近似します。"}));
}

TEST(Shadows, OffsetTurnsWithTheShapeUnlessToldNotTo) {
    // A distance of 10 in direction 90 is the offset (0, 10). Turned with the shape by another 90
    // degrees it becomes (-10, 0) for A, while B keeps (0, 10). The tolerance absorbs the rounding
    // of sine and cosine.
    const PM::LayoutSlide slide =
        layoutSlide({shadowed("A", {outer(10, 90)}, 90), shadowed("B", {outer(10, 90, false)}, 90)});
    EXPECT_NEAR(node(slide, "A").shadow->offsetX, -10, 1e-9);
    EXPECT_NEAR(node(slide, "A").shadow->offsetY, 0, 1e-9);
    EXPECT_NEAR(node(slide, "B").shadow->offsetX, 0, 1e-9);
    EXPECT_NEAR(node(slide, "B").shadow->offsetY, 10, 1e-9);
}

TEST(Shadows, ThemeEffectReferenceWithoutATheme) {
    Element referring = shape("A");
    referring.effects = SlideCore::ElementEffects{.reference = SlideCore::StyleReference{.index = 2}};
    // Index 0 refers to no effect, so B needs no theme and adds no notice. Index 2 on A does need
    // one and is reported.
    Element none = shape("B");
    none.effects = SlideCore::ElementEffects{.reference = SlideCore::StyleReference{.index = 0}};
    const PM::LayoutSlide slide = layoutSlide({referring, none});
    EXPECT_FALSE(node(slide, "A").shadow);
    EXPECT_EQ(slide.notices,
              (std::vector<PM::LayoutNotice>{{"layout.effects", "テーマ効果の参照が未解決です。", "S1", "A"}}));
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
