// The preview program over documents built in code: arguments, the slide and
// its scale, the two files written, the notice count, and every failure
// leaving no report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <SlideCore/ZIPWriter.hpp>
#include <Orvessa/PresentationRendering/RenderError.hpp>
#include <Platform/Files.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include "PackageFixture.hpp"
#include "RenderFixtures.hpp"
#include "TavolinPreview/Preview.hpp"

namespace TavolinPreview {
namespace {

namespace fs = std::filesystem;
using Orvessa::PresentationModel::LayoutContent;
using Orvessa::PresentationModel::LayoutDocument;
using Orvessa::PresentationModel::LayoutNode;
using Orvessa::PresentationModel::LayoutNotice;
using Orvessa::PresentationModel::LayoutSize;
using Orvessa::PresentationModel::LayoutSlide;

// Exercises the preview at two levels. Tests that need control over the laid-out document call
// `Preview::run` in this process with a stub opener returning a `LayoutDocument` built here; tests
// of reading, error wording, environment and exit status write a package to disk and start the
// real program through `runProgram`. Either way the results are judged from outside, by the files
// left in a temporary folder that is deleted when its object goes out of scope. Where a notice
// count or image may vary with the machine, a test compares two runs instead of expecting a fixed
// value.
class Folder {
public:
    // `mkdtemp` overwrites the six X characters in place with a unique suffix and creates the
    // folder, so the pattern has to be a mutable string and the path is taken from its result.
    Folder() {
        std::string pattern = (Platform::temporaryFolder() / "preview-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // Deletes the folder with everything in it, so files must be read before the object goes out
    // of scope. Pass a Folder by reference: a copy would hold the same path and delete it too.
    ~Folder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Names of the direct entries, subfolders included. Directory iteration has no defined order,
    // so the names are sorted to let tests compare whole lists; a stray temporary file left by a
    // run would show up here as an extra name.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty string, not as an error. For an image this
// surfaces in `pngSize`, whose `at` throws on text that is too short.
std::string read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Width and height from the PNG's header.
LayoutSize pngSize(const std::string& png) {
    // Reads four bytes, most significant first. The width 1280 is stored as 00 00 05 00, and 5 <<
    // 8 gives 1280. The cast to unsigned char matters for bytes of 0x80 and above: 720 ends in
    // 0xD0, which as a signed char would widen to 0xFFFFFFD0 and spoil the upper bits.
    auto word = [&](std::size_t at) {
        return static_cast<double>((static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at))) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at + 1))) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at + 2))) << 8) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at + 3))));
    };
    // The header's numbers begin after the 8-byte signature and the 4-byte length and 4-byte type
    // of the first chunk: 8 + 4 + 4 = 16 for the width, and 4 more for the height.
    return {word(16), word(20)};
}

// A slide without nodes or notices, so by itself it adds no text box to the report.
LayoutSlide slide(const std::string& id, LayoutSize size) {
    LayoutSlide result;
    result.id = id;
    result.size = size;
    return result;
}

// The tests count notices and do not look at their text, so one message serves all; only the code
// differs.
LayoutNotice notice(const std::string& code) {
    return {code, "お知らせ", std::nullopt, std::nullopt};
}

// A hidden first slide with an unsupported element (one render notice) and a
// visible second one, with two document notices and one slide notice.
LayoutDocument deck() {
    // The totals the tests rely on: slide 0 gives 2 document + 1 slide + 1 render notice = 4,
    // slide 1 gives 2 before the renderer adds its own. A change here shifts those expected
    // counts.
    LayoutDocument document;
    LayoutSlide first = slide("s1", {960, 540});
    first.isHidden = true;
    LayoutNode video;
    video.id = "n1";
    video.sourceElementID = "sp1";
    video.size = {100, 50};
    video.content = LayoutContent::unsupported("動画");
    first.nodes.push_back(video);
    first.notices.push_back(notice("layout.media"));
    // The list takes a copy of `first`, so its node and notice have to be added before this line.
    document.slides = {first, slide("s2", {300, 200})};
    // The same code twice on purpose: a report that merged repeated notices would count 3 instead
    // of 4 for slide 0.
    document.notices = {notice("reader.a"), notice("reader.a")};
    return document;
}

