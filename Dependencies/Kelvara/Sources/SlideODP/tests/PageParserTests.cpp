// The page parser's reading of pages and drawing elements.
#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>

#include "ParserFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlideODP {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using namespace SlideODP::Testing;

// Shared by every page read here. It is handed to the parser separately, so its ID and name need
// not match the attributes in the markup.
const SlideDescriptor pageDescriptor{"s1", "One", 0};

// The fixture is taken by reference because its parser gathers warnings that tests inspect
// afterwards. A test that reads several pages makes a new fixture for each, so that nothing from
// one page shows up in the next.
SlideReadResult readPage(ParserFixture& fixture, const std::string& content, const std::string& attributes = "") {
    return fixture.parser.read(*ParserFixture::node(page(content, attributes)), pageDescriptor);
}

// Lists a parent before its children and the children before the next sibling. In a rect, a group
// with one rect, and another rect, the group is at index 1 and its child at index 2.
std::vector<std::string> ids(const std::vector<Element>& elements) {
    std::vector<std::string> result;
    for (const Element& element : elements) {
        result.push_back(element.id);
        for (const std::string& child : ids(element.children)) result.push_back(child);
    }
    return result;
}

// Keeps order and wording only; code and count are dropped, so tests that need them look at the
// warnings directly.
std::vector<std::string> messages(const std::vector<SlideWarning>& warnings) {
    std::vector<std::string> result;
    for (const SlideWarning& warning : warnings) result.push_back(warning.message);
    return result;
}

// The fixture's master names a style that only some tests declare.
const std::string pageWithoutMasterStyle = "未解決ODP書式参照: master-style:Mdp";

// Starts with a space so that it can follow an element name. It gives an image frame a complete
// position and size.
const std::string box = R"( svg:x="1cm" svg:y="2cm" svg:width="3cm" svg:height="4cm")";

TEST(ODPPageParser, GeneratesElementIdentifiersAroundReservedOnes) {
    // Four elements once the group's child is counted, so the plain case numbers them 1 to 4,
    // straight through the nesting.
    const std::string group = R"(<draw:rect/><draw:g><draw:rect/></draw:g><draw:rect/>)";
    ParserFixture plain;
    EXPECT_EQ(ids(readPage(plain, group).slide.elements),
              (std::vector<std::string>{"odf-element-1", "odf-element-2", "odf-element-3", "odf-element-4"}));
    ParserFixture reserved;
    // The group would get number 2, but the last element claims that ID explicitly. The clash is
    // seen although the claim comes later in the page, so explicit IDs have to be collected before
    // any is generated.
    EXPECT_EQ(ids(readPage(reserved, group + R"(<draw:rect xml:id="odf-element-2"/>)").slide.elements)[1],
              "odf-element-2-generated");
    ParserFixture twice;
    // With both the generated ID and its suffixed form taken, the suffix is added once more; one
    // attempt would leave a duplicate.
    EXPECT_EQ(
        ids(readPage(twice,
                     group + R"(<draw:rect xml:id="odf-element-2"/><draw:rect draw:id="odf-element-2-generated"/>)")
                .slide.elements)[1],
        "odf-element-2-generated-generated");
    ParserFixture both;
    EXPECT_EQ(ids(readPage(both, R"(<draw:rect xml:id="a" draw:id="b"/>)").slide.elements)[0], "a");
    ParserFixture duplicate;
    // A generated ID gives way to an explicit one, but two equal explicit IDs have no such way out
    // and make the package corrupt.
    EXPECT_EQ(
        slideErrorOf([&] { (void)readPage(duplicate, R"(<draw:rect draw:id="a"/><draw:ellipse draw:id="a"/>)"); }),
        SlideError::corruptedPackage("重複ODP element ID: a"));
}

