// One deck with the usual inheritance in it, resolved and compared with the
// hand-checked JSON of its effective slide (tests/fixtures/inheritance-deck.json).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <Platform/Files.hpp>
#include <SlideCore/TableCell.hpp>

#include "InheritanceFixture.hpp"

namespace Orvessa::PresentationLayout {
namespace {

using SlideCore::Element;
using SlideCore::JSONValue;

using Testing::layoutPath;
using Testing::masterPath;

// Wraps `inner` in the XML of one shape. `ph` is inserted as it is, so an empty string yields an
// ordinary shape that is no placeholder, as with shape 30 on the master. Nothing is escaped; the
// arguments must already be valid XML.
std::string placeholderShape(const std::string& id, const std::string& ph, const std::string& inner) {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="s"/><p:cNvSpPr/><p:nvPr>)" + ph +
           "</p:nvPr></p:nvSpPr>" + inner + "</p:sp>";
}

// Takes points and writes EMU, at 12700 per point: x = 500 becomes 6350000.
std::string position(int x, int y, int cx, int cy) {
    const auto emu = [](int points) { return std::to_string(points * 12700); };
    return R"(<a:xfrm><a:off x=")" + emu(x) + R"(" y=")" + emu(y) + R"("/><a:ext cx=")" + emu(cx) + R"(" cy=")" +
           emu(cy) + R"("/></a:xfrm>)";
}