// Stands in for the layout engine: it ignores what is at the path and returns `document`, counting
// its calls so that tests can tell whether a run got as far as opening the input.
struct Opener {
    LayoutDocument document = deck();
    int calls = 0;
    Preview::DocumentOpener function() {
        // Captures `this`, so the Opener must outlive the returned function. The document is
        // copied at call time, which lets a test alter `document` up to the moment of the run.
        return [this](const fs::path& path, const Orvessa::PresentationLayout::LayoutOptions& options) {
            ++calls;
            // The tests pass the relative "deck.pptx", so this holds only if the run has resolved
            // the path before calling the opener.
            EXPECT_TRUE(path.is_absolute());
            EXPECT_EQ(options.maxNodes, 100'000);
            return document;
        };
    }
};

// No deck.pptx is ever created for these runs, since the stub opener does not read it. The output
// path lies in the test's own folder, where `files` will see whatever the run writes.
std::vector<std::string> arguments(const Folder& folder, const std::string& index) {
    return {"TavolinPreview", "deck.pptx", index, (folder.path() / "out.png").string()};
}

TEST(Preview, TheSlideIndexIsASignedDecimalInteger) {
    // A negative index such as -3 must parse: whether a slide exists there is decided later,
    // against the opened document. The last entry is the largest 64-bit value; one more is among
    // the refused texts below.
    for (const auto& [text, index] : std::vector<std::pair<std::string, std::int64_t>>{
             {"0", 0}, {"+1", 1}, {"-0", 0}, {"-3", -3}, {"9223372036854775807", INT64_MAX}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Preview::parseArguments({"p", "in.pptx", text, "out.png"}).slideIndex, index);
    }
    // Texts that lenient number parsers accept in whole or in part: surrounding blanks, a
    // fraction, hexadecimal, a bare or double sign, an exponent, a digit outside ASCII, and 2^63,
    // which is one past the 64-bit range.
    for (const char* text : {" 1", "1 ", "1.0", "0x1", "+", "-", "", "+-1", "1e3", "٣", "9223372036854775808"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Preview::parseArguments({"p", "in.pptx", text, "out.png"}), PreviewError);
    }
}

TEST(Preview, TwoOrFourArgumentsAreRefusedBeforeTheFileIsOpened) {
    Folder folder;
    Opener opener;
    // The vectors include the program path, so two arguments make three entries and four make
    // five; only four entries are accepted.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"p", "deck.pptx", "0"},
                                                std::vector<std::string>{"p", "deck.pptx", "0", "out.png", "more"}}) {
        EXPECT_THROW(Preview::run(bad, opener.function()), PreviewError);
    }
    // Zero calls show that the argument check comes before the opener, not merely that the run
    // failed.
    EXPECT_EQ(opener.calls, 0);
    EXPECT_TRUE(folder.files().empty());
}

TEST(Preview, WritesTheSlideAndItsReport) {
    Folder folder;
    Opener opener;
    Preview::run(arguments(folder, "0"), opener.function());  // the first slide, hidden though it is
    // The exact list also shows that atomic writing leaves no temporary file behind.
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"out.png", "out.png.json"}));
    // The longer side sets the scale: 1280 / 960 = 4/3, and 540 × 4/3 = 720.
    EXPECT_EQ(pngSize(read(folder.path() / "out.png")), (LayoutSize{1280, 720}));
    // Two document notices (repeats kept), one of the slide's, one of the render's.
    EXPECT_EQ(read(folder.path() / "out.png.json"), R"({"notices":4,"boxes":[]})");
}

TEST(Preview, TheReportListsTheTextBoxesAsLaidOut) {
    Folder folder;
    Opener opener;
    LayoutNode box;
    box.id = "n2";
    // Differs from the node's `id` on purpose: the report has to name the box "title", the source
    // element, and not "n2".
    box.sourceElementID = "title";
    // Far smaller than one line of 40-point text, so the box overflows whatever font is installed.
    box.size = {5, 5};
    box.content = LayoutContent::shape(Orvessa::PresentationModel::LayoutShape::rectangle);
    box.text = Orvessa::PresentationModel::LayoutText{};
    box.text->paragraphs.push_back({.runs = {{.text = "見出し", .fontSize = 40}}});
    // Put on the second slide, which the index "+1" selects; this also takes an explicitly signed
    // index through a whole run.
    opener.document.slides[1].nodes = {box};
    Preview::run(arguments(folder, "+1"), opener.function());
    const std::string report = read(folder.path() / "out.png.json");
    // The render's own notices (the clipped text among them) depend on the installed fonts.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(report);
    // Parsed with `ordered_json`, which keeps the order of the text; the plain `json` type sorts
    // its keys and would hide a change in the order of the fields.
    ASSERT_EQ(json.begin().key(), "notices");
    // Two notices come from the document and none from the second slide, so reaching 3 takes at
    // least one from the renderer.
    EXPECT_GE(json["notices"].get<int>(), 3);
    EXPECT_EQ(json["boxes"].dump(), R"([{"id":"title","lines":1,"overflows":true}])");
}

TEST(Preview, SlidesAreScaledToTheLongerSideUpToTwice) {
    struct Case {
        LayoutSize slide;
        LayoutSize pixels;
    };
    // Both sides of the cap. 300 × 200 would need 1280 / 300 ≈ 4.27 and is held at 2, giving 600 ×
    // 400. 720 × 540 is scaled by 1280 / 720 ≈ 1.78 to 1280 × 960. In the upright 540 × 960 slide
    // the height is the longer side and becomes 1280.
    for (const Case& test : std::vector<Case>{{{960, 540}, {1280, 720}},
                                              {{300, 200}, {600, 400}},
                                              {{720, 540}, {1280, 960}},
                                              {{540, 960}, {720, 1280}}}) {
        SCOPED_TRACE(test.slide.width);
        EXPECT_EQ(Preview::scale(test.slide), std::min(1280 / std::max(test.slide.width, test.slide.height), 2.0));
        Folder folder;
        Opener opener;
        // Replaces the whole deck with one empty slide, so index 0 is the size under test.
        opener.document.slides = {slide("s", test.slide)};
        Preview::run(arguments(folder, "0"), opener.function());
        EXPECT_EQ(pngSize(read(folder.path() / "out.png")), test.pixels);
    }
}

