/*
 * Checks the scanners that locate attributes, elements, document properties and relationships in a
 * part, and the escaping used for text written back. Scanners report half-open byte ranges into
 * the original bytes, while the values beside them are decoded, so the two can differ in length.
 * The tests cut the reported ranges out of the input with slice and compare the raw text. Escaping
 * is checked for both attribute values and element text, including the text it refuses.
 */
#include <OOXMLCore/PropertyScanner.hpp>
#include <OOXMLCore/RelationshipScanner.hpp>
#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <OOXMLCore/XMLElementScanner.hpp>

#include "XMLTestHelpers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace OOXMLCore;
using namespace OOXMLCoreTests;

namespace {

std::string slice(std::string_view text, ByteRange range) {
    return std::string(text.substr(static_cast<std::size_t>(range.lower), static_cast<std::size_t>(range.size())));
}

// The marker keeps a missing range distinct from one that is present but empty.
std::string sliceOr(std::string_view text, const std::optional<ByteRange>& range) {
    return range ? slice(text, *range) : "(none)";
}

TEST(XMLAttributeScanner, ReturnsSitesWithExactRawRanges) {
    const std::string part = R"(<p:sld><a:rPr lang="en-US" altLang='x&amp;y'/><a:endParaRPr lang="de"/>)"
                             R"(<a:latin typeface="Arial" lang="fr"/></p:sld>)";
    // The a:latin element also has a lang, but it is not in the element list, so the three sites
    // come from a:rPr (two) and a:endParaRPr (one).
    const auto sites =
        XMLAttributeScanner::scan(bytesOf(part), {"a:rPr", "a:endParaRPr"}, {"lang", "altLang"}, "s.xml");
    ASSERT_EQ(sites.size(), 3u);
    EXPECT_EQ(sites[0], (XMLAttributeSite{"a:rPr", "lang", "en-US", {20, 25}, '"'}));
    EXPECT_EQ(sites[1].value, "x&y");
    // The value is decoded to three characters, but its range covers the seven raw bytes, which is
    // what a patch has to replace.
    EXPECT_EQ(slice(part, sites[1].valueRange), "x&amp;y");
    EXPECT_EQ(sites[1].quote, '\'');
    EXPECT_EQ(sites[2].element, "a:endParaRPr");
    EXPECT_EQ(slice(part, sites[2].valueRange), "de");

    // An empty element list means every element, so a:latin now counts and altLang does not. An
    // empty attribute list, by contrast, selects nothing.
    EXPECT_EQ(XMLAttributeScanner::scan(bytesOf(part), {}, {"lang"}, "s.xml").size(), 3u);
    EXPECT_TRUE(XMLAttributeScanner::scan(bytesOf(part), {"a:rPr"}, {}, "s.xml").empty());
    // A fault after valid sites fails the whole scan instead of returning the sites found so far.
    // The name is cut off by the end of input, four bytes past the original part.
    EXPECT_EQ(
        malformedDetail([&] { XMLAttributeScanner::scan(bytesOf(part + "<a x"), {}, {"lang"}, "s.xml"); }, "s.xml"),
        "unterminated attribute name at byte " + std::to_string(part.size() + 4));
}

TEST(XMLEscaping, EscapesForTheContext) {
    struct Case {
        std::string text;
        int quote;  // 0: element text
        std::string expected;
    };
    // In an attribute only the quote that delimits it is escaped, and > stays as it is; element
    // text escapes > but neither quote. Tab, newline and carriage return become character
    // references in attributes because an XML parser would otherwise normalize them to spaces.
    const std::vector<Case> cases = {
        {"Tom's <b> & co", '\'', "Tom&apos;s &lt;b> &amp; co"},
        {"Tom's <b> & co", '"', "Tom's &lt;b> &amp; co"},
        {"say \"hi\"", '"', "say &quot;hi&quot;"},
        {"say \"hi\"", '\'', "say \"hi\""},
        {"a\tb\nc\rd", '"', "a&#9;b&#10;c&#13;d"},
        {"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", '"', "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"},
        {"Tom's <b> & \"co\" > x", 0, "Tom's &lt;b&gt; &amp; \"co\" &gt; x"},
        {"a\tb\nc", 0, "a\tb\nc"},
    };
    for (const auto& c : cases) {
        const auto escaped = c.quote ? XMLAttributeScanner::escape(c.text, static_cast<std::uint8_t>(c.quote))
                                     : PropertyScanner::escapeText(c.text);
        EXPECT_EQ(textOf(escaped), c.expected) << c.text;
    }
}

TEST(XMLEscaping, RefusesTextThatCannotBeWritten) {
    // The explicit length keeps the NUL inside the string; a plain literal would end at it. The
    // last row is a surrogate encoded as three bytes, which UTF-8 forbids.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("a\0b", 3), "character not allowed in XML: U+0000"},
        {"a\x01", "character not allowed in XML: U+0001"},
        {"\x1F", "character not allowed in XML: U+001F"},
        {"\xEF\xBF\xBE", "character not allowed in XML: U+FFFE"},
        {"\xEF\xBF\xBF", "character not allowed in XML: U+FFFF"},
        {"\xFF", "text is not valid UTF-8"},
        {"\xED\xA0\x80", "text is not valid UTF-8"},
    };
    for (const auto& [text, detail] : cases) {
        // Escaping knows no part name, so the error is expected to carry an empty one.
        EXPECT_EQ(malformedDetail([&] { XMLAttributeScanner::escape(text, '"'); }, ""), detail);
        EXPECT_EQ(malformedDetail([&] { PropertyScanner::escapeText(text); }, ""), detail);
    }
}

