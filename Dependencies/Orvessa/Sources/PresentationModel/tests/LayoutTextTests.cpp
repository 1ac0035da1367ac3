#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace Orvessa::PresentationModel;
using Kind = JSONDecodingError::Kind;

void expectNear(LayoutTransform actual, LayoutTransform expected) {
    const double tolerance = 1e-9;
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
    EXPECT_NEAR(actual.d, expected.d, tolerance);
    EXPECT_NEAR(actual.tx, expected.tx, tolerance);
    EXPECT_NEAR(actual.ty, expected.ty, tolerance);
}

void expectNear(LayoutPoint actual, LayoutPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

LayoutRun run(std::string text) {
    return {.text = std::move(text), .fontSize = 18, .color = LayoutColor::black};
}

TEST(LayoutTextFrame, PlacementFlipsAndTurnsAboutTheBoxCentre) {
    const LayoutSize sizes[] = {{200, 100}, {0, 0}, {1e-3, 7e5}};
    for (const auto size : sizes) {
        EXPECT_EQ(LayoutTextFrame{}.placement(size), LayoutTransform::identity);
    }
    const LayoutSize box{200, 100};
    const LayoutTextFrame mirrored{.flipHorizontal = true};
    EXPECT_EQ(mirrored.placement(box), (LayoutTransform{-1, 0, 0, 1, 200, 0}));
    EXPECT_EQ(mirrored.placement(box), LayoutTextReflection{.horizontal = true}.correction(box));
    EXPECT_EQ((LayoutTextFrame{.flipHorizontal = true, .flipVertical = true}.placement(box)),
              (LayoutTransform{-1, 0, 0, -1, 200, 100}));

    const LayoutTransform turned = LayoutTextFrame{.rotation = 90}.placement({100, 50});
    expectNear(turned.apply(0, 0), {75, -25});
    expectNear(turned.apply(50, 25), {50, 25});
}

TEST(LayoutTextFrame, TheBoxCentreStaysPutForEveryRotationAndFlip) {
    for (const double rotation : {0.0, 30.0, 90.0, 180.0, 270.0, -45.0, 1234.5}) {
        for (const bool flipHorizontal : {false, true}) {
            for (const bool flipVertical : {false, true}) {
                SCOPED_TRACE(std::to_string(rotation) + " " + std::to_string(flipHorizontal) + " " +
                             std::to_string(flipVertical));
                const LayoutTextFrame frame{LayoutTransform::translation(300, 40), rotation, flipHorizontal,
                                            flipVertical};
                expectNear(frame.placement({100, 50}).apply(50, 25), {350, 65});
            }
        }
    }
}

TEST(LayoutTextFrame, PlacementEqualsTheComposedTransforms) {
    const LayoutTransform origin{1.5, 0.25, -0.5, 2, 37, -12};
    const LayoutSize size{120, 45};
    for (const double rotation : {0.0, 17.0, 135.0}) {
        for (const bool flip : {false, true}) {
            const double fh = flip ? -1 : 1;
            const LayoutTransform composed = origin.multiplied(LayoutTransform::translation(60, 22.5))
                                                 .multiplied(LayoutTransform::rotation(rotation))
                                                 .multiplied(LayoutTransform::scale(fh, 1))
                                                 .multiplied(LayoutTransform::translation(-60, -22.5));
            expectNear(LayoutTextFrame{origin, rotation, flip, false}.placement(size), composed);
        }
    }
}

TEST(LayoutTextReflection, CorrectionMirrorsWithinTheBox) {
    const LayoutSize box{200, 100};
    EXPECT_EQ(LayoutTextReflection{}.correction(box), LayoutTransform::identity);
    EXPECT_EQ(LayoutTextReflection{}.correction({0, 0}), LayoutTransform::identity);
    const LayoutPoint corner = LayoutTextReflection{.horizontal = true, .vertical = true}.correction(box).apply(20, 10);
    EXPECT_EQ(corner, (LayoutPoint{180, 90}));
    EXPECT_EQ(LayoutTextReflection{.vertical = true}.correction(box).apply(20, 10), (LayoutPoint{20, 90}));
}

TEST(LayoutTextJSON, AbsentOptionalsWriteNoKeyAndReadBackEqual) {
    LayoutText text{.paragraphs = {{.runs = {run("Hello")}, .alignment = "l"}}, .verticalAlignment = "t", .wrap = true};
    const JSONValue plain = encodeJSON(text);
    EXPECT_FALSE(plain.contains("overflow"));
    EXPECT_FALSE(plain["paragraphs"][0].contains("endRun"));
    for (const char* key : {"fontFamily", "eastAsianFontFamily", "complexScriptFontFamily", "language"}) {
        EXPECT_FALSE(plain["paragraphs"][0]["runs"][0].contains(key)) << key;
    }
    EXPECT_EQ(decodeJSON<LayoutText>(plain), text);

    LayoutRun styled = run("見出し");
    styled.fontFamily = "Aptos";
    styled.eastAsianFontFamily = "游ゴシック";
    styled.language = "ja-JP";
    text.paragraphs.push_back({.runs = {styled},
                               .alignment = "ctr",
                               .lineSpacing = 1.2,
                               .lineSpacingValue = LayoutSpacing::percentage(1.2),
                               .spaceBeforeValue = LayoutSpacing::points(6),
                               .endRun = styled});
    text.overflow = LayoutTextOverflow{LayoutHorizontalTextOverflow::clip, LayoutVerticalTextOverflow::ellipsis};
    const JSONValue full = encodeJSON(text);
    EXPECT_EQ(full["overflow"], JSONValue::parse(R"({"horizontal":"clip","vertical":"ellipsis"})"));
    EXPECT_EQ(full["paragraphs"][1]["lineSpacingValue"], JSONValue::parse(R"({"percentage":{"_0":1.2}})"));
    EXPECT_EQ(decodeJSON<LayoutText>(full), text);
}

TEST(LayoutTextJSON, SpacingTakesExactlyOneCaseKey) {
    EXPECT_EQ(encodeJSON(LayoutSpacing::points(12)), JSONValue::parse(R"({"points":{"_0":12.0}})"));
    EXPECT_EQ(decodeJSON<LayoutSpacing>(JSONValue::parse(R"({"points":{"_0":12}})")), LayoutSpacing::points(12));
    EXPECT_EQ(decodeJSON<LayoutSpacing>(JSONValue::parse(R"({"percentage":{"_0":1.5}})")),
              LayoutSpacing::percentage(1.5));
    EXPECT_NE(LayoutSpacing::points(1.5), LayoutSpacing::percentage(1.5));
    for (const char* json : {R"({"points":{"_0":6},"percentage":{"_0":1}})", R"({})", R"({"pts":{"_0":6}})"}) {
        SCOPED_TRACE(json);
        try {
            decodeJSON<LayoutSpacing>(JSONValue::parse(json));
            ADD_FAILURE() << "decoded";
        } catch (const JSONDecodingError& error) {
            EXPECT_EQ(error.kind(), Kind::typeMismatch);
            EXPECT_EQ(error.description(), invalidCaseCountDescription);
        }
    }
}

TEST(LayoutTextJSON, OverflowWordsBelongToTheirDirection) {
    EXPECT_EQ(decodeJSON<LayoutTextOverflow>(JSONValue::parse(R"({"horizontal":"overflow","vertical":"ellipsis"})")),
              (LayoutTextOverflow{LayoutHorizontalTextOverflow::overflow, LayoutVerticalTextOverflow::ellipsis}));
    try {
        decodeJSON<LayoutTextOverflow>(JSONValue::parse(R"({"horizontal":"ellipsis","vertical":"clip"})"));
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::dataCorrupted);
        EXPECT_EQ(error.path(), "horizontal");
    }
}

TEST(LayoutTextJSON, EqualityTellsEveryMemberApart) {
    LayoutRun tinted = run("a");
    tinted.color.blue = 0.5;
    EXPECT_NE(run("a"), tinted);

    const LayoutParagraph bare{.runs = {run("a")}, .alignment = "l"};
    LayoutParagraph ended = bare;
    ended.endRun = run("");
    EXPECT_NE(bare, ended);

    LayoutRun unsized = run("a");
    unsized.fontSize = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(unsized, unsized);
}

}  // namespace