TEST(Preview, FailuresBeforeTheImageWriteNothing) {
    struct Case {
        const char* name;
        std::string index;
        std::function<void(Opener&)> change;
    };
    // The deck has two slides, so index 2 is the first one past the end. The zero width passes the
    // index check and fails only in rendering, the last step before the image would be written.
    const std::vector<Case> cases{
        {"an index equal to the slide count", "2", [](Opener&) {}},
        {"a negative index", "-1", [](Opener&) {}},
        {"a slide the renderer refuses", "0", [](Opener& opener) { opener.document.slides[0].size.width = 0; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Folder folder;
        Opener opener;
        test.change(opener);
        // Accepts whatever is thrown, because the index cases and the renderer's refusal raise
        // different error types.
        EXPECT_ANY_THROW(Preview::run(arguments(folder, test.index), opener.function()));
        // One call even for the index -1: the range is checked after opening, so a damaged file is
        // reported ahead of a bad index.
        EXPECT_EQ(opener.calls, 1);
        EXPECT_TRUE(folder.files().empty());
    }
    Folder folder;
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and the lambda could not serve as a `DocumentOpener`.
    auto refusing = [](const fs::path&, const Orvessa::PresentationLayout::LayoutOptions&) -> LayoutDocument {
        throw Orvessa::PresentationModel::LayoutError::unsupportedFormat();
    };
    // The opener's error has to come through with its own type, not wrapped in a `PreviewError`.
    EXPECT_THROW(Preview::run(arguments(folder, "0"), refusing), Orvessa::PresentationModel::LayoutError);
    EXPECT_TRUE(folder.files().empty());
}

TEST(Preview, AReportThatCannotBeWrittenFailsTheRunAndLeavesTheImage) {
    Folder folder;
    Opener opener;
    // A folder already standing at the report's path makes that write fail while leaving the
    // image's path free, so the run breaks exactly between its two files.
    fs::create_directory(folder.path() / "out.png.json");
    try {
        Preview::run(arguments(folder, "0"), opener.function());
        ADD_FAILURE() << "the run succeeded";
    } catch (const PreviewError& error) {
        EXPECT_EQ(error.kind(), PreviewError::Kind::unwritableOutput);
        EXPECT_EQ(error.what(),
                  "出力ファイルを書けません: " + (folder.path() / "out.png.json").string() + " (フォルダーです)");
    }
    // The image is complete although the run threw. This is why callers have to go by the exit
    // status and not by the presence of the PNG.
    EXPECT_EQ(pngSize(read(folder.path() / "out.png")), (LayoutSize{1280, 720}));
    EXPECT_TRUE(fs::is_directory(folder.path() / "out.png.json"));
}

// A 960 × 540 slide holding one picture in the box (240, 135, 480, 270).
LayoutDocument pictureDeck(std::vector<std::uint8_t> picture) {
    // The box is given as a size plus a translation. At the slide's scale of 4/3, the left edge
    // 240 lands on pixel 320 and the right edge 240 + 480 = 720 on pixel 960.
    LayoutNode node;
    node.id = "n1";
    node.sourceElementID = "pic1";
    node.size = {480, 270};
    node.transform = Orvessa::PresentationModel::LayoutTransform::translation(240, 135);
    node.content = LayoutContent::image("rId2", "");
    LayoutDocument document;
    document.slides = {slide("s1", {960, 540})};
    document.slides[0].nodes.push_back(node);
    // The key has to equal the name given to `LayoutContent::image` above, since that is how the
    // node refers to its bytes.
    document.assets.emplace("rId2", RenderFixtures::shared(std::move(picture)));
    return document;
}

TEST(Preview, AGIFPictureIsDrawnAndAMetafileGetsThePlaceholder) {
    using RenderFixtures::RGBA;
    // Four colours in one picture let a flipped, shifted or badly cropped drawing show up, which a
    // single colour would not. The size is bound here and has to match the 24 × 20 given to the
    // GIF.
    const auto quadrants = [](int x, int y) { return RenderFixtures::quadrants(x, y, 24, 20); };
    const RGBA placeholderFill{0xF3, 0xF5, 0xF8};
    // The picture covers pixels 320–960 across and 180–540 down of the 1280 × 720 image.
    const struct {
        const char* name;
        std::vector<std::uint8_t> picture;
        std::array<RGBA, 4> quadrantCentres;
        const char* report;
    } cases[] = {
        {"GIF",
         RenderFixtures::gifFile(24, 20, quadrants, {.interlaced = true}),
         {RenderFixtures::red, RenderFixtures::green, RenderFixtures::blue, RenderFixtures::white},
         R"({"notices":0,"boxes":[]})"},
        {"EMF",
         {1, 0, 0, 0, 108, 0, 0, 0},
         {placeholderFill, placeholderFill, placeholderFill, placeholderFill},
         R"({"notices":1,"boxes":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const LayoutDocument document = pictureDeck(c.picture);
        // The two-parameter lambda can only match the `DocumentOpener` overload of `run`, as the
        // other openers take an index as well. It returns a copy of the document.
        Preview::run(arguments(folder, "0"), [&](const fs::path&, const auto&) { return document; });
        const std::string png = read(folder.path() / "out.png");
        const auto pixels =
            RenderFixtures::Pixels::fromPNG(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        ASSERT_EQ(pixels.width(), 1280);
        // The drawn picture's middle is at (640, 360), so x of 480 or 880 and y of 300 or 500 pick
        // one point in each quadrant, well away from the edges where scaling blends colours.
        EXPECT_PIXEL(pixels, 480, 300, c.quadrantCentres[0], 2);
        EXPECT_PIXEL(pixels, 880, 300, c.quadrantCentres[1], 2);
        EXPECT_PIXEL(pixels, 480, 500, c.quadrantCentres[2], 2);
        EXPECT_PIXEL(pixels, 880, 500, c.quadrantCentres[3], 2);
        // Outside the picture's box, so it shows the slide's background and that the picture did
        // not spread beyond its place.
        EXPECT_PIXEL(pixels, 100, 100, RenderFixtures::white, 0);
        EXPECT_EQ(read(folder.path() / "out.png.json"), c.report);
    }
}

// Runs the real program; its standard error goes to `errors` (discarded when empty).
int runProgram(const std::vector<std::string>& arguments, const fs::path& errors = {}) {
    std::vector<char*> argv;
    // `posix_spawn` takes pointers to mutable characters, so the arguments are copied first. The
    // pointers refer into `copies`, which must not change or go away before the call; the list
    // ends with a null pointer.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t child = 0;
    // The first argument is both the program's path and its own first entry, and it is not
    // searched for in PATH. Passing `environ` hands this process's environment to the child, which
    // the time zone test depends on.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // `posix_spawn` returns its error number directly, so any nonzero value means that no child
    // exists to wait for.
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, so a crash cannot pass for the orderly failure status 1
    // that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Preview, TheProgramExitsWithAFailureAndWritesNothingWhenItCannotRun) {
    Folder folder;
    const std::string output = (folder.path() / "out.png").string();
    fs::path input = folder.path() / "deck.odp";
    // Just the two letters that begin a ZIP archive: the file exists and can be read, but holds no
    // package, so the third run below fails on its content.
    Platform::writeFileAtomically(input, std::vector<std::uint8_t>{'P', 'K'});
    // Three runs that stop at different points: too few arguments, an index with a leading blank,
    // and valid arguments with an input that cannot be laid out.
    EXPECT_EQ(runProgram({TAVOLIN_PREVIEW_PROGRAM, input.string(), "0"}), 1);
    EXPECT_EQ(runProgram({TAVOLIN_PREVIEW_PROGRAM, input.string(), " 1", output}), 1);
    EXPECT_EQ(runProgram({TAVOLIN_PREVIEW_PROGRAM, input.string(), "0", output}), 1);
    EXPECT_EQ(folder.files(), std::vector<std::string>{"deck.odp"});
}

// A one-slide deck: a text box whose run carries `link` in its properties,
// then `picture`, with `relationships` beside the slide's own and `media` among the parts.
std::vector<std::uint8_t> flawedDeck(const std::string& link, const std::string& picture,
                                     const std::string& relationships, const SlideCore::ZIPWriter::Parts& media = {}) {
    using namespace SlideCore::Testing;
    const std::string p(SlideCore::NS::p), a(SlideCore::NS::a), r(SlideCore::NS::r);
    SlideCore::ZIPWriter::Parts parts;
    parts["[Content_Types].xml"] = bytesOf(
        contentTypesXML(defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
                        defaultEntry("xml", "application/xml") + defaultEntry("png", "image/png") +
                        overrideEntry("/ppt/presentation.xml", presentationType) +
                        overrideEntry("/ppt/slides/slide1.xml",
                                      "application/vnd.openxmlformats-officedocument.presentationml.slide+xml")));
    parts["_rels/.rels"] =
        bytesOf(relationshipsXML(relationshipEntry("rId1", officeDocumentType, "ppt/presentation.xml")));
    // The slide size is in EMU, 12,700 to a point: 9144000 × 5143500 is 720 × 405 points.
    parts["ppt/presentation.xml"] = bytesOf(R"(<p:presentation xmlns:p=")" + p + R"(" xmlns:r=")" + r +
                                            R"("><p:sldIdLst><p:sldId id="256" r:id="rId1"/></p:sldIdLst>)"
                                            R"(<p:sldSz cx="9144000" cy="5143500"/></p:presentation>)");
    parts["ppt/_rels/presentation.xml.rels"] =
        bytesOf(relationshipsXML(relationshipEntry("rId1", r + "/slide", "slides/slide1.xml")));
    parts["ppt/slides/_rels/slide1.xml.rels"] = bytesOf(relationshipsXML(relationships));
    // Present in every deck built here but used only when `relationships` points at it, so a test
    // can ask for an undecodable picture without supplying media.
    parts["ppt/media/broken.png"] = bytesOf("not a picture");
    // Added after the parts above, so an entry with an existing name replaces it; the slide itself
    // is set afterwards and cannot be replaced this way.
    for (const auto& [name, bytes] : media) parts[name] = bytes;
    // `link` and `picture` are spliced in as raw XML and must be well-formed. The text box is
    // 6350000 × 635000 EMU, or 500 × 50 points, and its text is 18 points (sz counts hundredths),
    // so one line fits; its id 2 is the one the report shows.
    parts["ppt/slides/slide1.xml"] = bytesOf(
        R"(<p:sld xmlns:p=")" + p + R"(" xmlns:a=")" + a + R"(" xmlns:r=")" + r +
        R"("><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
        R"(<p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id="2" name="本文"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
        R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="6350000" cy="635000"/></a:xfrm><a:prstGeom prst="rect"/>)"
        R"(</p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="ja-JP" sz="1800">)" +
        link + R"(</a:rPr><a:t>脚注へのリンク</a:t></a:r></a:p></p:txBody></p:sp>)" + picture +
        "</p:spTree></p:cSld></p:sld>");
    return SlideCore::ZIPWriter::write(parts, true);
}

