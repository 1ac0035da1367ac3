// Writes the seed corpora under fuzz/corpus/<target>/ from the project's own builders:
//   build-fuzz/fuzz/FuzzSeeds fuzz/corpus
// The files are committed; rerun this after changing what a seed should hold.
#include <OOXMLTestSupport/PackageBuilder.hpp>
#include <PresentationModel/RepairRule.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Themes/SchemeFileCodec.hpp>
#include <Themes/ThemeDesignsFile.hpp>
#include <Themes/ThemeJSON.hpp>

#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationModel/PresentationArchive.hpp>
#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RenderFixtures.hpp"
#include "SceneFixtures.hpp"
#include "ThemeSamples.hpp"

namespace {

namespace fs = std::filesystem;
using namespace PresentationTestSupport;
using OOXMLTestSupport::Bytes;
using OOXMLTestSupport::EntrySpec;
using OOXMLTestSupport::PackageBuilder;

using Corpus = std::map<std::string, Bytes>;  // file name to content

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Decks that reach every read: slides with typography, links, pictures, charts and
// diagrams, hidden and notes slides, several masters, embedded fonts and properties.
std::map<std::string, PresentationBuilder> decks() {
    std::map<std::string, PresentationBuilder> decks;
    decks["minimal"] = PresentationBuilder{};

    PresentationBuilder full;
    full.masters.push_back(MasterSpec{
        .name = "Second", .theme = {.name = "Brand", .major = {"Meiryo", "游ゴシック", "", {{"Jpan", "メイリオ"}}}}});
    full.masters.push_back(MasterSpec{.sharesThemeOf = 1});
    full.slides.push_back(
        {.layout = 1,
         .shapes = {ShapeSpec::placeholder("title", {RunSpec{.text = "Title", .latin = "Arial", .lang = "en-GB"}}),
                    ShapeSpec::textBox({RunSpec{.text = "本文",
                                                .ea = "MS Gothic",
                                                .lang = "ja-JP",
                                                .schemeColor = "accent1",
                                                .hyperlink = "https://example.com/"}})},
         .pictures = {PictureSpec{}, PictureSpec{.linkTarget = "file:///C:/logo.png"}},
         .notes = std::vector<RunSpec>{{.text = "Notes", .lang = "en-US"}}});
    full.slides.push_back(
        {.layout = 3, .charts = {ChartSpec{}}, .diagrams = {DiagramSpec{.writesDrawing = true}}, .hidden = true});
    full.slides.push_back(
        {.layout = 5,
         .shapes = {ShapeSpec::textBox({RunSpec{.text = "x", .latin = "+mn-lt", .color = "FF0000"}})},
         .rawShapes =
             R"(<p:graphicFrame><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:txBody><a:p><a:r><a:rPr lang="fr-FR"/><a:t>Cell</a:t></a:r></a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>)",
         .show = "0"});
    full.embeddedFonts.push_back({.typeface = "Inter", .faces = {{.style = "regular"}, {.style = "bold"}}});
    full.coreProperties = std::map<std::string, std::string>{{"dc:title", "Quarterly"}, {"dc:creator", "A & B"}};
    full.appProperties = std::map<std::string, std::string>{{"Company", "Example"}};
    full.hasHandoutMaster = true;
    full.hasThumbnail = true;
    decks["full"] = full;

    PresentationBuilder template_;
    template_.mainContentType = templateMainType;
    template_.slides.push_back({.shapes = {ShapeSpec::placeholder("body", {RunSpec{.text = "Body"}})}});
    decks["template"] = template_;

    PresentationBuilder macro;
    macro.mainContentType = macroPresentationMainType;
    macro.slides.push_back({.layout = 2});
    decks["macro"] = macro;
    return decks;
}

// Decks the engine's own writer makes, for the edit target: a table, notes and
// a link from one slide to another, so that patching and copying reach each.
std::map<std::string, Bytes> writtenDecks() {
    using namespace SlideCore;
    const auto textBox = [](std::string id, std::string_view text, std::optional<Link> link = std::nullopt) {
        Element box;
        box.id = std::move(id);
        box.frame = Rect{36, 36, 400, 80};
        box.isTextBox = true;
        box.text = TextBody::fromPlainText(text);
        box.text->paragraphs[0].runs[0].link = std::move(link);
        return box;
    };
    Slide first;
    first.id = "s1";
    first.elements.push_back(textBox("t", "To two", Link::slide("s2")));
    (void)first.addTable(Table{.columnWidths = {200, 200},
                               .rowHeights = {40, 40},
                               .rows = {{TableCell::withText("a"), TableCell::withText("b")},
                                        {TableCell::withText("c"), TableCell::withText("d")}}},
                         Rect{36, 160, 400, 80});
    Slide second;
    second.id = "s2";
    second.elements.push_back(textBox("t", "Second"));
    second.notes = TextBody::fromPlainText("Notes");
    Slide third;
    third.id = "s3";
    third.elements.push_back(textBox("back", "To one", Link::slide("s1")));

    const SlidePPTX::PPTXCodec codec(false);
    const WriteOptions options(false, true);
    const auto written = [&](std::vector<Slide> slides) {
        const SharedBytes data = codec.write(Presentation(Size{960, 540}, std::move(slides), Metadata{}), options).data;
        return Bytes(data->begin(), data->end());
    };
    return {{"written-table", written({first, second})},
            {"written-notes", written({second})},
            {"written-links", written({first, second, third})}};
}

// The edit target reads two bytes choosing the edits before the deck: every
// edit, then only the slide copies; each deck also as its parts listed with NUL
// bytes between names and contents (the top bit of the choice).
Corpus editInputs(const Corpus& builtDecks) {
    std::map<std::string, Bytes> editable = writtenDecks();
    for (const auto& [name, bytes] : builtDecks) editable[fs::path(name).stem().string()] = bytes;
    Corpus inputs;
    const auto add = [&](const std::string& name, Bytes selector, const Bytes& deck) {
        selector.insert(selector.end(), deck.begin(), deck.end());
        inputs[name] = std::move(selector);
    };
    for (const auto& [name, bytes] : editable) {
        add(name + "-all.pptx.bin", {0xFF, 0x01}, bytes);
        add(name + "-copies.pptx.bin", {0x80, 0x01}, bytes);
        const SlideCore::PackageArchive archive(std::make_shared<const SlideCore::Bytes>(bytes));
        Bytes list;
        for (const std::string& path : archive.paths()) {
            const SlideCore::Bytes content = archive.read(path);
            list.insert(list.end(), path.begin(), path.end());
            list.push_back(0);
            list.insert(list.end(), content.begin(), content.end());
            list.push_back(0);
        }
        add(name + "-all.parts.bin", {0xFF, 0x81}, list);
    }
    return inputs;
}

// Containers the parts never show: stored entries, a data descriptor, ZIP64 records, comments.
Corpus containers() {
    Corpus corpus;
    corpus["deflated.zip"] = PackageBuilder().add("ppt/presentation.xml", "<p:presentation/>").build();
    corpus["stored.zip"] = PackageBuilder().addStored("[Content_Types].xml", "<Types/>").addStored("a/", "").build();
    EntrySpec described{.name = "ppt/slides/slide1.xml", .content = bytesOf("<p:sld/>")};
    described.descriptor = EntrySpec::Descriptor::withSignature;
    corpus["descriptor.zip"] = PackageBuilder().add(described).comment(bytesOf("comment")).build();
    EntrySpec wide{.name = "docProps/core.xml", .content = bytesOf("<cp:coreProperties/>")};
    wide.zip64 = true;
    corpus["zip64.zip"] = PackageBuilder().add(wide).zip64().build();
    return corpus;
}

Corpus themeFiles() {
    const auto designs = ThemeSamples::twoDesigns();
    const Themes::ThemeDesign& brand = designs.front();
    return {{"fonts.xml",
             Themes::SchemeFileCodec::serializeFontScheme(brand.fonts.name, brand.fonts.major, brand.fonts.minor)},
            {"colors.xml", Themes::SchemeFileCodec::serializeColorScheme(brand.colors)},
            {"plain-colors.xml", Themes::SchemeFileCodec::serializeColorScheme(designs.back().colors)}};
}

Corpus typographyPresets() {
    using namespace PresentationModel;
    const auto cell = [](TypographyRole role, TypographyScript script) {
        return JSONValue{{"role", encodeJSON(role)}, {"script", encodeJSON(script)}};
    };
    JSONValue presets = JSONValue::object();
    presets["Brand"] = {
        {"fonts",
         {cell(TypographyRole::heading, TypographyScript::western),
          encodeJSON(FontDestination::named(Themes::FontName("Meiryo UI"))),
          cell(TypographyRole::body, TypographyScript::japanese),
          encodeJSON(FontDestination::theme(Themes::ThemeFontRole::minor))}},
        {"languages",
         {cell(TypographyRole::other, TypographyScript::other), Themes::encodeJSON(Themes::LanguageTag("ja-JP"))}},
        {"source", encodeJSON(FontDestination::named(Themes::FontName("Arial")))}};
    presets[" Plain "] = {{"fonts", JSONValue::array()}, {"languages", JSONValue::array()}};
    return {{"presets.json", bytesOf(presets.dump())}};
}

Corpus scenes() {
    using namespace Orvessa::PresentationModel;
    return {{"sample.json", bytesOf(writeJSON(encodeJSON(SceneFixtures::sampleDocument())))},
            {"empty.json", bytesOf(writeJSON(encodeJSON(LayoutDocument{.title = "Empty"})))}};
}

Corpus sceneArchives() {
    using namespace Orvessa::PresentationModel;
    constexpr PresentationArchiveLimits limits{1 << 22, 1 << 20, 1 << 20, 10'000, 100};
    const ArchivedPresentationSource source{"Deck.pptx",
                                            "application/vnd.openxmlformats-officedocument.presentationml.presentation",
                                            SharedBytes(bytesOf("PK"))};
    const ArchivedSourceSlide slide{
        .id = "1",
        .name = "Slide 1",
        .layoutPart = "ppt/slideLayouts/slideLayout1.xml",
        .elements = {{"e1", "Group", "group", false, {{"e2", "Shape", "shape", false, {}}}}}};
    LayoutDocument layout = SceneFixtures::sampleDocument();
    return {{"sample.json", PresentationArchive(layout, source, {slide}).encoded(limits)},
            {"empty.json", PresentationArchive(LayoutDocument{.title = "Empty"}, std::nullopt, {}).encoded(limits)}};
}

// Small SVG documents reaching each kind of element the reader draws, and what it refuses.
Corpus svgPictures() {
    const auto svg = [](std::string_view rootAttributes, std::string_view body) {
        return bytesOf(R"svg(<svg xmlns="http://www.w3.org/2000/svg" )svg" + std::string(rootAttributes) + ">" +
                       std::string(body) + "</svg>");
    };
    return {
        {"shapes.svg",
         svg(R"svg(width="40" height="20" viewBox="0 0 80 40" preserveAspectRatio="xMidYMid slice")svg",
             R"svg(<g transform="translate(2,3) scale(1.5)" fill="#f00"><rect x="1" y="1" width="10" height="8" rx="2"/>)svg"
             R"svg(<circle cx="20" cy="10" r="5" stroke="blue" stroke-width="2" stroke-dasharray="2 1"/></g>)svg"
             R"svg(<ellipse cx="40" cy="20" rx="8" ry="4" style="fill:rgb(0,128,0);opacity:.5"/>)svg"
             R"svg(<line x1="0" y1="0" x2="80" y2="40" stroke="#000"/><polyline points="1,1 5,9 9,1" fill="none"/>)svg"
             R"svg(<a href="#x"><polygon points="60,5 70,25 50,25" transform="rotate(30 60 15) skewX(10)"/></a>)svg")},
        {"path.svg",
         svg(R"svg(width="10mm" height="10mm")svg",
             R"svg(<path d="M1 1L9 1h-2v3C1 2 3 4 5 5s2 2 3 3Q1 1 2 2t3 3A2 3 30 1 0 8 8z" fill-rule="evenodd"/>)svg"
             R"svg(<text x="1" y="5">skipped</text>)svg")},
        {"utf16.svg", {0xFF, 0xFE, '<', 0, 's', 0, 'v', 0, 'g', 0, '/', 0, '>', 0}},
        {"doctype.svg", bytesOf(R"svg(<!DOCTYPE svg [<!ENTITY e "x">]><svg xmlns="http://www.w3.org/2000/svg"/>)svg")},
    };
}

// Tiny pictures from the renderer's test fixtures: PNG of each colour type, interlaced and
// with an orientation, JPEG baseline, progressive, grey, CMYK and with EXIF, an interlaced
// GIF frame on a wider screen, TIFF in strips and tiles, and BMP plain, RLE and with alpha.
Corpus rasterPictures() {
    using namespace RenderFixtures;
    const auto pixel = [](int x, int y) { return quadrants(x, y, 4, 4); };
    return {
        {"rgba.png", pngFile(4, 4, pixel)},
        // Stored rather than deflated, so that a mutation can change a row's filter.
        {"rgb-stored.png", pngFile(4, 4, pixel, {.colorType = 2, .compressionLevel = 0})},
        {"palette.png", pngFile(4, 4, pixel, {.colorType = 3, .bitDepth = 2})},
        {"grey16.png", pngFile(3, 2, pixel, {.colorType = 0, .bitDepth = 16})},
        {"interlaced.png", pngFile(5, 5, pixel, {.colorType = 2, .interlaced = true, .exifOrientation = 6})},
        {"baseline.jpg", jpegFile(4, 4, pixel)},
        {"progressive.jpg", jpegFile(4, 4, pixel, 8, true)},
        {"grey.jpg", jpegFile(3, 5, pixel, std::nullopt, false, JPEGColors::grey)},
        {"cmyk.jpg", jpegFile(2, 2, pixel, 3, false, JPEGColors::adobeCMYK)},
        {"interlaced.gif", gifFile(4, 9, pixel, {.interlaced = true, .screenWidth = 6, .left = 1})},
        {"strips.tif", tiffFile(4, 4, pixel, {.colors = TIFFColors::rgba, .orientation = 6, .compressed = true})},
        {"tiles.tif", tiffFile(4, 4, pixel, {.colors = TIFFColors::palette, .tiled = true})},
        {"rgb.bmp", bmpFile(4, 4, pixel, {.topDown = true})},
        {"rle4.bmp", bmpFile(5, 3, pixel, {.bitCount = 4, .runLength = true})},
        {"alpha.bmp", bmpFile(2, 2, pixel, {.bitCount = 32, .alpha = true})},
    };
}

// A definitions file the reader accepts: the expected edition and count, one preset using
// adjustments, guides, a text rectangle and every path command, the rest plain rectangles.
Corpus presetDefinitions() {
    using Orvessa::PresentationLayout::DrawingPresetDefinitions;
    using Json = nlohmann::json;
    const Json rectangle{{"adjustments", Json::array()},
                         {"guides", Json::array()},
                         {"paths", {{{"commands", {{"moveTo", "l", "t"}, {"lnTo", "r", "b"}, {"close"}}}}}}};
    Json shapes = Json::object();
    shapes["callout"] = {
        {"adjustments", {{"adj1", "val 18750"}, {"adj2", "val -8333"}}},
        {"guides", {{"y1", "*/ h adj1 100000"}, {"x1", "+- l adj2 wd2"}, {"a", "at2 w h"}, {"c", "?: adj1 x1 y1"}}},
        {"rect", {"l", "y1", "x1", "b"}},
        {"paths",
         {{{"width", 21600},
           {"height", 21600},
           {"fillMode", "darken"},
           {"stroke", false},
           {"commands",
            {{"moveTo", "l", "t"},
             {"quadBezTo", "x1", "t", "r", "y1"},
             {"cubicBezTo", "r", "b", "x1", "b", "l", "y1"},
             {"arcTo", "wd2", "hd2", "cd2", "a"},
             {"close"}}}}}}};
    for (std::size_t i = 0; shapes.size() < DrawingPresetDefinitions::expectedPresetCount; ++i)
        shapes["r" + std::to_string(i)] = rectangle;
    const Json file{{"sourceSHA256", DrawingPresetDefinitions::expectedSourceSHA256}, {"shapes", shapes}};
    return {{"definitions.json", bytesOf(file.dump())}};
}

void write(const fs::path& folder, const Corpus& corpus) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : corpus) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: FuzzSeeds <corpus folder>\n";
        return 2;
    }
    const fs::path root = argv[1];

    Corpus packages = containers();
    Corpus parts;
    Corpus relationships;
    for (const auto& [name, deck] : decks()) {
        packages[name + ".pptx"] = deck.build();
        for (const auto& [path, text] : deck.parts()) {
            // One seed per kind of part is enough: the mutations do the rest.
            std::string kind = fs::path(path).filename().string();
            kind.erase(std::remove_if(kind.begin(), kind.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }),
                       kind.end());
            if (kind.ends_with(".rels"))
                relationships.try_emplace(kind, bytesOf(text));
            else if (kind.ends_with(".xml"))
                parts.try_emplace(kind, bytesOf(text));
        }
    }
    Corpus decksOnly;
    for (const auto& [name, bytes] : packages)
        if (name.ends_with(".pptx")) decksOnly[name] = bytes;

    write(root / "ZipArchiveFuzz", packages);
    write(root / "PackageArchiveFuzz", packages);
    write(root / "PresentationFuzz", decksOnly);
    write(root / "OPCPackageFuzz", decksOnly);
    write(root / "PPTXReadFuzz", decksOnly);
    write(root / "PPTXEditFuzz", editInputs(decksOnly));
    write(root / "XMLScannerFuzz", parts);
    write(root / "MarkupNodeFuzz", parts);
    write(root / "InheritanceXMLFuzz", parts);
    write(root / "RelationshipFuzz", relationships);
    write(root / "SchemeFileFuzz", themeFiles());
    write(root / "ThemeDesignsFuzz",
          {{"designs.json", bytesOf(Themes::ThemeDesignsFile::encode(ThemeSamples::twoDesigns()))}});
    write(root / "TypographyPresetsFuzz", typographyPresets());
    write(root / "LayoutJSONFuzz", scenes());
    write(root / "SceneArchiveFuzz", sceneArchives());
    write(root / "SVGImageFuzz", svgPictures());
    write(root / "RasterImageFuzz", rasterPictures());
    write(root / "PresetDefinitionsFuzz", presetDefinitions());
    return 0;
}
