/*
 * Builds tiny decks in code, lays them out, and checks the resulting nodes, transforms, notices
 * and assets. The helpers construct groups, pictures and byte buffers, while `layoutSlide` and
 * `layout` run the projection and `node`, `messages` and `layoutError` pick out what a test
 * compares. Two kinds of outcome are kept apart: bad coordinates and an exceeded image total
 * surface as errors, whereas unresolved or unsupported content leaves a notice and the rest of the
 * slide is still laid out. Notice texts are compared literally in many tests, so rewording one
 * breaks them.
 */
#include <cmath>
#include <limits>

#include "LayoutTestSupport.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

using SlideCore::Rect;

// `childFrame` is the coordinate space the children are placed in and `frame` is where that space
// lands on the slide. Passing no child frame builds a group whose children cannot be mapped.
Element group(std::string id, Rect frame, std::optional<Rect> childFrame, std::vector<Element> children) {
    Element element;
    element.id = std::move(id);
    element.kind = Element::Kind::group;
    element.frame = frame;
    element.childFrame = childFrame;
    element.children = std::move(children);
    return element;
}

// `path` and `data` are independent: a path refers to a package part, data carries the bytes
// inline, and leaving out both gives a picture with nothing to show. The alternative text "logo"
// returns as the second argument of the expected `LayoutContent::image`.
Element picture(std::string id, std::optional<std::string> path, SlideCore::SharedBytes data = nullptr) {
    Element element;
    element.id = std::move(id);
    element.kind = Element::Kind::image;
    element.frame = Rect{0, 0, 40, 30};
    SlideCore::Image image;
    if (path) image.path = *path;
    image.data = std::move(data);
    image.alternativeText = "logo";
    element.image = image;
    return element;
}

// Every call allocates its own buffer, so two results of equal length hold the same values at
// different addresses. The pointer comparisons below depend on that; the budget test uses only the
// length.
SlideCore::SharedBytes bytes(std::size_t count) {
    return std::make_shared<const SlideCore::Bytes>(count, std::uint8_t{7});
}

// Compares with a tolerance because rotation and scaling go through floating point, where exact
// equality would fail on rounding alone.
void expectPoint(const PM::LayoutTransform& transform, PM::LayoutPoint from, PM::LayoutPoint to) {
    const PM::LayoutPoint mapped = transform.apply(from);
    EXPECT_NEAR(mapped.x, to.x, 1e-9);
    EXPECT_NEAR(mapped.y, to.y, 1e-9);
}

TEST(ElementProjection, ElementWithoutFrameIsNamedInANoticeAndDrawsNothing) {
    Element unplaced = shape("A");
    unplaced.frame.reset();
    Element unnamed = shape("B");
    unnamed.frame.reset();
    // With an empty name the notice falls back to the element's id, so the second message starts
    // with "B" where the first uses "A name".
    unnamed.name = "";
    const PM::LayoutSlide slide = layoutSlide({unplaced, unnamed});
    EXPECT_TRUE(slide.nodes.empty());
    EXPECT_EQ(messages(slide, "layout.missingFrame"),
              (std::vector<std::string>{"A name の位置は未解決です。抽出テキストで内容を確認できます。",
                                        "B の位置は未解決です。抽出テキストで内容を確認できます。"}));
}

TEST(ElementProjection, FramesMustBeFiniteNonNegativeAndWithinRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero width is accepted but a negative one is not, and a NaN rotation is refused just like a
    // bad frame. The last two rows bracket the coordinate range: x = 1000001 is out, while x =
    // -1000000 is still in, with its right edge at 0.
    const struct {
        Rect frame;
        double rotation;
        bool accepted;
    } cases[] = {{{0, 0, 0, 10}, 0, true},
                 {{0, 0, -1, 10}, 0, false},
                 {{0, 0, 10, 10}, nan, false},
                 {{1000001, 0, 1, 1}, 0, false},
                 {{-1000000, 0, 1000000, 1}, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x << " " << c.frame.width << " " << c.rotation);
        Element element = shape("E");
        element.frame = c.frame;
        element.rotation = c.rotation;
        auto error = layoutError([&] { layoutSlide({element}); });
        // `!error` is true when the layout succeeded, so it must equal `accepted`. The message is
        // checked only for refused frames, and it names the element.
        EXPECT_EQ(!error, c.accepted);
        if (error) {
            EXPECT_EQ(error->description(), "レイアウトの座標が不正です: E");
        }
    }
}