// Places the picture at 0, 100 points with a size of 200 × 150 points, below the text box that
// ends at 50. An empty `blipFill` makes a picture that names no image at all.
std::string pictureWith(const std::string& blipFill) {
    return R"(<p:pic><p:nvPicPr><p:cNvPr id="3" name="図"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)" + blipFill +
           R"(<p:spPr><a:xfrm><a:off x="0" y="1270000"/><a:ext cx="2540000" cy="1905000"/></a:xfrm>)"
           R"(<a:prstGeom prst="rect"/></p:spPr></p:pic>)";
}

// `png` and `report` are filled only when `status` is 0, so tests assert the status before looking
// at them.
struct Shown {
    int status = -1;
    std::string png;
    nlohmann::json report;
};

// The program's own run over the deck's only slide.
Shown preview(const std::vector<std::uint8_t>& deck) {
    Folder folder;
    const fs::path input = folder.path() / "deck.pptx";
    Platform::writeFileAtomically(input, deck);
    const fs::path output = folder.path() / "out.png";
    Shown result;
    result.status = runProgram({TAVOLIN_PREVIEW_PROGRAM, input.string(), "0", output.string()});
    // Returns before the report is parsed: after a failure there may be no report, and parsing the
    // resulting empty text would throw and hide the status.
    if (result.status != 0) return result;
    result.png = read(output);
    result.report = nlohmann::json::parse(read(folder.path() / "out.png.json"));
    return result;
}

