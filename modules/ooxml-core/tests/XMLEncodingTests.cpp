#include <OOXMLCore/XMLEncoding.hpp>

#include "ErrorExpectations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OOXMLCore;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The text's UTF-16 code units as bytes in the given order, after an optional byte order mark.
Bytes utf16(const std::u16string& text, bool littleEndian, bool mark = true) {
    Bytes bytes;
    auto put = [&](char16_t unit) {
        const auto low = static_cast<std::uint8_t>(unit & 0xFF), high = static_cast<std::uint8_t>(unit >> 8);
        bytes.push_back(littleEndian ? low : high);
        bytes.push_back(littleEndian ? high : low);
    };
    if (mark) put(u'\uFEFF');
    for (const char16_t unit : text) put(unit);
    return bytes;
}

std::string text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(XMLEncoding, DecodesUTF16PartsAndRelabelsTheirDeclaration) {
    const std::u16string slide =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?><p:sld name=\"日本語 😀\"/>";
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:sld name=\"日本語 😀\"/>";
    struct Case {
        const char* what;
        Bytes bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"little-endian with a mark", utf16(slide, true), expected},
        {"big-endian with a mark", utf16(slide, false), expected},
        {"little-endian without a mark", utf16(slide, true, false), expected},
        {"big-endian without a mark", utf16(slide, false, false), expected},
        {"single quotes and spaces around =", utf16(u"<?xml version='1.0' encoding = 'utf-16'?><a/>", true),
         "<?xml version='1.0' encoding = 'UTF-8'?><a/>"},
        {"no declaration", utf16(u"<a b=\"encoding='x'\"/>", true), "<a b=\"encoding='x'\"/>"},
        {"declaration without encoding", utf16(u"<?xml version=\"1.0\"?><a/>", true), "<?xml version=\"1.0\"?><a/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(XMLEncoding::isUTF16(c.bytes));
        EXPECT_EQ(text(XMLEncoding::utf8FromUTF16(c.bytes, "ppt/slides/slide1.xml")), c.expected);
    }
}

TEST(XMLEncoding, UTF8PartsAreLeftAsTheyAre) {
    for (const std::string part : {"<?xml version=\"1.0\"?><a/>", "\xEF\xBB\xBF<a/>", "<", ""}) {
        const Bytes bytes(part.begin(), part.end());
        EXPECT_FALSE(XMLEncoding::isUTF16(bytes)) << part;
        EXPECT_EQ(XMLEncoding::utf8FromUTF16(bytes, "a.xml"), bytes) << part;
    }
}

TEST(XMLEncoding, BrokenUTF16IsMalformedXMLAtItsByte) {
    Bytes odd = utf16(u"<a/>", true);
    odd.push_back('x');
    struct Case {
        const char* what;
        Bytes bytes;
        std::string detail;
    };
    const Case cases[] = {
        {"odd byte count", odd, "invalid UTF-16 at byte 10"},
        {"lone low surrogate", utf16(u"<a>\xDC00</a>", true), "invalid UTF-16 at byte 8"},
        {"high surrogate before a letter", utf16(u"<a>\xD800x</a>", false), "invalid UTF-16 at byte 8"},
        {"high surrogate at the end", utf16(u"<a/>\xD800", true), "invalid UTF-16 at byte 10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thrownBy([&] { XMLEncoding::utf8FromUTF16(c.bytes, "p.xml"); }),
                  OOXMLError::malformedXML("p.xml", c.detail))
            << c.what;
    }
}
