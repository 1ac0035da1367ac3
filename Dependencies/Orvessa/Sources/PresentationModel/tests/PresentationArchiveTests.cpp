#include "SceneFixtures.hpp"

#include <Orvessa/PresentationModel/PresentationArchive.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "NonFinite.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using SceneFixtures::node;
using SceneFixtures::slide;
using ErrorKind = PresentationArchiveError::Kind;

using NonFinite::infinity;
using NonFinite::nan;

constexpr PresentationArchiveLimits zeroLimits{0, 0, 0, 0, 0};
constexpr PresentationArchiveLimits roomyLimits{1 << 24, 1 << 20, 1 << 20, 1000, 100};

PresentationArchive emptyArchive() {
    return PresentationArchive(LayoutDocument{.title = "Empty"}, std::nullopt, {});
}

ArchivedSourceElement element(std::string id, std::vector<ArchivedSourceElement> children = {}) {
    return {id, "Element " + id, children.empty() ? "shape" : "group", false, std::move(children)};
}

/// Elements nested `levels` deep, top-level element first; ids "e1", "e2", ...
std::vector<ArchivedSourceElement> chain(int levels) {
    std::vector<ArchivedSourceElement> list;
    for (int level = levels; level >= 1; --level) list = {element("e" + std::to_string(level), std::move(list))};
    return list;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

/// The archive error `operation` throws; fails the test when it throws none.
PresentationArchiveError archiveError(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const PresentationArchiveError& error) {
        return error;
    }
    ADD_FAILURE() << "no archive error";
    return PresentationArchiveError::unsupportedVersion();
}

void expectError(const PresentationArchive& archive, const PresentationArchiveLimits& limits, ErrorKind kind,
                 const std::string& detail) {
    const PresentationArchiveError error = archiveError([&] { archive.validate(limits); });
    EXPECT_EQ(error.kind(), kind);
    EXPECT_EQ(error.detail(), detail);
}

void expectValid(const PresentationArchive& archive, const PresentationArchiveLimits& limits) {
    EXPECT_NO_THROW(archive.validate(limits));
}

TEST(PresentationArchiveError, TextsAppendTheDetailUnchanged) {
    EXPECT_STREQ(PresentationArchiveError::limit("負の上限").what(), "中間形式の上限を超えました: 負の上限");
    EXPECT_STREQ(PresentationArchiveError::invalid("ページIDの重複・欠落").what(),
                 "中間形式の情報が不正です: ページIDの重複・欠落");
    EXPECT_EQ(PresentationArchiveError::unsupportedVersion().description(),
              "中間形式またはレイアウトの版を読み取れません。");
}

TEST(PresentationArchive, AnEmptyArchiveValidatesWithZeroLimitsButItsTextIsNeverEmpty) {
    const PresentationArchive archive = emptyArchive();
    EXPECT_EQ(archive.format, "org.orvessa.presentation-scene");
    EXPECT_EQ(archive.formatVersion, 1);
    expectValid(archive, zeroLimits);
    const auto error = archiveError([&] { archive.encoded(zeroLimits); });
    EXPECT_EQ(error.kind(), ErrorKind::limit);
    EXPECT_STREQ(error.what(), "中間形式の上限を超えました: JSONサイズ");
}

TEST(PresentationArchive, VersionsAreCheckedFirst) {
    const PresentationArchiveLimits negative{-1, -1, -1, -1, -1};
    const std::function<void(PresentationArchive&)> unreadable[] = {
        [](PresentationArchive& a) { a.formatVersion = 2; },
        [](PresentationArchive& a) { a.format = "org.orvessa.other"; },
        [](PresentationArchive& a) { a.layout.schemaVersion = 0; },
        [](PresentationArchive& a) { a.layout.schemaVersion = 11; },
    };
    for (const auto& change : unreadable) {
        PresentationArchive archive = emptyArchive();
        change(archive);
        EXPECT_EQ(archiveError([&] { archive.validate(negative); }).kind(), ErrorKind::unsupportedVersion);
    }
    for (const std::int64_t schema : {1, 10}) {
        PresentationArchive archive = emptyArchive();
        archive.layout.schemaVersion = schema;
        expectValid(archive, zeroLimits);
    }
}

