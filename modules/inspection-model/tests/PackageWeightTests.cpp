#include <gtest/gtest.h>

#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/PackageWeight.hpp>

namespace PresentationModel {
namespace {

using Category = PackageWeight::Category;

TEST(PackageWeight, CategoryOfEntryFollowsTheRulesInOrder) {
    const struct {
        const char* path;
        Category expected;
    } cases[] = {
        // Relationship parts come first, whatever their folder.
        {"ppt/slides/_rels/slide1.xml.rels", Category::structure},
        {"ppt/media/_rels/x.rels", Category::structure},
        {"ppt/slideMasters/_rels/slideMaster1.xml.rels", Category::structure},
        {"_rels/.rels", Category::structure},
        {"[Content_Types].xml", Category::structure},
        {"docProps/core.xml", Category::structure},
        {"docProps/thumbnail.jpeg", Category::structure},
        {"ppt/[Content_Types].xml", Category::other},
        // Media: the extension decides, after lower-casing.
        {"ppt/media/image1.PNG", Category::pictures},
        {"ppt/media/Clip.MP4", Category::audioAndVideo},
        {"ppt/media/clip.mkv", Category::pictures},
        {"ppt/media/sound", Category::pictures},
        {"ppt/media/a.mpeg", Category::audioAndVideo},
        {"ppt/media/a.m4a", Category::audioAndVideo},
        {"ppt/media/archive.mp3.png", Category::pictures},
        {"PPT/MEDIA/voice.WAV", Category::audioAndVideo},
        {"ppt/fonts/font1.fntdata", Category::embeddedFonts},
        {"ppt/embeddings/oleObject1.bin", Category::embeddedObjects},
        {"ppt/slides/slide1.xml", Category::slides},
        {"ppt/slideLayouts/slideLayout3.xml", Category::layoutsAndMasters},
        {"ppt/slideMasters/slideMaster1.xml", Category::layoutsAndMasters},
        {"ppt/notesMasters/notesMaster1.xml", Category::layoutsAndMasters},
        {"ppt/handoutMasters/handoutMaster1.xml", Category::layoutsAndMasters},
        {"ppt/notesSlides/notesSlide2.xml", Category::notes},
        {"ppt/theme/theme1.xml", Category::themes},
        {"ppt/charts/chart1.xml", Category::charts},
        {"ppt/diagrams/data1.xml", Category::diagrams},
        // Every prefix ends with "/".
        {"ppt/slides2/x", Category::other},
        {"ppt/slides2/x.xml", Category::other},
        {"ppt/media", Category::other},
        {"ppt/presentation.xml", Category::other},
        {"ppt/tags/tag1.xml", Category::other},
        {"customXml/item1.xml", Category::other},
        {"", Category::other},
        // Full lower-case mapping: the capital dotted I becomes "i" plus a
        // combining dot, so this is not the embeddings folder.
        {"ppt/embeddIngs/x.bin", Category::embeddedObjects},
        {"ppt/embedd\xC4\xB0ngs/x.bin", Category::other},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(PackageWeight::categoryOfEntry(test.path), test.expected) << test.path;
    }
}

TEST(PackageWeight, TotalsAndGroupIdentity) {
    const PackageWeight empty{};
    EXPECT_EQ(empty.totalCompressed(), 0);
    EXPECT_EQ(empty.totalUncompressed(), 0);

    PackageWeight weight{10'000, 3, {{Category::pictures, 2, 700, 900}, {Category::structure, 1, 50, 400}}, {}};
    EXPECT_EQ(weight.totalCompressed(), 750);
    EXPECT_EQ(weight.totalUncompressed(), 1300);
    EXPECT_EQ(weight.groups[0].id(), "pictures");
}

TEST(EmbeddedFont, TotalsAndMissingData) {
    using Style = EmbeddedFont::Style;
    const struct {
        std::vector<EmbeddedFont::Face> faces;
        std::int64_t totalBytes;
        bool hasMissingData;
    } cases[] = {
        {{}, 0, false},
        {{{Style::regular, "ppt/fonts/font1.fntdata", 1000},
          {Style::bold, "ppt/fonts/font2.fntdata", 0},
          {Style::italic, "ppt/fonts/font3.fntdata", 250}},
         1250,
         false},
        {{{Style::regular, "ppt/fonts/font1.fntdata", 1000}, {Style::boldItalic, std::nullopt, 0}}, 1000, true},
    };
    for (const auto& test : cases) {
        const EmbeddedFont font{Themes::FontName("Calibri"), test.faces};
        EXPECT_EQ(font.totalBytes(), test.totalBytes);
        EXPECT_EQ(font.hasMissingData(), test.hasMissingData);
    }
}

}  // namespace
}  // namespace PresentationModel
