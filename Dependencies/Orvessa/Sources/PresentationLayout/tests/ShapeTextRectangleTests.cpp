#include <Orvessa/PresentationLayout/DrawingTextRectangle.hpp>
#include <Orvessa/PresentationLayout/ShapeGeometryNotices.hpp>

#include <gtest/gtest.h>

#include "GeometryTestSupport.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::CustomGeometry;
using SlideCore::Rect;
namespace {

using PresentationModel::LayoutPath;
using PresentationModel::LayoutSize;
using PresentationModel::LayoutText;
using Testing::geometryFailure;
using Testing::Json;

struct Notice {
    std::string code;
    std::string message;
    std::string elementID;
    bool operator==(const Notice&) const = default;
};

/// Collects what the geometry steps report.
struct Notices {
    std::vector<Notice> list;
    GeometryNoticeSink sink() {
        return [this](std::string_view code, const std::string& message, const std::string& id) {
            list.push_back({std::string(code), message, id});
        };
    }
};

const LayoutText frameText{.top = 1, .left = 2, .bottom = 3, .right = 4};
constexpr std::string_view fallback = " 外枠と文字余白に基づいて配置します。";
const std::string unresolved = "図形固有の文字領域が未指定または未解決です。外枠と文字余白に基づいて配置します。";

std::string custGeom(std::string_view rect,
                     std::string_view ns = "http://schemas.openxmlformats.org/drawingml/2006/main") {
    return "<a:custGeom xmlns:a=\"" + std::string(ns) + "\"><a:avLst/><a:gdLst/>" + std::string(rect) +
           "<a:pathLst/></a:custGeom>";
}

Json definitionWithRect(std::vector<std::string> rect) {
    Json definition = Testing::rectangleDefinition();
    definition["rect"] = rect;
    return definition;
}

TEST(ShapeText, KeepsTheFrameInsetsOfPlainRectangles) {
    Notices notices;
    for (const std::optional<std::string>& preset :
         {std::optional<std::string>("rect"), std::optional<std::string>()}) {
        EXPECT_EQ(shapeText(frameText, {.id = "7", .preset = preset}, {100, 40}, {}, notices.sink()), frameText);
    }
    EXPECT_EQ(shapeText(std::nullopt, {.id = "7", .preset = "triangle"}, {100, 40}, {}, notices.sink()), std::nullopt);
    EXPECT_TRUE(notices.list.empty());
}

TEST(ShapeText, WidensTheInsetsToTheCustomTextRectangle) {
    const struct {
        std::string rect;
        LayoutText expected;
    } cases[] = {
        {"<a:rect l=\"0\" t=\"0\" r=\"w\" b=\"h\"/>", frameText},
        {"<a:rect l=\"wd4\" t=\"t\" r=\"r\" b=\"b\"/>", LayoutText{.top = 1, .left = 27, .bottom = 3, .right = 4}},
        // "half" is 20 points: a y for t and an x for r.
        {"<a:rect l=\"l\" t=\"half\" r=\"half\" b=\"b\"/>", LayoutText{.top = 21, .left = 2, .bottom = 3, .right = 84}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect);
        const CustomGeometry geometry{.guides = {{"half", "*/ h 1 2"}}, .rawXML = custGeom(c.rect)};
        Notices notices;
        EXPECT_EQ(shapeText(frameText, {.id = "9", .customGeometry = &geometry}, {100, 40}, {}, notices.sink()),
                  c.expected);
        EXPECT_TRUE(notices.list.empty());
    }
}

TEST(ShapeText, ReportsCustomTextRectanglesItCannotUse) {
    const std::string strict = "http://purl.oclc.org/ooxml/drawingml/main";
    const struct {
        CustomGeometry geometry;
        std::string message;
    } cases[] = {
        {{.rawXML = custGeom("")}, unresolved},
        {{.rawXML = "<a:prstGeom xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:rect l=\"0\" "
                    "t=\"0\" r=\"0\" b=\"0\"/></a:prstGeom>"},
         unresolved},
        {{.rawXML = custGeom("<rect l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>")}, unresolved},
        {{.rawXML = custGeom("<a:rect l=\"0\" t=\"0\" r=\"w\"/>", strict)},
         "自由曲線の文字領域の属性が不足しています。" + std::string(fallback)},
        {{.guides = {{"g", "val 1"}},
          .adjustments = {{"g", "val 2"}},
          .rawXML = custGeom("<a:rect l=\"0\" t=\"0\" r=\"w\" b=\"h\"/>")},
         "図形guide名が空または重複しています。" + std::string(fallback)},
        {{.guides = {{"w", "val 1"}}, .rawXML = custGeom("<a:rect l=\"0\" t=\"0\" r=\"w\" b=\"h\"/>")},
         "図形guide名が空または重複しています。" + std::string(fallback)},
        {{.rawXML = custGeom("<a:rect l=\"r\" t=\"0\" r=\"l\" b=\"h\"/>")},
         "図形の文字領域が不正です。" + std::string(fallback)},
        {{.rawXML = custGeom("<a:rect l=\"0\" t=\"0\" r=\"1e20\" b=\"h\"/>")},
         "図形の文字領域が不正です。" + std::string(fallback)},
        {{.rawXML = custGeom("<a:rect l=\"x\" t=\"0\" r=\"w\" b=\"h\"/>")},
         "図形guide x を解決できません。" + std::string(fallback)},
        {{.rawXML = "<a:custGeom xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"},
         "XMLの解析失敗 (custGeom文字領域): "},
        {{.rawXML = "<!DOCTYPE a [<!ENTITY e \"x\">]><a:custGeom/>"},
         "XMLの解析失敗 (custGeom文字領域): DTD / ENTITYは禁止です" + std::string(fallback)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry.rawXML.str());
        Notices notices;
        EXPECT_EQ(shapeText(frameText, {.id = "5", .customGeometry = &c.geometry}, {100, 40}, {}, notices.sink()),
                  frameText);
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_EQ(notices.list[0].code, "layout.shapeTextRegion");
        EXPECT_TRUE(notices.list[0].message.starts_with(c.message)) << notices.list[0].message;
        EXPECT_TRUE(notices.list[0].message.ends_with("外枠と文字余白に基づいて配置します。"));
        EXPECT_EQ(notices.list[0].elementID, "5");
    }
    // A custom geometry read from no XML has no text rectangle of its own.
    EXPECT_EQ(DrawingTextRectangle::custom(CustomGeometry{}, {10, 10}), std::nullopt);
}

TEST(ShapeText, CustomXMLIsReadUnderTheRawXMLLimits) {
    std::string nested;
    for (int i = 0; i < 127; ++i) nested += "<a:g>";
    for (int i = 0; i < 127; ++i) nested += "</a:g>";
    const CustomGeometry deepest{.rawXML = custGeom(nested + "<a:rect l=\"0\" t=\"0\" r=\"w\" b=\"h\"/>")};
    EXPECT_EQ(DrawingTextRectangle::custom(deepest, {10, 10}), (Rect{0, 0, 10, 10}));
    const CustomGeometry tooDeep{.rawXML = custGeom("<a:g>" + nested + "</a:g>")};
    EXPECT_EQ(geometryFailure([&] {
                  DrawingTextRectangle::custom(tooDeep, {10, 10});
              }),
              "研究版の上限を超えました: 継承XMLの深さ・要素数");
}

TEST(ShapeText, PresetTextRectanglesUseTheElementsAdjustValues) {
    Json adjustable = definitionWithRect({"inset", "t", "r", "b"});
    adjustable["adjustments"] = Json::array({Json::array({"adj", "val 10000"})});
    adjustable["guides"] = Json::array({Json::array({"inset", "*/ w adj 100000"})});
    const auto definitions = Testing::definitionsWith({{"adjustable", adjustable},
                                                       {"inverted", definitionWithRect({"r", "t", "l", "b"})},
                                                       {"three", definitionWithRect({"l", "t", "r"})}});
    const LayoutSize size{100, 40};
    EXPECT_EQ(DrawingTextRectangle::preset("adjustable", size, {}, definitions), (Rect{10, 0, 90, 40}));
    EXPECT_EQ(DrawingTextRectangle::preset("adjustable", size, {{"adj", "val 50000"}}, definitions),
              (Rect{50, 0, 50, 40}));
    EXPECT_EQ(geometryFailure([&] { DrawingTextRectangle::preset("inverted", size, {}, definitions); }),
              "図形の文字領域が不正です。");
    EXPECT_EQ(geometryFailure([&] { DrawingTextRectangle::preset("three", size, {}, definitions); }),
              "図形の文字領域の座標数が不正です。");
    EXPECT_EQ(geometryFailure([&] {
                  DrawingTextRectangle::preset("adjustable", size, {{"other", "val 1"}}, definitions);
              }),
              "図形の調整値 other は未対応または重複しています。");
    EXPECT_EQ(DrawingTextRectangle::preset("unknown", size, {}, definitions), std::nullopt);
}

TEST(ShapeText, UpArrowTextSitsInTheMirroredDownArrowRectangle) {
    // A down-arrow rectangle at y = 0, 30 points high, in a 100-point-high shape becomes y = 70.
    const auto definitions = Testing::definitionsWith({{"downArrow", definitionWithRect({"l", "t", "r", "381000"})}});
    EXPECT_EQ(DrawingTextRectangle::preset("upArrow", {50, 100}, {}, definitions), (Rect{0, 70, 50, 30}));
    Notices notices;
    EXPECT_EQ(shapeText(frameText, {.id = "u", .preset = "upArrow"}, {50, 100}, {}, notices.sink(), definitions),
              (LayoutText{.top = 71, .left = 2, .bottom = 3, .right = 4}));
    EXPECT_TRUE(notices.list.empty());
}

TEST(PresetPaths, TurnsFailuresAndShadingIntoNotices) {
    Json shaded = Testing::rectangleDefinition();
    shaded["paths"].push_back(shaded["paths"][0]);
    shaded["paths"][1]["fillMode"] = "darkenLess";
    const auto definitions = Testing::definitionsWith({{"shaded", shaded}});

    Notices notices;
    const auto paths = presetPaths("shaded", {10, 10}, {}, "s1", notices.sink(), definitions);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->size(), 2u);
    EXPECT_EQ(
        notices.list,
        (std::vector<Notice>{{"layout.shapeFillApproximation", "図形のパス別の明暗は共通の塗りで近似します。", "s1"}}));

