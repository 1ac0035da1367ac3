#include <gtest/gtest.h>

#include <PresentationModel/ExternalLink.hpp>

namespace PresentationModel {
namespace {

using Kind = ExternalLink::Kind;

TEST(ExternalLink, KindOfRelationshipType) {
    const char* const officeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const struct {
        std::string type;
        Kind expected;
    } cases[] = {
        {std::string(officeDocument) + "/hyperlink", Kind::hyperlink},
        {std::string(officeDocument) + "/image", Kind::image},
        {std::string(officeDocument) + "/oleObject", Kind::oleObject},
        {std::string(officeDocument) + "/package", Kind::package},
        {std::string(officeDocument) + "/video", Kind::media},
        {std::string(officeDocument) + "/audio", Kind::media},
        {"http://schemas.microsoft.com/office/2007/relationships/media", Kind::media},
        // Exact and case-sensitive endings only.
        {std::string(officeDocument) + "/Hyperlink", Kind::other},
        {std::string(officeDocument) + "/oleobject", Kind::other},
        {std::string(officeDocument) + "/slide", Kind::other},
        {std::string(officeDocument) + "/hyperlinks", Kind::other},
        {"hyperlink", Kind::other},
        {"", Kind::other},
    };
    for (const auto& test : cases) EXPECT_EQ(ExternalLink::kindOfType(test.type), test.expected) << test.type;
}

TEST(ExternalLink, IdentityJoinsPathAndRelationshipID) {
    const auto link = [](const char* path, const char* id, const char* target) {
        return ExternalLink{{path, std::nullopt, std::nullopt}, id, target, Kind::hyperlink, "t/hyperlink"};
    };
    EXPECT_EQ(link("ppt/slides/slide2.xml", "rId7", "https://a").id(), "ppt/slides/slide2.xml#rId7");
    EXPECT_EQ(link("", "rId3", "https://a").id(), "#rId3");
    // Equal identities, different links.
    EXPECT_EQ(link("p", "rId1", "https://a").id(), link("p", "rId1", "https://b").id());
    EXPECT_NE(link("p", "rId1", "https://a"), link("p", "rId1", "https://b"));
}

TEST(LinkSource, AbsentKindAndOrdinalDifferFromPresentOnes) {
    const LinkSource known{"ppt/slides/slide1.xml", PresentationPartKind::slide, 1};
    EXPECT_NE(known, (LinkSource{"ppt/slides/slide1.xml", std::nullopt, std::nullopt}));
    EXPECT_NE(known, (LinkSource{"ppt/slides/slide1.xml", PresentationPartKind::slide, std::nullopt}));
    EXPECT_EQ(std::hash<LinkSource>{}(known),
              std::hash<LinkSource>{}(LinkSource{"ppt/slides/slide1.xml", PresentationPartKind::slide, 1}));
}

}  // namespace
}  // namespace PresentationModel