TEST(Preview, ADateFieldIsWrittenInTheSystemTimeZone) {
    // The preview shows fields at the start of 1970 UTC: still the last day of 1969 west of Greenwich.
    const std::string dateBox =
        R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="日付"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
        R"(<p:spPr><a:xfrm><a:off x="0" y="1270000"/><a:ext cx="6350000" cy="635000"/></a:xfrm>)"
        R"(<a:prstGeom prst="rect"/></p:spPr><p:txBody><a:bodyPr/><a:p>)"
        R"(<a:fld id="{5C2D7E8A-1B3F-4C6D-9E0A-7F8B2C4D6E1A}" type="datetime1"><a:rPr lang="en-US" sz="2400"/>)"
        R"(<a:t>12/12/2012</a:t></a:fld></a:p></p:txBody></p:sp>)";
    // The date box goes in through the `picture` parameter, which takes any shape's XML. Its
    // stored text is 12/12/2012, so if the field were not evaluated all zones would draw the same
    // image and the comparison with Los Angeles would fail.
    const std::vector<std::uint8_t> deck = flawedDeck("", dateBox, "");
    const char* const saved = std::getenv("TZ");
    // Copied before the first `setenv`, which may invalidate the text `saved` points to;
    // afterwards `saved` is only tested for null.
    const std::string savedZone = saved ? saved : "";
    const auto shownIn = [&](const char* zone) {
        // Changes the zone of this process, from which the child inherits it.
        setenv("TZ", zone, 1);
        return preview(deck);
    };
    const Shown tokyo = shownIn("Asia/Tokyo");
    const Shown seoul = shownIn("Asia/Seoul");
    const Shown losAngeles = shownIn("America/Los_Angeles");
    // Restored before the first `ASSERT`, because a failing one returns from the test at once and
    // would leave the wrong zone for later tests. A variable that was unset is removed again, not
    // set to an empty text.
    if (saved) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    ASSERT_EQ(tokyo.status, 0);
    ASSERT_EQ(seoul.status, 0);
    ASSERT_EQ(losAngeles.status, 0);
    // The control for the next check: at that moment both cities are at 09:00 on 1 January, while
    // Los Angeles is at 16:00 on 31 December. Two zones with the same date must give the same
    // image, so a difference comes from the date and not from the zone's name.
    EXPECT_EQ(tokyo.png, seoul.png) << "01/01/1970 in both";
    EXPECT_NE(tokyo.png, losAngeles.png) << "12/31/1969 there";
    EXPECT_EQ(tokyo.report, losAngeles.report);
}

