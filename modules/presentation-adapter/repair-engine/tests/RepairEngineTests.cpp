/*
 * Runs small hand-built XML parts through the repair functions and compares the exact edits,
 * counts and reports that come back. String builders assemble a part and a plan, patches() turns
 * them into a PartResult, and the shared checks replay the expected text changes against the
 * original XML. Tables of named cases cover role and script selection, individual and
 * normalization rules, layout placeholder roles and refused plans. Single tests cover overrides,
 * byte ranges, the patched output, malformed input and language tags. The fixtures are constants
 * and no test changes them, so the tests can run in any order.
 */
#include <RepairEngine/RepairEngine.hpp>

#include <OOXMLCore/OOXMLError.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationTestSupport/PatchChecks.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace RepairEngineTests {
namespace {

using PresentationModel::AmbiguousRolePolicy;
using PresentationModel::FontDestination;
using PresentationModel::NormalizationSkip;
using PresentationModel::PresentationThemeError;
using PresentationModel::RepairPlan;
using PresentationModel::RepairRule;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;
using PresentationModel::TypographySite;
using PresentationTestSupport::bytesOf;
using PresentationTestSupport::Changes;
using PresentationTestSupport::expectedText;
using PresentationTestSupport::expectOnlyChanged;
using RepairEngine::AppliedPart;
using RepairEngine::apply;
using RepairEngine::PartResult;
using RepairEngine::patches;
using RepairEngine::PlaceholderRoles;
using RepairEngine::placeholderRoles;
using RepairEngine::typographyScript;
using Reason = NormalizationSkip::Reason;
using Themes::FontName;
using Themes::FontScript;
using Themes::ThemeFontRole;

// Table cases print as their names.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case structs. The constraint admits any type with a name member and leaves other types to
// the default printer, which would dump a case struct as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The path is an input to the rules, not just a label. The same title run keeps its +mj-lt token
// under a named western font here, but loses it under the notes path.
const std::string slidePath = "ppt/slides/slide1.xml";
const std::string notesPath = "ppt/notesSlides/notesSlide1.xml";

FontDestination named(const char* name) {
    return FontDestination::named(FontName(name));
}

// The parameter order differs from the struct: the optional source comes last here so that it can
// be left out, but goes in before the destination. Without a source the rule takes whatever font
// has the role and script; with named("Arial") it takes Arial alone.
RepairRule bulkFont(TypographyRole role, TypographyScript script, FontDestination to,
                    std::optional<FontDestination> source = std::nullopt) {
    return {RepairRule::BulkFont{role, script, std::move(source), std::move(to)}};
}

RepairRule bulkLanguage(TypographyRole role, TypographyScript script, const char* to) {
    return {RepairRule::BulkLanguage{role, script, Themes::LanguageTag(to)}};
}

// The default slots match a:latin, a:ea, a:cs and a:sym. FontScript::japanese is left out because
// it selects none of these elements: a rule given that slot alone changes nothing and counts 0.
RepairRule replaceFont(const char* from, FontDestination to,
                       std::set<FontScript> slots = {FontScript::latin, FontScript::eastAsian,
                                                     FontScript::complexScript, FontScript::symbol}) {
    return {RepairRule::ReplaceFont{FontName(from), std::move(to), std::move(slots)}};
}

RepairRule replaceLanguage(const char* from, const char* to) {
    return {RepairRule::ReplaceLanguage{Themes::LanguageTag(from), Themes::LanguageTag(to)}};
}

RepairRule normalize(AmbiguousRolePolicy policy) {
    return {RepairRule::NormalizeFontsToTheme{policy}};
}

// Overrides, exclusions and the other plan fields keep their defaults. The position in the vector
// is the rule's identity: result counts follow this order, and refusal messages number the rules
// from 1.
RepairPlan planOf(std::vector<RepairRule> rules) {
    RepairPlan plan;
    plan.rules = std::move(rules);
    return plan;
}

// Sets the Latin fonts alone. Theme destinations don't need the other slots filled: a:cs still
// becomes +mj-cs under such a theme, since the token names a slot and not a font.
Themes::ThemeFontScheme scheme(const char* majorLatin, const char* minorLatin) {
    Themes::ThemeFontScheme theme;
    theme.id = Themes::ThemeID("ppt/theme/theme1.xml#fonts");
    theme.major.latin = FontName(majorLatin);
    theme.minor.latin = FontName(minorLatin);
    return theme;
}

// Held as an optional because that is what patches() takes. Heading and body fonts differ on
// purpose, so a plain "Calibri" matches the minor font alone and normalizes without ambiguity.
const std::optional<Themes::ThemeFontScheme> officeTheme = scheme("Calibri Light", "Calibri");

// Root and body are pasted in as they are, so the body must already be well-formed, escaped XML
// that uses only the a and p prefixes, unless a case tests another prefix. The declaration and
// namespaces come first and shift byte offsets, which is why tests look offsets up in the finished
// string.
std::string part(const std::string& root, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>" +
           body + "</p:spTree></p:cSld></" + root + ">";
}

// A shape with one run; `ph` is the p:ph element or empty for a text box.
std::string shape(const std::string& ph, const std::string& runProperties) {
    // With an empty ph the shape has no placeholder to take a role from, so its values are
    // reported as unclassified, unless the value is a theme token that carries a role itself. The
    // run properties go straight before the text and may hold attributes, child elements or both.
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr>" + ph +
           "</p:nvPr></p:nvSpPr><p:txBody><a:bodyPr/><a:p><a:r>" + runProperties +
           "<a:t>Text</a:t></a:r></a:p></p:txBody></p:sp>";
}

std::string slide(const std::string& body) {
    return part("p:sld", body);
}

// Puts two kinds of typeface in one heading run: a theme token in the Latin slot and a named font
// in the East Asian slot. The Latin slot counts as western despite lang="ja-JP", while that
// language makes the a:ea font Japanese, so a rule for one script must leave the other value
// alone.
const std::string titleRun = shape("<p:ph type=\"title\"/>",
                                   "<a:rPr lang=\"ja-JP\"><a:latin typeface=\"+mj-lt\"/>"
                                   "<a:ea typeface=\"Meiryo\"/></a:rPr>");

// Gives the first occurrence, so the value must not appear earlier in the part. A value that is
// missing turns npos into -1 instead of failing here. The position is that of the value itself,
// inside the quotes, which is how sites are addressed.
std::int64_t offsetOf(const std::string& text, const std::string& value) {
    return static_cast<std::int64_t>(text.find(value));
}

// The rows below fill the fields by position, so adding or moving a field means changing every
// row.
struct WalkCase {
    // Becomes the last part of the GoogleTest name, so it must be unique within its table and hold
    // only ASCII letters, digits and underscores.
    const char* name;
    std::string partPath;
    std::string xml;
    std::vector<RepairRule> rules;
    // Maps a placeholder idx to the role its layout gives it. It matters for placeholders that
    // state an idx but no type.
    PlaceholderRoles inherited;
    Changes changes;
    // One entry per rule in plan order, including rules that matched nothing: {0, 1} means the
    // second rule made the single change.
    std::vector<std::int64_t> counts;
    // In document order and independent of whether a rule changed the value: a language tag can be
    // listed here and still be rewritten by a rule for the role other.
    std::vector<std::string> unclassified;  // original values of the sites without a role
};

class TypographyWalkTest : public testing::TestWithParam<WalkCase> {};

// Checks the edits as text and then the bookkeeping around them. The theme is the same for all
// rows and no range is passed, so the whole part is open to change.
TEST_P(TypographyWalkTest, PatchesTheSelectedValuesOnly) {
    const WalkCase& c = GetParam();
    const auto data = bytesOf(c.xml);
    const PartResult result = patches(planOf(c.rules), data, c.partPath, officeTheme, std::nullopt, c.inherited);

    expectOnlyChanged(c.xml, result.patches, c.changes);
    EXPECT_EQ(result.counts, c.counts);
    // Each bulk patch must come with the site it changed. A patch without a site, or a site
    // reported for a value left alone, breaks this equality.
    EXPECT_EQ(result.sites.size(), result.patches.size());
    std::vector<std::string> unclassified;
    for (const TypographySite& site : result.unclassified) unclassified.push_back(site.original);
    EXPECT_EQ(unclassified, c.unclassified);
}

// The placeholder has an idx but no type, so its role can come from nowhere but the inherited map.
// The same text is body text with {"2", body} and unclassified with an empty map.
const std::string idxBody = shape("<p:ph idx=\"2\"/>", "<a:rPr lang=\"en-US\"><a:latin typeface=\"Arial\"/></a:rPr>");

// Role and script must both match. In RunWithoutLanguageIsNotJapanese, Meiryo sits in a:ea with no
// lang, so its script is other: the Japanese rule counts 0 and the second rule writes SimSun. In
// EastAsianTokenOutsideJapaneseIsReplacedInSlide, the shape has no placeholder, yet +mj-ea itself
// says heading, so the two language tags are listed as unclassified and the token is not. A theme
// destination keeps the slot suffix, turning +mj-lt into +mn-lt.
INSTANTIATE_TEST_SUITE_P(
    RepairEngine, TypographyWalkTest,
    testing::Values(
        WalkCase{"TitleJapaneseEastAsianFont",
                 slidePath,
                 slide(titleRun),
                 {bulkFont(TypographyRole::heading, TypographyScript::japanese, named("Yu Gothic"))},
                 {},
                 {{"typeface=\"Meiryo\"", "typeface=\"Yu Gothic\""}},
                 {1},
                 {}},
        WalkCase{"BulkNamedFontKeepsThemeTokenInSlide",
                 slidePath,
                 slide(titleRun),
                 {bulkFont(TypographyRole::heading, TypographyScript::western, named("Georgia"))},
                 {},
                 {},
                 {0},
                 {}},
        WalkCase{"BulkNamedFontReplacesThemeTokenInNotes",
                 notesPath,
                 part("p:notes", titleRun),
                 {bulkFont(TypographyRole::heading, TypographyScript::western, named("Georgia"))},
                 {},
                 {{"typeface=\"+mj-lt\"", "typeface=\"Georgia\""}},
                 {1},
                 {}},
        WalkCase{"BulkThemeDestinationInSlide",
                 slidePath,
                 slide(titleRun),
                 {bulkFont(TypographyRole::heading, TypographyScript::western,
                           FontDestination::theme(ThemeFontRole::minor))},
                 {},
                 {{"typeface=\"+mj-lt\"", "typeface=\"+mn-lt\""}},
                 {1},
                 {}},
        WalkCase{"EastAsianTokenOutsideJapaneseIsReplacedInSlide",
                 slidePath,
                 slide(shape("", "<a:rPr lang=\"en-US\" altLang=\"en-US\"><a:ea typeface=\"+mj-ea\"/></a:rPr>")),
                 {bulkFont(TypographyRole::heading, TypographyScript::other, named("Georgia"))},
                 {},
                 {{"typeface=\"+mj-ea\"", "typeface=\"Georgia\""}},
                 {1},
                 {"en-US", "en-US"}},
        WalkCase{"PlaceholderIndexInheritedFromLayout",
                 slidePath,
                 slide(idxBody),
                 {bulkFont(TypographyRole::body, TypographyScript::western, named("Georgia"))},
                 {{"2", TypographyRole::body}},
                 {{"typeface=\"Arial\"", "typeface=\"Georgia\""}},
                 {1},
                 {}},
        WalkCase{"PlaceholderIndexWithoutInheritedRole",
                 slidePath,
                 slide(idxBody),
                 {bulkFont(TypographyRole::body, TypographyScript::western, named("Georgia"))},
                 {},
                 {},
                 {0},
                 {"en-US", "Arial"}},
        WalkCase{"RunWithoutLanguageIsNotJapanese",
                 slidePath,
                 slide(shape("<p:ph type=\"body\"/>", "<a:rPr><a:ea typeface=\"Meiryo\"/></a:rPr>")),
                 {bulkFont(TypographyRole::body, TypographyScript::japanese, named("Yu Gothic")),
                  bulkFont(TypographyRole::body, TypographyScript::other, named("SimSun"))},
                 {},
                 {{"typeface=\"Meiryo\"", "typeface=\"SimSun\""}},
                 {0, 1},
                 {}},
        WalkCase{"TextInGroupIsOther",
                 slidePath,
                 slide("<p:grpSp><p:nvGrpSpPr/>" + shape("", "<a:rPr lang=\"en-US\"/>") + "</p:grpSp>"),
                 {bulkLanguage(TypographyRole::other, TypographyScript::western, "en-GB")},
                 {},
                 {{"lang=\"en-US\"", "lang=\"en-GB\""}},
                 {1},
                 {"en-US"}},
        WalkCase{"BulkLanguageRewritesBothTags",
                 notesPath,
                 part("p:notes", shape("<p:ph type=\"body\"/>", "<a:rPr lang=\"ja-JP\" altLang=\"en-US\"/>")),
                 {bulkLanguage(TypographyRole::body, TypographyScript::japanese, "ja"),
                  bulkLanguage(TypographyRole::body, TypographyScript::western, "en-GB")},
                 {},
                 {{"lang=\"ja-JP\"", "lang=\"ja\""}, {"altLang=\"en-US\"", "altLang=\"en-GB\""}},
                 {1, 1},
                 {}},
        WalkCase{"MasterTitleStyleIsHeading",
                 "ppt/slideMasters/slideMaster1.xml",
                 "<p:sldMaster xmlns:a=\"urn:a\" xmlns:p=\"urn:p\"><p:txStyles><p:titleStyle><a:lvl1pPr>"
                 "<a:defRPr lang=\"en-US\"><a:latin typeface=\"Arial\"/></a:defRPr></a:lvl1pPr></p:titleStyle>"
                 "</p:txStyles></p:sldMaster>",
                 {bulkFont(TypographyRole::heading, TypographyScript::western, named("Georgia"))},
                 {},
                 {{"typeface=\"Arial\"", "typeface=\"Georgia\""}},
                 {1},
                 {}}),
    [](const testing::TestParamInfo<WalkCase>& param) { return std::string(param.param.name); });

// Both rules want headings, but without an inherited role the walk finds none for this
// placeholder. The overrides lift both values to heading, and the exclusion then takes the
// language out again, so an exclusion wins over an override for the same site.
TEST(RepairEngine, ExcludedSitesAndRoleOverrides) {
    const std::string xml = slide(idxBody);
    const auto data = bytesOf(xml);
    // A site is the part path, the byte offset of the value, the original value and the attribute
    // name. Both values occur once in this XML, so the first match is the right one.
    const TypographySite arial{slidePath, offsetOf(xml, "Arial"), "Arial", "typeface"};
    const TypographySite lang{slidePath, offsetOf(xml, "en-US"), "en-US", "lang"};
    RepairPlan plan = planOf({bulkFont(TypographyRole::heading, TypographyScript::western, named("Georgia")),
                              bulkLanguage(TypographyRole::heading, TypographyScript::western, "en-GB")});
    plan.roleOverrides = {{{arial, TypographyRole::heading}, {lang, TypographyRole::heading}}};
    plan.excludedTypographySites = {{lang}};

    // The empty inherited map is essential: with a role for idx 2 the sites would be classified
    // and the unclassified list below would be empty.
    const PartResult result = patches(plan, data, slidePath, officeTheme, std::nullopt, {});

    expectOnlyChanged(xml, result.patches, {{"typeface=\"Arial\"", "typeface=\"Georgia\""}});
    // The language rule keeps its place with a 0, because an excluded value is not counted even
    // though role and script match.
    EXPECT_EQ(result.counts, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(result.sites, (std::vector<TypographySite>{arial}));
    // Listed by the role the walk found, before the override and whether excluded or not.
    EXPECT_EQ(result.unclassified, (std::vector<TypographySite>{lang, arial}));
}

struct RolesCase {
    const char* name;
    std::string placeholders;
    PlaceholderRoles roles;
};

class PlaceholderRolesTest : public testing::TestWithParam<RolesCase> {};

// The part is a layout, but the p:ph elements lie directly in the shape tree without a shape
// around them. The roles must therefore come from the placeholder elements alone.
TEST_P(PlaceholderRolesTest, MapsIndexesToRoles) {
    const std::string xml = part("p:sldLayout", GetParam().placeholders);
    EXPECT_EQ(placeholderRoles(bytesOf(xml), "ppt/slideLayouts/slideLayout1.xml"), GetParam().roles);
}

// A missing idx counts as "0", as the title in TitleAndBody shows. When an idx occurs twice, equal
// roles are kept, so ctrTitle and title on 3 stay heading, while title and body on 1 collapse to
// other instead of the first or last one winning. A missing type and types such as dt are recorded
// as other, not dropped. An element whose prefix is not p adds no entry at all.
INSTANTIATE_TEST_SUITE_P(
    RepairEngine, PlaceholderRolesTest,
    testing::Values(
        RolesCase{"TitleAndBody",
                  "<p:ph type=\"title\"/><p:ph type=\"body\" idx=\"1\"/><p:ph type=\"subTitle\" idx=\"2\"/>",
                  {{"0", TypographyRole::heading}, {"1", TypographyRole::body}, {"2", TypographyRole::body}}},
        RolesCase{"ConflictingIndexIsOther",
                  "<p:ph type=\"title\" idx=\"1\"/><p:ph type=\"body\" idx=\"1\"/>",
                  {{"1", TypographyRole::other}}},
        RolesCase{"SameRoleTwiceStays",
                  "<p:ph type=\"ctrTitle\" idx=\"3\"/><p:ph type=\"title\" idx=\"3\"/>",
                  {{"3", TypographyRole::heading}}},
        RolesCase{"NoTypeIsOther",
                  "<p:ph idx=\"4\"/><p:ph type=\"dt\" idx=\"5\"/>",
                  {{"4", TypographyRole::other}, {"5", TypographyRole::other}}},
        RolesCase{"OnlyPrefixedPlaceholdersCount", "<ph type=\"title\"/><x:ph type=\"body\" idx=\"1\"/>", {}}),
    [](const testing::TestParamInfo<RolesCase>& param) { return std::string(param.param.name); });

struct ScanCase {
    const char* name;
    std::string xml;
    std::vector<RepairRule> rules;
    // Differs by row, since normalization compares fonts with the theme. With no theme it reports
    // a single skip that names no font, even for a slide without text.
    std::optional<Themes::ThemeFontScheme> theme;
    Changes changes;
    std::vector<std::int64_t> counts;
    std::vector<NormalizationSkip> skips;
};

class ScannedRulesTest : public testing::TestWithParam<ScanCase> {};

// No inherited roles are passed, so a shape gets a role here only through a type on its own p:ph.
// The order of the skips is compared too, not just which ones occur.
TEST_P(ScannedRulesTest, PatchesAndSkips) {
    const ScanCase& c = GetParam();
    const auto data = bytesOf(c.xml);
    const PartResult result = patches(planOf(c.rules), data, slidePath, c.theme, std::nullopt, {});

    expectOnlyChanged(c.xml, result.patches, c.changes);
    EXPECT_EQ(result.counts, c.counts);
    EXPECT_EQ(result.skips, c.skips);
}

// The last field is fixed at 1 because equal skips are expected as separate entries:
// SymbolReportedOnceAcrossRules lists alreadyBeingReplaced for Arial twice, not once with a 2.
NormalizationSkip skipOf(Reason reason, std::optional<const char*> font) {
    return {reason, font ? std::optional<FontName>(FontName(*font)) : std::nullopt, 1};
}

// Uses one font in three slots, so a case can tell slot selection from name matching:
// {complexScript, symbol} must change two values and leave a:latin as it is. There is no a:ea
// here.
const std::string arialEverywhere = slide(shape("",
                                                "<a:rPr lang=\"en-US\"><a:latin typeface=\"Arial\"/><a:cs "
                                                "typeface=\"Arial\"/><a:sym typeface=\"Arial\"/></a:rPr>"));
// A text box gives no role that could settle whether the font is a heading or a body font. The
// theme decides: Aptos as both major and minor is ambiguous, while Georgia and Aptos leave only
// minor.
const std::string aptosRun = slide(shape("", "<a:rPr><a:latin typeface=\"Aptos\"/></a:rPr>"));

// Precedence does not follow plan order. In AlreadyBeingReplacedByABulkRule normalization is rule
// 1, yet the bulk rule takes Calibri and the counts are {0, 1}. Bulk rules also win over
// individual ones: body Arial becomes Inter, and the Arial outside a placeholder falls to the
// other rule and becomes Georgia. The losing rule reports alreadyBeingReplaced. A symbol slot can
// take a named font but not a theme token, so there a theme destination yields a symbolSlot skip.
INSTANTIATE_TEST_SUITE_P(
    RepairEngine, ScannedRulesTest,
    testing::Values(
        ScanCase{"ReplaceFontToThemeSkipsTheSymbolSlot",
                 arialEverywhere,
                 {replaceFont("Arial", FontDestination::theme(ThemeFontRole::major))},
                 officeTheme,
                 {{"<a:latin typeface=\"Arial\"", "<a:latin typeface=\"+mj-lt\""},
                  {"<a:cs typeface=\"Arial\"", "<a:cs typeface=\"+mj-cs\""}},
                 {2},
                 {skipOf(Reason::symbolSlot, "Arial")}},
        ScanCase{"ReplaceFontOnlyInTheChosenSlots",
                 arialEverywhere,
                 {replaceFont("Arial", named("Inter"), {FontScript::complexScript, FontScript::symbol})},
                 officeTheme,
                 {{"<a:cs typeface=\"Arial\"", "<a:cs typeface=\"Inter\""},
                  {"<a:sym typeface=\"Arial\"", "<a:sym typeface=\"Inter\""}},
                 {2},
                 {}},
        ScanCase{"ReplaceFontWithJapaneseSlotOnlyChangesNothing",
                 arialEverywhere,
                 {replaceFont("Arial", named("Inter"), {FontScript::japanese})},
                 officeTheme,
                 {},
                 {0},
                 {}},
        ScanCase{"ReplaceLanguage",
                 slide(shape("", "<a:rPr lang=\"de-DE\" altLang=\"de-DE\"/>")),
                 {replaceLanguage("de-DE", "de-AT")},
                 std::nullopt,
                 {{"lang=\"de-DE\" ", "lang=\"de-AT\" "}, {"altLang=\"de-DE\"", "altLang=\"de-AT\""}},
                 {2},
                 {}},
        ScanCase{"AmbiguousLeftAlone",
                 aptosRun,
                 {normalize(AmbiguousRolePolicy::leaveAlone)},
                 scheme("Aptos", "Aptos"),
                 {},
                 {0},
                 {skipOf(Reason::ambiguousRole, "Aptos")}},
        ScanCase{"AmbiguousTreatedAsBody",
                 aptosRun,
                 {normalize(AmbiguousRolePolicy::treatAsBody)},
                 scheme("Aptos", "Aptos"),
                 {{"\"Aptos\"", "\"+mn-lt\""}},
                 {1},
                 {}},
        ScanCase{"AmbiguousTreatedAsHeading",
                 aptosRun,
                 {normalize(AmbiguousRolePolicy::treatAsHeading)},
                 scheme("Aptos", "Aptos"),
                 {{"\"Aptos\"", "\"+mj-lt\""}},
                 {1},
                 {}},
        ScanCase{"NormalizeOnlyTheMatchingRole",
                 aptosRun,
                 {normalize(AmbiguousRolePolicy::leaveAlone)},
                 scheme("Georgia", "Aptos"),
                 {{"\"Aptos\"", "\"+mn-lt\""}},
                 {1},
                 {}},
        ScanCase{"NormalizeWithoutThemeSkipsOnce",
                 slide(""),
                 {normalize(AmbiguousRolePolicy::treatAsBody)},
                 std::nullopt,
                 {},
                 {0},
                 {skipOf(Reason::partHasNoTheme, std::nullopt)}},
        ScanCase{"NormalizeMeetsSymbolSlot",
                 slide(shape("", "<a:rPr><a:sym typeface=\"Calibri\"/></a:rPr>")),
                 {normalize(AmbiguousRolePolicy::leaveAlone)},
                 officeTheme,
                 {},
                 {0},
                 {skipOf(Reason::symbolSlot, "Calibri")}},
        ScanCase{"SymbolReportedOnceAcrossRules",
                 arialEverywhere,
                 {replaceFont("Arial", FontDestination::theme(ThemeFontRole::minor)),
                  normalize(AmbiguousRolePolicy::leaveAlone)},
                 scheme("Arial", "Calibri"),
                 {{"<a:latin typeface=\"Arial\"", "<a:latin typeface=\"+mn-lt\""},
                  {"<a:cs typeface=\"Arial\"", "<a:cs typeface=\"+mn-cs\""}},
                 {2, 0},
                 {skipOf(Reason::symbolSlot, "Arial"), skipOf(Reason::alreadyBeingReplaced, "Arial"),
                  skipOf(Reason::alreadyBeingReplaced, "Arial")}},
        ScanCase{"AlreadyBeingReplacedByABulkRule",
                 slide(shape("<p:ph type=\"body\"/>", "<a:rPr lang=\"en-US\"><a:latin typeface=\"Calibri\"/></a:rPr>")),
                 {normalize(AmbiguousRolePolicy::leaveAlone),
                  bulkFont(TypographyRole::body, TypographyScript::western, named("Georgia"))},
                 officeTheme,
                 {{"\"Calibri\"", "\"Georgia\""}},
                 {0, 1},
                 {skipOf(Reason::alreadyBeingReplaced, "Calibri")}},
        ScanCase{"IndividualFontRuleLeavesTheBulkMappingsValues",
                 slide(shape("<p:ph type=\"body\"/>", "<a:rPr b=\"1\"><a:latin typeface=\"Arial\"/></a:rPr>") +
                       shape("", "<a:rPr i=\"1\"><a:latin typeface=\"Arial\"/></a:rPr>")),
                 {bulkFont(TypographyRole::body, TypographyScript::western, named("Inter"), named("Arial")),
                  replaceFont("Arial", named("Georgia"))},
                 officeTheme,
                 {{"b=\"1\"><a:latin typeface=\"Arial\"", "b=\"1\"><a:latin typeface=\"Inter\""},
                  {"i=\"1\"><a:latin typeface=\"Arial\"", "i=\"1\"><a:latin typeface=\"Georgia\""}},
                 {1, 1},
                 {skipOf(Reason::alreadyBeingReplaced, "Arial")}},
        ScanCase{"IndividualLanguageRuleLeavesTheBulkMappingsValues",
                 slide(shape("<p:ph type=\"body\"/>", "<a:rPr lang=\"ja-JP\" b=\"1\"/>") +
                       shape("", "<a:rPr lang=\"ja-JP\" i=\"1\"/>")),
                 {bulkLanguage(TypographyRole::body, TypographyScript::japanese, "en-US"),
                  replaceLanguage("ja-JP", "de-DE")},
                 std::nullopt,
                 {{"\"ja-JP\" b=", "\"en-US\" b="}, {"\"ja-JP\" i=", "\"de-DE\" i="}},
                 {1, 1},
                 {skipOf(Reason::alreadyBeingReplaced, "ja-JP")}},
        ScanCase{"OtherPrefixesAreNotDrawingML",
                 "<p:sld xmlns:p=\"urn:p\" xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                 "<d:rPr lang=\"de-DE\"><d:latin typeface=\"Calibri\"/><latin typeface=\"Arial\"/></d:rPr></p:sld>",
                 {replaceFont("Arial", named("Inter")), replaceLanguage("de-DE", "de-AT"),
                  normalize(AmbiguousRolePolicy::leaveAlone)},
                 officeTheme,
                 {},
                 {0, 0, 0},
                 {}}),
    [](const testing::TestParamInfo<ScanCase>& param) { return std::string(param.param.name); });

// A theme part holds both the font definitions and default text formatting. Normalizing the
// definitions would make the minor font point to itself as +mn-lt, so the range has to confine the
// changes to the object defaults.
TEST(RepairEngine, WithinLimitsChangesToTheRange) {
    const std::string xml =
        "<a:theme xmlns:a=\"urn:a\"><a:themeElements><a:fontScheme><a:majorFont>"
        "<a:latin typeface=\"Calibri Light\"/></a:majorFont><a:minorFont>"
        "<a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme></a:themeElements>"
        "<a:objectDefaults><a:txDef><a:bodyPr/><a:lstStyle><a:lvl1pPr><a:defRPr lang=\"en-US\">"
        "<a:latin typeface=\"Calibri\"/></a:defRPr></a:lvl1pPr></a:lstStyle></a:txDef>"
        "</a:objectDefaults></a:theme>";
    const auto data = bytesOf(xml);
    const auto start = offsetOf(xml, "<a:objectDefaults>");
    // The 19 is the length of the closing tag, so the range ends just past it. Both bounds are
    // offsets from the start of the part, not a start and a length.
    const OOXMLCore::ByteRange within{start, offsetOf(xml, "</a:objectDefaults>") + 19};
    const RepairPlan plan = planOf({normalize(AmbiguousRolePolicy::leaveAlone),
                                    bulkLanguage(TypographyRole::other, TypographyScript::western, "en-GB")});

    const PartResult result = patches(plan, data, "ppt/theme/theme1.xml", officeTheme, within, {});

    // The pairs apply one after the other: the second search text already holds en-GB, which
    // exists only after the first change. It also needs the a:defRPr in front, because the bare
    // a:latin element with Calibri occurs earlier, in the minor font.
    expectOnlyChanged(xml, result.patches,
                      {{"lang=\"en-US\"", "lang=\"en-GB\""},
                       {"<a:defRPr lang=\"en-GB\"><a:latin typeface=\"Calibri\"/>",
                        "<a:defRPr lang=\"en-GB\"><a:latin typeface=\"+mn-lt\"/>"}});
    EXPECT_EQ(result.counts, (std::vector<std::int64_t>{1, 1}));
    // The typefaces of the font scheme lie outside the range and are not even listed.
    ASSERT_EQ(result.unclassified.size(), 2U);
    // Being past the start is enough of a check, since the font scheme comes before the range. The
    // two entries are the language and the typeface of the default run.
    for (const TypographySite& site : result.unclassified) EXPECT_GT(site.offset, start) << site.original.str();
}

// Covers the step from patches to finished bytes, which the tables leave out.
TEST(RepairEngine, ApplyReturnsThePatchedPart) {
    const auto data = bytesOf(arialEverywhere);
    const AppliedPart unchanged =
        apply(planOf({replaceFont("Verdana", named("Inter"))}), data, slidePath, officeTheme, std::nullopt);
    // When no rule matches, data stays unset instead of holding a copy of the input, so a caller
    // must test it before use. The counts are still filled, one 0 for the one rule.
    EXPECT_FALSE(unchanged.data);
    EXPECT_EQ(unchanged.counts, (std::vector<std::int64_t>{0}));

    // The ampersand in the name must be written as &amp; or the attribute would no longer be
    // well-formed XML. The rule is limited to the Latin slot, so the same font in a:cs and a:sym
    // has to come through unchanged.
    const AppliedPart changed = apply(planOf({replaceFont("Arial", named("Inter & Co"), {FontScript::latin})}), data,
                                      slidePath, officeTheme, std::nullopt);
    // Must be an ASSERT: the next check dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(changed.data);
    EXPECT_EQ(std::string(changed.data->begin(), changed.data->end()),
              expectedText(arialEverywhere, {{"<a:latin typeface=\"Arial\"", "<a:latin typeface=\"Inter &amp; Co\""}}));
}

struct RefusalCase {
    const char* name;
    std::string xml;
    std::vector<RepairRule> rules;
    // The complete text passed to validationFailed, so a change of wording in the engine has to be
    // repeated here.
    std::string detail;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// The failure inside the try catches a call that returns normally. An exception of another type is
// not caught and fails the test by itself, so a plan error cannot pass as some other kind of
// error.
TEST_P(RefusalTest, IsAValidationFailureOfThePlan) {
    const auto data = bytesOf(GetParam().xml);
    try {
        patches(planOf(GetParam().rules), data, slidePath, officeTheme, std::nullopt, {});
        ADD_FAILURE() << "no refusal";
    } catch (const PresentationThemeError& error) {
        EXPECT_EQ(error, PresentationThemeError::validationFailed(GetParam().detail));
    }
}

// Calibri is both a name that a replace rule can look for and the minor font of the theme, so this
// one value can be claimed twice by explicit rules and twice by normalization rules.
const std::string bodyCalibri =
    slide(shape("<p:ph type=\"body\"/>", "<a:rPr lang=\"en-US\"><a:latin typeface=\"Calibri\"/></a:rPr>"));

// Two rules of the same rank on one value are refused instead of one silently winning. The number
// in a message is the position in the plan plus one and counts rules that match nothing: the bad
// font is in rule 2 although fr-FR never occurs. XML 1.0 forbids the control characters 0x01 and
// 0x1F even when escaped. In "In\x01ter" the escape ends at t because t is not a hex digit; a
// letter from a to f would be absorbed into it.
INSTANTIATE_TEST_SUITE_P(
    RepairEngine, RefusalTest,
    testing::Values(RefusalCase{"TwoExplicitRulesOnOneValue",
                                bodyCalibri,
                                {replaceFont("Calibri", named("Inter")), replaceFont("Calibri", named("Aptos"))},
                                "rules 1 and 2 of the plan both change the value \"Calibri\" in " + slidePath},
                    RefusalCase{
                        "TwoNormalizationRules",
                        bodyCalibri,
                        {normalize(AmbiguousRolePolicy::leaveAlone), normalize(AmbiguousRolePolicy::treatAsBody)},
                        "rules 1 and 2 of the plan both change the value \"Calibri\" in " + slidePath},
                    RefusalCase{"FontNameXMLCannotHold",
                                bodyCalibri,
                                {replaceLanguage("fr-FR", "fr"), replaceFont("Calibri", named("In\x01ter"))},
                                "the new font of rule 2 holds a character that XML does not allow"},
                    RefusalCase{"LanguageTagXMLCannotHold",
                                bodyCalibri,
                                {bulkLanguage(TypographyRole::body, TypographyScript::western, "en\x1F")},
                                "the new language of rule 1 holds a character that XML does not allow"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// The quote after en-US is missing, so the attribute value never ends.
TEST(RepairEngine, MalformedPartIsTheTokenizersError) {
    const auto data = bytesOf("<p:sld><a:rPr lang=\"en-US></p:sld>");
    // Runs a bulk rule and then an individual one, so the error has to surface in the same form
    // whichever kind of rule makes the part be read.
    for (const auto& rules :
         {std::vector<RepairRule>{bulkLanguage(TypographyRole::other, TypographyScript::western, "en")},
          std::vector<RepairRule>{replaceLanguage("en-US", "en")}}) {
        try {
            patches(planOf(rules), data, slidePath, officeTheme, std::nullopt, {});
            ADD_FAILURE() << "no error";
        } catch (const OOXMLCore::OOXMLError& error) {
            EXPECT_EQ(error.kind(), OOXMLCore::OOXMLError::Kind::malformedXML);
            // The error must carry the path given to patches(), since the bytes alone don't say
            // which part is broken.
            EXPECT_EQ(error.part(), slidePath);
        }
    }
}

// The language part decides, whatever its case and whatever region follows. Stray hyphens are
// passed over, so "-ja-" is still Japanese, while "--" leaves nothing to compare and is other. The
// comparison is with the whole subtag and not a prefix, which keeps "jav" from counting as "ja".
TEST(RepairEngine, LanguageTagToScript) {
    const std::vector<std::pair<std::string, TypographyScript>> cases{
        {"ja-JP", TypographyScript::japanese}, {"JA", TypographyScript::japanese}, {"-ja-", TypographyScript::japanese},
        {"en-US", TypographyScript::western},  {"EN", TypographyScript::western},  {"zh-CN", TypographyScript::other},
        {"jav", TypographyScript::other},      {"", TypographyScript::other},      {"--", TypographyScript::other}};
    for (const auto& [tag, script] : cases) EXPECT_EQ(typographyScript(tag), script) << tag;
}

}  // namespace
}  // namespace RepairEngineTests
