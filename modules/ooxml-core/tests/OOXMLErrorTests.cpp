#include <OOXMLCore/OOXMLError.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using OOXMLCore::OOXMLError;

TEST(OOXMLError, EqualityComparesCaseThenPayloads) {
    struct Case {
        OOXMLError a;
        OOXMLError b;
        bool equal;
    };
    const Case cases[] = {
        {OOXMLError::malformedXML("p", "d"), OOXMLError::malformedXML("p", "d"), true},
        {OOXMLError::malformedXML("p", "d1"), OOXMLError::malformedXML("p", "d2"), false},
        {OOXMLError::malformedXML("p1", "d"), OOXMLError::malformedXML("p2", "d"), false},
        {OOXMLError::missingEntry("a"), OOXMLError::crcMismatch("a"), false},
        {OOXMLError::corruptedContainer("x"), OOXMLError::unsupportedForWriting("x"), false},
        {OOXMLError::corruptedContainer("x"), OOXMLError::corruptedContainer("x"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.what() << " vs " << c.b.what();
        if (c.equal) {
            EXPECT_EQ(std::hash<OOXMLError>{}(c.a), std::hash<OOXMLError>{}(c.b));
        }
    }
}

TEST(OOXMLError, AccessorsAndLogText) {
    const auto crc = OOXMLError::crcMismatch("ppt/slides/slide1.xml");
    EXPECT_EQ(crc.kind(), OOXMLError::Kind::crcMismatch);
    EXPECT_EQ(crc.entry(), "ppt/slides/slide1.xml");
    EXPECT_EQ(std::string(crc.what()), "crcMismatch: ppt/slides/slide1.xml");

    const auto xml = OOXMLError::malformedXML("ppt/a.xml", "unexpected end at byte 4");
    EXPECT_EQ(xml.part(), "ppt/a.xml");
    EXPECT_EQ(xml.detail(), "unexpected end at byte 4");
    EXPECT_EQ(std::string(xml.what()), "malformedXML: ppt/a.xml: unexpected end at byte 4");

    EXPECT_EQ(std::string(OOXMLError::corruptedContainer("file too small").what()),
              "corruptedContainer: file too small");
}

TEST(OOXMLError, DescriptionQuotesAndLabelsThePayloads) {
    const std::pair<OOXMLError, std::string> cases[] = {
        {OOXMLError::corruptedContainer("file too small"), R"(corruptedContainer(detail: "file too small"))"},
        {OOXMLError::missingEntry("ppt/slides/slide9.xml"), R"(missingEntry("ppt/slides/slide9.xml"))"},
        {OOXMLError::crcMismatch("a.xml"), R"(crcMismatch(entry: "a.xml"))"},
        {OOXMLError::malformedXML("a.xml", "bad \"tag\""), R"(malformedXML(part: "a.xml", detail: "bad \"tag\""))"},
        {OOXMLError::unsupportedForWriting("ZIP64 package"), R"(unsupportedForWriting(detail: "ZIP64 package"))"},
    };
    for (const auto& [error, description] : cases) EXPECT_EQ(error.description(), description);
}