TEST(Preview, ADeckWithAFlawedLinkOrPictureShowsItsSlideWithANotice) {
    using SlideCore::Testing::relationshipEntry;
    // The target is only a fragment, with no part before it, so there is nothing in the package
    // for the link to lead to.
    const std::string footnote = relationshipEntry("rIdF", std::string(SlideCore::NS::r) + "/hyperlink", "#_ftn1");
    const std::string image = std::string(SlideCore::NS::r) + "/image";
    const Shown plain = preview(flawedDeck("", "", ""));
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(plain.report["boxes"].dump(), R"([{"id":"2","lines":1,"overflows":false}])");
    // A picture no decoder reads: the placeholder every picture without an image is drawn as.
    const std::string undecodableRelationship = relationshipEntry("rIdB", image, "../media/broken.png");
    // The baseline for the picture cases: its relationship and part both exist and only the
    // decoding fails.
    const Shown undecodable = preview(
        flawedDeck("", pictureWith(R"(<p:blipFill><a:blip r:embed="rIdB"/></p:blipFill>)"), undecodableRelationship));
    ASSERT_EQ(undecodable.status, 0);

    struct Case {
        const char* name;
        std::string link, picture, relationships;
        int notices;  // beyond those of the sound deck with the same kind of content, without a link
    };
    // One flaw per case, each breaking the chain from the slide to its target at a different step:
    // no relationship with that id, a relationship without a usable part, or no reference at all.
    // The action-only link has an empty id by design and must add no notice.
    const std::vector<Case> cases = {
        {"a link whose relationship is missing", R"(<a:hlinkClick r:id="rId9"/>)", "", "", 1},
        // Still a link, so the layout says as of every link that it does not follow it.
        {"a footnote link naming no part", R"(<a:hlinkClick r:id="rIdF"/>)", "", footnote, 2},
        {"an action-only link", R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=nextslide"/>)", "", "",
         0},
        {"a picture whose relationship is missing", "",
         pictureWith(R"(<p:blipFill><a:blip r:embed="rId404"/></p:blipFill>)"), "", 1},
        {"a picture whose part is missing", "", pictureWith(R"(<p:blipFill><a:blip r:embed="rIdA"/></p:blipFill>)"),
         relationshipEntry("rIdA", image, "../media/absent.png"), 1},
        {"a picture naming no image", "", pictureWith(""), "", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Shown shown = preview(flawedDeck(test.link, test.picture, test.relationships));
        ASSERT_EQ(shown.status, 0);
        EXPECT_EQ(shown.report["boxes"], plain.report["boxes"]) << "the text is laid out as ever";
        // Link cases are measured against the deck without a link, picture cases against the
        // undecodable picture. What the placeholder itself reports thus cancels out, and a count
        // of 1 means the one notice about the broken reference.
        const Shown& sound = test.picture.empty() ? plain : undecodable;
        EXPECT_EQ(shown.report["notices"].get<int>(), sound.report["notices"].get<int>() + test.notices);
        if (!test.picture.empty()) {
            // Compared inside `EXPECT_TRUE` so that a failure does not print two whole PNG files,
            // as `EXPECT_EQ` would.
            EXPECT_TRUE(shown.png == undecodable.png) << "drawn as its placeholder";
        }
    }
}

// A two-slide deck whose second slide ends with `secondTail` after its shape tree.
std::vector<std::uint8_t> twoSlideDeck(const std::string& secondTail) {
    using namespace SlideCore::Testing;
    const std::string p(SlideCore::NS::p), a(SlideCore::NS::a), r(SlideCore::NS::r);
    const std::string slideType = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
    SlideCore::ZIPWriter::Parts parts;
    parts["[Content_Types].xml"] = bytesOf(contentTypesXML(
        defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
        defaultEntry("xml", "application/xml") + overrideEntry("/ppt/presentation.xml", presentationType) +
        overrideEntry("/ppt/slides/slide1.xml", slideType) + overrideEntry("/ppt/slides/slide2.xml", slideType)));
    parts["_rels/.rels"] =
        bytesOf(relationshipsXML(relationshipEntry("rId1", officeDocumentType, "ppt/presentation.xml")));
    parts["ppt/presentation.xml"] =
        bytesOf(R"(<p:presentation xmlns:p=")" + p + R"(" xmlns:r=")" + r +
                R"("><p:sldIdLst><p:sldId id="256" r:id="rId1"/><p:sldId id="257" r:id="rId2"/></p:sldIdLst>)"
                R"(<p:sldSz cx="9144000" cy="5143500"/></p:presentation>)");
    parts["ppt/_rels/presentation.xml.rels"] =
        bytesOf(relationshipsXML(relationshipEntry("rId1", r + "/slide", "slides/slide1.xml") +
                                 relationshipEntry("rId2", r + "/slide", "slides/slide2.xml")));
    // Both slides share this text up to the end of the shape tree, so they differ only in what
    // `secondTail` adds.
    const std::string head = R"(<p:sld xmlns:p=")" + p + R"(" xmlns:a=")" + a + R"(" xmlns:r=")" + r +
                             R"("><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/>)"
                             R"(<p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>)";
    parts["ppt/slides/slide1.xml"] = bytesOf(head + "</p:sld>");
    parts["ppt/slides/slide2.xml"] = bytesOf(head + secondTail + "</p:sld>");
    return SlideCore::ZIPWriter::write(parts, true);
}

