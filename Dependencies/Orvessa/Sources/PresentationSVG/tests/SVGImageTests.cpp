/*
 * Drives SVGImage::isSVG and SVGImage::parse with small documents written in place and checks the
 * resulting picture or the kind and detail of the SVGImageError. The cases follow the input's path
 * through the reader: sniffing, limits, refused declarations, decoding, document structure, root
 * size and viewBox, then the nodes and notices made from the elements. Most texts go through
 * document(), which puts a body inside a root element, and the SVGTestSupport parse(); raw bytes
 * such as UTF-16 go straight to SVGImage::parse with rendererLimits. Expected details and notices
 * are the exact Japanese texts, so rewording a message breaks these tests.
 */
#include <Orvessa/PresentationSVG/SVGImage.hpp>

#include <gtest/gtest.h>

#include "SVGTestSupport.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationSVG;
using SVGTestSupport::bytes;
using SVGTestSupport::document;
using SVGTestSupport::isInvalidGeometry;
using SVGTestSupport::isLimitExceeded;
using SVGTestSupport::parse;
using SVGTestSupport::rendererLimits;
using SVGTestSupport::throwsError;
using Kind = SVGImageError::Kind;

// A body that yields exactly one node. Cases about other things append it because a picture
// without any drawable outline is itself an error.
const std::string square = "<rect width='10' height='10'/>";

// Widens each character to one 16-bit unit, which is right for ASCII only: a multi-byte UTF-8
// character would come out as several unrelated units.
std::vector<std::uint8_t> utf16(std::string_view ascii, bool bigEndian, bool byteOrderMark) {
    std::vector<std::uint8_t> out;
    const auto unit = [&](std::uint16_t value) {
        // The mark 0xFEFF shows the order: big endian writes FE FF, little endian FF FE.
        out.push_back(bigEndian ? value >> 8 : value & 0xFF);
        out.push_back(bigEndian ? value & 0xFF : value >> 8);
    };
    if (byteOrderMark) unit(0xFEFF);
    // Going through uint8_t keeps a negative char from being sign-extended into a unit such as
    // 0xFFE9.
    for (const char c : ascii) unit(static_cast<std::uint8_t>(c));
    return out;
}

// Compares whole notices, so a shortened text or a mere part of one does not match.
bool hasNotice(const SVGImage& image, std::string_view text) {
    return std::find(image.notices.begin(), image.notices.end(), text) != image.notices.end();
}

// A tag counts only when its name is svg in lower case, with at most one prefix, and a character
// that ends the name follows within the first 8192 bytes. After 8188 spaces the letters svg fill
// bytes 8189 to 8191 and the closing bracket falls outside; after 8187 the bracket is byte 8191,
// the last one looked at.
TEST(SVGImageSniffing, FindsAnSVGStartTagInTheFirstBytes) {
    struct Case {
        std::string text;
        bool isSVG;
    };
    const Case cases[] = {
        {"<?xml version='1.0'?>\n<svg xmlns='x'>", true},
        {"<svg>", true},
        {"<svg/>", true},
        {"<svg\n", true},
        {"<s:svg xmlns:s='x'>", true},
        {"<svg:svg>", true},
        {"<SVG>", false},
        {"<svgx>", false},
        {"<a:b:svg>", false},
        {"<svg", false},
        {"no tags at all", false},
        {std::string(8188, ' ') + "<svg>", false},  // the name ends exactly at the cut
        {std::string(8187, ' ') + "<svg>", true},
    };
    for (const Case& c : cases) {
        // Some cases are over 8000 characters long, so the trace shows just the start.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(SVGImage::isSVG(bytes(c.text)), c.isSVG);
    }
    EXPECT_TRUE(SVGImage::isSVG(utf16("<svg>", false, false)));
    EXPECT_TRUE(SVGImage::isSVG(utf16("<svg>", true, true)));
    EXPECT_TRUE(SVGImage::isSVG(bytes("\xFF<svg >")));  // repaired UTF-8 still sniffs

    // A surrogate pair cut at the 8192nd byte does not hide the tag before it.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        // The mark takes 2 bytes, the tag 10 and the spaces 8178, so the pair begins at byte 8190
        // and the cut at 8192 falls between its two halves.
        std::vector<std::uint8_t> cut = utf16("<svg>" + std::string(4089, ' '), bigEndian, true);
        const std::vector<std::uint8_t> pair = bigEndian ? std::vector<std::uint8_t>{0xD8, 0x3D, 0xDE, 0x00}
                                                         : std::vector<std::uint8_t>{0x3D, 0xD8, 0x00, 0xDE};
        cut.insert(cut.end(), pair.begin(), pair.end());
        // If the sample's length drifted, the cut would no longer split the pair and the check
        // below would pass without testing anything.
        ASSERT_EQ(cut.size(), 8194u);
        EXPECT_TRUE(SVGImage::isSVG(cut));
    }
}

