#include "SceneFixtures.hpp"

#include <Orvessa/PresentationModel/LayoutError.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace Orvessa::PresentationModel;
using SceneFixtures::node;
using SceneFixtures::slide;
using Kind = JSONDecodingError::Kind;

template <class T>
JSONDecodingError decodingError(const char* json) {
    try {
        decodeJSON<T>(JSONValue::parse(json));
    } catch (const JSONDecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded " << json;
    return JSONDecodingError(Kind::dataCorrupted, "");
}

TEST(LayoutError, TextsAppendTheDetailUnchanged) {
    EXPECT_STREQ(LayoutError::limitExceeded("描画ノード数").what(), "研究版の上限を超えました: 描画ノード数");
    EXPECT_STREQ(LayoutError::invalidGeometry("").what(), "レイアウトの座標が不正です: ");
    EXPECT_EQ(LayoutError::invalidGeometry("スライド寸法").detail(), "スライド寸法");
    EXPECT_EQ(LayoutError::unsupportedFormat().description(), "この研究版ではPPTXとPPTMを開けます。");
    EXPECT_EQ(LayoutError::unsupportedFormat().kind(), LayoutError::Kind::unsupportedFormat);
}

TEST(LayoutDocument, SchemaVersionIsTen) {
    EXPECT_EQ(LayoutDocument::currentSchemaVersion, 10);
    EXPECT_EQ(LayoutDocument{}.schemaVersion, 10);
}

TEST(LayoutSceneJSON, ADocumentReadsBackEqualFromItsText) {
    const LayoutDocument document = SceneFixtures::sampleDocument();
    const std::string text = writeJSON(encodeJSON(document));
    EXPECT_EQ(decodeJSON<LayoutDocument>(parseJSON(text)), document);
}

TEST(LayoutSceneJSON, ContentTakesOneCaseKeyWithItsPayloadObject) {
    const std::pair<LayoutContent, const char*> cases[] = {
        {LayoutContent::shape(LayoutShape::ellipse), R"({"shape":{"_0":"ellipse"}})"},
        {LayoutContent::image("A", "T"), R"({"image":{"assetID":"A","alternativeText":"T"}})"},
        {LayoutContent::unsupported("未対応チャート"), R"({"unsupported":{"_0":"未対応チャート"}})"},
        {LayoutContent::paths({}), R"({"paths":{"_0":[]}})"},
    };
    for (const auto& [content, json] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(encodeJSON(content), JSONValue::parse(json));
        EXPECT_EQ(decodeJSON<LayoutContent>(JSONValue::parse(json)), content);
    }
    const LayoutContent chart = LayoutContent::chart(SceneFixtures::barChart());
    EXPECT_EQ(encodeJSON(chart), JSONValue({{"chart", {{"_0", encodeJSON(SceneFixtures::barChart())}}}}));
    EXPECT_EQ(decodeJSON<LayoutContent>(encodeJSON(chart)), chart);
    EXPECT_EQ(decodeJSON<LayoutContent>(JSONValue::parse(R"({"shape":{"_0":"rectangle"},"other":1})")),
              LayoutContent::shape(LayoutShape::rectangle));
}

TEST(LayoutSceneJSON, ContentReadingFailures) {
    struct Case {
        const char* json;
        Kind kind;
        std::string path;
    };
    const Case cases[] = {
        {R"({"image":{"assetID":"a"}})", Kind::keyNotFound, "image"},
        {R"({"shape":{"_0":"rectangle"},"chart":{"_0":{}}})", Kind::typeMismatch, ""},
        {R"({"shape":{"_0":"rectangle"},"paths":{"_0":[]}})", Kind::typeMismatch, ""},
        {R"({})", Kind::typeMismatch, ""},
        {R"({"other":{}})", Kind::typeMismatch, ""},
        {R"({"shape":{}})", Kind::keyNotFound, "shape"},
        {R"({"shape":{"_0":"hexagon"}})", Kind::dataCorrupted, "shape._0"},
        {R"({"paths":{"_0":[{"commands":[{"arc":{}}],"fill":true,"stroke":true}]}})", Kind::typeMismatch,
         "paths._0[0].commands[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const JSONDecodingError error = decodingError<LayoutContent>(c.json);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.path(), c.path);
    }
    EXPECT_EQ(decodingError<LayoutContent>(R"({})").description(), "Invalid number of keys found, expected one.");
}

TEST(LayoutSceneJSON, AbsentOptionalsWriteNoKey) {
    const LayoutNode bare = node("n1");
    const JSONValue json = encodeJSON(bare);
    EXPECT_EQ(json.size(), 6u);
    for (const char* key : {"id", "sourceElementID", "name", "size", "transform", "content"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    const JSONValue read = JSONValue::parse(R"({
        "id": "n1", "sourceElementID": "n1", "name": "Shape n1",
        "size": {"width": 100, "height": 50},
        "transform": {"a": 1, "b": 0, "c": 0, "d": 1, "tx": 10, "ty": 20},
        "content": {"shape": {"_0": "ellipse"}}, "comment": "ignored"})");
    EXPECT_EQ(decodeJSON<LayoutNode>(read), node("n1", LayoutContent::shape(LayoutShape::ellipse)));

    const LayoutSlide plain = slide("s1");
    const JSONValue slideJSON = encodeJSON(plain);
    EXPECT_FALSE(slideJSON.contains("tables"));
    EXPECT_FALSE(slideJSON.contains("backgroundGradient"));
    EXPECT_EQ(decodeJSON<LayoutSlide>(slideJSON), plain);
}

TEST(LayoutSceneJSON, NoticesReadNullAsAbsentAndRequireTheirMessage) {
    const LayoutNotice notice =
        decodeJSON<LayoutNotice>(JSONValue::parse(R"({"code":"c","message":"m","slideID":null})"));
    EXPECT_EQ(notice, (LayoutNotice{"c", "m", std::nullopt, std::nullopt}));
    EXPECT_EQ(encodeJSON(notice), JSONValue::parse(R"({"code":"c","message":"m"})"));
    EXPECT_EQ(decodingError<LayoutNotice>(R"({"code":"c"})").kind(), Kind::keyNotFound);
    EXPECT_EQ(decodingError<LayoutNotice>(R"({"code":"c","message":null})").kind(), Kind::valueNotFound);
}

TEST(LayoutScene, EqualityTellsAbsentFromEmptyAndEveryMemberApart) {
    const LayoutNotice absent{"c", "m", "s", std::nullopt};
    const LayoutNotice empty{"c", "m", "s", ""};
    EXPECT_NE(absent, empty);
    EXPECT_EQ(absent, (LayoutNotice{"c", "m", "s", std::nullopt}));

    LayoutNode withFallback = node("n");
    withFallback.imageFallbackAssetID = "raster";
    EXPECT_NE(node("n"), withFallback);
    EXPECT_NE(LayoutContent::image("a", "one"), LayoutContent::image("a", "two"));

    LayoutDocument a = SceneFixtures::sampleDocument();
    LayoutDocument b = a;
    EXPECT_EQ(a, b);
    b.assets["image1"] = SharedBytes(std::vector<std::uint8_t>{0x89, 'P', 'N', 'X'});
    EXPECT_NE(a, b);
}

TEST(LayoutSceneJSON, AssetsAreBase64) {
    LayoutDocument document{.title = "t", .assets = {{"empty", SharedBytes()}, {"png", SharedBytes({0xFB, 0xFF})}}};
    const JSONValue json = encodeJSON(document);
    EXPECT_EQ(json["assets"], JSONValue::parse(R"({"empty":"","png":"+/8="})"));
    const LayoutDocument back = decodeJSON<LayoutDocument>(json);
    EXPECT_EQ(back, document);
    EXPECT_TRUE(back.assets.at("empty").empty());

    JSONValue broken = json;
    broken["assets"]["png"] = "+/8";
    try {
        decodeJSON<LayoutDocument>(broken);
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::dataCorrupted);
        EXPECT_EQ(error.path(), "assets.png");
    }
}

TEST(LayoutSceneJSON, ANonFiniteNumberCannotBeWritten) {
    LayoutDocument document{.title = "t", .slides = {slide("s", {node("a"), node("b")})}};
    document.slides[0].nodes[1].size.width = std::numeric_limits<double>::quiet_NaN();
    try {
        encodeJSON(document);
        ADD_FAILURE() << "encoded";
    } catch (const JSONEncodingError& error) {
        EXPECT_EQ(error.path(), "slides[0].nodes[1].size.width");
    }
}

}  // namespace