// The program reads the other slides beside drawing the one shown, and its
// report still counts their reader notices.
TEST(Preview, TheReportCountsTheReaderNoticesOfSlidesNotShown) {
    const Shown plain = preview(twoSlideDeck(""));
    // The extra element is on the second slide, while `preview` asks for index 0. The image must
    // therefore stay the same and the count rise by one, which also shows that the report waits
    // for the other slides to be read.
    const Shown flawed = preview(twoSlideDeck("<p:custDataLst/>"));
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(flawed.status, 0);
    EXPECT_TRUE(flawed.png == plain.png);
    EXPECT_EQ(flawed.report["notices"].get<int>(), plain.report["notices"].get<int>() + 1);
}

struct Outcome {
    int status = -1;
    std::string errors;  // standard error
};

// The program run on `deck` (written to deck.pptx unless it is empty) with
// the index; the image goes to `output`, by default out.png beside the deck.
Outcome runOn(const Folder& folder, const PresentationTestSupport::Bytes& deck, const std::string& index,
              std::string output = {}) {
    const fs::path input = folder.path() / "deck.pptx";
    // An empty deck means that no input is written, which is how a test asks for a file that does
    // not exist.
    if (!deck.empty()) Platform::writeFileAtomically(input, deck);
    if (output.empty()) output = (folder.path() / "out.png").string();
    // The log goes to a folder of its own, so that `folder.files()` lists only the deck and what
    // the program wrote.
    Folder logs;
    const fs::path errors = logs.path() / "stderr.txt";
    const int status = runProgram({TAVOLIN_PREVIEW_PROGRAM, input.string(), index, output}, errors);
    return {status, read(errors)};
}

PresentationTestSupport::Bytes oneSlideDeck(
    const std::string& mainContentType = PresentationTestSupport::presentationMainType) {
    // The content type of the main part is what tells a presentation, template or slide show
    // apart, so varying it alone turns the same one-slide package into each kind.
    PresentationTestSupport::PresentationBuilder deck;
    deck.mainContentType = mainContentType;
    deck.slides.push_back({});
    return deck.build();
}

TEST(Preview, TheProgramDrawsATIFFPictureAsItDrawsAPNG) {
    // The program loads the TIFF library only when it meets a TIFF picture.
    using SlideCore::Testing::relationshipEntry;
    const std::string image = std::string(SlideCore::NS::r) + "/image";
    const auto red = [](int, int) { return RenderFixtures::red; };
    // The name is used for both the relationship's target and the part. "../media/picture.tif" is
    // resolved from ppt/slides and so leads to ppt/media/picture.tif; if the two differed, the
    // placeholder would be drawn.
    const auto withPicture = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
        return preview(flawedDeck(
            "", pictureWith(R"(<p:blipFill><a:blip r:embed="rIdP"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"),
            relationshipEntry("rIdP", image, "../media/" + name), {{"ppt/media/" + name, std::move(bytes)}}));
    };
    // A single colour stretched over the box makes any point inside it red, so the check does not
    // depend on how the 8 × 6 pixels are scaled.
    const Shown png = withPicture("picture.png", RenderFixtures::pngFile(8, 6, red));
    const Shown tiff = withPicture("picture.tif", RenderFixtures::tiffFile(8, 6, red, {.compressed = true}));
    ASSERT_EQ(png.status, 0);
    ASSERT_EQ(tiff.status, 0);
    EXPECT_EQ(tiff.report, png.report);
    // The PNG is decoded while the slide is laid out, the TIFF once drawing meets it: both are drawn.
    for (const Shown* shown : {&png, &tiff}) {
        const auto pixels = RenderFixtures::Pixels::fromPNG(
            std::span(reinterpret_cast<const std::uint8_t*>(shown->png.data()), shown->png.size()));
        // The picture fills 0–200 by 100–250 points of the 720 × 405 point slide, drawn 1280 pixels wide.
        EXPECT_PIXEL(pixels, 178, 311, RenderFixtures::red, 2);
        // The scale is 1280 / 720 ≈ 1.78. The point above, (178, 311), is the picture's centre at
        // 100, 175 points; x = 600 is 337.5 points, to the right of the picture's edge at 200.
        EXPECT_PIXEL(pixels, 600, 311, RenderFixtures::white, 0);
    }
}
TEST(Preview, TheProgramShowsTemplatesSlideShowsAndDecksWithBytesAfterTheirEnd) {
    PresentationTestSupport::Bytes trailing = oneSlideDeck();
    // One byte beyond the ZIP end record, so a reader that expects the record to finish exactly at
    // the end of the file would refuse this deck.
    trailing.push_back('\n');
    const std::vector<std::pair<std::string, PresentationTestSupport::Bytes>> decks{
        {"template", oneSlideDeck(PresentationTestSupport::templateMainType)},
        {"macro-enabled template", oneSlideDeck("application/vnd.ms-powerpoint.template.macroEnabled.main+xml")},
        {"slide show", oneSlideDeck("application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml")},
        {"macro-enabled slide show", oneSlideDeck("application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml")},
        {"a stray byte after the end record", trailing},
    };
    for (const auto& [what, deck] : decks) {
        SCOPED_TRACE(what);
        Folder folder;
        const Outcome outcome = runOn(folder, deck, "0");
        // Prints the program's standard error when the check fails, which names the reason for the
        // refusal.
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"deck.pptx", "out.png", "out.png.json"}));
    }
}