TEST(PresentationArchive, NegativeLimitsAndSlideCounts) {
    const PresentationArchive archive = emptyArchive();
    const PresentationArchiveLimits eachNegative[] = {
        {-1, 0, 0, 0, 0}, {0, -1, 0, 0, 0}, {0, 0, -1, 0, 0}, {0, 0, 0, -1, 0}, {0, 0, 0, 0, -1}};
    for (const auto& limits : eachNegative) {
        const auto error = archiveError([&] { archive.validate(limits); });
        EXPECT_STREQ(error.what(), "中間形式の上限を超えました: 負の上限");
    }

    PresentationArchiveLimits twoSlides = roomyLimits;
    twoSlides.maxSlides = 2;
    PresentationArchive threeSlides = emptyArchive();
    threeSlides.layout.slides = {slide("1"), slide("2"), slide("3")};
    expectError(threeSlides, twoSlides, ErrorKind::limit, "ページ数");
    PresentationArchive threeSourceSlides = emptyArchive();
    threeSourceSlides.layout.slides = {slide("1"), slide("2")};
    threeSourceSlides.sourceSlides = {{.id = "1"}, {.id = "2"}, {.id = "3"}};
    expectError(threeSourceSlides, twoSlides, ErrorKind::limit, "ページ数");
    threeSourceSlides.sourceSlides.pop_back();
    expectValid(threeSourceSlides, twoSlides);
}

TEST(PresentationArchive, SourceSizeComesBeforeItsNameAndType) {
    PresentationArchiveLimits limits = roomyLimits;
    limits.maxSourceBytes = 3;
    PresentationArchive archive = emptyArchive();
    archive.source = ArchivedPresentationSource{"deck.pptx", "application/pdf", SharedBytes(bytesOf("PK\3\4"))};
    archive.source->fileName = "folder/deck.pptx";
    expectError(archive, limits, ErrorKind::limit, "原本サイズ");

    archive.source->data = SharedBytes(bytesOf("PK\3"));
    struct Case {
        std::string fileName;
        std::string mediaType;
        bool valid;
    };
    const Case cases[] = {
        {"deck.pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation", true},
        {"決算 2026.pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12", true},
        {"folder/deck.pptx", "x", false},
        {"deck.pptx/", "x", false},
        {"/", "x", false},
        {"", "x", false},
        {"deck.pptx", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName + " " + c.mediaType);
        archive.source->fileName = c.fileName;
        archive.source->mediaType = c.mediaType;
        if (c.valid) {
            expectValid(archive, limits);
        } else {
            expectError(archive, limits, ErrorKind::invalid, "原本の名前・形式");
        }
    }
}

TEST(PresentationArchive, AssetsNeedAnIDAndTheirSumMayReachTheLimit) {
    PresentationArchiveLimits limits = roomyLimits;
    limits.maxAssetBytes = 10;
    PresentationArchive archive = emptyArchive();
    archive.layout.assets = {{"a", SharedBytes(bytesOf("12345"))}, {"b", SharedBytes(bytesOf("12345"))}};
    expectValid(archive, limits);
    archive.layout.assets["c"] = SharedBytes(bytesOf("1"));
    expectError(archive, limits, ErrorKind::limit, "素材サイズ");

    PresentationArchive unnamed = emptyArchive();
    unnamed.layout.assets = {{"", SharedBytes()}};
    expectError(unnamed, limits, ErrorKind::invalid, "素材ID");
}