TEST(XMLElementScanner, FirstElementFindsTheOuterMatchOfAPath) {
    const std::string theme = R"(<a:theme><a:themeElements><a:clrScheme name="O"><a:dk1/></a:clrScheme>)"
                              R"(<a:fontScheme/></a:themeElements></a:theme>)";
    const std::string nested = "<r><b><b></b><x/></b><b/></r>";
    // A path may start at any depth, but each later name must be a direct child of the one before:
    // a:theme, a:clrScheme finds nothing because a:themeElements lies between. For b the outer
    // element wins even though the inner one closes first. An element that is never closed does
    // not match, and neither does an empty path.
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> cases = {
        {{"a:themeElements", "a:clrScheme"}, theme, R"(<a:clrScheme name="O"><a:dk1/></a:clrScheme>)"},
        {{"a:themeElements", "a:fontScheme"}, theme, "<a:fontScheme/>"},
        {{"a:clrScheme"}, theme, R"(<a:clrScheme name="O"><a:dk1/></a:clrScheme>)"},
        {{"a:theme", "a:clrScheme"}, theme, "(none)"},
        {{}, theme, "(none)"},
        {{"b"}, nested, "<b><b></b><x/></b>"},
        {{"b", "b"}, nested, "<b></b>"},
        {{"b"}, "<r><b><c></r>", "(none)"},
    };
    for (const auto& [path, part, expected] : cases)
        EXPECT_EQ(sliceOr(part, XMLElementScanner::firstElement(path, bytesOf(part), "t.xml")), expected) << part;
}

TEST(XMLElementScanner, ElementsNamedReturnsOuterMatchesChosenByAttributes) {
    const std::string part = R"(<p:sldMasterIdLst><p:sldMasterId id="1" r:id="rId1"/>)"
                             R"(<x:sldMasterId r:id="rId2"><p:sldMasterId r:id="rId3"/></x:sldMasterId>)"
                             R"(<p:sldMasterId r:id="rId3"></p:sldMasterId></p:sldMasterIdLst>)";
    // Elements are matched here by local name, so both the p: and x: prefixes qualify, while the
    // attribute is requested by its full name r:id.
    auto found = [&](const XMLElementScanner::AttributePredicate& predicate) {
        std::vector<std::string> slices;
        for (ByteRange range :
             XMLElementScanner::elements({"sldMasterId"}, bytesOf(part), "p.xml", {"r:id"}, predicate))
            slices.push_back(slice(part, range));
        return slices;
    };
    EXPECT_EQ(found({}), (std::vector<std::string>{
                             R"(<p:sldMasterId id="1" r:id="rId1"/>)",
                             R"(<x:sldMasterId r:id="rId2"><p:sldMasterId r:id="rId3"/></x:sldMasterId>)",
                             R"(<p:sldMasterId r:id="rId3"></p:sldMasterId>)",
                         }));
    // The predicate rejects the x: element with rId2, so the match nested inside it is now
    // reported. Without a predicate the outer element hides it.
    EXPECT_EQ(found([](const auto& attributes) { return attributes.at("r:id") == "rId3"; }),
              (std::vector<std::string>{R"(<p:sldMasterId r:id="rId3"/>)",
                                        R"(<p:sldMasterId r:id="rId3"></p:sldMasterId>)"}));
    // The first element does have an id, but the predicate sees only the attributes that were
    // requested, so nothing passes.
    EXPECT_EQ(found([](const auto& attributes) { return attributes.count("id") == 1; }), std::vector<std::string>{});
}