// The byte limit is inclusive: a text of exactly maxBytes is read, and one byte fewer in the limit
// refuses it. A limit of zero is refused with the same detail as input that is too long.
TEST(SVGImageLimits, RefusesInputBeyondMaxBytesAndLimitsThatAreNotPositive) {
    const std::string text = document(square);
    SVGParseOptions exact = rendererLimits;
    exact.maxBytes = static_cast<std::int64_t>(text.size());
    EXPECT_EQ(parse(text, exact).nodes.size(), 1u);
    exact.maxBytes -= 1;
    EXPECT_TRUE(isLimitExceeded([&] { parse(text, exact); }, "入力サイズまたは上限設定"));
    for (int field = 0; field < 4; ++field) {
        SCOPED_TRACE(field);
        // A fresh copy each round leaves one limit at zero and the other three usable, so each
        // field has to be checked on its own.
        SVGParseOptions zero = rendererLimits;
        (field == 0   ? zero.maxBytes
         : field == 1 ? zero.maxElements
         : field == 2 ? zero.maxDepth
                      : zero.maxCommands) = 0;
        EXPECT_TRUE(isLimitExceeded([&] { parse(text, zero); }, "入力サイズまたは上限設定"));
    }
}

// Elements that draw nothing still count, or a document could grow without bound on titles alone.
// The added desc makes 10,001 start tags and fails, although the picture would still have a single
// node.
TEST(SVGImageLimits, CountsEveryStartTagAndTheDepth) {
    std::string many;
    for (int i = 0; i < 9998; ++i) many += "<title/>";
    EXPECT_EQ(parse(document(many + square)).nodes.size(), 1u);  // 10,000 start tags with the root
    EXPECT_TRUE(isLimitExceeded([&] { parse(document(many + "<desc/>" + square)); }, "要素数または深度"));

    // The root is level 1, so the loop adds depth - 1 groups: nested(128) opens 127 of them. The
    // square sits beside them at level 2, which leaves the empty groups alone to reach the limit.
    const auto nested = [](int depth) {
        std::string open, close;
        for (int i = 1; i < depth; ++i) {
            open += "<g>";
            close += "</g>";
        }
        return document(open + close + square);
    };
    // Starting at 2 leaves a level for the rect: deep(128) opens 126 groups below the root and the
    // rect is level 128. The limit is inclusive, and deep(129) is the first to fail.
    const auto deep = [](int depth) {
        std::string open, close;
        for (int i = 2; i < depth; ++i) {
            open += "<g>";
            close += "</g>";
        }
        return document(open + square + close);  // the rect opens at `depth`
    };
    EXPECT_NO_THROW(parse(nested(128)));
    EXPECT_EQ(parse(deep(128)).nodes.size(), 1u);
    EXPECT_TRUE(isLimitExceeded([&] { parse(deep(129)); }, "要素数または深度"));
}