TEST(PresentationArchive, SlideAndNodeChecks) {
    struct Case {
        const char* name;
        std::function<void(LayoutSlide&)> change;
        std::optional<std::string> detail;  // none: valid
    };
    const Case cases[] = {
        {"slide 100000 wide", [](LayoutSlide& s) { s.size.width = 100000; }, std::nullopt},
        {"slide 0 wide", [](LayoutSlide& s) { s.size.width = 0; }, "ページ寸法"},
        {"slide 100000.5 wide", [](LayoutSlide& s) { s.size.width = 100000.5; }, "ページ寸法"},
        {"slide NaN high", [](LayoutSlide& s) { s.size.height = nan; }, "ページ寸法"},
        {"empty slide id", [](LayoutSlide& s) { s.id.clear(); }, "ページIDの重複・欠落"},
        {"node 0 x 0",
         [](LayoutSlide& s) {
             s.nodes[0].size = {0, 0};
         },
         std::nullopt},
        {"node width -1", [](LayoutSlide& s) { s.nodes[0].size.width = -1; }, "ノード寸法・変換"},
        {"node NaN transform", [](LayoutSlide& s) { s.nodes[1].transform.c = nan; }, "ノード寸法・変換"},
        {"node infinite ty", [](LayoutSlide& s) { s.nodes[1].transform.ty = infinity; }, "ノード寸法・変換"},
        {"node id twice", [](LayoutSlide& s) { s.nodes[1].id = s.nodes[0].id; }, "ノードIDの重複・欠落"},
        {"empty node id", [](LayoutSlide& s) { s.nodes[1].id.clear(); }, "ノードIDの重複・欠落"},
        {"stroke width -0", [](LayoutSlide& s) { s.nodes[0].stroke = LayoutStroke{.width = -0.0}; }, std::nullopt},
        {"stroke width -0.5", [](LayoutSlide& s) { s.nodes[0].stroke = LayoutStroke{.width = -0.5}; }, "線幅・破線"},
        {"infinite dash",
         [](LayoutSlide& s) {
             s.nodes[0].stroke = LayoutStroke{.width = 1, .dash = {1, infinity}};
         },
         "線幅・破線"},
        {"text scale at its bounds",
         [](LayoutSlide& s) {
             s.nodes[0].size = {1, 1};
             s.nodes[0].textScale = LayoutSize{0.000001, 1000000};
         },
         std::nullopt},
        {"text scale beyond the node",
         [](LayoutSlide& s) {
             s.nodes[0].size = {2, 1};
             s.nodes[0].textScale = LayoutSize{1000000, 1};
         },
         "文字のグループ倍率"},
        {"text scale too small",
         [](LayoutSlide& s) {
             s.nodes[0].textScale = LayoutSize{1e-7, 1};
         },
         "文字のグループ倍率"},
        {"sharp shadow", [](LayoutSlide& s) { s.nodes[0].shadow = LayoutShadow{.blur = 0}; }, std::nullopt},
        {"negative blur", [](LayoutSlide& s) { s.nodes[0].shadow = LayoutShadow{.blur = -1}; }, "影"},
        {"infinite shadow offset", [](LayoutSlide& s) { s.nodes[0].shadow = LayoutShadow{.offsetX = infinity}; }, "影"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PresentationArchive archive = emptyArchive();
        archive.layout.slides = {slide("1", {node("a"), node("b")}), slide("2", {node("a")})};
        c.change(archive.layout.slides[0]);
        if (c.detail) {
            expectError(archive, roomyLimits, ErrorKind::invalid, *c.detail);
        } else {
            expectValid(archive, roomyLimits);
        }
    }

    PresentationArchive twice = emptyArchive();
    twice.layout.slides = {slide("1"), slide("1")};
    const auto error = archiveError([&] { twice.validate(roomyLimits); });
    EXPECT_STREQ(error.what(), "中間形式の情報が不正です: ページIDの重複・欠落");
}

TEST(PresentationArchive, NodesAreCountedBeforeTheyAreChecked) {
    PresentationArchiveLimits limits = roomyLimits;
    limits.maxNodes = 5;
    PresentationArchive archive = emptyArchive();
    archive.layout.slides = {slide("1", {node("a"), node("b"), node("c")}),
                             slide("2", {node("a"), node("b"), node("c")})};
    archive.layout.slides[1].nodes[2].id.clear();  // the sixth node is broken as well
    expectError(archive, limits, ErrorKind::limit, "ノード数");

    // Layout nodes and source elements are counted apart.
    limits.maxNodes = 4;
    PresentationArchive balanced = emptyArchive();
    balanced.layout.slides = {slide("1", {node("a"), node("b")}), slide("2", {node("a"), node("b")})};
    balanced.sourceSlides = {{.id = "1", .elements = {element("x", {element("y")})}},
                             {.id = "2", .elements = {element("x"), element("y")}}};
    expectValid(balanced, limits);
    balanced.sourceSlides[1].elements.push_back(element("z"));
    expectError(balanced, limits, ErrorKind::limit, "原本ノード数");
}

TEST(PresentationArchive, SourceOutlineDepthAndIdentifiers) {
    PresentationArchive archive = emptyArchive();
    archive.sourceSlides = {{.id = "1", .elements = chain(128)}};
    expectValid(archive, roomyLimits);
    archive.sourceSlides = {{.id = "1", .elements = chain(129)}};
    expectError(archive, roomyLimits, ErrorKind::limit, "原本の階層深さ");

    archive.sourceSlides = {{.id = "1", .elements = {element("x", {element("y", {element("x")})})}}};
    expectError(archive, roomyLimits, ErrorKind::invalid, "原本要素ID");
    archive.sourceSlides = {{.id = "1", .elements = {element("x")}}, {.id = "2", .elements = {element("x")}}};
    expectValid(archive, roomyLimits);
    archive.sourceSlides[1].id = "1";
    expectError(archive, roomyLimits, ErrorKind::invalid, "原本ページID");
    archive.sourceSlides[1].id.clear();
    expectError(archive, roomyLimits, ErrorKind::invalid, "原本ページID");
}

PresentationArchive fullArchive() {
    ArchivedSourceSlide first{.id = "256",
                              .name = "Title",
                              .layoutPart = "ppt/slideLayouts/slideLayout1.xml",
                              .elements = {element("2"), element("3", {element("4"), element("5")})},
                              .propertiesJSON = SharedBytes(bytesOf(R"({"id":"256"})"))};
    ArchivedSourceSlide second{.id = "257", .name = "Chart", .elements = {element("2")}};
    return PresentationArchive(SceneFixtures::sampleDocument(),
                               ArchivedPresentationSource{"deck.pptx",
                                                          "application/vnd.openxmlformats-officedocument."
                                                          "presentationml.presentation",
                                                          SharedBytes(bytesOf("PK\3\4 deck bytes"))},
                               {first, second});
}

TEST(PresentationArchive, EncodedTextReadsBackEqualWithSortedKeys) {
    const PresentationArchive archive = fullArchive();
    const std::vector<std::uint8_t> bytes = archive.encoded(roomyLimits);
    EXPECT_EQ(PresentationArchive::decode(bytes, roomyLimits), archive);

    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind(R"({"format":"org.orvessa.presentation-scene","formatVersion":1,"layout":{)", 0), 0u);
    const auto source = text.find(R"(,"source":{"data":"UEsDBCBkZWNrIGJ5dGVz","fileName":"deck.pptx",)");
    const auto sourceSlides = text.find(R"(,"sourceSlides":[{"elements":[{"children":[],"id":"2","isTextBox":false,)"
                                        R"("kind":"shape","name":"Element 2"})");
    EXPECT_NE(source, std::string::npos);
    EXPECT_NE(sourceSlides, std::string::npos);
    EXPECT_LT(source, sourceSlides);

    // Exactly the text's size is allowed; one byte less is not.
    PresentationArchiveLimits tight = roomyLimits;
    tight.maxEncodedBytes = std::int64_t(bytes.size());
    EXPECT_EQ(archive.encoded(tight), bytes);
    EXPECT_EQ(PresentationArchive::decode(bytes, tight), archive);
    tight.maxEncodedBytes -= 1;
    EXPECT_EQ(archiveError([&] { archive.encoded(tight); }).detail(), "JSONサイズ");
    EXPECT_EQ(archiveError([&] { PresentationArchive::decode(bytes, tight); }).detail(), "JSONサイズ");
}

