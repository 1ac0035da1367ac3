// Writes the seed corpora under fuzz/corpus/<target>/ from the project's own builders:
//   build-fuzz/fuzz/FuzzSeeds fuzz/corpus
// The files are committed; rerun this after changing what a seed should hold.
#include <OOXMLTestSupport/PackageBuilder.hpp>
#include <PresentationModel/RepairRule.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Themes/SchemeFileCodec.hpp>
#include <Themes/ThemeDesignsFile.hpp>
#include <Themes/ThemeJSON.hpp>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationModel/PresentationArchive.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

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
    write(root / "XMLScannerFuzz", parts);
    write(root / "MarkupNodeFuzz", parts);
    write(root / "RelationshipFuzz", relationships);
    write(root / "SchemeFileFuzz", themeFiles());
    write(root / "ThemeDesignsFuzz",
          {{"designs.json", bytesOf(Themes::ThemeDesignsFile::encode(ThemeSamples::twoDesigns()))}});
    write(root / "TypographyPresetsFuzz", typographyPresets());
    write(root / "LayoutJSONFuzz", scenes());
    write(root / "SceneArchiveFuzz", sceneArchives());
    return 0;
}