// The refusal does not depend on where the declaration stands: one inside a comment is refused as
// well, so harmless documents that merely mention a doctype in a comment fail too. Comparing
// without regard to case has to cover letters outside ASCII that map onto ASCII ones.
TEST(SVGImageDeclarations, RefusesDocumentTypesAndEntitiesInAnyLetterCase) {
    const std::string body = document(square);
    const std::string cases[] = {
        "<!DOCTYPE svg>" + body,
        "<!doctype svg>" + body,
        "<!DocType svg>" + body,
        "<!-- <!doctype svg> -->" + body,
        document(square + "<!-- <!entity x 'y'> -->"),
        "<!ENT\xC4\xB1TY>" + body,  // a dotless i upper-cases to I
        "<!DOCTYPE svg [<!ENTITY a \"&a;&a;\">]>" + body,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(throwsError([&] { parse(text); }, Kind::forbiddenDeclaration));
    }
    // UTF-16 input is checked after decoding.
    EXPECT_TRUE(throwsError([&] { SVGImage::parse(utf16("<!DOCTYPE svg>" + body, false, false), rendererLimits); },
                            Kind::forbiddenDeclaration));
}

// The byte order is found from the bytes, with or without a mark and with or without an XML
// declaration. A declared encoding does not override them, as the ISO-8859-1 case shows.
TEST(SVGImageDecoding, ReadsUTF8AndUTF16WithOrWithoutAByteOrderMark) {
    const std::string body = document(square);
    const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body;
    for (const bool bigEndian : {false, true}) {
        for (const bool byteOrderMark : {false, true}) {
            SCOPED_TRACE(testing::Message() << "big endian " << bigEndian << ", mark " << byteOrderMark);
            EXPECT_EQ(SVGImage::parse(utf16(declared, bigEndian, byteOrderMark), rendererLimits).nodes.size(), 1u);
            EXPECT_EQ(SVGImage::parse(utf16(body, bigEndian, byteOrderMark), rendererLimits).nodes.size(), 1u);
        }
    }
    EXPECT_EQ(parse("\xEF\xBB\xBF" + body).nodes.size(), 1u);
    // C3 A9 is one character in UTF-8. Obeying the declared ISO-8859-1 would read two characters
    // and give a four-byte name, so the unchanged two bytes prove that the declaration was
    // ignored.
    EXPECT_EQ(
        parse("<?xml version='1.0' encoding = 'ISO-8859-1'?>" + document("<rect id='\xC3\xA9' width='1' height='1'/>"))
            .nodes[0]
            .name,
        "\xC3\xA9");

    // Takes raw bytes and calls SVGImage::parse directly, because these inputs are not all valid
    // text.
    const auto invalid = [](std::vector<std::uint8_t> data) {
        return throwsError([&] { SVGImage::parse(data, rendererLimits); }, Kind::invalidXML);
    };
    EXPECT_TRUE(invalid({}));
    EXPECT_TRUE(invalid(bytes(document("<rect id='\xFF' width='1' height='1'/>"))));  // strict UTF-8
    // The extra byte is half a UTF-16 unit, which must be an error and not be dropped silently.
    std::vector<std::uint8_t> oddLength = utf16(body, false, true);
    oddLength.push_back(0);
    EXPECT_TRUE(invalid(oddLength));
    std::vector<std::uint8_t> loneSurrogate = utf16("<svg/>", false, true);
    // The last two bytes are the closing bracket's unit. Inserting 00 D8 before it gives the high
    // surrogate D800 followed by a bracket instead of the low surrogate it needs.
    loneSurrogate.insert(loneSurrogate.end() - 2, {0x00, 0xD8});
    EXPECT_TRUE(invalid(loneSurrogate));
}

