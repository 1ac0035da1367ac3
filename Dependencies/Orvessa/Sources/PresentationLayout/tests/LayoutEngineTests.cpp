/*
 * Checks the layout engine from two sides: presentations built in memory and laid out directly,
 * and package files opened from disk, either whole or one slide at a time. The in-memory tests
 * cover backgrounds, titles, notices and the limits on size and node count. The file tests write
 * to a temporary folder and compare `openSlide` with `open`, since a single slide must come out
 * just as it does in the full document. File age matters there: a file dated an hour back is read
 * in place, a fresh one is read whole first.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "LayoutTestSupport.hpp"
#include "PackageFixture.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

using SlideCore::Color;
using SlideCore::Fill;

// Builds a reader warning. Without a slide identifier it belongs to the whole file, and the
// resulting notice names no slide either.
SlideCore::SlideWarning warning(std::string message, std::string part, std::int64_t count,
                                std::optional<std::string> slideID = std::nullopt) {
    SlideCore::SlideWarning warning;
    warning.code = SlideCore::SlideWarning::Code::unsupportedContent;
    warning.part = std::move(part);
    warning.message = std::move(message);
    warning.count = count;
    if (slideID) warning.slideID = *slideID;
    return warning;
}

TEST(LayoutEngine, BuildsEverySlideWithBackgroundNotesAndTheReaderNotices) {
    Slide first = slide("S1", {textBox("T1", "Hello")});
    first.background = Fill::solid(Color::rgb("FF0000"));
    first.notes = SlideCore::TextBody::fromPlainText("Speak\nslowly");
    // Hidden and without a background: it must still be laid out, and falls back to white with a
    // notice.
    Slide hidden = slide("S2");
    hidden.isHidden = true;
    hidden.background.reset();
    Slide third = slide("S3");
    // A picture fill that names no image, so there is nothing to draw and white takes its place.
    third.background = Fill::picture({});
    Presentation presentation = deck({first, hidden, third});
    // The first two warnings are equal on purpose, to show that the engine does not merge them.
    attachPackage(presentation, {warning("読めない要素", "ppt/slides/slide1.xml", 2, "S1"),
                                 warning("読めない要素", "ppt/slides/slide1.xml", 2, "S1"),
                                 warning("無視しました", "content.xml", 0)});

    const PM::LayoutDocument document = layout(presentation);

    EXPECT_EQ(document.schemaVersion, 10);
    EXPECT_EQ(document.title, "fallback");
    ASSERT_EQ(document.slides.size(), 3u);
    EXPECT_EQ(document.slides[0].background, (PM::LayoutColor{1, 0, 0, 1}));
    EXPECT_EQ(document.slides[0].notes, "Speak\nslowly");
    EXPECT_EQ(document.slides[0].extractedText, "Hello");
    EXPECT_EQ(document.slides[0].size, (PM::LayoutSize{960, 540}));
    EXPECT_TRUE(document.slides[1].isHidden);
    EXPECT_EQ(document.slides[1].background, PM::LayoutColor::white);
    EXPECT_EQ(messages(document.slides[1], "layout.background"),
              std::vector<std::string>{"背景未指定のため白を使います。継承背景は未解決です。"});
    EXPECT_EQ(document.slides[2].background, PM::LayoutColor::white);
    // Exactly one notice, so the failed fill is not also reported as a missing background.
    ASSERT_EQ(document.slides[2].notices.size(), 1u);
    EXPECT_EQ(document.slides[2].notices[0],
              (PM::LayoutNotice{"layout.fill", "パターン・画像の塗りは未対応です。背景は白、要素は透明で代替します。",
                                "S3", std::nullopt}));

    // The text is built from the warning's message, part and count. The count is printed even when
    // it is 0, as the last expected notice shows.
    const PM::LayoutNotice repeated{"reader.unsupportedContent", "読めない要素 (ppt/slides/slide1.xml, 2件)", "S1",
                                    std::nullopt};
    const std::vector<PM::LayoutNotice> expected{
        repeated, repeated,
        PM::LayoutNotice{"reader.unsupportedContent", "無視しました (content.xml, 0件)", std::nullopt, std::nullopt}};
    EXPECT_EQ(document.notices, expected) << "reader notices are kept as they come, repeats included";
}

TEST(LayoutEngine, AStretchedPictureBackgroundIsTheSlidesFirstNode) {
    // Three variants of one picture fill: S1 stretched with a usable crop, S2 tiled, S3 with a
    // crop that leaves nothing.
    SlideCore::PictureFill stretched;
    stretched.image = SlideCore::PartReference{.relationshipID = "rId1", .path = "ppt/media/bg.png"};
    stretched.crop = SlideCore::ImageCrop{.top = 0.25};
    SlideCore::PictureFill tiled = stretched;
    tiled.isTiled = true;
    Slide first = slide("S1", {textBox("T1", "Over")});
    first.background = Fill::picture(stretched);
    Slide second = slide("S2");
    second.background = Fill::picture(tiled);
    SlideCore::PictureFill overCropped = stretched;
    // Left and right together cut away 0.6 + 0.5 = 1.1 of the width, so no part of the picture
    // would remain.
    overCropped.crop = SlideCore::ImageCrop{.left = 0.6, .right = 0.5};
    Slide third = slide("S3");
    third.background = Fill::picture(overCropped);
    Presentation presentation = deck({first, second, third});
    // The image bytes are attached under S1 only, yet S3 names the same path and is also expected
    // to get its picture node.
    SlideCore::SlideClone clone;
    clone.parts.emplace("ppt/media/bg.png", std::make_shared<const SlideCore::Bytes>(7, std::uint8_t{1}));
    presentation.slideClones.emplace("S1", clone);

    const PM::LayoutDocument document = layout(presentation);

    const PM::LayoutSlide& pictured = document.slides.at(0);
    // One node for the background and one for the text box, in painting order.
    ASSERT_EQ(pictured.nodes.size(), 2u);
    const PM::LayoutNode& background = pictured.nodes.front();
    EXPECT_EQ(background.content, PM::LayoutContent::image("ppt/media/bg.png", ""));
    EXPECT_EQ(background.size, pictured.size);
    EXPECT_EQ(background.transform, PM::LayoutTransform::identity);
    // The first value is the top edge, matching the crop of 0.25 set above.
    EXPECT_EQ(background.imageCrop, (PM::LayoutImageCrop{0.25, 0, 0, 0}));
    EXPECT_EQ(background.stroke, std::nullopt);
    EXPECT_EQ(pictured.nodes.back().id, "T1") << "the slide's elements are painted over it";
    // Assets are keyed by part path; seven bytes is the length given to the clone's part.
    EXPECT_EQ(document.assets.at("ppt/media/bg.png").size(), 7u);
    EXPECT_TRUE(messages(pictured, "layout.fill").empty());
    EXPECT_EQ(pictured.extractedText, "Over");

    // S2 falls back as an unsupported fill does: no node and one notice.
    EXPECT_TRUE(document.slides.at(1).nodes.empty()) << "a tiled picture is not stretched over the slide";
    EXPECT_EQ(messages(document.slides.at(1), "layout.fill").size(), 1u);

    const PM::LayoutSlide& overCroppedSlide = document.slides.at(2);
    ASSERT_EQ(overCroppedSlide.nodes.size(), 1u);
    EXPECT_FALSE(overCroppedSlide.nodes.front().imageCrop) << "an unusable crop shows the whole picture";
    EXPECT_EQ(messages(overCroppedSlide, "layout.imageCrop").size(), 1u);
}

// The file's fallback title is used only when the metadata has none at all. A title that is
// present but empty is kept as it is.
TEST(LayoutEngine, TitleIsTheMetadataTitleEvenWhenEmpty) {
    Presentation presentation = deck({});
    EXPECT_EQ(layout(presentation).title, "fallback");
    EXPECT_TRUE(layout(presentation).slides.empty());
    presentation.metadata.title = "";
    EXPECT_EQ(layout(presentation).title, "");
    presentation.metadata.title = "Quarterly";
    EXPECT_EQ(layout(presentation).title, "Quarterly");
}

TEST(LayoutEngine, RefusesNegativeLimitsBeforeAnySlide) {
    // Goes through the three limits one at a time. The conditional yields the chosen field itself,
    // so -1 is assigned to that field and the other two keep their values.
    for (int field = 0; field < 3; ++field) {
        LayoutOptions limits = options();
        (field == 0 ? limits.maxAssetBytes : field == 1 ? limits.maxNodes : limits.maxFileBytes) = -1;
        auto error = layoutError([&] { layout(deck({slide("S1")}), limits); });
        ASSERT_TRUE(error) << field;
        EXPECT_EQ(error->kind(), PM::LayoutError::Kind::limitExceeded);
        // The message speaks of the limits in general and does not name the field at fault.
        EXPECT_EQ(error->detail(), "上限には0以上を指定してください");
    }
}

TEST(LayoutEngine, SlideSizeMustBeFinitePositiveAndAtMostOneHundredThousand) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The bound itself is accepted and half a point more is refused. NaN needs its own cases
    // because every ordered comparison with it is false, so a test for "too small or too large"
    // alone would let it through.
    const struct {
        double width, height;
        bool accepted;
    } cases[] = {{100000, 100000, true}, {0, 540, false},   {-1, 540, false}, {960, 100000.5, false},
                 {infinity, 540, false}, {960, nan, false}, {nan, nan, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The deck has no slides, so the size is checked even when nothing would be drawn.
        Presentation presentation = deck({});
        presentation.size = {c.width, c.height};
        auto error = layoutError([&] { layout(presentation); });
        if (c.accepted) {
            EXPECT_FALSE(error);
        } else {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), PM::LayoutError::Kind::invalidGeometry);
            EXPECT_EQ(error->detail(), "スライド寸法");
        }
    }
}

TEST(LayoutEngine, NodeBudgetRunsOverTheWholeDocument) {
    // Each shape makes one node, two per slide and four in all. With a budget of 3, S1 leaves room
    // for one and S2 needs two.
    const Presentation presentation =
        deck({slide("S1", {shape("A"), shape("B")}), slide("S2", {shape("C"), shape("D")})});
    EXPECT_NO_THROW(layout(presentation, options(4)));
    auto error = layoutError([&] { layout(presentation, options(3)); });
    ASSERT_TRUE(error) << "each slide alone fits, the document does not";
    EXPECT_EQ(error->description(), "研究版の上限を超えました: 描画ノード数");

    // The slide is empty and adds no node, so it fits; the next line shows that a single shape no
    // longer does.
    EXPECT_NO_THROW(layout(deck({slide("S1")}), options(0))) << "a budget of 0 is a valid option";
    EXPECT_TRUE(layoutError([&] { layout(deck({slide("S1", {shape("A")})}), options(0)); }));
}

TEST(LayoutEngine, TwoSlidesWithOneIdentifierCannotBeLaidOut) {
    // This fails with the slide library's own error type, not with a `LayoutError`.
    EXPECT_THROW(layout(deck({slide("S1"), slide("S1")})), SlideCore::SlideError);
}

// Gives each test a fresh temporary folder and helpers that write files into it. The folder is
// removed afterwards, together with whatever the test left there.
class LayoutEngineOpen : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("layout-open-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Filler of an exact length that is no package. It serves to check the size limit: a file that
    // passes the limit then fails in the reader, so the error type tells which step refused it.
    // The name is fixed, so a second call overwrites the first file.
    std::filesystem::path fileOf(std::size_t size) {
        const auto path = folder_ / "deck.pptx";
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    // The file as one written an hour ago, whose identity can be trusted: the
    // preview then reads it in place instead of reading it whole first.
    static std::filesystem::path settled(const std::filesystem::path& path) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        return path;
    }

    std::filesystem::path written(const std::string& name, const SlideCore::Bytes& bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static LayoutOptions withMaxFileBytes(std::int64_t maxFileBytes) {
        LayoutOptions limits = options();
        limits.maxFileBytes = maxFileBytes;
        return limits;
    }

    std::filesystem::path folder_;
};

TEST_F(LayoutEngineOpen, FileOfExactlyTheLimitIsReadAndOneByteMoreIsRefused) {
    // 64 bytes against a limit of 64: the limit is inclusive.
    const auto path = fileOf(64);
    // Within the limit the bytes reach the reader, which does not know them.
    EXPECT_THROW(LayoutEngine::open(path, withMaxFileBytes(64)), SlideCore::SlideError);
    auto error = layoutError([&] { LayoutEngine::open(path, withMaxFileBytes(63)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "研究版の上限を超えました: 原本ファイルのサイズ");
}

TEST_F(LayoutEngineOpen, OneSlideOfAFileReadInPlaceKeepsTheFileLimit) {
    const auto path = settled(fileOf(64));
    // The same limits as for `open`, on a file old enough to be read in place, so that this path
    // cannot skip the size check.
    EXPECT_THROW(LayoutEngine::openSlide(path, 0, withMaxFileBytes(64)), SlideCore::SlideError);
    // Here -1 gives the file size error too, and not the message about negative limits that
    // `layout` gives.
    for (const std::int64_t limit : {63, -1}) {
        SCOPED_TRACE(limit);
        auto error = layoutError([&] { LayoutEngine::openSlide(path, 0, withMaxFileBytes(limit)); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->description(), "研究版の上限を超えました: 原本ファイルのサイズ");
    }
    EXPECT_THROW(LayoutEngine::openSlide(folder_ / "absent.pptx", 0, options()), std::system_error);
    // The folder exists but is no regular file, and fails with the same type as a missing one.
    EXPECT_THROW(LayoutEngine::openSlide(folder_, 0, options()), std::system_error);
}

TEST_F(LayoutEngineOpen, NegativeFileLimitFailsAsTheFileSize) {
    // The file is empty, yet its size of 0 is still above -1, so even the smallest file is refused
    // by the size check.
    auto error = layoutError([&] { LayoutEngine::open(fileOf(0), withMaxFileBytes(-1)); });
    ASSERT_TRUE(error) << "the size check comes before the check of the options";
    EXPECT_EQ(error->detail(), "原本ファイルのサイズ");
}

TEST_F(LayoutEngineOpen, MissingFilesAndFoldersFailWithTheFileError) {
    EXPECT_THROW(LayoutEngine::open(folder_ / "absent.pptx", options()), std::system_error);
    EXPECT_THROW(LayoutEngine::open(folder_, options()), std::system_error) << "only regular files are read";
}

// Three slides, each a text box whose only run is the slide number field; the
// last has a transition, which the reader notes.
SlideCore::ZIPWriter::Parts numberedDeck() {
    using namespace SlideCore::Testing;
    // Copied into strings so that `+` can join them with literals below.
    const std::string p(SlideCore::NS::p), a(SlideCore::NS::a), r(SlideCore::NS::r);
    std::string overrides, relationships, slideList;
    SlideCore::ZIPWriter::Parts parts;
    // The loop fills the slide parts and gathers the matching content types, relationships and
    // slide list entries. The package-wide parts after it need those texts complete.
    for (int number = 1; number <= 3; ++number) {
        const std::string name = "slide" + std::to_string(number) + ".xml";
        overrides += overrideEntry("/ppt/slides/" + name,
                                   "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
        relationships += relationshipEntry("rId" + std::to_string(number), r + "/slide", "slides/" + name);
        // Slide identifiers in this format start at 256, so the three slides get 256, 257 and 258.
        // The engine reports the last one as "258".
        slideList +=
            R"(<p:sldId id=")" + std::to_string(255 + number) + R"(" r:id="rId)" + std::to_string(number) + R"("/>)";
        // The text in the field is a bare #, so the right number can only come from counting
        // slides. The box is 1270000 by 635000 EMU, or 100 by 50 pt.
        parts["ppt/slides/" + name] = bytesOf(
            R"(<p:sld xmlns:p=")" + p + R"(" xmlns:a=")" + a +
            R"("><p:cSld><p:spTree><p:sp><p:nvSpPr><p:cNvPr id="2" name="N"/><p:cNvSpPr txBox="1"/><p:nvPr/>)"
            R"(</p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1270000" cy="635000"/></a:xfrm>)"
            R"(<a:prstGeom prst="rect"/></p:spPr><p:txBody><a:bodyPr/><a:p><a:fld id="{5C5F5A2E-8F1B-4C57-9E07-)"
            R"(3B6B2B6F1A10}" type="slidenum"><a:t>#</a:t></a:fld></a:p></p:txBody></p:sp></p:spTree></p:cSld>)" +
            (number == 3 ? R"(<p:transition/>)" : "") + "</p:sld>");
    }
    // Written after the loop because `overrides` must already list the three slides.
    parts["[Content_Types].xml"] = bytesOf(contentTypesXML(
        defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
        defaultEntry("xml", "application/xml") + overrideEntry("/ppt/presentation.xml", presentationType) + overrides));
    parts["_rels/.rels"] =
        bytesOf(relationshipsXML(relationshipEntry("rId1", officeDocumentType, "ppt/presentation.xml")));
    parts["ppt/presentation.xml"] =
        bytesOf(R"(<p:presentation xmlns:p=")" + p + R"(" xmlns:r=")" + r + R"("><p:sldIdLst>)" + slideList +
                R"(</p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/></p:presentation>)");
    parts["ppt/_rels/presentation.xml.rels"] = bytesOf(relationshipsXML(relationships));
    return parts;
}

// Uses one package under two names: the fresh file is read whole first, while the settled one is
// read in place. Both ways must match the full document.
TEST_F(LayoutEngineOpen, OneSlideIsLaidOutAsTheWholeDocumentLaysItOut) {
    const SlideCore::Bytes bytes = SlideCore::ZIPWriter::write(numberedDeck(), true);
    const auto path = written("numbered.pptx", bytes);
    const auto inPlace = settled(written("settled.pptx", bytes));
    const PresentationModel::LayoutDocument whole = LayoutEngine::open(path, options());
    ASSERT_EQ(whole.slides.size(), 3u);
    // Each of the three slides is opened from each of the two files.
    for (const auto& [index, source] : {std::pair<std::int64_t, std::filesystem::path>{0, path},
                                        {1, path},
                                        {2, path},
                                        {0, inPlace},
                                        {1, inPlace},
                                        {2, inPlace}}) {
        SCOPED_TRACE(source.filename().string() + " " + std::to_string(index));
        const auto one = LayoutEngine::openSlide(source, index, options());
        ASSERT_TRUE(one);
        ASSERT_EQ(one->slides.size(), 1u);
        // The number shown on a slide is part of its layout, so a slide opened alone must still
        // know its place among all three.
        EXPECT_EQ(one->slides[0], whole.slides[static_cast<std::size_t>(index)]) << "slide numbers count every slide";
        // The deck has no title of its own, so the file name without extension is used, and it
        // differs between the two files.
        EXPECT_EQ(one->title, source == path ? whole.title : "settled");
        EXPECT_EQ(one->notices, whole.notices) << "the reader's notices are the whole file's";
    }
    // Only the third slide has a transition, so the one notice belongs to it, and opening the
    // first slide alone reports it as well.
    ASSERT_EQ(whole.notices.size(), 1u);
    EXPECT_EQ(whole.notices[0].slideID, "258");
    // Three is one past the last index. An index outside the deck gives an empty result and does
    // not throw, whichever way the file is read.
    EXPECT_FALSE(LayoutEngine::openSlide(path, 3, options()));
    EXPECT_FALSE(LayoutEngine::openSlide(path, -1, options()));
    EXPECT_FALSE(LayoutEngine::openSlide(inPlace, 3, options()));
}

TEST_F(LayoutEngineOpen, OpeningOneSlideTellsHowManyPartsThePackageHolds) {
    const auto parts = numberedDeck();
    const auto path = written("numbered.pptx", SlideCore::ZIPWriter::write(parts, true));
    auto telling = options();
    std::vector<std::size_t> told;
    // Records each call, so the comparison below also fails if the callback runs twice or not at
    // all.
    telling.packageOpened = [&](std::size_t partCount) { told.push_back(partCount); };
    ASSERT_TRUE(LayoutEngine::openSlide(path, 1, telling));
    // Counts the whole package, not just the parts that the slide needs: three slides, the
    // presentation, two relationship parts and the content types make seven.
    EXPECT_EQ(told, std::vector<std::size_t>{parts.size()});
}

TEST_F(LayoutEngineOpen, AnotherSlidesDamagedPartDoesNotStopThisOne) {
    // Stored, so that one changed byte of the last slide's part fails its CRC.
    const SlideCore::Bytes intact = SlideCore::ZIPWriter::write(numberedDeck(), false);
    // The layout of the undamaged file is what the first slide is compared with.
    const PresentationModel::LayoutDocument whole = LayoutEngine::open(written("intact.pptx", intact), options());
    SlideCore::Bytes damaged = intact;
    const std::string transition = "<p:transition/>";
    // The tag can be found in the raw bytes only because the parts are stored without compression.
    // It occurs only in slide 3, and changing its `t` to `T` keeps every length and offset, so
    // just that part's checksum stops matching.
    const auto found = std::search(damaged.begin(), damaged.end(), transition.begin(), transition.end());
    ASSERT_NE(found, damaged.end());
    *(found + 3) = 'T';
    // Runs for both ways of reading, since a file that is read whole must be just as tolerant of
    // the damage.
    for (const auto& path : {written("damaged.pptx", damaged), settled(written("settled.pptx", damaged))}) {
        SCOPED_TRACE(path.filename().string());
        const auto first = LayoutEngine::openSlide(path, 0, options());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->slides.at(0), whole.slides[0]);
        // The intact file has one notice, about the third slide's transition. That slide cannot be
        // read here, so its notice is missing.
        EXPECT_TRUE(first->notices.empty()) << "the notices of what could be read";
        // Asking for the damaged slide itself fails, and so does opening the whole file; the
        // damage is tolerated only when the slide asked for does not need that part.
        EXPECT_THROW(LayoutEngine::openSlide(path, 2, options()), SlideCore::SlideError);
        EXPECT_THROW(LayoutEngine::open(path, options()), SlideCore::SlideError);
    }
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