// Describes each part twice, as XML for what is read from the source and as model elements for
// what has already been parsed. The two are tied together by element id (2 to 4 on the slide, 7
// and 8 on the layout, 20, 21 and 30 on the master), so an id changed on one side must be changed
// on the other.
Testing::Deck inheritanceDeck() {
    const std::string title = R"(<p:ph type="title"/>)";
    // Used for the layout's body. The slide's own shape 3 gives only idx="1" without a type, so it
    // has to find this one by index.
    const std::string body = R"(<p:ph type="body" idx="1"/>)";
    // The slide's title and body have an empty `spPr`, so their positions can come only from the
    // layout, and geometry, line and anchor from the master. Paragraph levels count from zero:
    // lvl="1" uses `lvl2pPr`, where the layout's margin of 457200 (36 pt) competes with the
    // master's 685800 (54 pt). Style references count from one: shape 30's fillRef idx="2" picks
    // the second fill, at 60% alpha, and the background's 1001 picks the first background fill.
    // `phClr` stands for the colour given by the reference.
    Testing::ChainXML xml{
        .slideTree =
            placeholderShape("2", title,
                             "<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>Title</a:t></a:r></a:p></p:txBody>") +
            placeholderShape(
                "3", R"(<p:ph idx="1"/>)",
                R"(<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>One</a:t></a:r></a:p>)"
                R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="ja-JP"/><a:t>Two</a:t></a:r></a:p></p:txBody>)") +
            R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="p"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>)"
            R"(<a:blip r:embed="rId2"><a:extLst><a:ext uri="{96DAC541}"><asvg:svgBlip )"
            R"(xmlns:asvg="http://schemas.microsoft.com/office/drawing/2016/SVG/main" r:embed="rId3"/></a:ext>)"
            R"(</a:extLst></a:blip><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>)" +
            position(500, 300, 100, 100) + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)",
        .layoutTree =
            placeholderShape("7", title, "<p:spPr>" + position(40, 20, 880, 80) + "</p:spPr>") +
            placeholderShape("8", body,
                             "<p:spPr>" + position(40, 120, 880, 380) +
                                 R"(</p:spPr><p:txBody><a:bodyPr/><a:lstStyle><a:lvl2pPr marL="457200"/></a:lstStyle>)"
                                 R"(<a:p><a:pPr lvl="1"/><a:r><a:t>Second level</a:t></a:r></a:p></p:txBody>)"),
        .layoutBackground = R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)",
        .masterTree =
            placeholderShape(
                "20", title,
                R"(<p:spPr><a:prstGeom prst="rect"/></p:spPr><p:txBody><a:bodyPr anchor="b" vertOverflow="clip"/>)"
                R"(</p:txBody>)") +
            placeholderShape(
                "21", R"(<p:ph type="body" idx="1"/>)",
                R"(<p:spPr><a:prstGeom prst="rect"/><a:ln w="12700"><a:solidFill><a:schemeClr val="tx2"/>)"
                R"(</a:solidFill><a:tailEnd type="arrow" w="lg"/></a:ln></p:spPr><p:txBody><a:bodyPr lIns="0"/>)"
                R"(</p:txBody>)") +
            placeholderShape(
                "30", "",
                "<p:spPr>" + position(0, 500, 960, 40) +
                    R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 5000"/></a:avLst>)"
                    R"(</a:prstGeom></p:spPr><p:style><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef>)"
                    R"(<a:fillRef idx="2"><a:schemeClr val="accent1"/></a:fillRef><a:fontRef idx="minor"/></p:style>)"),
        .masterExtra =
            R"(<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1"/><p:txStyles>)"
            R"(<p:titleStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="4400" b="1"><a:solidFill><a:schemeClr val="tx1"/>)"
            R"(</a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></p:titleStyle>)"
            R"(<p:bodyStyle><a:lvl1pPr marL="228600" indent="-228600"><a:buChar char="•"/><a:spcBef>)"
            R"(<a:spcPct val="20000"/></a:spcBef><a:defRPr sz="2800"/></a:lvl1pPr><a:lvl2pPr marL="685800">)"
            R"(<a:buChar char="–"/><a:defRPr sz="2400"/></a:lvl2pPr></p:bodyStyle>)"
            R"(<p:otherStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:otherStyle></p:txStyles>)",
        .formatScheme =
            R"(<a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill>)"
            R"(<a:schemeClr val="phClr"><a:alpha val="60000"/></a:schemeClr></a:solidFill></a:fillStyleLst>)"
            R"(<a:lnStyleLst><a:ln w="9525" cap="flat"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
            R"(<a:miter/></a:ln></a:lnStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/>)"
            R"(</a:solidFill></a:bgFillStyleLst>)",
    };
    Testing::Deck deck = Testing::chainDeck(xml);
    // The picture's XML embeds rId2 and names rId3 for its SVG version, which correspond to the
    // second and third entries here. Keep the order of this list in step with those ids.
    deck.relate("ppt/slides/slide1.xml", {{"slideLayout", "../slideLayouts/slideLayout1.xml"},
                                          {"image", "../media/image1.png"},
                                          {"image", "../media/image2.svg"}});
    // Replaces the theme's colours with these two. The background's bg1 maps to lt1 and so to
    // FFFFFF, and accent1 is 4472C4, while tx1 and tx2 map to dk1 and dk2, which have no entry
    // here.
    deck.themes[0].colors = {{"accent1", SlideCore::Color::rgb("4472C4")}, {"lt1", SlideCore::Color::rgb("FFFFFF")}};

    // The model side of a placeholder carries just its id and kind; the remaining properties are
    // written in the XML above.
    const auto placeholder = [](const std::string& id, const std::string& kind) {
        Element shape;
        shape.id = id;
        shape.placeholder = SlideCore::Placeholder{.kind = kind};
        return shape;
    };
    // A master shape without a placeholder, so no slide element can inherit from it. Its geometry
    // repeats the "roundRect" of the XML, where the adjustment of 5000 is given.
    Element band;
    band.id = "30";
    band.geometry = SlideCore::ShapeGeometry("roundRect");
    // Has to follow `chainDeck`, since `insert_or_assign` overwrites a part already stored under
    // the path, where a plain insert would leave the old one in place.
    deck.masters.insert_or_assign(
        masterPath, Testing::masterPart(masterPath, {placeholder("20", "title"), placeholder("21", "body"), band}));
    deck.layouts.insert_or_assign(
        layoutPath, Testing::layoutPart(layoutPath, masterPath, {placeholder("7", "title"), placeholder("8", "body")}));
    return deck;
}

