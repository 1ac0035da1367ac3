/*
 * Checks the archive of a presentation, which holds the laid-out document, an outline of the
 * source slides and the original file's bytes. The first test builds a deck in memory and calls
 * `archiveOf` directly. The fixture tests write packages to a temporary folder and go through
 * `LayoutEngine::archive`, where file name, size limit and format matter too.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <Platform/Files.hpp>
#include <Platform/JSON.hpp>

#include "LayoutTestSupport.hpp"
#include "PackageFixture.hpp"
#include "SourceOutline.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

// Wraps elements in a group, starting from a plain shape and dropping the fill and geometry it
// came with. The child frame equals the group's own frame, so the children are neither scaled nor
// moved.
Element group(std::string id, std::vector<Element> children) {
    Element element = shape(std::move(id));
    element.kind = Element::Kind::group;
    element.fill.reset();
    element.geometry.reset();
    element.childFrame = element.frame;
    element.children = std::move(children);
    return element;
}

// Every object's keys, at every depth, come in sorted order.
bool keysSorted(const Platform::JSON::OrderedValue& value) {
    // The check means something only if the parsed value keeps its keys in the order of the text.
    // Keys are compared strictly, so a repeated key fails as well.
    if (value.is_object()) {
        std::string previous;
        // The flag is needed because `previous` starts out empty: a first key that is itself empty
        // would otherwise compare as not greater and fail.
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first && !(previous < key)) return false;
            first = false;
            previous = key;
            if (!keysSorted(member)) return false;
        }
    }
    // Arrays keep their own order; only the objects inside them are checked.
    if (value.is_array()) {
        for (const auto& member : value)
            if (!keysSorted(member)) return false;
    }
    return true;
}

TEST(LayoutArchive, OutlinesEverySlideAndNestedGroupWithItsSortedJSON) {
    Slide hidden = slide("s2", {textBox("t1", "Hello")});
    hidden.isHidden = true;
    hidden.layoutPath = SlideCore::CanonicalText("ppt/slideLayouts/slideLayout2.xml");
    Element connector = shape("c1");
    connector.kind = Element::Kind::connector;
    // The connector sits two groups deep, so an outline that stops at the first level of children
    // would lose it.
    const Presentation presentation =
        deck({slide("s1", {group("g1", {shape("a"), group("g2", {connector})})}), hidden});

    // `Bytes(3, 7)` is three bytes of value 7, not a real package: the bytes are stored as given,
    // and only their count is checked below.
    const PM::PresentationArchive archive =
        archiveOf(presentation, layout(presentation), "deck.pptx", std::make_shared<const SlideCore::Bytes>(3, 7));

    EXPECT_EQ(archive.format, "org.orvessa.presentation-scene");
    EXPECT_EQ(archive.formatVersion, 1);
    ASSERT_TRUE(archive.source);
    EXPECT_EQ(archive.source->mediaType, "application/vnd.openxmlformats-officedocument.presentationml.presentation");
    EXPECT_EQ(archive.source->data.size(), 3u);
    ASSERT_EQ(archive.sourceSlides.size(), 2u) << "hidden slides are outlined too";

    const PM::ArchivedSourceSlide& first = archive.sourceSlides[0];
    EXPECT_EQ(first.id, "s1");
    EXPECT_EQ(first.name, "Slide s1");
    // Only the hidden slide was given a layout path, so this one has no layout part.
    EXPECT_FALSE(first.layoutPart);
    ASSERT_EQ(first.elements.size(), 1u);
    const PM::ArchivedSourceElement& outer = first.elements[0];
    EXPECT_EQ(outer.kind, "group");
    ASSERT_EQ(outer.children.size(), 2u);
    // A full comparison: identifier, name, kind, the text box flag and no children.
    EXPECT_EQ(outer.children[0], (PM::ArchivedSourceElement{"a", "a name", "shape", false, {}}));
    ASSERT_EQ(outer.children[1].children.size(), 1u);
    EXPECT_EQ(outer.children[1].children[0].kind, "connector");

    const PM::ArchivedSourceSlide& second = archive.sourceSlides[1];
    EXPECT_EQ(second.layoutPart, "ppt/slideLayouts/slideLayout2.xml");
    ASSERT_EQ(second.elements.size(), 1u);
    EXPECT_TRUE(second.elements[0].isTextBox);

    for (const PM::ArchivedSourceSlide& source : archive.sourceSlides) {
        ASSERT_TRUE(source.propertiesJSON);
        const auto bytes = source.propertiesJSON->bytes();
        const std::string text(bytes.begin(), bytes.end());
        // Parsed into the ordered type, so that `keysSorted` sees the order in which the keys were
        // written.
        const auto json = Platform::JSON::parse<Platform::JSON::OrderedValue>(text);
        EXPECT_TRUE(keysSorted(json)) << text;
        // `dump` without an indent writes no spaces, so equal text means that the stored JSON has
        // none either.
        EXPECT_EQ(json.dump(), text) << "compact, nothing but sorted keys";
        // Decoding must give back the whole slide, nested groups and hidden flag included, so the
        // JSON loses nothing that slide equality compares.
        EXPECT_EQ(SlideCore::decodeJSON<Slide>(json), source.id == "s1" ? presentation.slides[0] : hidden);
    }
}

// The fixture's one-slide deck with a slide size, which laying out needs.
SlideCore::ZIPWriter::Parts sizedDeck(const std::string& mainType) {
    // `mainType` is the content type of the main part, which is what tells a macro-enabled deck
    // from a plain one.
    SlideCore::ZIPWriter::Parts parts = SlideCore::Testing::minimalDeck(mainType);
    std::string xml(parts["ppt/presentation.xml"].begin(), parts["ppt/presentation.xml"].end());
    // The closing tag must be present: if `find` fails, `insert` throws `std::out_of_range`. The
    // size is 9144000 by 6858000 EMU, or 720 by 540 pt.
    xml.insert(xml.find("</p:presentation>"), R"(<p:sldSz cx="9144000" cy="6858000"/>)");
    parts["ppt/presentation.xml"] = SlideCore::Testing::bytesOf(xml);
    // Replaces the slide with one whose shape tree is empty.
    parts["ppt/slides/slide1.xml"] = SlideCore::Testing::bytesOf(
        R"(<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" )"
        R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><p:cSld><p:spTree/></p:cSld></p:sld>)");
    return parts;
}

class LayoutArchiveFile : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() / ("layout-archive-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path written(const SlideCore::ZIPWriter::Parts& parts, const std::string& name) {
        const SlideCore::Bytes bytes = SlideCore::ZIPWriter::write(parts, true);
        const auto path = folder_ / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller reads it or asks for its size.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(LayoutArchiveFile, MacroEnabledFileKeepsItsExtensionAndBytes) {
    const auto path = written(sizedDeck(SlideCore::Testing::macroPresentationType), "Quarterly.pptm");

    const PM::PresentationArchive archive = LayoutEngine::archive(path, options());

    ASSERT_TRUE(archive.source);
    EXPECT_EQ(archive.source->fileName, "Quarterly.pptm");
    EXPECT_EQ(archive.source->mediaType, "application/vnd.ms-powerpoint.presentation.macroEnabled.12");
    // The file is read again for comparison, so the archive must hold the exact bytes on disk and
    // not a rewritten package.
    EXPECT_EQ(archive.source->data, PM::SharedBytes(Platform::readFile(path)));
    EXPECT_EQ(archive.layout.title, "Quarterly") << "the fallback title has no extension";
    EXPECT_EQ(archive.layout.slides.size(), 1u);
    EXPECT_EQ(archive.sourceSlides.size(), 1u);
}

TEST_F(LayoutArchiveFile, RefusesAnODPFileAfterReadingIt) {
    // The ODP reader's own sample: a deck it reads without fault.
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    // Without the environment variable the sample is looked for from the current directory, so the
    // test must then run from the source root.
    const auto odp = std::filesystem::path(source ? source : ".") /
                     "Dependencies/Kelvara/Sources/SlideODP/tests/fixtures/styles.odp";
    const auto error = layoutError([&] { LayoutEngine::archive(odp, options()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), PM::LayoutError::Kind::unsupportedFormat);
}

TEST_F(LayoutArchiveFile, RefusesFilesOverTheLimit) {
    const auto pptx = written(sizedDeck(SlideCore::Testing::presentationType), "deck.pptx");
    LayoutOptions small = options();
    // One byte below the real size, the tightest limit that must refuse the file. The size is
    // measured because the length of the written package is not fixed here.
    small.maxFileBytes = static_cast<std::int64_t>(std::filesystem::file_size(pptx)) - 1;
    const auto error = layoutError([&] { LayoutEngine::archive(pptx, small); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), "原本ファイルのサイズ");
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
