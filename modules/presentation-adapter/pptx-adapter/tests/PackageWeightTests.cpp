#include "AdapterTestHelpers.hpp"

#include <PPTXAdapter/PackageWeight.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/PackageWeight.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PresentationModel::EmbeddedFont;
using PresentationModel::PackageWeight;
using Category = PackageWeight::Category;
using OOXMLTestSupport::EntrySpec;

namespace {

EntrySpec stored(std::string name, std::size_t size) {
    return EntrySpec{.name = std::move(name), .content = Bytes(size, 'w'), .method = 0};
}

const PackageWeight::Group* groupOf(const PackageWeight& weight, Category category) {
    for (const auto& group : weight.groups)
        if (group.category == category) return &group;
    return nullptr;
}

}  // namespace

TEST(PackageWeight, GroupsAndLargestEntriesFromTheCentralDirectory) {
    auto package = PresentationBuilder().packageBuilder();
    package.add(stored("ppt/media/clip.MP4", 70000));
    package.add(stored("ppt/media/b.png", 50000));
    package.add(stored("ppt/media/a.png", 50000));         // ties with b.png: ordered by path
    package.add(stored("ppt/charts/chart9.bin", 100000));  // ties with the pictures' sum
    package.add(stored("ppt/fonts/font1.fntdata", 1000));
    package.add(stored("ppt/fonts/font1.fntdata", 1000));  // listed twice, counted twice
    const Bytes bytes = package.build();
    const auto document = openBytes(bytes);

    const PackageWeight weight = document.weight(4);
    EXPECT_EQ(weight.fileSize, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(weight.entryCount, static_cast<std::int64_t>(document.archive().entryOrder().size()));

    ASSERT_GE(weight.groups.size(), 3u);
    EXPECT_EQ(weight.groups[0].category, Category::charts);  // equal sums: "charts" before "pictures"
    EXPECT_EQ(weight.groups[1].category, Category::pictures);
    EXPECT_EQ(weight.groups[1], (PackageWeight::Group{Category::pictures, 2, 100000, 100000}));
    EXPECT_EQ(weight.groups[2], (PackageWeight::Group{Category::audioAndVideo, 1, 70000, 70000}));
    EXPECT_EQ(*groupOf(weight, Category::embeddedFonts),
              (PackageWeight::Group{Category::embeddedFonts, 2, 2000, 2000}));
    ASSERT_NE(groupOf(weight, Category::structure), nullptr);
    EXPECT_EQ(groupOf(weight, Category::notes), nullptr);
    for (std::size_t i = 1; i < weight.groups.size(); ++i)
        EXPECT_GE(weight.groups[i - 1].compressed, weight.groups[i].compressed);

    const std::vector<PackageWeight::Item> expected = {
        {"ppt/charts/chart9.bin", Category::charts, 100000, 100000},
        {"ppt/media/clip.MP4", Category::audioAndVideo, 70000, 70000},
        {"ppt/media/a.png", Category::pictures, 50000, 50000},
        {"ppt/media/b.png", Category::pictures, 50000, 50000},
    };
    EXPECT_EQ(weight.largest, expected);
    EXPECT_TRUE(document.weight(0).largest.empty());
    EXPECT_TRUE(document.weight(-3).largest.empty());
    EXPECT_EQ(document.weight(1000).largest.size(), document.archive().entryOrder().size());
}

// Writers such as PptxGenJS record every folder as an empty entry; those are no parts. A name
// ending in "/" that carries bytes is still weighed, since it takes room in the file.
TEST(PackageWeight, EmptyFolderRecordsAreNeitherPartsNorWeight) {
    PresentationBuilder deck;
    deck.slides.push_back(PresentationTestSupport::SlideSpec{});
    auto package = deck.packageBuilder();
    const auto withoutFolders = openBytes(package.build()).weight(100);
    package.addStored("ppt/charts/", "");
    package.addStored("ppt/embeddings/", "");
    package.addStored("ppt/slides/", "");
    package.add("ppt/media/", "");  // deflated: two bytes of an empty stream
    package.addStored("ppt/tags/", "hidden bytes");
    const auto document = openBytes(package.build());
    const PackageWeight weight = document.weight(100);

    EXPECT_EQ(weight.entryCount, withoutFolders.entryCount + 1);
    EXPECT_EQ(groupOf(weight, Category::charts), nullptr);
    EXPECT_EQ(groupOf(weight, Category::embeddedObjects), nullptr);
    EXPECT_EQ(groupOf(weight, Category::pictures), nullptr);
    ASSERT_NE(groupOf(weight, Category::slides), nullptr);
    EXPECT_EQ(groupOf(weight, Category::slides)->entryCount, groupOf(withoutFolders, Category::slides)->entryCount);
    for (const auto& item : weight.largest)
        EXPECT_TRUE(item.path.str() == "ppt/tags/" || !item.path.str().ends_with('/')) << item.path.str();
    EXPECT_EQ(weight.largest.size(), withoutFolders.largest.size() + 1);
}

TEST(EmbeddedFonts, FacesInStyleOrderWithMissingData) {
    using PresentationTestSupport::FontFaceSpec;
    PresentationBuilder deck;
    deck.embeddedFonts = {
        {.typeface = "Inter",
         .faces = {FontFaceSpec{.style = "boldItalic", .data = "bold-italic-face"}, FontFaceSpec{}}},
        {.typeface = "Gone",
         .faces = {FontFaceSpec{.writesPart = false}, FontFaceSpec{.style = "italic", .writesRelationship = false}}},
        {.typeface = "", .faces = {FontFaceSpec{}}},
        {.typeface = "Named Only", .faces = {}},
    };
    const auto document = openDeck(deck);
    const auto& entries = document.archive().entries();

    const auto fonts = document.embeddedFonts();
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0].typeface.rawValue, "Inter");
    const std::vector<EmbeddedFont::Face> interFaces = {
        {EmbeddedFont::Style::regular, "ppt/fonts/font2.fntdata", entries.at("ppt/fonts/font2.fntdata").compressedSize},
        {EmbeddedFont::Style::boldItalic, "ppt/fonts/font1.fntdata",
         entries.at("ppt/fonts/font1.fntdata").compressedSize},
    };
    EXPECT_EQ(fonts[0].faces, interFaces);
    EXPECT_FALSE(fonts[0].hasMissingData());

    const std::vector<EmbeddedFont::Face> goneFaces = {
        {EmbeddedFont::Style::regular, std::nullopt, 0},
        {EmbeddedFont::Style::italic, std::nullopt, 0},
    };
    EXPECT_EQ(fonts[1].faces, goneFaces);
    EXPECT_TRUE(fonts[1].hasMissingData());
    EXPECT_EQ(fonts[2].typeface.rawValue, "Named Only");
    EXPECT_TRUE(fonts[2].faces.empty());
}

