// Lengths, the style index and style resolution.
#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlideODP/Styles.hpp>

#include "ODFNamespaces.hpp"
#include "ODPFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlideODP {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using namespace SlideODP::Testing;

// Property maps are keyed by namespace URI, a bar and the local name, so fo + "color" is the key
// that fo:color gets whatever prefix the XML uses. A bare "color" or "fo:color" would find
// nothing.
const std::string fo = std::string(ODFNS::fo) + "|";
const std::string presentationNS = std::string(ODFNS::presentation) + "|";

// Builds an index from two small parts: contentStyles become the automatic styles of content.xml,
// the other three the named styles, automatic styles and masters of styles.xml. Limits come last,
// so a test that sets them has to pass the standard layout and master too. They go to the index
// and not to the XML parsing, which is why a depth of 0 can be tested at all.
ODPStyleIndex indexOf(const std::string& contentStyles, const std::string& namedStyles,
                      const std::string& stylesAutomatic = standardLayout, const std::string& masters = standardMaster,
                      PackageLimits limits = {}) {
    return ODPStyleIndex(*parsed(contentXML(contentStyles, "")),
                         *parsed(stylesXML(namedStyles, stylesAutomatic, masters)), limits);
}

// The properties land in a graphic-properties element whatever family is given, so drawing-page
// tests need a helper of their own. An empty parent leaves the attribute out instead of writing an
// empty name.
std::string style(const std::string& name, const std::string& family, const std::string& properties,
                  const std::string& parent = "") {
    return R"(<style:style style:name=")" + name + R"(" style:family=")" + family + '"' +
           (parent.empty() ? "" : R"( style:parent-style-name=")" + parent + '"') + "><style:graphic-properties " +
           properties + "/></style:style>";
}

TEST(ODFLength, ReadsTheFiveUnitsAndRefusesEverythingElse) {
    // Results are points, 72 to the inch: 10mm is 10 / 25.4 * 72, about 28.35. Zero is accepted
    // without a unit, while a bare 12 is refused below, and negative lengths pass here because
    // callers decide whether a sign makes sense.
    const struct {
        std::string text;
        double points;
    } good[] = {{"2.54cm", 72},
                {"1in", 72},
                {"12pt", 12},
                {"1pc", 12},
                {"10mm", 28.34645669291339},
                {"0", 0},
                {"0cm", 0},
                {"-1cm", -28.346456692913385}};
    for (const auto& [text, points] : good) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(ODF::length(text), points);
    }
    // Units are case sensitive and must follow the number directly. 1e400 is too big for a double
    // before any unit applies; 1e308 still fits, but times 72 it overflows, so the converted value
    // has to be checked as well as the parsed one. The error repeats the refused text.
    for (const std::string text :
         {"", "12", "12px", "12 pt", "12CM", "abcm", "1e400pt", "infpt", "nanpt", " 1pt", "0x10pt", "1e308in"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(slideErrorOf([&] { (void)ODF::length(text); }),
                  SlideError::corruptedPackage("不正または未対応のODF長さ: " + text));
    }
}