TEST(Preview, TheProgramWordsEveryRefusalInJapanese) {
    const std::string slideXML = R"(<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">)"
                                 "\n<p:cSld></p:sld>";
    PresentationTestSupport::PresentationBuilder brokenSlide;
    brokenSlide.slides.push_back({});
    brokenSlide.overrides["ppt/slides/slide1.xml"] = slideXML;
    PresentationTestSupport::PresentationBuilder brokenMain;
    brokenMain.slides.push_back({});
    brokenMain.overrides["ppt/presentation.xml"] = "<p:presentation";
    PresentationTestSupport::PresentationBuilder document;
    document.slides.push_back({});
    document.mainContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    PresentationTestSupport::Bytes truncated = oneSlideDeck();
    // A ZIP end record takes at least 22 bytes, so cutting 30 removes it completely, along with
    // the end of the directory before it.
    truncated.resize(truncated.size() - 30);

    struct Case {
        std::string what;
        PresentationTestSupport::Bytes deck;
        std::string index;
        std::string message;  // after "TavolinPreview: "
    };
    // The two decks asked for slide -1 fix the order of the checks: the damaged one must report
    // its XML error, the sound one the index. Checking the index first would give both the same
    // message.
    const std::vector<Case> cases{
        {"a slide that is not well-formed", brokenSlide.build(), "0",
         "XMLの解析失敗 (ppt/slides/slide1.xml): 開始タグと終了タグが対応していません (2行目 11列目)"},
        {"a damaged deck asked for slide -1", brokenMain.build(), "-1",
         "XMLの解析失敗 (ppt/presentation.xml): 閉じられていないタグがあります (1行目 1列目)"},
        {"a sound deck asked for slide -1", oneSlideDeck(), "-1", "指定したスライド番号のスライドがありません。"},
        {"a sound deck asked for slide 1", oneSlideDeck(), "1", "指定したスライド番号のスライドがありません。"},
        {"a truncated package", truncated, "0", "破損したパッケージ: ZIP終端レコードがありません"},
        {"a word-processing document", document.build(), "0", "プレゼンテーションの形式を判定できません。"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Folder folder;
        const Outcome outcome = runOn(folder, test.deck, test.index);
        EXPECT_EQ(outcome.status, 1);
        // The whole of standard error is compared, so an extra warning line from a library would
        // fail the test as well.
        EXPECT_EQ(outcome.errors, "TavolinPreview: " + test.message + "\n");
        EXPECT_EQ(folder.files(), std::vector<std::string>{"deck.pptx"});
    }

    Folder folder;
    const Outcome missing = runOn(folder, {}, "0");
    EXPECT_EQ(missing.errors, "TavolinPreview: 入力ファイルを読めません: " + (folder.path() / "deck.pptx").string() +
                                  " (ファイルまたはフォルダーがありません)\n");
    // The parent folder does not exist, so writing fails at the first file. The message names the
    // PNG and not the ".json" beside it, as the image is written before the report.
    const std::string unwritable = (folder.path() / "no-such-folder" / "out.png").string();
    const Outcome cannotWrite = runOn(folder, oneSlideDeck(), "0", unwritable);
    EXPECT_EQ(cannotWrite.status, 1);
    EXPECT_EQ(cannotWrite.errors,
              "TavolinPreview: 出力ファイルを書けません: " + unwritable + " (ファイルまたはフォルダーがありません)\n");
}

}  // namespace
}  // namespace TavolinPreview