TEST(PresentationArchive, DecodeChecksSizeBeforeReadingAndValidatesWhatItRead) {
    PresentationArchiveLimits negative = roomyLimits;
    negative.maxEncodedBytes = -1;
    for (const auto& input : {std::vector<std::uint8_t>{}, bytesOf("not JSON at all")}) {
        const auto error = archiveError([&] { PresentationArchive::decode(input, negative); });
        EXPECT_EQ(error.detail(), "JSONサイズ");
    }

    JSONValue json = encodeJSON(emptyArchive());
    json["format"] = "org.orvessa.presentation-scene-2";
    EXPECT_EQ(archiveError([&] { PresentationArchive::decode(bytesOf(json.dump()), roomyLimits); }).kind(),
              ErrorKind::unsupportedVersion);

    JSONValue missing = encodeJSON(emptyArchive());
    missing.erase("sourceSlides");
    try {
        PresentationArchive::decode(bytesOf(missing.dump()), roomyLimits);
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), JSONDecodingError::Kind::keyNotFound);
    }

    JSONValue sourceNull = encodeJSON(emptyArchive());
    sourceNull["source"] = nullptr;
    EXPECT_EQ(PresentationArchive::decode(bytesOf(sourceNull.dump()), roomyLimits), emptyArchive());

    JSONValue badBase64 = encodeJSON(fullArchive());
    badBase64["source"]["data"] = "UEsDB!==";
    EXPECT_THROW(PresentationArchive::decode(bytesOf(badBase64.dump()), roomyLimits), JSONDecodingError);

    const std::string broken = "{\"format\":";
    EXPECT_THROW(PresentationArchive::decode(bytesOf(broken), roomyLimits), JSONDecodingError);
}

