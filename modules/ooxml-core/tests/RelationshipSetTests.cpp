#include <OOXMLCore/RelationshipSet.hpp>

#include "XMLTestHelpers.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace OOXMLCore;
using namespace OOXMLCoreTests;

namespace {

const std::string slideRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://x/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>)"
    R"(<pr:Relationship xmlns:pr="urn:p" Id="rId2" Type="http://x/image" Target="../media/a&amp;b.png"/>)"
    R"(<Relationship Id="rId3" Type="http://x/image"/>)"
    R"(<Relationship Id="rId4" Type="http://x/hyperlink" Target="https://example.org" TargetMode="external"/>)"
    R"(<Relationship Id="rId5" Type="http://x/hyperlink" Target="../slides/slide2.xml" TargetMode="Internal"/>)"
    R"(<Relationship Id="rId1" Type="http://x/duplicate" Target="dup.xml"/>)"
    R"(<Other Id="rId6" Type="http://x/image" Target="o.png"/>)"
    R"(</Relationships>)";

TEST(RelationshipSet, ParsesCompleteRelationshipsInDocumentOrder) {
    const auto set = RelationshipSet::parse(bytesOf(slideRels), "ppt/slides/slide1.xml");
    EXPECT_EQ(set.sourcePartPath, "ppt/slides/slide1.xml");
    const std::vector<Relationship> expected = {
        {"rId1", "http://x/slideLayout", "../slideLayouts/slideLayout1.xml", false},
        {"rId2", "http://x/image", "../media/a&b.png", false},
        {"rId4", "http://x/hyperlink", "https://example.org", true},
        {"rId5", "http://x/hyperlink", "../slides/slide2.xml", false},
        {"rId1", "http://x/duplicate", "dup.xml", false},
    };
    EXPECT_EQ(set.relationships, expected);

    ASSERT_TRUE(set["rId1"]);
    EXPECT_EQ(set["rId1"]->type, "http://x/slideLayout");
    ASSERT_TRUE(set["rId4"]);
    EXPECT_TRUE(set["rId4"]->isExternal);
    EXPECT_FALSE(set["rId3"]);
    EXPECT_FALSE(set["RID1"]);
    ASSERT_TRUE(set.first("/hyperlink"));
    EXPECT_EQ(set.first("/hyperlink")->id, "rId5");
    EXPECT_FALSE(set.first("/Image"));
    EXPECT_FALSE(set.resolveTarget(*set["rId4"]));

    // The index answers as the set does: the first of a repeated id, nothing for an unknown one.
    const RelationshipsByID byID(set);
    for (const char* id : {"rId1", "rId2", "rId4", "rId5", "rId3", "RID1", "rId6", ""})
        EXPECT_EQ(byID[id], set[id]) << id;
}

TEST(RelationshipSet, ResolvesTargetsWithinThePackage) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"ppt/slides/slide1.xml", "../media/image1.png", "ppt/media/image1.png"},
        {"ppt/slides/slide1.xml", "/ppt/theme/theme1.xml", "ppt/theme/theme1.xml"},
        {"ppt/slides/slide1.xml", "./slide2.xml", "ppt/slides/slide2.xml"},
        {"ppt/slides/slide1.xml", "../../../x.xml", "x.xml"},
        {"ppt/slides/slide1.xml", "../../../../..", ""},
        {"ppt/slides/slide1.xml", "a//b/./c", "ppt/slides/a/b/c"},
        {"ppt/slides/slide1.xml", "a%20b.png?x#y", "ppt/slides/a%20b.png?x#y"},
        {"", "ppt/presentation.xml", "ppt/presentation.xml"},
        {"", "../ppt/presentation.xml", "ppt/presentation.xml"},
        {"a.xml", "b.xml", "b.xml"},
    };
    for (const auto& [source, target, expected] : cases) {
        const RelationshipSet set{source, {}};
        EXPECT_EQ(set.resolveTarget({"rId1", "t", target, false}), expected) << source << " + " << target;
    }
}

TEST(RelationshipSet, MapsPartPathsAndRelationshipsPaths) {
    const std::vector<std::pair<std::string, std::string>> roundTrips = {
        {"", "_rels/.rels"},
        {"ppt/presentation.xml", "ppt/_rels/presentation.xml.rels"},
        {"a.xml", "_rels/a.xml.rels"},
        {"ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels"},
    };
    for (const auto& [part, rels] : roundTrips) {
        EXPECT_EQ(RelationshipSet::relsPath(part), rels);
        EXPECT_EQ(RelationshipSet::partPath(rels), part);
    }
    const std::vector<std::pair<std::string, std::optional<std::string>>> owners = {
        {"ppt/_rels/.rels", ""},           {"ppt/slides/slide1.xml.rels", std::nullopt},
        {"_RELS/x.rels", std::nullopt},    {".rels", std::nullopt},
        {"ppt/_rels/x.xml", std::nullopt},
    };
    for (const auto& [rels, owner] : owners) EXPECT_EQ(RelationshipSet::partPath(rels), owner) << rels;
}

TEST(RelationshipSet, ReportsParserFailuresAgainstTheRelationshipsPart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {slideRels.substr(0, slideRels.size() - 10), "ppt/slides/_rels/slide1.xml.rels"},
        {"<!DOCTYPE r [<!ENTITY e 'x'>]><Relationships/>", "ppt/slides/_rels/slide1.xml.rels"},
        {"<Relationships><Relationship Id='a' Id='b' Type='t' Target='x'/></Relationships>",
         "ppt/slides/_rels/slide1.xml.rels"},
    };
    for (const auto& [data, part] : cases) {
        const std::string detail =
            malformedDetail([&] { RelationshipSet::parse(bytesOf(data), "ppt/slides/slide1.xml"); }, part);
        EXPECT_NE(detail.find(" at line "), std::string::npos) << detail;
    }
    EXPECT_NE(malformedDetail([] { RelationshipSet::parse(bytesOf("<a>"), ""); }, "_rels/.rels"), "(no error)");
}

}  // namespace