TEST(ODPPageParser, ProjectsFramesLinesAndShapes) {
    ParserFixture fixture(
        R"(<style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#00ff00"/></style:style>)");
    // Four cases in one page: a complete line, a styled ellipse with text, a rect without a
    // height, and a line whose second endpoint has no y.
    const Slide slide =
        readPage(
            fixture,
            R"(<draw:line svg:x1="10cm" svg:y1="2cm" svg:x2="2cm" svg:y2="5cm"/>)"
            R"(<draw:ellipse draw:style-name="gr1" svg:x="-1cm" svg:y="0cm" svg:width="1cm" svg:height="1cm"><text:p>in</text:p><draw:glue-point/></draw:ellipse>)"
            R"(<draw:rect svg:x="1cm" svg:y="1cm" svg:width="1cm"/>)"
            R"(<draw:line svg:x1="1cm" svg:y1="1cm" svg:x2="2cm"/>)")
            .slide;
    const double cm = ODF::length("1cm");
    const Element& line = slide.elements[0];
    EXPECT_EQ(line.kind, Element::Kind::connector);
    EXPECT_EQ(line.geometry, ShapeGeometry::line);
    ASSERT_TRUE(line.frame);
    // The line runs from (10, 2) to (2, 5). The frame takes the smaller x, 2, with width 10 - 2 =
    // 8 and height 5 - 2 = 3. It goes leftwards and down, so only the horizontal flip is set.
    EXPECT_DOUBLE_EQ(line.frame->x, 2 * cm);
    EXPECT_DOUBLE_EQ(line.frame->width, 8 * cm);
    EXPECT_DOUBLE_EQ(line.frame->height, 3 * cm);
    EXPECT_TRUE(line.flipHorizontal);
    EXPECT_FALSE(line.flipVertical);
    EXPECT_TRUE(line.rawXML);
    const Element& ellipse = slide.elements[1];
    EXPECT_EQ(ellipse.geometry, ShapeGeometry::ellipse);
    EXPECT_DOUBLE_EQ(ellipse.frame->x, -cm) << "negative positions are accepted";
    // The style writes the colour in lower case and still matches the upper-case value.
    EXPECT_EQ(ellipse.fill, Fill::solid(Color::rgb("00FF00")));
    EXPECT_EQ(ellipse.text->plainText(), "in");
    // An incomplete size costs the rect only its frame, while a line without a usable endpoint
    // stops being a connector and turns opaque.
    EXPECT_EQ(slide.elements[2].kind, Element::Kind::shape);
    EXPECT_EQ(slide.elements[2].frame, std::nullopt);
    EXPECT_EQ(slide.elements[3].kind, Element::Kind::opaque);
    // The unresolved position belongs to the rect and the unresolved endpoint to the last line.
    // The page's own warning about its master style comes after those of its elements.
    EXPECT_EQ(messages(fixture.parser.warnings.result()),
              (std::vector<std::string>{"継承書式はstyle索引に保持します。モデルは直接値のみです",
                                        "未対応テキスト内容を原本に保持します", "未対応図形内容を原本に保持します",
                                        "図形位置/寸法は未解決です", "endpointを解決できない線を保持します",
                                        pageWithoutMasterStyle}));

    // Position and size differ here: the ellipse above sits at x = -1cm without an error, but a
    // width of -1cm is refused.
    ParserFixture negative;
    EXPECT_EQ(slideErrorOf([&] {
                  (void)readPage(negative, R"(<draw:rect svg:x="0cm" svg:y="0cm" svg:width="-1cm" svg:height="1cm"/>)");
              }),
              SlideError::corruptedPackage("負のODP図形寸法"));
}

TEST(ODPPageParser, KeepsWhatItCannotProjectAsOpaqueElements) {
    ParserFixture fixture;
    // One element for each reason to stay opaque, with two for the frame that does not hold
    // exactly one content: two images, or only a title and description. The transform line needs
    // the longer raw string delimiter because its value ends in a bracket and a quote, which would
    // close a plain raw string.
    const Slide slide =
        readPage(
            fixture,
            R"(<draw:custom-shape><text:p>kept</text:p><text:list><text:list-item><text:p>not</text:p></text:list-item></text:list></draw:custom-shape>)"
            R"x(<draw:rect draw:transform="rotate (0)"/>)x"
            R"(<draw:frame><draw:image xlink:href="Pictures/a%20b.png"/><draw:image xlink:href="Pictures/a%20b.png"/></draw:frame>)"
            R"(<draw:frame><svg:title>t</svg:title><svg:desc>d</svg:desc></draw:frame>)"
            R"(<draw:frame><draw:object/></draw:frame><foreign:x xmlns:foreign="urn:x"/>)")
            .slide;
    for (const Element& element : slide.elements) EXPECT_EQ(element.kind, Element::Kind::opaque) << element.id.str();
    // Being opaque does not cost the shape its text: the direct paragraph is read, while the one
    // inside the list is left out.
    EXPECT_EQ(slide.elements[0].text->plainText(), "kept");
    std::vector<std::string> opaqueMessages;
    for (const SlideWarning& warning : fixture.parser.warnings.result()) {
        // Filters out warnings with other codes, so the list below has one message per element.
        // The two frames share their wording and still appear as two warnings.
        if (warning.code == SlideWarning::Code::unsupportedContent) opaqueMessages.push_back(warning.message);
    }
    EXPECT_EQ(opaqueMessages, (std::vector<std::string>{
                                  "未対応ODP図形/geometryを保持します", "transform付き要素は未解釈として保持します",
                                  "複数内容/空のframeを保持します", "複数内容/空のframeを保持します",
                                  "埋込object/未対応frameを保持します", "未対応namespace/要素を原本に保持します"}));
}