// A wrong root, a missing end tag, a root in a foreign namespace and an unbound prefix are XML
// errors. A well-formed document in which nothing can be drawn is a geometry error instead, so
// callers can tell the two apart by kind.
TEST(SVGImageStructure, RefusesDocumentsThatAreNoSVGPicture) {
    const auto invalidXML = [](std::string text) { return throwsError([&] { parse(text); }, Kind::invalidXML); };
    EXPECT_TRUE(invalidXML("<html/>"));
    EXPECT_TRUE(invalidXML("<svg><rect width='1' height='1'>"));
    EXPECT_TRUE(invalidXML("<f:svg xmlns:f='urn:foreign'><rect width='1' height='1'/></f:svg>"));
    EXPECT_TRUE(invalidXML("<svg><x:rect/></svg>"));  // unbound prefix
    EXPECT_TRUE(
        isInvalidGeometry([] { parse(document("<defs><rect width='1' height='1'/></defs><title>t</title><g/>")); },
                          "描画可能なSVG輪郭がありません"));
}

// Without a viewBox the size falls back to 300 by 150, and percentages are taken of that: 50% of
// 150 is 75. Absolute units use 96 to the inch, so 2in is 192. With a viewBox a missing side comes
// from the box as it stands: width 80 on a 40 by 20 box keeps height 20 and is not scaled to 40.
TEST(SVGImageRoot, SizesTheRootFromItsLengthsAndViewBox) {
    struct Case {
        std::string_view attributes;
        LayoutSize size;
    };
    const Case cases[] = {
        {"", {300, 150}},
        {"width='100%' height='50%'", {300, 75}},
        {"width='2in' height='10pt'", {192, 10 * 1.3333333333333333}},
        {"viewBox='0 0 40 20'", {40, 20}},
        {"viewBox='0,0,40,20' width='80'", {80, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(parse(document(square, c.attributes)).size, c.size);
    }
    struct Failure {
        std::string_view attributes;
        std::string_view detail;
    };
    // Each case must name the attribute at fault. In 1em the e is taken for the start of an
    // exponent, hence a different detail from 1vw. The alignment words are case-sensitive, and a
    // word left over after meet or slice is refused.
    const Failure failures[] = {
        {"viewBox='0 0 40'", "viewBox"},
        {"viewBox='0 0 0 20'", "viewBox"},
        {"width='0'", "width/height"},
        {"height='1e8'", "width/height"},
        {"width='1em'", "数値の指数"},
        {"width='1vw'", "数値または単位"},
        {"viewBox='0 0 10 10' preserveAspectRatio='xMidYMid stretch'", "preserveAspectRatio"},
        {"viewBox='0 0 10 10' preserveAspectRatio='defer xMinYMin meet slice'", "preserveAspectRatio"},
        {"viewBox='0 0 10 10' preserveAspectRatio='xmidymid'", "preserveAspectRatio"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.attributes);
        EXPECT_TRUE(isInvalidGeometry([&] { parse(document(square, f.attributes)); }, f.detail));
    }
}

// Entries are the two scale and skew pairs, then the offset. In the first case the scales 200/20 =
// 10 and 100/20 = 5 give 5 for meet; the box is then 100 wide, centring adds 50, and the box
// origin takes off 10 × 5 = 50 on both axes, leaving 0 and -50. Slice takes the larger scale, 10,
// so the height becomes 200 and yMax shifts it by 100 - 200 = -100. With none each axis keeps its
// own scale and slice has no effect.
TEST(SVGImageRoot, MapsTheViewBoxOntoTheRootSize) {
    struct Case {
        std::string_view attributes;
        LayoutTransform transform;
        bool sliceNotice;
    };
    const Case cases[] = {
        {"width='200' height='100' viewBox='10 10 20 20'", {5, 0, 0, 5, -50 + 50, -50}, false},
        {"width='200' height='100' viewBox='0 0 20 20' preserveAspectRatio='xMinYMax'", {5, 0, 0, 5, 0, 0}, false},
        {"width='200' height='100' viewBox='0 0 20 20' preserveAspectRatio='defer xMinYMax slice'",
         {10, 0, 0, 10, 0, -100},
         true},
        {"width='200' height='100' viewBox='0 0 20 20' preserveAspectRatio='none slice'", {10, 0, 0, 5, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const SVGImage image = parse(document(square, c.attributes));
        EXPECT_EQ(image.nodes[0].transform, c.transform);
        // The node's size is that of the viewBox, not of the root; the transform does the
        // enlarging.
        EXPECT_EQ(image.nodes[0].size, (LayoutSize{20, 20}));
        EXPECT_EQ(hasNotice(image, "SVGのsliceによるviewport外のクリッピングは描画先の画像枠で行います。"),
                  c.sliceNotice);
        // Slicing earns a notice but not the fallback, since clipping is left to the frame the
        // picture is drawn in.
        EXPECT_FALSE(image.requiresRasterFallback);
    }
}

// Comparing the whole list makes a repeated or additional notice fail, so two text elements must
// give one entry. Content that is not drawn is examined too: the onload inside defs and the marker
// on a rect with display none are both reported.
TEST(SVGImagePipeline, ReportsWhatItSkipsOnceAndAsksForTheFallback) {
    struct Case {
        std::string body;
        std::string notice;
        int nodes;
    };
    const Case cases[] = {
        {"<text>a</text><text>b</text>" + square, "SVGの未対応要素（text）は描画しません。", 1},
        {"<linearGradient/>" + square, "SVGの未対応要素（linearGradient）は描画しません。", 1},
        {"<?xml-stylesheet href='a.css'?>" + square, "SVGの処理命令（xml-stylesheet）は実行・取得しません。", 1},
        {"<rect onClick='x()' width='1' height='1'/>", "SVGのイベント属性は実行しません。輪郭だけを描画します。", 1},
        {"<defs><g onload='x()'/></defs>" + square, "SVGのイベント属性は実行しません。輪郭だけを描画します。", 1},
        {"<f:g xmlns:f='urn:f'><rect width='1' height='1'/></f:g>" + square, "SVG以外の名前空間の要素は描画しません。",
         1},
        {"<svg><rect width='1' height='1'/></svg>" + square,
         "入れ子のSVG viewport・クリッピングは未対応のため、この要素を描画しません。", 1},
        {"<rect style='fill:red;;stroke:blue; font-size : 3' width='1' height='1'/>",
         "SVGの未対応スタイル（font-size）は適用しません。", 1},
        {"<g opacity='0.5'>" + square + "</g>",
         "SVGのグループ透明度は各要素の透明度で近似するため、重なる部分の濃度に差が残ります。", 1},
        {"<rect filter='url(#f)' width='1' height='1'/>", "SVGのfilterは未対応のため、効果を省いた輪郭で代替します。",
         1},
        {"<rect display='none' marker-end='url(#m)' width='1' height='1'/>" + square,
         "SVGのmarker-endは未対応のため、効果を省いた輪郭で代替します。", 1},
        {"<rect class='a' width='1' height='1'/>",
         "SVGのCSS class・外部スタイルは未対応です。inline styleと属性を使用します。", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const SVGImage image = parse(document(c.body));
        EXPECT_EQ(image.notices, std::vector<std::string>{c.notice});
        EXPECT_TRUE(image.requiresRasterFallback);
        EXPECT_EQ(static_cast<int>(image.nodes.size()), c.nodes);
    }
    // The silent counterparts: descriptive elements, a gradient that is only defined inside defs,
    // an effect set to none and an opacity of 1 lose nothing, so they must neither add a notice
    // nor ask for the fallback.
    const SVGImage quiet =
        parse(document("<title>t</title><desc/><metadata/><defs><linearGradient/></defs>"
                       "<g opacity='inherit'><a><rect filter='none' stroke-miterlimit='0' "
                       "opacity='1' width='1' height='1'/></a></g>"));
    EXPECT_TRUE(quiet.notices.empty());
    EXPECT_FALSE(quiet.requiresRasterFallback);
}

// Style wins over the attribute on the same element, so the group's fill is blue. Display none
// removes the whole subtree, while a hidden group can hold a visible child: of the five rects the
// first, second and fifth remain.
TEST(SVGImagePipeline, StyleOverridesAttributesAndChildrenInheritIt) {
    const SVGImage image =
        parse(document("<g fill='red' style='fill:blue' stroke='lime'>"
                       "<rect width='1' height='1'/>"
                       "<rect fill='inherit' stroke='none' width='1' height='1'/>"
                       "<rect visibility='hidden' width='1' height='1'/>"
                       "<g display='none'><rect width='1' height='1'/></g>"
                       "<g visibility='hidden'><rect visibility='visible' width='1' height='1'/></g>"
                       "</g>"));
    // Stops the test here because the checks below index the nodes and dereference a stroke.
    ASSERT_EQ(image.nodes.size(), 3u);
    EXPECT_EQ(image.nodes[0].fill, (LayoutColor{0, 0, 1, 1}));
    EXPECT_EQ(image.nodes[0].stroke->color, (LayoutColor{0, 1, 0, 1}));
    EXPECT_EQ(image.nodes[1].fill, (LayoutColor{0, 0, 1, 1}));
    EXPECT_FALSE(image.nodes[1].stroke);
    // Ids count the nodes that are output, not the elements read: the fifth rect is svg-2 because
    // the skipped ones use up no number.
    EXPECT_EQ(image.nodes[2].id, "svg-2");
}

// The child's own transform applies first: (1, 1) doubles to (2, 2), then moves to (12, 2); the
// other order would give (22, 2).
TEST(SVGImagePipeline, ComposesTransformsParentLastAndBoundsTheirEntries) {
    const SVGImage image =
        parse(document("<g transform='translate(10 0)'><rect transform='scale(2)' width='1' height='1'/></g>"));
    EXPECT_EQ(image.nodes[0].transform.apply(1, 1), (LayoutPoint{12, 2}));
    // Each 1e9 is acceptable as a number, but the composed entry is 1e18, so the bound has to be
    // checked after composing and not just on the text.
    EXPECT_TRUE(isInvalidGeometry(
        [] {
            parse(
                document("<g transform='scale(1e9)'><rect transform='scale(1e9)' "
                         "width='1' height='1'/></g>"));
        },
        "transform"));
    // A skipped element's transform is still checked.
    EXPECT_TRUE(
        isInvalidGeometry([] { parse(document("<defs transform='scale(1e9) scale(1e9)'/>" + square)); }, "transform"));
}

}  // namespace

namespace {

// Guards against work that grows with the square of the input. Looking up each of 200,000 notices
// by walking the earlier ones would take about 20 billion comparisons.
TEST(SVGImageHostileInput, FailsFastOrReportsEachLossOnce) {
    // The groups are never closed, yet the error is the limit and not invalid XML: the depth has
    // to stop the reader before it reaches the end of the text.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<g>";
    EXPECT_TRUE(isLimitExceeded([&] { parse(document(deep)); }, "要素数または深度"));

    // Distinct unsupported properties by the hundred thousand, each reported once.
    std::string style;
    // The style comes to just under 2 MB, so this case also needs a byte limit in rendererLimits
    // that admits it.
    for (int i = 0; i < 200000; ++i) style += "p" + std::to_string(i) + ":1;";
    const SVGImage image = parse(document("<rect width='1' height='1' style='" + style + "'/>"));
    EXPECT_EQ(image.notices.size(), 200000u);
    EXPECT_EQ(image.notices.back(), "SVGの未対応スタイル（p199999）は適用しません。");

    // The first 40 bytes cannot hold the root's end tag. A document cut short must fail instead of
    // giving a picture of what was read so far.
    EXPECT_TRUE(throwsError([] { parse(document("<rect width='1' height='1'/>").substr(0, 40)); }, Kind::invalidXML));
}

}  // namespace
