#include <gtest/gtest.h>

#include "InheritanceFixture.hpp"
#include "PlaceholderMatcher.hpp"

namespace Orvessa::PresentationLayout {
namespace {

/// A placeholder shape with this cNvPr id and ph element.
std::string placeholder(const std::string& id, const std::string& ph) {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="s"/><p:cNvSpPr/><p:nvPr>)" + ph +
           "</p:nvPr></p:nvSpPr><p:spPr/></p:sp>";
}

struct MatcherHarness {
    Testing::Snippets xml;
    ShapeIndexes shapes;
    PlaceholderMatcher matcher{shapes};
    InheritanceNotices notices;
    /// A layout or master root whose shape tree holds `tree`.
    const InheritanceXML& root(const std::string& tree) {
        return xml("<p:sldLayout><p:cSld><p:spTree><p:nvGrpSpPr/><p:grpSpPr/>" + tree +
                   "</p:spTree></p:cSld></p:sldLayout>");
    }
};

// The matched shape is named by the identifier the shape indexes gave it, or "" for none.
TEST(PlaceholderMatcher, LayoutsMatchByIndexAmongTheTreesOwnChildrenOnly) {
    MatcherHarness h;
    const InheritanceXML& layout = h.root(
        placeholder("10", R"(<p:ph type="body" idx="1"/>)") + placeholder("11", R"(<p:ph type="title"/>)") +
        placeholder("12", R"(<p:ph idx="3"/>)") + placeholder("13", R"(<p:ph idx="3"/>)") +
        R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="14" name="g"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)" +
        placeholder("15", R"(<p:ph idx="4"/>)") + "</p:grpSp>");
    const struct {
        std::string ph;
        std::string expected;
        bool ambiguous;
    } cases[] = {
        {R"(<p:ph idx="1"/>)", "10", false},
        {R"(<p:ph type="title"/>)", "11", false},  // an absent idx is "0", as is the title's
        {R"(<p:ph idx="01"/>)", "", false},
        {R"(<p:ph idx="4"/>)", "", false},  // a group member is never a candidate
        {R"(<p:ph idx="3"/>)", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ph);
        h.notices.startSlide("256");
        const InheritanceXML* found = h.matcher.inLayout(&h.xml(c.ph), &layout, "2", h.notices);
        const std::string* id = h.shapes.identifier(found);
        EXPECT_EQ(id ? *id : "", c.expected);
        EXPECT_EQ(h.notices.list().size(), c.ambiguous ? 1u : 0u);
    }
}

TEST(PlaceholderMatcher, MastersMatchByTypeWithCentredTitlesAsTitlesAndObjectsByDefault) {
    MatcherHarness h;
    const InheritanceXML& master =
        h.root(placeholder("20", R"(<p:ph type="title"/>)") + placeholder("21", R"(<p:ph type="body" idx="1"/>)") +
               placeholder("22", R"(<p:ph idx="9"/>)"));
    const struct {
        std::string ph;
        std::string expected;
    } cases[] = {
        {R"(<p:ph type="ctrTitle"/>)", "20"},
        {R"(<p:ph type="body" idx="7"/>)", "21"},
        {R"(<p:ph idx="1"/>)", "22"},  // no type is "obj", whatever the index
        {R"(<p:ph type="pic"/>)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ph);
        const InheritanceXML* found = h.matcher.inMaster(&h.xml(c.ph), &master, "2", h.notices);
        const std::string* id = h.shapes.identifier(found);
        EXPECT_EQ(id ? *id : "", c.expected);
    }
    EXPECT_TRUE(h.notices.list().empty());
    EXPECT_EQ(h.matcher.inMaster(nullptr, &master, "2", h.notices), nullptr);
    EXPECT_EQ(h.matcher.inMaster(&h.xml(R"(<p:ph type="title"/>)"), nullptr, "2", h.notices), nullptr);
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