TEST(EmbeddedFonts, ReadsOnlyWhatTheListNeeds) {
    PresentationBuilder withoutFonts;
    withoutFonts.overrides["ppt/_rels/presentation.xml.rels"] = "<Relationships";  // never read without a font list
    EXPECT_TRUE(openDeck(withoutFonts).embeddedFonts().empty());

    PresentationBuilder withoutRels;
    withoutRels.embeddedFonts.push_back({.typeface = "Inter"});
    withoutRels.removed.insert("ppt/_rels/presentation.xml.rels");
    const auto fonts = openDeck(withoutRels).embeddedFonts();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_TRUE(fonts[0].hasMissingData());

    PresentationBuilder malformed;
    malformed.overrides["ppt/presentation.xml"] = "<p:presentation><p:embeddedFontLst>";
    const auto error = themeErrorOf([&] { openDeck(malformed).embeddedFonts(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), PresentationThemeError::Kind::malformedXML);
    EXPECT_EQ(error->part(), "ppt/presentation.xml");
}

TEST(EmbeddedFonts, CollectorTakesRIDBeforeOtherIDs) {
    const std::string xml =
        "<p:presentation xmlns:p=\"p\" xmlns:r=\"r\" xmlns:x=\"x\"><p:embeddedFontLst>"
        "<p:embeddedFont><p:font typeface=\"A\"/><p:bold x:id=\"rId7\" r:id=\"rId2\"/>"
        "<p:regular x:id=\"rId1\"/><p:italic/><p:bold r:id=\"rId3\"/></p:embeddedFont>"
        "</p:embeddedFontLst><p:embeddedFont><p:font typeface=\"Outside\"/></p:embeddedFont>"
        "</p:presentation>";
    const auto fonts = PPTXAdapter::collectEmbeddedFonts(Bytes(xml.begin(), xml.end()), "ppt/presentation.xml");
    const std::vector<PPTXAdapter::CollectedEmbeddedFont> expected = {
        {"A", {{EmbeddedFont::Style::regular, "rId1"}, {EmbeddedFont::Style::bold, "rId3"}}}};
    EXPECT_EQ(fonts, expected);
}
