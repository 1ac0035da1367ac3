/*
 * Checks how bytes become a MarkupNode tree and which documents are refused on the way. Tests go
 * through parse or the parsed helper, covering names, text joining, forbidden declarations, size
 * limits, error wording and cancellation. One test calls the two readers separately, the fast one
 * and expat, and demands that they agree wherever the fast one takes the document on. The error
 * texts are compared in full, including line and column, so a change of wording or of position
 * counting shows up here.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/NS.hpp>

#include "MarkupParsing.hpp"
#include "SlideErrorMatching.hpp"
#include "XMLFixtures.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

// The root is left open; whoever uses this has to append the closing p:sld tag.
const std::string slideHead = R"(<p:sld xmlns:a=")" + std::string(NS::a) + R"(" xmlns:p=")" + std::string(NS::p) +
                              R"(" xmlns:r=")" + std::string(NS::r) + R"(">)";

TEST(MarkupParser, ResolvesNamesAttributesAndScopes) {
    const auto root = parsed(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" + slideHead +
                             R"(<p:cSld name="T"><a:blip r:embed="rId2" xml:lang="ja-JP"/></p:cSld></p:sld>)");
    EXPECT_EQ(root->name(), "sld");
    EXPECT_EQ(root->namespaceURI(), NS::p);
    EXPECT_EQ(root->qualifiedName, "p:sld");
    EXPECT_TRUE(root->isP());
    const auto blip = root->descendants("blip").at(0);
    EXPECT_TRUE(blip->isA());
    // A prefixed attribute is keyed by its namespace URI, a bar and its local name, so the lookup
    // does not depend on the prefix chosen in the document. An unprefixed one is keyed by its
    // plain name.
    EXPECT_EQ(blip->attr(std::string(NS::r) + "|embed"), "rId2");
    EXPECT_EQ(blip->attributeNames.at(std::string(NS::r) + "|embed"), "r:embed");
    EXPECT_EQ(blip->attr(std::string(NS::xml) + "|lang"), "ja-JP") << "the xml prefix needs no declaration";
    EXPECT_EQ(blip->rel("embed"), "rId2");
    EXPECT_EQ(root->child("cSld")->attr("name"), "T");
    EXPECT_FALSE(root->child("cSld")->attributeNames.contains("name")) << "written as its key, so not kept twice";
    EXPECT_EQ(blip->namespaces().at("r"), NS::r);
    EXPECT_EQ(blip->namespaces().at("xml"), NS::xml);
}

TEST(MarkupParser, TextBetweenMarkupIsOneItemAndCDATAIsText) {
    const auto root = parsed("<r>one &amp; <![CDATA[<two>]]> three<!-- c --> four<b/>tail</r>");
    // The three items are the joined text, the element b and "tail". The comment vanishes without
    // splitting the text around it.
    ASSERT_EQ(root->content.size(), 3u);
    EXPECT_EQ(std::get<std::string>(root->content[0]), "one & <two> three four");
    EXPECT_EQ(root->text(), "one & <two> three fourtail");
    // CDATA is not remembered as such and comes back as escaped text.
    EXPECT_EQ(root->xml(), "<r>one &amp; &lt;two&gt; three four<b></b>tail</r>");
}

TEST(MarkupParser, DeclarationsAreRefusedInEveryEncoding) {
    // Expanding lol2 would give eight copies of lol, and deeper nesting multiplies that again. The
    // document is refused for holding a declaration at all, whatever its expanded size.
    const std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
                               R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]><lolz>&lol2;</lolz>)";
    const std::string external = R"(<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><r>&x;</r>)";
    struct Case {
        std::string what;
        Bytes bytes;
    };
    // In the wide encodings zero bytes stand between the letters, so a plain byte search for the
    // keywords would miss them. Declarations inside comments and CDATA are refused as well, which
    // means the check goes by the characters and not by the XML structure. The last row makes sure
    // that earlier exclamation marks do not end the search.
    const std::vector<Case> cases = {
        {"billion laughs, UTF-8", bytesOf(laughs)},
        {"external entity, UTF-8", bytesOf(external)},
        {"billion laughs, UTF-16BE", widened(laughs, 2, true)},
        {"external entity, UTF-16BE", widened(external, 2, true)},
        {"external entity, UTF-16LE", widened(external, 2, false)},
        {"entity only, UTF-32BE", widened("<r><!ENTITY x 'y'></r>", 4, true)},
        {"entity only, UTF-32LE", widened("<r><!ENTITY x 'y'></r>", 4, false)},
        {"DOCTYPE inside a comment", bytesOf("<r><!-- <!DOCTYPE r> --></r>")},
        {"ENTITY inside CDATA", bytesOf("<r><![CDATA[<!ENTITY]]></r>")},
        {"DOCTYPE as the first bytes", bytesOf("<!DOCTYPE r><r/>")},
        {"ENTITY after other exclamation marks", bytesOf("<r>Wow!! <!-- ! --><!ENTITY</r>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(slideErrorOf([&] { MarkupNode::parse(c.bytes, "ppt/slides/slide1.xml", {}); }),
                  SlideError::invalidXML("ppt/slides/slide1.xml", "DTD / ENTITYは禁止です"));
    }
    // The counterpart to the cases above: the wide encoding is accepted when no declaration is
    // present.
    const Bytes utf16 = widened(R"(<?xml version="1.0" encoding="UTF-16"?><r a="1">t</r>)", 2, true);
    EXPECT_EQ(MarkupNode::parse(utf16, "x", {})->xml(), R"(<r a="1">t</r>)") << "UTF-16 itself is fine";
    // None of these has "<!" directly followed by a full keyword: "<!DOC" breaks off early, and
    // the others lack the opening bracket.
    EXPECT_EQ(parsed("<r>Wow! <!-- <!DOC --> ! DOCTYPE <![CDATA[!ENTITY]]></r>")->text(), "Wow!  ! DOCTYPE !ENTITY")
        << "an exclamation mark or a keyword alone is no declaration";
}

TEST(MarkupParser, DepthAndNodeLimitsAreExact) {
    // nested(2) gives "<e><e></e></e>", so the argument equals the depth with the root counted as
    // 1.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<e>";
        for (int i = 0; i < depth; ++i) text += "</e>";
        return text;
    };
    const auto errorOf = [](const std::string& text, const PackageLimits& limits) {
        return slideErrorOf([&] { parsed(text, limits); });
    };
    const SlideError tooMany = SlideError::limitExceeded("XML深さ/要素数: test.xml");
    const PackageLimits defaults;
    // The default limit is inclusive: 128 levels pass and the 129th fails.
    EXPECT_EQ(errorOf(nested(128), defaults), std::nullopt);
    EXPECT_EQ(errorOf(nested(129), defaults), tooMany);

    PackageLimits limits;
    // r is level 1 and c is level 2, so g at level 3 is the first element too deep.
    limits.maxXMLDepth = 2;
    EXPECT_EQ(errorOf("<r><c/></r>", limits), std::nullopt);
    EXPECT_EQ(errorOf("<r><c><g/></c></r>", limits), tooMany);
    // Starting from fresh limits keeps the low depth from the previous step from influencing the
    // node count.
    limits = PackageLimits{};
    limits.maxXMLNodes = 3;
    // The root counts as a node too: r, a and b make exactly 3, and c is the fourth.
    EXPECT_EQ(errorOf("<r><a/><b/></r>", limits), std::nullopt);
    EXPECT_EQ(errorOf("<r><a/><b/><c/></r>", limits), tooMany);
    // A limit of zero is rejected as an invalid setting, with its own message, and is not reported
    // as a document that is too large.
    limits.maxXMLNodes = 0;
    EXPECT_EQ(errorOf("<r/>", limits), SlideError::limitExceeded("XMLの上限値が不正です"));
    limits = PackageLimits{};
    limits.maxXMLDepth = 0;
    EXPECT_EQ(errorOf("<r/>", limits), SlideError::limitExceeded("XMLの上限値が不正です"));
}

TEST(MarkupParser, MalformedDocumentsFailWithTheirDetail) {
    // Returns the placeholder "(parsed)" when nothing was thrown, so an unexpected success shows
    // up as a readable mismatch. The explicit return type turns both the literal and the detail
    // into a string.
    const auto detailOf = [](const std::string& text) -> std::string {
        const auto error = slideErrorOf([&] { parsed(text); });
        if (!error) return "(parsed)";
        EXPECT_EQ(error->kind(), SlideError::Kind::invalidXML);
        EXPECT_EQ(error->part(), "test.xml");
        return error->detail();
    };
    // The undeclared prefix and processing instruction messages carry no position, unlike most of
    // the faults in the table below.
    EXPECT_EQ(detailOf(R"(<r u:k="v"/>)"), "未宣言の接頭辞");
    EXPECT_EQ(detailOf(R"(<r><?pi data?></r>)"), "processing instructionは未対応です");
    EXPECT_EQ(detailOf(R"(<?pi before?><r/>)"), "processing instructionは未対応です");
    // The parser's faults in the engine's own words, with where they are.
    for (const auto& [text, detail] : std::vector<std::pair<std::string, std::string>>{
             {"<r><a></r>", "開始タグと終了タグが対応していません (1行目 9列目)"},
             {"<r/><s/>", "ルート要素の後に余分な内容があります (1行目 5列目)"},
             {"", "要素がありません (1行目 1列目)"},
             {"<r>\n", "要素がありません (2行目 1列目)"},
             {"<r>\n  <a b='1' b='2'/></r>", "同じ属性が重複しています (2行目 12列目)"},
             {"<r>&nope;</r>", "未定義または使えない実体参照があります (1行目 4列目)"},
             {"<r>\x01</r>", "不正な文字または記号があります (1行目 4列目)"},
             {"<p:r/>", "未宣言の接頭辞"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(detailOf(text), detail);
    }
    EXPECT_EQ(detailOf(R"(<?xml version="1.0"?><r/>)"), "(parsed)") << "the XML declaration is no instruction";
}

// The fast reader's tree must be expat's, and whatever namespace use it does not
// judge itself must go to expat, which refuses it or reads it in its own way.
TEST(MarkupParser, FastRoadBuildsExpatsTreeOrLeavesTheDocumentToExpat) {
    const std::string a = std::string(NS::a);
    const std::string p = std::string(NS::p);
    struct Case {
        std::string text;
        bool quick;  // whether the fast road builds it
    };
    // The false rows are not all errors: xmlns="" and an attribute called xmlnsx are legal XML
    // that is simply handed over. With u and v both bound to urn:u, u:k and v:j stay distinct, but
    // u:k and v:k are the same attribute twice, so the fast road must not build that tree. The
    // byte order mark, CRLF and the literal tab check that both readers normalise their input
    // alike.
    const std::vector<Case> cases = {
        {slideHead + R"(<p:cSld name="T"><a:t xml:space="preserve"> x &amp; y </a:t><a:b r:id="1"/></p:cSld></p:sld>)",
         true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a='1&#10;2\t3'>x\r\ny<![CDATA[<z>]]></r>", true},
        {R"(<r xmlns=")" + p + R"("><s xmlns=")" + a + R"("><t/></s><t/></r>)", true},
        {R"(<x:r xmlns:x=")" + p + R"("><x:s xmlns:x=")" + a + R"(" x:k="1"/><x:t x:k="2"/></x:r>)", true},
        {R"(<r xmlns:u="urn:u" xmlns:v="urn:u" u:k="1" v:j="2" k="3"/>)", true},
        {"<r>caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC</r>", true},
        // Left to expat: it refuses these, or reads them with rules the fast road does not repeat.
        {R"(<r xmlns:u="urn:u" xmlns:v="urn:u" u:k="1" v:k="2"/>)", false},
        {R"(<r xmlns="urn:d"><s xmlns=""/></r>)", false},
        {R"(<r xmlns:u=""/>)", false},
        {R"(<r xmlns:xml="http://www.w3.org/XML/1998/namespace"/>)", false},
        {R"(<r xmlns:u="http://www.w3.org/2000/xmlns/"/>)", false},
        {R"(<xmlns:r/>)", false},
        {R"(<xml:r/>)", false},
        {R"(<r xmlnsx="1"/>)", false},
        {R"(<u:r/>)", false},
        {R"(<r u:k="1"/>)", false},
        {R"(<r a:b:c="1"/>)", false},
        {R"(<r :k="1"/>)", false},
        {R"(<r xmlns:0a="urn:u"/>)", false},
        {R"(<u:r xmlns:u="urn:u" u:-k="1"/>)", false},
        {R"(<u:r.s xmlns:u="urn:u" u:k-2.x="1"/>)", true},
        {R"(<r><?pi data?></r>)", false},
        {R"(<?xml-stylesheet href="s"?><r/>)", false},
        {"<r>\xC3</r>", false},
        {R"(<r><a></r>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Bytes bytes(c.text.begin(), c.text.end());
        // Null means that the fast reader declined the document, which by itself says nothing
        // about whether it is valid.
        const MarkupNode::Pointer quick = MarkupParsing::quickly(bytes, "test.xml", {});
        EXPECT_EQ(quick != nullptr, c.quick);
        // expat serves as the reference for every row: parse must end with the same error, or
        // likewise with none, whichever road it took.
        const auto expatError = slideErrorOf([&] { (void)MarkupParsing::withExpat(bytes, "test.xml", {}); });
        const auto parseError = slideErrorOf([&] { (void)MarkupNode::parse(bytes, "test.xml", {}); });
        EXPECT_EQ(parseError, expatError);
        if (quick) {
            // Has to stop the test here if it fails, because the next line runs expat again
            // outside slideErrorOf, where an error would escape. It also catches a fast tree built
            // from a document that expat refuses.
            ASSERT_FALSE(expatError);
            // The trees are compared node by node through sameTree, so the result does not rest on
            // the serialiser.
            EXPECT_TRUE(MarkupParsing::sameTree(*quick, *MarkupParsing::withExpat(bytes, "test.xml", {})));
        }
    }
}

TEST(MarkupParser, CancellationStopsParsing) {
    Platform::CancellationToken token;
    token.cancel();
    const Platform::CancellationScope scope(token);
    // Even a document with a single element has to notice a token that was cancelled beforehand.
    // As with file writes, the token arrives through the scope and not as an argument.
    EXPECT_THROW(parsed("<r/>"), Platform::CancellationError);
}

}  // namespace
}  // namespace SlideCore