TEST(ODPPageParser, ResolvesImageReferencesInsideThePackageOnly) {
    // Each call parses a page of its own with a new fixture and returns the only element, so an
    // error thrown for one reference cannot affect the next.
    const auto image = [](const std::string& reference) {
        ParserFixture fixture;
        return readPage(fixture, R"(<draw:frame)" + box + "><draw:image xlink:href=\"" + reference +
                                     R"("/><svg:desc>alt</svg:desc></draw:frame>)")
            .slide.elements.at(0);
    };
    // Both spellings must lead to the same part: %20 is decoded to a space and a leading "./" is
    // dropped. The alternative text comes from svg:desc.
    for (const std::string reference : {"Pictures/a%20b.png", "./Pictures/a%20b.png"}) {
        SCOPED_TRACE(reference);
        const Element element = image(reference);
        EXPECT_EQ(element.kind, Element::Kind::image);
        EXPECT_EQ(element.image, Image::atPath("Pictures/a b.png", CanonicalText("image/png"), "alt"));
    }
    // A reference with a scheme points outside the package, so the frame is kept as opaque and no
    // error is raised, unlike a bad path within the package.
    EXPECT_EQ(image("file:x.png").kind, Element::Kind::opaque);
    EXPECT_EQ(image("http://example.com/x.png").kind, Element::Kind::opaque);
    // The second path would reach an existing picture if its ".." were resolved. It is reported as
    // missing instead, so such segments are not normalised, and neither is a leading slash
    // removed.
    for (const std::string reference : {"/Pictures/a b.png", "Pictures/../Pictures/a b.png", "../a b.png"}) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(slideErrorOf([&] { (void)image(reference); })->kind(), SlideError::Kind::missingPart);
    }
    // "zz" is not a pair of hexadecimal digits, so decoding fails before a part is looked up.
    EXPECT_EQ(slideErrorOf([&] { (void)image("Pictures/%zz.png"); }),
              SlideError::corruptedPackage("画像URI escape不正"));
    EXPECT_EQ(slideErrorOf([&] { (void)image("Pictures/none.png"); }), SlideError::missingPart("Pictures/none.png"));
    // Dropping "./" leaves an empty path, so both spellings end in the same error about an absent
    // reference and not in one about a missing part.
    for (const std::string reference : {"", "./"}) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(slideErrorOf([&] { (void)image(reference); }), SlideError::corruptedPackage("画像参照がありません"));
    }
}

TEST(ODPPageParser, ReadsNotesOnlyWhenAsked) {
    // The heading is there to be left out: only the paragraph's "said" reaches the notes text.
    const std::string notes =
        R"(<presentation:notes><draw:frame><draw:text-box><text:h>head</text:h><text:p>said</text:p></draw:text-box></draw:frame></presentation:notes>)";
    ParserFixture with;
    EXPECT_EQ(readPage(with, notes).slide.notes->plainText(), "said");
    ParserFixture empty;
    // An empty notes element yields an empty body, which differs from the absent value that a page
    // read without notes has below.
    EXPECT_EQ(readPage(empty, "<presentation:notes/>").slide.notes, TextBody{});
    // The last argument switches notes off; the others leave the fixture without extra styles.
    ParserFixture without("", {}, "", false);
    const SlideReadResult result = readPage(without, notes);
    EXPECT_EQ(result.slide.notes, std::nullopt);
    EXPECT_EQ(result.warnings.at(0).code, SlideWarning::Code::notesOmitted);
    // The omission concerns the page as a whole, so no element is named.
    EXPECT_EQ(result.warnings.at(0).elementID, std::nullopt);
}

TEST(ODPPageParser, HidesPagesByResolvedStyleButTakesTheBackgroundFromTheOwnStyle) {
    // The two styles pull apart on purpose. This one sets a blue fill and says nothing about
    // visibility; the master's hides the page and sets no fill. A hidden page with a blue
    // background thus shows which style each value came from.
    const std::string ownStyle =
        R"(<style:style style:name="dp1" style:family="drawing-page"><style:drawing-page-properties draw:fill="solid" draw:fill-color="#0000ff"/></style:style>)";
    const std::string hiddenMaster =
        R"(<style:style style:name="Mdp" style:family="drawing-page"><style:drawing-page-properties presentation:visibility="hidden" draw:fill="none"/></style:style>)";
    ParserFixture fixture(ownStyle, {}, hiddenMaster);
    const SlideReadResult result = readPage(fixture, "", R"( draw:style-name="dp1")");
    EXPECT_TRUE(result.slide.isHidden);
    EXPECT_EQ(result.slide.background, Fill::solid(Color::rgb("0000FF")));
    // "Mdp" is declared in this test, so the usual warning about the unresolved master style is
    // absent.
    EXPECT_EQ(messages(result.warnings),
              std::vector<std::string>{"ページ書式は原本とstyle索引に保持します。モデル背景は直接値のみです"});

    // Nothing is declared here, so the group's "gr9", the page's "dpX" and the master's "Mdp" are
    // all unresolved.
    ParserFixture lost;
    const SlideReadResult unresolved =
        readPage(lost, R"(<draw:g draw:style-name="gr9"/>)", R"( draw:style-name="dpX")");
    EXPECT_EQ(messages(unresolved.warnings),
              (std::vector<std::string>{"未解決style: style:graphic:gr9", "未解決ODP書式参照: master-style:Mdp"}));
    // Three lost references give two warnings: the page's two are merged into one, which keeps the
    // message of the first, about "Mdp", and raises its count.
    EXPECT_EQ(unresolved.warnings.back().count, 2) << "dpX counts into the page's first warning";
}

}  // namespace
}  // namespace SlideODP