TEST(ElementProjection, RotationAndFlipsTurnAboutTheFrameCentre) {
    Element turned = shape("A", {0, 0, 100, 50});
    turned.rotation = 90;
    turned.flipHorizontal = true;
    const PM::LayoutNode laidOut = node(layoutSlide({turned}), "A");
    // The size stays the unrotated 100 by 50; the turn is carried by the transform alone.
    EXPECT_EQ(laidOut.size, (PM::LayoutSize{100, 50}));
    // The centre is the fixed point of both the flip and the turn, so it maps to itself.
    expectPoint(laidOut.transform, {50, 25}, {50, 25});
    // Flipped, then turned clockwise about the centre.
    expectPoint(laidOut.transform, {0, 0}, {75, 75});
    // The flip is also reported separately from the transform, as a horizontal reflection for the
    // text.
    EXPECT_EQ(laidOut.textReflection, (PM::LayoutTextReflection{true, false}));
}

TEST(ElementProjection, GroupsMapTheirChildSpaceOntoTheirFrame) {
    Element child = textBox("C", "in a group");
    child.frame = Rect{10, 10, 20, 20};
    // Child space 100 by 100 lands on a 200 by 100 frame, so x is doubled and y is kept. The
    // child's corner (10, 10) goes to (120, 110), and the vertical flip about the group's middle,
    // y = 150, takes it to (120, 190). The opposite corner (30, 30) goes to (160, 130) and then to
    // (160, 170).
    Element flippedGroup = group("G", {100, 100, 200, 100}, Rect{0, 0, 100, 100}, {child});
    flippedGroup.flipVertical = true;
    const PM::LayoutSlide slide = layoutSlide({flippedGroup});
    ASSERT_EQ(slide.nodes.size(), 1u) << "a group has no node of its own";
    const PM::LayoutNode& laidOut = node(slide, "C");
    expectPoint(laidOut.transform, {0, 0}, {120, 190});
    expectPoint(laidOut.transform, {20, 20}, {160, 170});
    EXPECT_EQ(laidOut.textReflection, (PM::LayoutTextReflection{false, true})) << "the flip is inherited";
    ASSERT_TRUE(laidOut.textFrame);
    // The text frame carries its own origin transform, which has to include the group's mapping
    // too; otherwise the text would stay in child space while the box moved.
    EXPECT_EQ(laidOut.textFrame->originTransform.apply(0, 0), (PM::LayoutPoint{120, 190}));

    // A missing child frame and one of zero width are treated alike, since neither gives a scale
    // from child space to the group's frame. The child is dropped, and one notice is left for the
    // group.
    for (const std::optional<Rect>& childFrame : {std::optional<Rect>(), std::optional<Rect>(Rect{0, 0, 0, 100})}) {
        const PM::LayoutSlide unusable = layoutSlide({group("G", {0, 0, 10, 10}, childFrame, {child})});
        EXPECT_TRUE(unusable.nodes.empty());
        EXPECT_EQ(messages(unusable, "layout.group"),
                  std::vector<std::string>{"グループ内の座標領域が未解決のため描画できません。"});
    }
}

