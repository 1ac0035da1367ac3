#include <Platform/XMLEscaping.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

TEST(XMLEscaping, EachContextAndExtentEscapesItsOwnCharacters) {
    // Every character some context escapes, between bytes none does (a UTF-8
    // sequence and an invalid byte pass as they are).
    const std::string input = "a&<>\"'\t\n\r\xC3\xA9\xFF";
    struct Case {
        XMLEscaping escaping;
        std::string expected;
    };
    using enum XMLEscapeContext;
    using enum XMLEscapeExtent;
    const Case cases[] = {
        {{text, needed}, "a&amp;&lt;&gt;\"'\t\n\r\xC3\xA9\xFF"},
        {{attributeInDoubleQuotes, needed}, "a&amp;&lt;>&quot;'&#9;&#10;&#13;\xC3\xA9\xFF"},
        {{attributeInApostrophes, needed}, "a&amp;&lt;>\"&apos;&#9;&#10;&#13;\xC3\xA9\xFF"},
        {{attributeInOtherQuotes, needed}, "a&amp;&lt;>\"'&#9;&#10;&#13;\xC3\xA9\xFF"},
        {{text, withQuotesAndReturns}, "a&amp;&lt;&gt;&quot;'\t\n&#13;\xC3\xA9\xFF"},
        {{attributeInDoubleQuotes, withQuotesAndReturns}, "a&amp;&lt;&gt;&quot;'&#9;&#10;&#13;\xC3\xA9\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(escapedXML(input, c.escaping), c.expected);
        std::vector<std::uint8_t> bytes{'<'};
        appendEscapedXML(bytes, input, c.escaping);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<" + c.expected);
    }
}

}  // namespace