TEST(XMLElementScanner, DeepNestingDoesNotCrash) {
    std::string part;
    // One stack frame per level would risk exhausting the stack at this depth, so the scanner has
    // to track open elements without recursion.
    for (int i = 0; i < 200'000; ++i) part += "<b>";
    part += "<a:clrScheme/>";
    for (int i = 0; i < 200'000; ++i) part += "</b>";
    EXPECT_EQ(sliceOr(part, XMLElementScanner::firstElement({"b", "a:clrScheme"}, bytesOf(part), "t.xml")),
              "<a:clrScheme/>");
    // All the other b elements lie inside the first, and only outer matches are returned.
    EXPECT_EQ(XMLElementScanner::elements({"b"}, bytesOf(part), "t.xml").size(), 1u);
}

TEST(PropertyScanner, TopLevelElementsAndRootInsertion) {
    const std::string core = R"(<?xml version="1.0"?><cp:coreProperties xmlns:cp="c" xmlns:dc="d">)"
                             R"(<dc:title>Deck <b></b></dc:title><cp:keywords/><dc:x>y</dc:z></cp:coreProperties>)";
    const auto sites = PropertyScanner::topLevelElements(bytesOf(core), "docProps/core.xml");
    // The dc:x element is closed by dc:z, so it is left out, and the b inside the title is not at
    // the top level.
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].element, "dc:title");
    EXPECT_EQ(sites[0].localName, "title");
    EXPECT_EQ(slice(core, sites[0].elementRange), "<dc:title>Deck <b></b></dc:title>");
    EXPECT_EQ(slice(core, sites[0].contentRange), "Deck <b></b>");
    EXPECT_FALSE(sites[0].isSelfClosing);
    EXPECT_EQ(slice(core, sites[1].elementRange), "<cp:keywords/>");
    // A self-closing element has no content, so its content range is empty and sits at the end of
    // the element.
    EXPECT_EQ(sites[1].contentRange, (ByteRange{sites[1].elementRange.upper, sites[1].elementRange.upper}));
    EXPECT_TRUE(sites[1].isSelfClosing);

    const auto insertion = PropertyScanner::rootInsertion(bytesOf(core), "docProps/core.xml");
    ASSERT_TRUE(insertion);
    // New children go just before the root's end tag. A self-closing or unclosed root has no such
    // place and gives no insertion, as the last two checks show.
    EXPECT_EQ(insertion->offset, static_cast<std::int64_t>(core.rfind("</cp:coreProperties>")));
    EXPECT_EQ(insertion->rootStartTag, R"(<cp:coreProperties xmlns:cp="c" xmlns:dc="d">)");
    EXPECT_FALSE(PropertyScanner::rootInsertion(bytesOf("<?xml?><Properties a='1'/>"), "p.xml"));
    EXPECT_FALSE(PropertyScanner::rootInsertion(bytesOf("<Properties><a>"), "p.xml"));
}

TEST(PropertyScanner, DeclaresPrefix) {
    // The empty prefix needs no declaration. A longer prefix such as vtx must not match vt, nor
    // may it stop the search before a later xmlns:vt. Using vt on an attribute does not declare
    // it.
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"", "<Properties>", true},
        {"vt", R"(<Properties xmlns:vt="urn:v">)", true},
        {"vt", "<Properties xmlns:vt = 'urn:v'>", true},
        {"vt", "<Properties xmlns:vt\n=\"urn:v\">", true},
        {"vt", R"(<Properties xmlns:vtx="urn:v" xmlns="urn:vt">)", false},
        {"vt", R"(<Properties xmlns:vtx="a" xmlns:vt="b">)", true},
        {"vt", R"(<Properties vt:a="b">)", false},
    };
    for (const auto& [prefix, tag, expected] : cases)
        EXPECT_EQ(PropertyScanner::declaresPrefix(prefix, tag), expected) << prefix << " in " << tag;
}

TEST(RelationshipScanner, ReturnsCompleteRelationshipsWithRawTargetRanges) {
    const std::string rels = R"(<Relationships xmlns="r">)"
                             R"(<Relationship Id="rId1" Type="t/slide" Target="slides/a&amp;b.xml"/>)"
                             R"(<pr:Relationship Id="rId2" Type="t/link" Target='http://x' TargetMode="external"/>)"
                             R"(<Relationship Id="rId3" Type="t/image"/>)"
                             R"(<Other Id="rId4" Type="t" Target="o"/></Relationships>)";
    const auto sites = RelationshipScanner::scan(bytesOf(rels), "ppt/_rels/presentation.xml.rels");
    // Only rId1 and rId2 are returned: rId3 has no Target, and Other is not a relationship. The
    // pr: prefix does not matter, and lowercase external is accepted as the mode.
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].id, "rId1");
    EXPECT_EQ(sites[0].target, "slides/a&b.xml");
    EXPECT_EQ(slice(rels, sites[0].targetRange), "slides/a&amp;b.xml");
    EXPECT_FALSE(sites[0].isExternal);
    // The range is taken from the site itself, so this comparison says nothing about it; the next
    // line checks it.
    EXPECT_EQ(sites[1], (RelationshipSite{"rId2", "t/link", "http://x", true, sites[1].targetRange, '\''}));
    EXPECT_EQ(slice(rels, sites[1].targetRange), "http://x");
}

}  // namespace