TEST(ODPStyleIndex, RefusesDuplicateStylesMastersAndLayouts) {
    // Named styles share one name space across content.xml and styles.xml, so S in both is a
    // duplicate, whereas an automatic name has to be unique within its own part. A named style or
    // master without a name gives the same error as a duplicate one.
    const struct {
        std::string name;
        std::string content;
        std::string named;
        std::string stylesAutomatic;
        std::string masters;
        std::string error;
        // Has a default so that a case can leave it out; the first one alone fills it, to put a
        // named style into content.xml too.
        std::string namedInContent = "";
    } cases[] = {
        {"named style in both parts", "", R"(<style:style style:name="S" style:family="paragraph"/>)", standardLayout,
         standardMaster, "重複named style", R"(<style:style style:name="S" style:family="paragraph"/>)"},
        {"named style without a name", "", R"(<style:style style:family="paragraph"/>)", standardLayout, standardMaster,
         "重複named style"},
        {"second default style", "",
         R"(<style:default-style style:family="graphic"/><style:default-style style:family="graphic"/>)",
         standardLayout, standardMaster, "重複default style"},
        {"automatic style twice in one part",
         R"(<style:style style:name="P1" style:family="paragraph"/><style:style style:name="P1" style:family="paragraph"/>)",
         "", standardLayout, standardMaster, "重複automatic style"},
        {"page layout twice", "", "", standardLayout + standardLayout, standardMaster, "重複page-layout: PL"},
        {"master twice", "", "", standardLayout, standardMaster + standardMaster, "不正または重複master-page"},
        {"master without name", "", "", standardLayout, R"(<style:master-page style:page-layout-name="PL"/>)",
         "不正または重複master-page"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(slideErrorOf([&] {
                      (void)ODPStyleIndex(*parsed(contentXML(test.content, "", "1.3", test.namedInContent)),
                                          *parsed(stylesXML(test.named, test.stylesAutomatic, test.masters)), {});
                  }),
                  SlideError::corruptedPackage(test.error));
    }
}

TEST(ODPStyleIndex, KeepsAutomaticStylesPerPartAndSkipsStylesWithoutFamily) {
    // P1 carries two property elements that both set fo:color. All property elements of a style
    // flow into one map without regard to which element they came from, so their order in the XML
    // decides: red is read first and green replaces it.
    const std::string p1 =
        R"(<style:style style:name="P1" style:family="paragraph">)"
        R"(<style:text-properties fo:color="#FF0000"/><style:paragraph-properties fo:color="#00FF00"/>)"
        R"(</style:style>)";
    // The same P1 also stands, without properties, among the automatic styles of styles.xml. The
    // index must neither report a duplicate nor mix the two. The style without a family and the
    // page layout without a name are passed over, unlike a nameless master, which fails the index.
    const ODPStyleIndex index =
        indexOf(p1 + R"(<style:style style:name="NoFamily"/>)", "",
                standardLayout +
                    R"(<style:style style:name="P2" style:family="paragraph">)"
                    R"(<style:text-properties fo:color="#0000FF"/></style:style>)" +
                    R"(<style:style style:name="P1" style:family="paragraph"/>)" +
                    R"(<style:page-layout><style:page-layout-properties/></style:page-layout>)");
    EXPECT_EQ(index.direct("P1", "paragraph"), (ODPStyleIndex::Properties{{fo + "color", "#00FF00"}}))
        << "the later property element wins";
    EXPECT_TRUE(index.direct("P2", "paragraph").empty()) << "direct looks in content.xml only";
    EXPECT_EQ(index.direct("P2", "paragraph", "styles.xml").size(), 1u);
    // No style name is an ordinary case, not an error: the answer is an empty map.
    EXPECT_TRUE(index.direct(std::nullopt, "paragraph").empty());
}

TEST(ODPStyleIndex, PageSizeNeedsMasterLayoutAndPositiveDimensions) {
    // Building the index succeeds although NoLayout has no layout and Zero has no width. Sizes are
    // judged when pageSize asks for them, so a broken master does no harm until a page uses it.
    const ODPStyleIndex index =
        indexOf("", "",
                standardLayout + R"(<style:page-layout style:name="Zero"><style:page-layout-properties )"
                                 R"(fo:page-width="0cm" fo:page-height="10cm"/></style:page-layout>)",
                standardMaster + R"(<style:master-page style:name="NoLayout"/>)"
                                 R"(<style:master-page style:name="Flat" style:page-layout-name="Zero"/>)");
    const Size size = index.pageSize("Default");
    EXPECT_NEAR(size.width, 720, 1e-9);
    EXPECT_NEAR(size.height, 540, 1e-9);
    // One error covers each break on the way from page to size: no master name, a master without a
    // layout, an unknown master. Flat gets through that whole chain and fails later, on its zero
    // width, with a different message; its valid height of 10cm does not save it.
    const SlideError unresolvable = SlideError::corruptedPackage("ODPのmaster/page-layout寸法が解決できません");
    EXPECT_EQ(slideErrorOf([&] { (void)index.pageSize(std::nullopt); }), unresolvable);
    EXPECT_EQ(slideErrorOf([&] { (void)index.pageSize("NoLayout"); }), unresolvable);
    EXPECT_EQ(slideErrorOf([&] { (void)index.pageSize("Missing"); }), unresolvable);
    EXPECT_EQ(slideErrorOf([&] { (void)index.pageSize("Flat"); }), SlideError::corruptedPackage("不正なODPページ寸法"));
}

TEST(ODPStyleResolution, AppliesDefaultParentsStyleAndDirectValuesWithTheirOrigins) {
    // Values are laid down from weakest to strongest: default style, Base, Standard, gr1, then the
    // direct values. So fo:a is written four times and ends as gr1, fo:c goes from Base to
    // Standard, and fo:d survives from the default because nothing above sets it.
    const ODPStyleIndex index = indexOf(
        style("gr1", "graphic", R"(fo:a="gr1" fo:b="gr1")", "Standard"),
        R"(<style:default-style style:family="graphic"><style:graphic-properties fo:d="default" fo:a="default"/>)"
        R"(</style:default-style>)" +
            style("Standard", "graphic", R"(fo:a="Standard" fo:c="Standard")", "Base") +
            style("Base", "graphic", R"(fo:a="Base" fo:c="Base" fo:e="Base")"));
    const ODPResolvedStyle resolved = index.resolve("gr1", "graphic", "content.xml", "Default", {{fo + "b", "mine"}});
    // An origin names the layer that supplied the final value. Automatic and named styles give
    // part and name, while direct values and default styles have no name to give.
    const ODPStyleOrigin automatic{ODPStyleOrigin::Kind::automatic, "content.xml", "gr1"};
    EXPECT_EQ(
        resolved.properties,
        (std::map<std::string, std::string>{
            {fo + "a", "gr1"}, {fo + "b", "mine"}, {fo + "c", "Standard"}, {fo + "d", "default"}, {fo + "e", "Base"}}));
    EXPECT_EQ(resolved.origins.at(fo + "a"), automatic);
    EXPECT_EQ(resolved.origins.at(fo + "b"), (ODPStyleOrigin{ODPStyleOrigin::Kind::direct, "content.xml"}));
    EXPECT_EQ(resolved.origins.at(fo + "e"), (ODPStyleOrigin{ODPStyleOrigin::Kind::named, "styles.xml", "Base"}));
    EXPECT_EQ(resolved.origins.at(fo + "d"), (ODPStyleOrigin{ODPStyleOrigin::Kind::defaultStyle, "styles.xml"}));
    EXPECT_TRUE(resolved.unresolved.empty()) << "a master page counts for drawing pages only";
    // No style name, no master, no direct values and no default style for paragraphs: each layer
    // is empty, and so is the result.
    EXPECT_EQ(index.resolve(std::nullopt, "paragraph", "content.xml", std::nullopt, {}), ODPResolvedStyle{});
}

TEST(ODPStyleResolution, AMasterStyleAndItsAncestorsReportOriginMaster) {
    const auto pageStyle = [](const std::string& name, const std::string& properties, const std::string& parent = "") {
        return R"(<style:style style:name=")" + name + R"(" style:family="drawing-page")" +
               (parent.empty() ? "" : R"( style:parent-style-name=")" + parent + '"') +
               "><style:drawing-page-properties " + properties + "/></style:style>";
    };
    // For drawing pages the master's style sits between the default style and the page's own. Mdp
    // is an automatic style of styles.xml whose parent is a named style, so the walk to the
    // ancestors has to cross from one group to the other.
    const ODPStyleIndex index = indexOf(
        pageStyle("dp1", R"(presentation:visibility="visible")"),
        R"(<style:default-style style:family="drawing-page"><style:drawing-page-properties fo:x="default" fo:y="default"/>)"
        R"(</style:default-style>)" +
            pageStyle("MasterBase", R"(fo:y="base" presentation:visibility="hidden")"),
        standardLayout + pageStyle("Mdp", R"(fo:z="master")", "MasterBase"),
        standardMaster + R"(<style:master-page style:name="Bare" style:page-layout-name="PL"/>)"
                         R"(<style:master-page style:name="Lost" style:page-layout-name="PL" draw:style-name="dpX"/>)");
    // The origin gives the name of the master page, Default, and not that of the style Mdp or
    // MasterBase that holds the value.
    const ODPStyleOrigin master{ODPStyleOrigin::Kind::master, "styles.xml", "Default"};
    const ODPResolvedStyle hidden = index.resolve(std::nullopt, "drawing-page", "content.xml", "Default", {});
    EXPECT_EQ(hidden.properties.at(presentationNS + "visibility"), "hidden");
    EXPECT_EQ(hidden.origins.at(fo + "y"), master) << "an ancestor of the master's style";
    EXPECT_EQ(hidden.origins.at(fo + "z"), master);
    EXPECT_EQ(hidden.origins.at(fo + "x").kind, ODPStyleOrigin::Kind::defaultStyle);
    const ODPResolvedStyle own = index.resolve("dp1", "drawing-page", "content.xml", "Default", {});
    EXPECT_EQ(own.properties.at(presentationNS + "visibility"), "visible") << "the page's own style wins";

    // References that lead nowhere are listed, not thrown. Bare has no style name, so there is
    // nothing to miss, while Lost names a style that does not exist. For the graphic family the
    // unknown master M is not even looked up, and gr9 is reported with its family and name.
    const struct {
        std::optional<std::string> name;
        std::string family;
        std::string masterPage;
        std::vector<std::string> unresolved;
    } cases[] = {
        {std::nullopt, "drawing-page", "M", {"master:M"}},
        {std::nullopt, "drawing-page", "Bare", {}},
        {std::nullopt, "drawing-page", "Lost", {"master-style:dpX"}},
        {std::nullopt, "graphic", "M", {}},
        {"gr9", "graphic", "M", {"style:graphic:gr9"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.masterPage + " " + test.family);
        EXPECT_EQ(index.resolve(test.name, test.family, "content.xml", test.masterPage, {}).unresolved,
                  test.unresolved);
    }
}

TEST(ODPStyleResolution, AMissingParentIsListedAndTheFoundStyleStillApplies) {
    const ODPStyleIndex index = indexOf(style("gr1", "graphic", R"(fo:a="1")", "Missing"), "");
    const ODPResolvedStyle resolved = index.resolve("gr1", "graphic", "content.xml", std::nullopt, {});
    // Entries read parent, family, name. A missing parent ends the chain quietly, in contrast to a
    // cycle, which already stops the index from being built.
    EXPECT_EQ(resolved.unresolved, std::vector<std::string>{"parent:graphic:Missing"});
    EXPECT_EQ(resolved.properties.at(fo + "a"), "1");
}

TEST(ODPStyleResolution, CyclesFailTheIndexEvenWhenNoPageUsesTheStyle) {
    EXPECT_EQ(slideErrorOf([] {
                  (void)indexOf("", style("A", "graphic", "", "B") + style("B", "graphic", "", "A"));
              })->kind(),
              SlideError::Kind::corruptedPackage);
    // A style that is its own parent is the shortest cycle, and its message can name no style but
    // A. For the loop of two above, the kind of error is enough.
    EXPECT_EQ(slideErrorOf([] { (void)indexOf("", style("A", "graphic", "", "A")); }),
              SlideError::corruptedPackage("ODP styleの循環: A"));
}

TEST(ODPStyleResolution, TheInheritanceLimitBoundsEveryChain) {
    const std::string chain = style("S", "graphic", "", "A1") + style("A1", "graphic", "", "A2") +
                              style("A2", "graphic", "", "A3") + style("A3", "graphic", "");
    const SlideError tooDeep = SlideError::limitExceeded("ODP style継承の深さ");
    // The depth limit for XML also bounds inheritance, and the style itself counts: with 3, A1 to
    // A3 are three styles and pass, while S in front makes four and fails. For named styles this
    // shows when the index is built.
    PackageLimits three;
    three.maxXMLDepth = 3;
    EXPECT_EQ(slideErrorOf([&] { (void)indexOf("", chain, standardLayout, standardMaster, three); }), tooDeep)
        << "three ancestors";
    const ODPStyleIndex index =
        indexOf("", style("A1", "graphic", "", "A2") + style("A2", "graphic", "", "A3") + style("A3", "graphic", ""),
                standardLayout, standardMaster, three);
    EXPECT_NO_THROW((void)index.resolve("A1", "graphic", "content.xml", std::nullopt, {})) << "two ancestors";

    PackageLimits zero;
    zero.maxXMLDepth = 0;
    // With a limit of 0 even a single style is too deep. As gr1 is automatic, the index still
    // builds and the error comes from resolve; without a style name there is no chain to measure,
    // so that call passes.
    const ODPStyleIndex empty = indexOf(style("gr1", "graphic", ""), "", standardLayout, standardMaster, zero);
    EXPECT_EQ(slideErrorOf([&] { (void)empty.resolve("gr1", "graphic", "content.xml", std::nullopt, {}); }), tooDeep);
    EXPECT_EQ(empty.resolve(std::nullopt, "graphic", "content.xml", std::nullopt, {}), ODPResolvedStyle{});
}

TEST(ODPStyleResolution, OriginsAndResolvedStylesRoundTripThroughJSON) {
    const ODPStyleOrigin unnamed{ODPStyleOrigin::Kind::defaultStyle, "styles.xml"};
    EXPECT_EQ(encodeJSON(unnamed).dump(), R"({"kind":"defaultStyle","part":"styles.xml"})");
    // The fields are the properties, the origin of each property under the same key, and the
    // unresolved references.
    const ODPResolvedStyle style{{{"k", "v"}}, {{"k", {ODPStyleOrigin::Kind::master, "styles.xml", "Default"}}}, {"x"}};
    EXPECT_EQ(decodeJSON<ODPResolvedStyle>(encodeJSON(style)), style);
    EXPECT_THROW((void)decodeJSON<ODPStyleOrigin>(JSONValue::parse(R"({"kind":"inherited","part":"x"})")),
                 DecodingError);
    EXPECT_THROW((void)decodeJSON<ODPStyleOrigin>(JSONValue::parse(R"({"kind":"named"})")), DecodingError);
    // The unresolved list must be present when decoding, even if it would be empty. An unnamed
    // origin, by contrast, simply leaves its name out of the JSON.
    EXPECT_THROW((void)decodeJSON<ODPResolvedStyle>(JSONValue::parse(R"({"properties":{},"origins":{}})")),
                 DecodingError);
}

}  // namespace
}  // namespace SlideODP