    notices.list.clear();
    EXPECT_TRUE(presetPaths("filler0", {10, 10}, {}, "s2", notices.sink(), definitions));
    EXPECT_FALSE(presetPaths("unknown", {10, 10}, {}, "s3", notices.sink(), definitions));
    EXPECT_TRUE(notices.list.empty());

    EXPECT_FALSE(presetPaths("filler0", {10, 10}, {{"adj", "val 1"}}, "s4", notices.sink(), definitions));
    EXPECT_EQ(notices.list,
              (std::vector<Notice>{
                  {"layout.geometry", "図形の調整値 adj は未対応または重複しています。 説明枠を表示します。", "s4"}}));
}

TEST(PresetPaths, RefusedDefinitionsStopEvenPresetsDrawnByCode) {
    const auto refused = DrawingPresetDefinitions::decode(Testing::definitionsText({}, 187));
    const std::string expected =
        Testing::loadFailurePrefix + "標準図形の定義データの版・件数が不正です。 説明枠を表示します。";
    for (const auto& [preset, size] :
         {std::pair{"triangle", LayoutSize{100, 0}}, std::pair{"star5", LayoutSize{10, 10}}}) {
        SCOPED_TRACE(preset);
        Notices notices;
        EXPECT_FALSE(presetPaths(preset, size, {}, "t", notices.sink(), refused));
        EXPECT_EQ(notices.list, (std::vector<Notice>{{"layout.geometry", expected, "t"}}));
    }
    Notices notices;
    EXPECT_EQ(shapeText(frameText, {.id = "t", .preset = "triangle"}, {100, 40}, {}, notices.sink(), refused),
              frameText);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].message,
              Testing::loadFailurePrefix + "標準図形の定義データの版・件数が不正です。" + std::string(fallback));
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