TEST(ElementProjection, PresetsDrawAsShapesOrPaths) {
    Element rounded = shape("R");
    rounded.geometry = SlideCore::ShapeGeometry("roundRect");
    Element unnamed = shape("U");
    unnamed.geometry.reset();
    Element ellipse = shape("E");
    ellipse.geometry = SlideCore::ShapeGeometry("ellipse");
    // Three outcomes side by side: "roundRect" becomes paths, "ellipse" maps to a built-in shape,
    // and a missing geometry falls back to a rectangle. Comparing the whole notice list also
    // proves that only the fallback is reported.
    const PM::LayoutSlide slide = layoutSlide({rounded, unnamed, ellipse});
    EXPECT_TRUE(std::holds_alternative<PM::LayoutContent::Paths>(node(slide, "R").content.value));
    EXPECT_EQ(node(slide, "U").content, PM::LayoutContent::shape(PM::LayoutShape::rectangle));
    EXPECT_EQ(node(slide, "E").content, PM::LayoutContent::shape(PM::LayoutShape::ellipse));
    EXPECT_EQ(slide.notices,
              (std::vector<PM::LayoutNotice>{{"layout.geometry", "図形形状未指定のため矩形を使います。", "S1", "U"}}));

    // An unknown preset does not abort the layout: the node remains, with the preset's name as its
    // placeholder label, and a notice gives the same name.
    Element unknown = shape("X");
    unknown.geometry = SlideCore::ShapeGeometry("noSuchPreset");
    const PM::LayoutSlide refused = layoutSlide({unknown});
    EXPECT_EQ(node(refused, "X").content, PM::LayoutContent::unsupported("noSuchPreset"));
    EXPECT_EQ(messages(refused, "layout.geometry"), std::vector<std::string>{"図形 noSuchPreset は未対応です。"});
}

TEST(ElementProjection, CustomGeometryDrawsItsPathsOrAPlaceholder) {
    SlideCore::CustomGeometry triangle;
    // The path has its own 10 by 10 coordinate space. "darken" is there to trigger the notice
    // about approximated shading.
    triangle.paths.push_back(SlideCore::GeometryPath{
        .width = 10,
        .height = 10,
        .fillMode = "darken",
        .commands = {SlideCore::PathCommand::move({"0", "0"}), SlideCore::PathCommand::line({"10", "0"}),
                     SlideCore::PathCommand::line({"0", "10"}), SlideCore::PathCommand::close()}});
    Element drawn = shape("D");
    drawn.customGeometry = triangle;
    Element broken = shape("B");
    broken.customGeometry = triangle;
    // Changes only this element's copy of the triangle. "nowhere" is neither a number nor a guide
    // the geometry defines, so the point cannot be evaluated.
    broken.customGeometry->paths[0].commands[1] = SlideCore::PathCommand::line({"nowhere", "0"});
    const PM::LayoutSlide slide = layoutSlide({drawn, broken});
    EXPECT_TRUE(std::holds_alternative<PM::LayoutContent::Paths>(node(slide, "D").content.value));
    // Both shapes carry a "darken" path, yet exactly one shading notice is expected on the slide.
    EXPECT_EQ(messages(slide, "layout.shapeFillApproximation"),
              std::vector<std::string>{"自由曲線のパス別の明暗は共通の塗りで近似します。"});
    EXPECT_EQ(node(slide, "B").content, PM::LayoutContent::unsupported("未対応の自由曲線"));
    // The start of this message is left open and only its ending is pinned, so the wording of the
    // underlying geometry failure can vary.
    const auto custom = messages(slide, "layout.customGeometry");
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_TRUE(custom[0].ends_with(" 説明枠を表示します。")) << custom[0];
}

TEST(ElementProjection, TableFrameThatDiffersFromItsGridIsReported) {
    // The columns add up to 60 + 40 = 100, so `extra` is the width by which the frame misses its
    // grid. A difference of 0.005 is tolerated and 0.02 is reported, which puts the tolerance
    // somewhere between them.
    for (const auto& [extra, reported] : {std::pair{0.005, false}, std::pair{0.02, true}}) {
        Element table = shape("T", {0, 0, 100 + extra, 20});
        table.kind = Element::Kind::table;
        table.table = SlideCore::Table{};
        table.table->columnWidths = {60, 40};
        table.table->rowHeights = {20};
        table.table->rows = {{SlideCore::TableCell{}, SlideCore::TableCell{}}};
        const PM::LayoutSlide slide = layoutSlide({table});
        EXPECT_EQ(messages(slide, "layout.tableExtent").size(), reported ? 1u : 0u) << extra;
        ASSERT_TRUE(slide.tables);
        EXPECT_EQ(slide.tables->at(0).width, 100) << "the grid's size is used either way";
        if (reported) {
            EXPECT_EQ(messages(slide, "layout.tableExtent")[0],
                      "表の外枠 100.02 × 20.0 pt と列幅・行高の合計 100.0 × 20.0 pt が一致しません。"
                      "原本の列幅・行高を使用します。");
        }
    }
}