// The slide as parsed before inheritance. The two text shapes have no frame, geometry or
// placeholder set here, so whatever the result shows for these was filled in during resolution;
// only the picture brings its own frame.
std::vector<Element> slideElements() {
    const auto text = [](const std::string& id, std::vector<SlideCore::Paragraph> paragraphs) {
        Element shape;
        shape.id = id;
        shape.text = SlideCore::TextBody{.paragraphs = std::move(paragraphs)};
        return shape;
    };
    // Level 1 and the language "ja-JP" repeat what the slide's XML says for the second paragraph
    // of shape 3.
    SlideCore::Paragraph second = SlideCore::Paragraph::withText("Two", SlideCore::ParagraphStyle{.level = 1});
    second.runs[0].style.language = "ja-JP";
    Element picture;
    picture.id = "4";
    picture.kind = Element::Kind::image;
    // In points, and equal to the `position(500, 300, 100, 100)` written in the picture's XML.
    picture.frame = SlideCore::Rect{500, 300, 100, 100};
    picture.geometry = SlideCore::ShapeGeometry("rect");
    return {text("2", {SlideCore::Paragraph::withText("Title")}),
            text("3", {SlideCore::Paragraph::withText("One"), second}), picture};
}

// Flattens the result into one JSON value so that a single comparison covers the slide and all the
// side tables returned with it. Elements and notices keep their order, so a reordering counts as a
// difference.
JSONValue encoded(const InheritedSlide& result) {
    JSONValue out = JSONValue::object();
    // The background is dereferenced unchecked: the resolved slide must have one, which this deck
    // provides through its layout.
    out["background"] = SlideCore::encodeJSON(*result.slide.background);
    out["elements"] = JSONValue::array();
    for (const auto& element : result.slide.elements) out["elements"].push_back(SlideCore::encodeJSON(element));
    out["colorMap"] = result.colorMap;
    // Created before the loop so that a result without notices is written as an empty array.
    // `textOverflows`, by contrast, is created by its loop and is missing when there is nothing to
    // list.
    out["notices"] = JSONValue::array();
    for (const auto& notice : result.notices) {
        // A notice that belongs to no element is written with an empty string as its third item,
        // which keeps every entry at three.
        out["notices"].push_back({notice.code, notice.message, notice.elementID.value_or("")});
    }
    for (const auto& [id, overflow] : result.textOverflows) {
        // Written as a pair, horizontal first and vertical second.
        out["textOverflows"][id] = {Platform::toString(overflow.horizontal), Platform::toString(overflow.vertical)};
    }
    for (const auto& [id, guides] : result.presetAdjustments) {
        // An element whose guide list is empty still appears, with an empty array.
        out["presetAdjustments"][id] = JSONValue::array();
        for (const auto& guide : guides)
            out["presetAdjustments"][id].push_back({guide.name.str(), guide.formula.str()});
    }
    for (const auto& [id, formatting] : result.lineFormatting) {
        // The object is created first, so an element with none of the six values set is still
        // listed, as an empty object.
        JSONValue& entry = out["lineFormatting"][id] = JSONValue::object();
        // Leaves an unset value out altogether, so the expected file distinguishes a property that
        // was not resolved from one resolved to some text.
        const auto put = [&](const char* key, const std::optional<std::string>& value) {
            if (value) entry[key] = *value;
        };
        put("cap", formatting.cap);
        put("join", formatting.join);
        put("startWidth", formatting.startWidth);
        put("startLength", formatting.startLength);
        put("endWidth", formatting.endWidth);
        put("endLength", formatting.endLength);
    }
    out["svgImagePaths"] = result.svgImagePaths;
    return out;
}

TEST(InheritanceDeck, ResolvesToTheCheckedEffectiveSlide) {
    const auto deck = inheritanceDeck();
    // The same model goes into the package and into `resolve`, so the XML read for the slide and
    // the elements being filled in describe one slide.
    const auto model = Testing::slide("256", slideElements());
    PPTXInheritance inheritance(deck.build({model}), Testing::testOptions(), deck.reads());
    // The comparison is on text, so the indent of two and the final newline are part of what the
    // fixture must contain.
    const std::string actual = encoded(inheritance.resolve(model)).dump(2) + "\n";

    // Without the variable the path is taken relative to the working directory, so the test must
    // then be started from the source root to find its fixture.
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    const std::filesystem::path expectedPath =
        std::filesystem::path(source ? source : ".") /
        "Dependencies/Orvessa/Sources/PresentationLayout/tests/fixtures/inheritance-deck.json";
    const auto expected = Platform::readFile(expectedPath, 1 << 20);
    // A changed result fails here even when the change is intended. The fixture was checked by
    // hand, so look through each difference before replacing it with the new output.
    EXPECT_EQ(actual, std::string(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
