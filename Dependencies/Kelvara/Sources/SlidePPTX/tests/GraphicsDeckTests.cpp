/*
 * Runs the fill, stroke, effect, geometry and theme readers over one deck built in memory and
 * turns the results into JSON. The deck is a minimal one whose slide is replaced and to which a
 * theme and a theme override are added. One reader serves all the shapes and then the themes, so
 * the warnings form a single list whose order depends on the order of the calls. The JSON must
 * equal a fixture file, so a change to the XML here, to a reader or to the encoding means checking
 * that file again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <Platform/Files.hpp>
#include <SlideCore/JSONCoding.hpp>

#include "EffectReading.hpp"
#include "FillReading.hpp"
#include "GeometryReading.hpp"
#include "ReaderFixture.hpp"
#include "ThemeReading.hpp"
#include "ValueReading.hpp"

// A deck that exercises every graphics reader at once, read shape by shape and
// compared whole with a dump checked by hand.

namespace SlidePPTX {
namespace {

using namespace Testing;

// The shapes mix spellings on purpose of coverage: percentages appear both as "50%" and as 25000,
// meaning 25%, and angles are 60000ths of a degree, so a lin angle of 2700000 is 45. Lengths are
// EMU, so the line width 19050 is 1.5 points. Broken pieces stand beside good ones, such as a
// srgbClr without val, a moveTo with two points and an arcTo with one attribute.
const std::string slideXML = R"(<p:sld xmlns:p=")" + std::string(NS::p) + R"(" xmlns:a=")" + std::string(NS::a) +
                             R"(" xmlns:r=")" + std::string(NS::r) + R"("><p:cSld><p:spTree>
<p:sp><p:nvSpPr><p:cNvPr id="2" name="First colour wins"/></p:nvSpPr><p:spPr>
  <a:solidFill><a:srgbClr/><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr><a:srgbClr val="FF0000"/></a:solidFill>
</p:spPr></p:sp>
<p:sp><p:nvSpPr><p:cNvPr id="3" name="No fill anywhere, system line"/></p:nvSpPr><p:spPr>
  <a:solidFill><a:srgbClr val="00FF00"/></a:solidFill><a:noFill/>
  <a:ln w="19050" cap="rnd"><a:solidFill><a:sysClr val="windowText" lastClr="000000"/></a:solidFill>
    <a:prstDash val="dash"/><a:tailEnd type="triangle"/><a:miter lim="800000"/></a:ln>
</p:spPr></p:sp>
<p:sp><p:nvSpPr><p:cNvPr id="4" name="Gradient with effects"/></p:nvSpPr><p:spPr>
  <a:gradFill rotWithShape="1"><a:gsLst>
    <a:gs pos="0"><a:hslClr hue="10800000" sat="50%" lum="25000"/></a:gs>
    <a:gs pos="100%"><a:srgbClr val="FFFFFF"><a:alpha val="40000"/></a:srgbClr></a:gs>
  </a:gsLst><a:lin ang="2700000" scaled="1"/></a:gradFill>
  <a:effectLst><a:glow rad="63500"><a:schemeClr val="accent2"/></a:glow>
    <a:outerShdw blurRad="38100" dist="25400" dir="2700000" sx="102%" sy="98000" algn="tl" rotWithShape="0">
      <a:prstClr val="black"><a:alpha val="40%"/></a:prstClr></a:outerShdw></a:effectLst>
</p:spPr><p:style><a:lnRef idx="1"/><a:effectRef idx="2"><a:schemeClr val="accent1"/></a:effectRef></p:style></p:sp>
<p:sp><p:nvSpPr><p:cNvPr id="5" name="Picture fill, custom geometry"/></p:nvSpPr><p:spPr>
  <a:custGeom><a:avLst/><a:gdLst><a:gd name="half" fmla="*/ w 1 2"/></a:gdLst><a:rect l="0" t="0" r="r" b="b"/>
    <a:pathLst><a:path w="100" h="100"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="half" y="100"/></a:lnTo>
      <a:moveTo><a:pt x="1" y="1"/><a:pt x="2" y="2"/></a:moveTo><a:cubicBezTo><a:pt x="1" y="1"/></a:cubicBezTo>
      <a:arcTo wR="50" hR="50" stAng="0" swAng="5400000"/><a:arcTo wR="50"/><a:close/></a:path></a:pathLst></a:custGeom>
  <a:blipFill><a:blip r:embed="rId1"/><a:srcRect l="10%" t="-2500"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>
</p:spPr></p:sp>
<p:sp><p:nvSpPr><p:cNvPr id="6" name="Pattern, line without fill"/></p:nvSpPr><p:spPr>
  <a:pattFill prst="dkDnDiag"><a:fgClr><a:scrgbClr r="100%" g="50000" b="0"/></a:fgClr><a:bgClr><a:schemeClr val="bg1"/></a:bgClr></a:pattFill>
  <a:ln><a:noFill/></a:ln>
</p:spPr></p:sp>
</p:spTree></p:cSld></p:sld>)";