/// Archive text whose one source slide holds a chain of `levels` elements, written without building the values.
std::string nestedOutline(int levels) {
    std::string text = R"({"format":"org.orvessa.presentation-scene","formatVersion":1,)"
                       R"("layout":{"schemaVersion":10,"title":"","slides":[],"assets":{},"notices":[]},)"
                       R"("sourceSlides":[{"id":"1","name":"","elements":)";
    for (int level = 1; level <= levels; ++level) {
        text += R"([{"id":"e)" + std::to_string(level) + R"(","name":"","kind":"group","isTextBox":false,"children":)";
    }
    text += "[]";
    for (int level = 1; level <= levels; ++level) text += "}]";
    return text + "}]}";
}

TEST(PresentationArchive, DecodingBoundsTheOutlineDepthWhileReading) {
    PresentationArchiveLimits limits = roomyLimits;
    limits.maxEncodedBytes = std::numeric_limits<std::int64_t>::max();
    const PresentationArchive deepest = PresentationArchive::decode(bytesOf(nestedOutline(128)), limits);
    const ArchivedSourceElement* innermost = &deepest.sourceSlides[0].elements.at(0);
    while (!innermost->children.empty()) innermost = &innermost->children.at(0);
    EXPECT_EQ(innermost->id, "e128");

    for (const int levels : {129, 200}) {
        SCOPED_TRACE(levels);
        const auto error = archiveError([&] { PresentationArchive::decode(bytesOf(nestedOutline(levels)), limits); });
        EXPECT_EQ(error.kind(), ErrorKind::limit);
        EXPECT_EQ(error.detail(), "原本の階層深さ");
    }
    // A hostile file fails cleanly, without exhausting the stack.
    EXPECT_ANY_THROW(PresentationArchive::decode(bytesOf(nestedOutline(100000)), limits));
}

}  // namespace