TEST(ElementProjection, PicturesAreStoredOnceAndCountedAgainstTheBudget) {
    Presentation presentation = deck({slide("S1", {picture("A", "ppt/media/one.png"), picture("B", "ppt/media/one.png"),
                                                   picture("C", std::nullopt, bytes(5))})});
    SlideCore::SlideClone clone;
    // The clone is keyed by slide id, and its parts supply the bytes for the path that pictures A
    // and B share.
    clone.parts.emplace("ppt/media/one.png", bytes(10));
    presentation.slideClones.emplace("S1", clone);

    // The second limit is the total: 10 bytes for the shared part plus 5 inline make exactly 15,
    // which is still allowed. Counting the shared part once per picture would give 25 and fail
    // here.
    const PM::LayoutDocument document = layout(presentation, options(100, 15));
    EXPECT_EQ(document.assets.size(), 2u);
    EXPECT_EQ(document.assets.at("ppt/media/one.png").size(), 10u);
    EXPECT_EQ(document.assets.at("S1/C").size(), 5u) << "inline bytes are keyed by slide and element";
    EXPECT_EQ(node(document.slides[0], "B").content, PM::LayoutContent::image("ppt/media/one.png", "logo"));

    // One byte less than the 15 needed is enough to refuse the whole layout.
    auto error = layoutError([&] { layout(presentation, options(100, 14)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), "画像Dataの合計");
}

TEST(ElementProjection, EachPictureShownIsToldWithItsBytesAsItsNodeIsBuilt) {
    // A and B share a part, C has inline bytes and D has neither, so four pictures should lead to
    // three calls.
    Presentation presentation = deck({slide("S1", {picture("A", "ppt/media/one.png"), picture("B", "ppt/media/one.png"),
                                                   picture("C", std::nullopt, bytes(5)), picture("D", std::nullopt)})});
    SlideCore::SlideClone clone;
    clone.parts.emplace("ppt/media/one.png", bytes(10));
    presentation.slideClones.emplace("S1", clone);
    // Keeps raw addresses so that the test compares buffer identity; bytes copied into another
    // buffer would not match even with equal contents.
    std::vector<std::pair<std::string, const std::uint8_t*>> told;
    LayoutOptions telling = options();
    telling.pictureShown = [&](const std::string& key, const PM::SharedBytes& bytes) {
        told.emplace_back(key, bytes.bytes().data());
    };

    const PM::LayoutDocument document = layout(presentation, telling);

    // Each node's picture, the very bytes the document keeps; nothing for a picture without bytes.
    const auto kept = [&](const std::string& key) { return document.assets.at(key).bytes().data(); };
    // The shared part is listed twice because the callback runs per node, although the document
    // stores that asset once. The order is that of the elements on the slide.
    const std::vector<std::pair<std::string, const std::uint8_t*>> expected{
        {"ppt/media/one.png", kept("ppt/media/one.png")},
        {"ppt/media/one.png", kept("ppt/media/one.png")},
        {"S1/C", kept("S1/C")}};
    EXPECT_EQ(told, expected);
}

TEST(ElementProjection, DeclaredPictureSizeIsCheckedBeforeThePartIsRead) {
    // The part is declared but absent: reading it would fail with a missing part.
    Presentation presentation = deck({slide("S1", {picture("A", "ppt/media/huge.png")})});
    // The part map is empty and only the declaration is given, with a size of 1 << 30 bytes, or 1
    // GiB. The expected detail is the total size error, which shows that the declared size alone
    // decides.
    attachPackage(presentation, {}, {SlideCore::PackagePart{.path = "ppt/media/huge.png", .expandedSize = 1 << 30}});
    auto error = layoutError([&] { layout(presentation); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), "画像Dataの合計");
}

TEST(ElementProjection, APictureWithNeitherPartNorBytesIsLaidOutWithoutAnAsset) {
    // What the reader keeps of a picture whose image is missing: the renderer draws its placeholder.
    const PM::LayoutDocument document = layout(deck({slide("S1", {picture("A", std::nullopt)})}));
    // The content still holds the key "S1/A" although no asset exists under it, so whoever looks
    // up a picture's key in `assets` must cope with a miss.
    EXPECT_EQ(node(document.slides[0], "A").content, PM::LayoutContent::image("S1/A", "logo"));
    EXPECT_TRUE(document.assets.empty());
}

TEST(ElementProjection, InvalidCropFillsTheFrameWithTheWholePicture) {
    Element cropped = picture("A", std::nullopt, bytes(1));
    // Cropping 0.6 from the left and 0.5 from the right removes 1.1 of the width, leaving nothing
    // to show. The crop is then dropped and a notice recorded, whereas the valid crop of B passes
    // through silently.
    cropped.image->crop = SlideCore::ImageCrop{.left = 0.6, .right = 0.5};
    Element kept = picture("B", std::nullopt, bytes(1));
    kept.image->crop = SlideCore::ImageCrop{.top = 0.25};
    const PM::LayoutSlide slide = layoutSlide({cropped, kept});
    EXPECT_FALSE(node(slide, "A").imageCrop);
    // `LayoutImageCrop` takes the top edge first, so the 0.25 stands in the first position.
    EXPECT_EQ(node(slide, "B").imageCrop, (PM::LayoutImageCrop{0.25, 0, 0, 0}));
    EXPECT_EQ(messages(slide, "layout.imageCrop").size(), 1u);
}

TEST(ElementProjection, ContentWithoutLayoutShowsALabelledPlaceholder) {
    Element opaque = shape("O");
    opaque.kind = Element::Kind::opaque;
    // Without a name to use as the label, the placeholder falls back to a generic text.
    opaque.name = "";
    Element chart = shape("C");
    // Only the `chart` member is set and `kind` is left as `shape` made it, so the presence of a
    // chart is what selects the placeholder. Its label is the chart's title, or a fixed text when
    // there is none.
    chart.chart = SlideCore::Chart{};
    Element titled = shape("T");
    titled.chart = SlideCore::Chart{};
    titled.chart->title = "Sales";
    Element media = shape("M");
    media.media = std::vector<SlideCore::MediaReference>{SlideCore::MediaReference{}};
    const PM::LayoutSlide slide = layoutSlide({opaque, chart, titled, media});
    EXPECT_EQ(node(slide, "O").content, PM::LayoutContent::unsupported("未対応要素"));
    EXPECT_EQ(messages(slide, "layout.unsupported"), std::vector<std::string>{"opaque は説明枠で表示します。"});
    EXPECT_EQ(node(slide, "C").content, PM::LayoutContent::unsupported("未対応チャート"));
    EXPECT_EQ(node(slide, "T").content, PM::LayoutContent::unsupported("Sales"));
    EXPECT_EQ(messages(slide, "layout.media").size(), 1u);
    EXPECT_TRUE(findNode(slide, "M")) << "media elements are still laid out";
}

TEST(ElementProjection, ShapeWithoutFillOrStrokeIsReported) {
    Element bare = shape("A");
    bare.fill.reset();
    // The text box is there as a contrast: the full notice list holds an entry for A alone, so a
    // box with text is not reported.
    const PM::LayoutSlide slide = layoutSlide({bare, textBox("B", "text")});
    EXPECT_FALSE(node(slide, "A").fill);
    EXPECT_EQ(
        slide.notices,
        (std::vector<PM::LayoutNotice>{
            {"layout.appearance", "図形の塗りと線が未指定です。継承外観は未解決のため透明で表示します。", "S1", "A"}}));
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