// Uses the Strict DrawingML namespace while the slide and the override use NS::a, so one deck
// takes the reader through both. The effect styles include one with an empty effectLst and one
// with no list at all, two cases that are easy to merge by mistake.
const std::string graphicsThemeXML =
    R"(<a:theme xmlns:a=")" + std::string(NS::strictA) + R"(" name="Graphics"><a:themeElements>
<a:clrScheme name="Graphics"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>
  <a:accent1><a:srgbClr val="4472C4"/></a:accent1><a:hlink><a:scrgbClr r="0" g="0" b="100%"/></a:hlink></a:clrScheme>
<a:fontScheme name="Graphics"><a:majorFont><a:latin typeface="Aptos Display"/><a:ea typeface=""/><a:cs typeface=""/>
  <a:font script="Jpan" typeface="游ゴシック Light"/><a:font script="Hang" typeface="맑은 고딕"/></a:majorFont>
  <a:minorFont><a:latin typeface="Aptos"/></a:minorFont></a:fontScheme>
<a:fmtScheme name="Graphics"><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle/>
  <a:effectStyle><a:effectLst><a:outerShdw blurRad="57150" dist="19050" dir="5400000" algn="ctr">
    <a:srgbClr val="000000"><a:alpha val="63000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle></a:effectStyleLst></a:fmtScheme>
</a:themeElements></a:theme>)";

// Gives a colour for accent1 and leaves accent2 empty, so the dump also fixes how a scheme slot
// without a colour is read.
const std::string overrideXML = R"(<a:themeOverride xmlns:a=")" + std::string(NS::a) +
                                R"("><a:clrScheme name="Override"><a:accent1><a:srgbClr val="C00000"/></a:accent1>)"
                                R"(<a:accent2/></a:clrScheme></a:themeOverride>)";

// Puts the extra parts over the minimal deck, replacing a part that has the same path. The content
// types are written afresh, with the presentation and the slide already listed, so an extra part
// gets an entry only if it names a type. Paths are given without a leading slash, which is added
// for the entry.
PPTXReader graphicsDeck(const std::vector<ExtraPart>& extra) {
    ZIPWriter::Parts parts = minimalDeck();
    std::string overrides = overrideEntry("/ppt/presentation.xml", presentationType) +
                            overrideEntry("/ppt/slides/slide1.xml",
                                          "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    for (const ExtraPart& part : extra) {
        if (!part.contentType.empty()) overrides += overrideEntry("/" + part.path, part.contentType);
        parts[part.path] = bytesOf(part.xml);
    }
    parts["[Content_Types].xml"] =
        bytesOf(contentTypesXML(defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
                                defaultEntry("xml", "application/xml") + defaultEntry("png", "image/png") + overrides));
    return readerOver(parts);
}

// Writes an absent value as JSON null, so the key stays in the dump and a reading that gave
// nothing shows up in the comparison.
template <class T>
JSONValue optionalJSON(const std::optional<T>& value) {
    return value ? encodeJSON(*value) : JSONValue(nullptr);
}

// Each shape must have spPr and nvSpPr with cNvPr, because these are followed without a check; a
// missing name becomes an empty string. The four reads share the reader, so changing their order
// would reorder the warnings in the dump.
JSONValue shapeDump(const PPTXReader& reader, const Node& shape) {
    const Node properties = shape->child("spPr");
    JSONValue dump = JSONValue::object();
    dump["name"] = shape->child("nvSpPr")->child("cNvPr")->attr("name").value_or("");
    dump["fill"] = optionalJSON(readFill(reader, properties, slidePart));
    dump["stroke"] = optionalJSON(readStroke(reader, properties->child("ln"), slidePart));
    dump["effects"] = optionalJSON(readEffects(reader, properties, shape->child("style"), slidePart));
    dump["customGeometry"] = optionalJSON(readCustomGeometry(reader, properties->child("custGeom"), slidePart));
    return dump;
}

// What the deck reads as: every shape's graphics, the theme parts and the
// warnings, in that order.
JSONValue deckDump() {
    // The slide has an empty content type because graphicsDeck already lists one for it; naming it
    // here would add a second entry for the same part.
    const PPTXReader reader = graphicsDeck({{slidePart, "", slideXML},
                                            {"ppt/theme/theme1.xml", themeType, graphicsThemeXML},
                                            {"ppt/theme/themeOverride1.xml", overrideType, overrideXML}});
    JSONValue dump = JSONValue::object();
    JSONValue shapes = JSONValue::array();
    for (const Node& shape : reader.tree(slidePart)->child("cSld")->child("spTree")->named("sp")) {
        shapes.push_back(shapeDump(reader, shape));
    }
    dump["shapes"] = std::move(shapes);
    JSONValue themes = JSONValue::array();
    // The reader gets the full list of parts, so the theme parts are found from the package and
    // not from paths named here.
    for (const ThemePart& theme : readThemes(reader, reader.package.parts())) themes.push_back(encodeJSON(theme));
    dump["themes"] = std::move(themes);
    JSONValue warnings = JSONValue::array();
    // Collected last, after the shapes and the themes have been read; taken any earlier, the list
    // would lack the warnings of the later reads.
    for (const SlideWarning& warning : reader.warnings->result()) warnings.push_back(encodeJSON(warning));
    dump["warnings"] = std::move(warnings);
    return dump;
}

JSONValue expectedDump() {
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    const std::filesystem::path file = std::filesystem::path(source ? source : ".") /
                                       "Dependencies/Kelvara/Sources/SlidePPTX/tests/fixtures/graphics-deck.json";
    const std::vector<std::uint8_t> bytes = Platform::readFile(file);
    // The text is a view over the bytes, so parsing has to finish while they are still alive, as
    // it does before the return.
    return Platform::JSON::parse<JSONValue>(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(GraphicsDeck, ReadsAsTheCheckedDump) {
    const JSONValue actual = deckDump();
    // On a mismatch the whole actual dump is printed, indented by two, so it can be set against
    // the fixture.
    EXPECT_EQ(actual, expectedDump()) << actual.dump(2);
}

}  // namespace
}  // namespace SlidePPTX
