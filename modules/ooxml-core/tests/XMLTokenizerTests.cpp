/*
 * Checks XMLTokenizer::walk, which passes start and end tags to a handler in document order, with
 * byte ranges into the input. Most tests turn the events into lines of text with trace and compare
 * them with an expected string, so one table row covers names, ranges, values and order. Other
 * tests cover decoding, invalid UTF-8, the offset given with each fault, exceptions from the
 * handler and very deep input. Text, comments and declarations produce no events.
 */
#include <OOXMLCore/XMLTokenizer.hpp>

#include "XMLTestHelpers.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace OOXMLCore;
using namespace OOXMLCoreTests;

namespace {

std::string rangeText(ByteRange range) {
    return std::to_string(range.lower) + ".." + std::to_string(range.upper);
}

// One line per event: "<name 0..4/ attr=value@5..6'" or "</name 3..7".
std::string trace(std::string_view input, const NameSet& attributes = {}, const NameSet& elements = {}) {
    std::string out;
    // An empty attribute set reports no attributes, while an empty element set lets every element
    // report the attributes listed.
    XMLTokenizer::walk(bytesOf(input), "part.xml", attributes, elements, [&](const XMLTokenizer::Event& event) {
        // The separator goes before each event but the first, so the result has no trailing
        // newline and input without tags gives an empty string.
        if (!out.empty()) out += '\n';
        if (const auto* start = std::get_if<XMLTokenizer::StartTag>(&event)) {
            out += "<" + std::string(start->name) + " " + rangeText(start->range) + (start->isSelfClosing ? "/" : "");
            for (const auto& attribute : start->attributes)
                out += " " + std::string(attribute.name) + "=" + std::string(attribute.value) + "@" +
                       rangeText(attribute.valueRange) + static_cast<char>(attribute.quote);
        } else {
            // The variant is expected to hold one of two types; std::get would throw if it held
            // anything else.
            const auto& end = std::get<XMLTokenizer::EndTag>(event);
            out += "</" + std::string(end.name) + " " + rangeText(end.range);
        }
    });
    return out;
}

struct TraceCase {
    std::string input;
    NameSet attributes;
    NameSet elements;
    std::string expected;
};

TEST(XMLTokenizer, ReportsTagsWithTheirByteRanges) {
    // Ranges are half-open and count bytes from the start of the input, so a byte order mark
    // shifts the first tag to 3. An end tag's range runs to its > and takes in any junk after the
    // name. Attributes need no space between them, and an empty value still has a position, as in
    // 9..9.
    const std::vector<TraceCase> cases = {
        {"", {}, {}, ""},
        {"just text &amp; more", {}, {}, ""},
        {"<a/>", {}, {}, "<a 0..4/"},
        {"<a></a>", {}, {}, "<a 0..3\n</a 3..7"},
        {"\xEF\xBB\xBF<a/>", {}, {}, "<a 3..7/"},
        {"<a\n/>", {}, {}, "<a 0..5/"},
        {"<>", {}, {}, "< 0..2"},
        {"<a>x</a  junk>", {}, {}, "<a 0..3\n</a 4..14"},
        {"<a b='1'c=\"2\">", {"b", "c"}, {}, "<a 0..14 b=1@6..7' c=2@11..12\""},
        {"<a b='1' c='2'>", {}, {}, "<a 0..15"},
        {"<a  b = '' />", {"b"}, {}, "<a 0..13/ b=@9..9'"},
        // Markup characters inside a value do not end the tag.
        {"<a b=\"x>y</a><z\"/><c/>", {"b"}, {}, "<a 0..18/ b=x>y</a><z@6..15\"\n<c 18..22/"},
        {"<a b=\"it's\" c='say \"hi\"'/>", {"b", "c"}, {}, "<a 0..26/ b=it's@6..10\" c=say \"hi\"@15..23'"},
        // Duplicates are reported in document order; only listed elements are considered.
        {"<a:latin typeface='X' typeface='Y'/><b typeface='Z'/>",
         {"typeface"},
         {"a:latin"},
         "<a:latin 0..36/ typeface=X@19..20' typeface=Y@32..33'\n<b 36..53/"},
        {"<r:x r:id='7' id='8'/>", {"r:id"}, {}, "<r:x 0..22/ r:id=7@11..12'"},
    };
    for (const auto& c : cases) EXPECT_EQ(trace(c.input, c.attributes, c.elements), c.expected) << c.input;
}

TEST(XMLTokenizer, SkipsCommentsCDATADeclarationsAndProcessingInstructions) {
    // Tags and quotes inside these constructs are ignored. A > within the brackets of a DOCTYPE
    // does not end it, and <!-x> is skipped as a declaration because it lacks the second dash of a
    // comment.
    const std::vector<TraceCase> cases = {
        {"<!----><a/>", {}, {}, "<a 7..11/"},
        {"<!-- <b> '\" --><a/>", {}, {}, "<a 15..19/"},
        {"<![CDATA[<b x='>]]><a/>", {}, {}, "<a 19..23/"},
        {"<?xml version=\"1.0\"?><?pi <b/> ?><a/>", {}, {}, "<a 33..37/"},
        {"<!DOCTYPE x [<!ENTITY y 'z'>]><a/>", {}, {}, "<a 30..34/"},
        {"<!-x><a/>", {}, {}, "<a 5..9/"},
    };
    for (const auto& c : cases) EXPECT_EQ(trace(c.input, c.attributes, c.elements), c.expected) << c.input;
}

TEST(XMLTokenizer, DecodesSelectedValuesOnce) {
    // Decoding is a single pass, so &amp;lt; gives &lt; and not <. References to surrogates, to
    // values above U+10FFFF or to unknown names stay as written, and 4294967296 must not wrap
    // around to zero. In &a&amp; the second ampersand is not decoded on its own, which would give
    // &a&.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"&amp;lt;", "&lt;"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#x41;&#66;&#X43;", "ABC"},
        {"&#+65;&#x+41;", "AA"},
        {"&#xD800;&#xdfff;", "&#xD800;&#xdfff;"},
        {"&#x110000;&#4294967296;&#-1;", "&#x110000;&#4294967296;&#-1;"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&nbsp;&AMP;&#;&#x;&#xG;", "&nbsp;&AMP;&#;&#x;&#xG;"},
        {"a & b", "a & b"},
        {"&amp;x &amp", "&x &amp"},
        {"&a&amp;", "&a&amp;"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& [raw, decoded] : cases) {
        const std::string input = "<a v=\"" + raw + "\"/>";
        // The value starts at byte 6, after the tag name, attribute name and opening quote. Its
        // range counts raw bytes: &amp;lt; spans 6..14 although it decodes to four characters.
        const std::string range = "6.." + std::to_string(6 + raw.size());
        EXPECT_EQ(trace(input, {"v"}), "<a 0.." + std::to_string(input.size()) + "/ v=" + decoded + "@" + range + "\"")
            << raw;
    }
}

TEST(XMLTokenizer, ReplacesInvalidUTF8WithReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Each maximal ill-formed subpart becomes one replacement character.
    EXPECT_EQ(trace("<n\xFFm v='x\xE2\x82y\xC0\xAF'/>", {"v"}),
              "<n" + fffd + "m 0..17/ v=x" + fffd + "y" + fffd + fffd + "@8..14'");
    // An encoded surrogate yields one replacement per byte, because ED cannot be followed by A0.
    // The reference after it is still decoded.
    EXPECT_EQ(trace("<a v='\xED\xA0\x80&amp;'/>", {"v"}), "<a 0..17/ v=" + fffd + fffd + fffd + "&@6..14'");
    // Invalid bytes in text are passed over, while the cut-off sequence in the end tag's name
    // becomes a single replacement. Ranges still count the input's own bytes.
    EXPECT_EQ(trace("<a>\xFF\xFE</a\xF0\x9F>", {}), "<a 0..3\n</a" + fffd + " 5..11");
}

TEST(XMLTokenizer, ReportsFaultsWithTheirByteOffset) {
    // An unterminated comment, CDATA section, declaration or processing instruction is reported at
    // the byte after its <, so the open comment whose < is at 21 gives 22. An unterminated start
    // tag or value is reported where the input ends. In <!---> the opening dashes cannot also
    // serve as the closing ones.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<", "'<' at end of part at byte 1"},
        {"<a>text<", "'<' at end of part at byte 8"},
        {"<a>text<!-- <b/> -->x<!-- open", "unterminated comment at byte 22"},
        {"<!--->", "unterminated comment at byte 1"},
        {"<![CDATA[ x ]]", "unterminated CDATA section at byte 1"},
        {"<a/><!DOCTYPE x [ > ", "unterminated declaration at byte 5"},
        {"<?xml ?", "unterminated processing instruction at byte 1"},
        {"</a", "unterminated end tag at byte 3"},
        {"</a b", "unterminated end tag at byte 3"},
        {"<a", "unterminated start tag at byte 2"},
        {"<a b='1'", "unterminated start tag at byte 8"},
        {"<a b='1' ", "unterminated start tag at byte 9"},
        {"<a b", "unterminated attribute name at byte 4"},
        {"<a/ >", "stray '/' in start tag at byte 2"},
        {"<a/", "stray '/' in start tag at byte 2"},
        {"<a ='1'>", "empty attribute name at byte 3"},
        {"<a b c='1'>", "attribute without '=' at byte 5"},
        {"<a b ", "attribute without '=' at byte 5"},
        {"<a b=1>", "unquoted attribute value at byte 5"},
        {"<a b=", "unquoted attribute value at byte 5"},
        {"<a b='1>", "unterminated attribute value at byte 8"},
    };
    for (const auto& [input, detail] : cases) EXPECT_EQ(malformedDetail([&] { trace(input, {"b"}); }), detail) << input;
}

TEST(XMLTokenizer, PassesOnWhatTheHandlerThrows) {
    // The type is unrelated to std::exception, so the test passes only if the handler's exception
    // arrives unchanged.
    struct Stop {};
    int events = 0;
    EXPECT_THROW(XMLTokenizer::walk(bytesOf("<a><b/><c/>"), "part.xml",
                                    [&](const XMLTokenizer::Event&) {
                                        if (++events == 2) throw Stop{};
                                    }),
                 Stop);
    // The walk ends at the throw: the third tag never reaches the handler.
    EXPECT_EQ(events, 2);
}

TEST(XMLTokenizer, WalksDeepAndHugeInputWithoutRecursion) {
    // The input is 3.5 MB, seven bytes for each pair of tags. A walk that recursed for each open
    // element would risk running out of stack here.
    constexpr int depth = 500'000;
    std::string input;
    for (int i = 0; i < depth; ++i) input += "<a>";
    for (int i = 0; i < depth; ++i) input += "</a>";
    std::size_t starts = 0, ends = 0;
    // The conditional picks which counter to increment, so any event that is not a start tag
    // counts as an end.
    XMLTokenizer::walk(bytesOf(input), "part.xml", [&](const XMLTokenizer::Event& event) {
        (std::holds_alternative<XMLTokenizer::StartTag>(event) ? starts : ends) += 1;
    });
    EXPECT_EQ(starts, static_cast<std::size_t>(depth));
    EXPECT_EQ(ends, static_cast<std::size_t>(depth));
}

}  // namespace
