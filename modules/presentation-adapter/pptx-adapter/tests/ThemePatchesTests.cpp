/*
 * Checks how a repair plan turns into XML patches for theme parts and a per-master list of
 * effects. The tests build a deck, open it and hand a plan either to themeChangePatches, which
 * swaps whole font or color schemes, or to themeFontPatches, which edits single typefaces chosen
 * by bulk rules. Results are judged twice: the patched theme text must differ from the original by
 * the named replacements alone, and the effects must name the master, the other masters sharing
 * its theme and the changed slots. Plans that cannot be carried out are checked by their exact
 * error. Masters are numbered from 1 in plans and effects but indexed from 0 in the deck builder.
 */
#include "AdapterTestHelpers.hpp"

#include <PPTXAdapter/MasterThemes.hpp>

#include <OOXMLCore/XMLPatcher.hpp>
#include <Platform/XML.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <Themes/SchemeFileCodec.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using PPTXAdapter::ThemePatches;
using PresentationModel::FontDestination;
using PresentationModel::RepairPlan;
using PresentationModel::RepairRule;
using PresentationModel::ThemeChange;
using PresentationModel::ThemeEffect;
using PresentationModel::ThemeSlotChange;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;
using PresentationTestSupport::FontSetSpec;
using PresentationTestSupport::ThemeSpec;
using Themes::FontName;
using Themes::FontScript;
using Themes::ThemeFontRole;
using Slot = ThemeSlotChange::Slot;

namespace {

const std::string theme1 = "ppt/theme/theme1.xml";
// The theme part with the step's patches applied must parse and equal the original with exactly
// the named texts replaced.
void expectOnlyChanged(const PresentationDocument& document, const ThemePatches& result, const std::string& path,
                       const Changes& changes) {
    // A path with no entry counts as having no patches, so a missing entry shows up as a text
    // mismatch instead of an exception from at(). A test that cares whether the entry exists has
    // to check that itself.
    const auto patches = result.patches.contains(path) ? result.patches.at(path) : std::vector<OOXMLCore::XMLPatch>{};
    PresentationTestSupport::expectOnlyChanged(partText(document, path), patches, changes, path);
}

// The text of the first element with this name, start tag through end tag.
std::string elementText(const std::string& text, const std::string& name) {
    // This is a plain prefix search, so a longer element name that begins with the same letters
    // would match too. The element must be present and must have a separate end tag, because the
    // length below is computed from both positions.
    const auto start = text.find("<" + name);
    const std::string end = "</" + name + ">";
    // The length runs from the start tag past the end tag. For name "a" in "<x><a>b</a>", start is
    // 3, the end tag is found at 7 and is 4 long, so 7 + 4 - 3 = 8 characters are taken:
    // "<a>b</a>".
    return text.substr(start, text.find(end, start) + end.size() - start);
}

FontDestination named(const char* name) {
    return FontDestination::named(FontName(name));
}

// Without a source the rule applies whatever font is there now. With one, it is limited to places
// that currently hold that font, as the NamedSourceChangesOnlyThatFont case shows.
RepairRule bulkFont(TypographyRole role, TypographyScript script, FontDestination to,
                    std::optional<FontDestination> source = std::nullopt) {
    return {RepairRule::BulkFont{role, script, std::move(source), std::move(to)}};
}

// Leaving out the changes gives a plan of bulk rules alone, and passing {} as the rules gives one
// of theme changes alone, so a test can exercise one step without the other.
RepairPlan plan(std::vector<RepairRule> rules, std::vector<ThemeChange> changes = {}) {
    RepairPlan result;
    result.rules = std::move(rules);
    result.themeChanges = std::move(changes);
    return result;
}

// An empty before text stands both for a slot whose typeface is empty and for a supplemental entry
// that did not exist yet.
ThemeSlotChange slotChange(Slot slot, const char* before, const char* after) {
    return {std::move(slot), before, after};
}

// Masters 1 and 3 share theme1, master 2 has theme2.
PresentationBuilder threeMasters() {
    PresentationBuilder deck;
    deck.masters.push_back({});
    deck.masters.push_back({});
    // The index is zero-based, so this ties master 3 to the theme of master 1. The new masters
    // must be pushed first for index 2 to exist.
    deck.masters[2].sharesThemeOf = 0;
    return deck;
}

// Builds a change holding the fonts and colors the master already has, so a test can alter just
// the part it is about. The master number is one-based and must exist in the deck.
ThemeChange newSchemesFor(const PresentationDocument& document, std::int64_t master) {
    const auto location = masterThemeLocations(document).at(static_cast<std::size_t>(master - 1));
    return {master, location.fonts, location.colors};
}

}  // namespace

// One bad change refuses the whole plan, even next to a valid one, as the pair of masters 2 and 4
// shows.
TEST(ThemeChangePatches, RefusesChangesThePresentationCannotTake) {
    const auto document = openDeck(threeMasters());
    const ThemeChange first = newSchemesFor(document, 1);
    const ThemeChange second = newSchemesFor(document, 2);
    ThemeChange third = newSchemesFor(document, 3);
    ThemeChange fourth = first;
    fourth.masterIndex = 4;
    ThemeChange unwritable = second;
    // The hex escape ends before "H", which is not a hex digit, so the name holds the control
    // character U+0001. XML 1.0 cannot represent it even as a character reference.
    unwritable.fonts->major.latin = FontName("Brand\x01Head");

    // In the first case the plan lists master 3 before master 1, yet the message names them in
    // ascending order. In the second, naming the same master twice is reported as a theme shared
    // with itself.
    const std::vector<std::pair<std::vector<ThemeChange>, PresentationThemeError>> cases{
        {{third, first},
         PresentationThemeError::validationFailed(
             "Master 1 and Master 3 share one theme, so they cannot be given different themes.")},
        {{second, second},
         PresentationThemeError::validationFailed(
             "Master 2 and Master 2 share one theme, so they cannot be given different themes.")},
        {{second, fourth}, PresentationThemeError::invalidPackage("no slide master 4 in this presentation")},
        {{unwritable},
         PresentationThemeError::validationFailed(
             "the major Latin typeface holds a character that XML does not allow")},
    };
    for (const auto& [changes, error] : cases)
        EXPECT_EQ(themeErrorOf([&] { themeChangePatches(document, plan({}, changes)); }), error);
}

TEST(ThemeChangePatches, ReplacesTheSchemeElementsWhole) {
    const auto document = openDeck(threeMasters());
    const auto locations = masterThemeLocations(document);
    // The missing font scheme means "leave the fonts alone", so the expected text of theme1
    // differs in its color scheme only.
    ThemeChange colorsOnly{1, std::nullopt, locations[0].colors};
    (*colorsOnly.colors)[Themes::ThemeColorSlot::accent2] = Themes::ThemeColor::rgb({0x1F, 0x4E, 0x79});
    // These are the fonts master 2 already has. The change is still carried out, and the element
    // is expected in the form the scheme codec writes.
    Themes::ThemeFontScheme sameFonts = locations[1].fonts;
    const ThemeChange fontsUnchanged{2, sameFonts, std::nullopt};

    const ThemePatches result = themeChangePatches(document, plan({}, {fontsUnchanged, colorsOnly}));

    const std::string before1 = textOf(document.readPart(theme1));
    expectOnlyChanged(
        document, result, theme1,
        {{elementText(before1, "a:clrScheme"), Themes::SchemeFileCodec::colorSchemeElement(*colorsOnly.colors)}});
    const std::string before2 = textOf(document.readPart("ppt/theme/theme2.xml"));
    expectOnlyChanged(document, result, "ppt/theme/theme2.xml",
                      {{elementText(before2, "a:fontScheme"),
                        Themes::SchemeFileCodec::fontSchemeElement(sameFonts.name, sameFonts.major, sameFonts.minor)}});
    const std::string oldAccent2 = ThemeSlotChange::colorText(locations[0].colors[Themes::ThemeColorSlot::accent2]);
    // Effects come in master order although the plan listed master 2 first. Master 1's effect
    // names master 3, which shares its theme, and lists accent2 alone because the other colors
    // kept their values. Master 2 still gets an effect, with no slots, since its fonts did not
    // change.
    EXPECT_EQ(result.effects,
              (std::vector<ThemeEffect>{
                  {1, {3}, {slotChange(Slot::color(Themes::ThemeColorSlot::accent2), oldAccent2.c_str(), "1F4E79")}},
                  {2, {}, {}}}));
}

TEST(ThemeChangePatches, ThemeWithoutDrawingMLPrefixHasNoSchemeToReplace) {
    PresentationBuilder deck;
    std::string theme = PresentationTestSupport::themeXML(ThemeSpec{});
    // Start tags, end tags and the namespace declaration are renamed together, so the XML stays
    // well formed and the new prefix is bound to the same namespace.
    for (const auto& [from, to] : Changes{{"<a:", "<t:"}, {"</a:", "</t:"}, {"xmlns:a=", "xmlns:t="}}) {
        // The search resumes after the inserted text, so a replacement is not scanned again.
        for (auto at = theme.find(from); at != std::string::npos; at = theme.find(from, at + to.size()))
            theme.replace(at, from.size(), to);
    }
    deck.overrides[theme1] = theme;
    const auto document = openDeck(deck);
    // The theme reader matches local names and still finds the fonts; the repair steps match
    // qualified names as written and find nothing to change.
    ASSERT_EQ(masterThemeLocations(document).at(0).fonts.minor.latin, FontName("Calibri"));

    // Replacing a scheme has to find its element, so here the absence is an error, while the bulk
    // rule below just has nothing to rewrite.
    EXPECT_EQ(themeErrorOf([&] { themeChangePatches(document, plan({}, {newSchemesFor(document, 1)})); }),
              PresentationThemeError::invalidTheme(theme1, "no fontScheme in themeElements"));
    const ThemePatches rewrite = themeFontPatches(
        document, plan({bulkFont(TypographyRole::heading, TypographyScript::western, named("Georgia"))}));
    // The theme part keeps an entry with an empty patch list, and no effect is reported.
    EXPECT_EQ(rewrite, (ThemePatches{{{theme1, {}}}, {}}));
}

// The font sets list the Latin, East Asian and complex script typefaces, then the supplemental
// entries as script and typeface. The changes are written against the raw theme XML and build on
// one another, so a later one may match text an earlier one produced. Empty slots mean that no
// effect is expected at all.
struct RewriteCase {
    const char* name;
    FontSetSpec major;
    FontSetSpec minor;
    std::vector<RepairRule> rules;
    Changes changes;
    std::vector<ThemeSlotChange> slots;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages instead of the object's bytes.
void PrintTo(const RewriteCase& c, std::ostream* out) {
    *out << c.name;
}

class ThemeFontPatchesTest : public testing::TestWithParam<RewriteCase> {};

TEST_P(ThemeFontPatchesTest, RewritesTheSelectedThemeFonts) {
    const RewriteCase& c = GetParam();
    PresentationBuilder deck;
    deck.masters[0].theme.major = c.major;
    deck.masters[0].theme.minor = c.minor;
    const auto document = openDeck(deck);

    const ThemePatches result = themeFontPatches(document, plan(c.rules));

    // The entry must be there even when no rule touches the theme. It is checked apart because
    // expectOnlyChanged accepts a missing entry as an empty one.
    EXPECT_TRUE(result.patches.contains(theme1));
    expectOnlyChanged(document, result, theme1, c.changes);
    // Unlike a scheme replacement, a bulk rewrite that changes nothing reports no effect, not one
    // with an empty slot list.
    if (c.slots.empty())
        EXPECT_TRUE(result.effects.empty());
    else
        EXPECT_EQ(result.effects, (std::vector<ThemeEffect>{{1, {}, c.slots}}));
}

// A Japanese rule sets the "Jpan" entry, adding it if missing, and replaces an East Asian font
// that is set but leaves an empty one empty: with major East Asian empty and minor "Yu Gothic",
// only the "Jpan" entry appears. The rule for other scripts likewise skips the empty major East
// Asian font, yet fills the empty minor complex script font with "Noto Serif". Where both roles
// use "Calibri", the expected text includes the minorFont tag to single out one of them. The
// generated test names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ThemeFontPatches, ThemeFontPatchesTest,
    testing::Values(
        RewriteCase{"JapaneseEntryInsertedWhenMissing",
                    {"Calibri Light", "Yu Mincho", "", {}},
                    {"Calibri", "", "", {}},
                    {bulkFont(TypographyRole::heading, TypographyScript::japanese, named("Meiryo"))},
                    {{"<a:ea typeface=\"Yu Mincho\"/>", "<a:ea typeface=\"Meiryo\"/>"},
                     {"</a:majorFont>", "<a:font script=\"Jpan\" typeface=\"Meiryo\"/></a:majorFont>"}},
                    {slotChange(Slot::font(ThemeFontRole::major, FontScript::eastAsian), "Yu Mincho", "Meiryo"),
                     slotChange(Slot::supplemental(ThemeFontRole::major, "Jpan"), "", "Meiryo")}},
        RewriteCase{"JapaneseEntryRewrittenWhenPresent",
                    {"Calibri Light", "Yu Mincho", "", {{"Jpan", "MS Mincho"}, {"Hang", "Batang"}}},
                    {"Calibri", "", "", {}},
                    {bulkFont(TypographyRole::heading, TypographyScript::japanese, named("Meiryo"))},
                    {{"<a:ea typeface=\"Yu Mincho\"/>", "<a:ea typeface=\"Meiryo\"/>"},
                     {"typeface=\"MS Mincho\"", "typeface=\"Meiryo\""}},
                    {slotChange(Slot::font(ThemeFontRole::major, FontScript::eastAsian), "Yu Mincho", "Meiryo"),
                     slotChange(Slot::supplemental(ThemeFontRole::major, "Jpan"), "MS Mincho", "Meiryo")}},
        RewriteCase{"JapaneseEntryFromTheThemeDestination",
                    {"Calibri Light", "", "", {}},
                    {"Calibri", "Yu Gothic", "", {}},
                    {bulkFont(TypographyRole::heading, TypographyScript::japanese,
                              FontDestination::theme(ThemeFontRole::minor))},
                    {{"</a:majorFont>", "<a:font script=\"Jpan\" typeface=\"Yu Gothic\"/></a:majorFont>"}},
                    {slotChange(Slot::supplemental(ThemeFontRole::major, "Jpan"), "", "Yu Gothic")}},
        RewriteCase{"NamedSourceChangesOnlyThatFont",
                    {"Calibri", "", "", {}},
                    {"Calibri", "", "", {}},
                    {bulkFont(TypographyRole::body, TypographyScript::western, named("Aptos"), named("Calibri")),
                     bulkFont(TypographyRole::body, TypographyScript::japanese, named("Meiryo"), named("Calibri"))},
                    {{"<a:minorFont><a:latin typeface=\"Calibri\"/>", "<a:minorFont><a:latin typeface=\"Aptos\"/>"}},
                    {slotChange(Slot::font(ThemeFontRole::minor, FontScript::latin), "Calibri", "Aptos")}},
        RewriteCase{"ThemeDestinationWithoutThatFontEmptiesIt",
                    {"Calibri Light", "", "", {}},
                    {"", "", "", {}},
                    {bulkFont(TypographyRole::heading, TypographyScript::western,
                              FontDestination::theme(ThemeFontRole::minor))},
                    {{"typeface=\"Calibri Light\"", "typeface=\"\""}},
                    {slotChange(Slot::font(ThemeFontRole::major, FontScript::latin), "Calibri Light", "")}},
        RewriteCase{
            "OtherScriptRewritesEastAsianComplexAndSupplemental",
            {"Calibri Light", "", "Arial", {{"Hang", "Batang"}}},
            {"Calibri", "SimSun", "", {}},
            {bulkFont(TypographyRole::heading, TypographyScript::other, named("Noto Sans")),
             bulkFont(TypographyRole::body, TypographyScript::other, named("Noto Serif"))},
            {{"typeface=\"Arial\"", "typeface=\"Noto Sans\""},
             {"typeface=\"Batang\"", "typeface=\"Noto Sans\""},
             {"typeface=\"SimSun\"", "typeface=\"Noto Serif\""},
             {"<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"Noto Serif\"/><a:cs typeface=\"\"/>",
              "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"Noto Serif\"/><a:cs typeface=\"Noto "
              "Serif\"/>"}},
            {slotChange(Slot::font(ThemeFontRole::major, FontScript::complexScript), "Arial", "Noto Sans"),
             slotChange(Slot::supplemental(ThemeFontRole::major, "Hang"), "Batang", "Noto Sans"),
             slotChange(Slot::font(ThemeFontRole::minor, FontScript::eastAsian), "SimSun", "Noto Serif"),
             slotChange(Slot::font(ThemeFontRole::minor, FontScript::complexScript), "", "Noto Serif")}},
        RewriteCase{"RoleOtherAndLanguageRulesLeaveThemesAlone",
                    {"Calibri Light", "", "", {}},
                    {"Calibri", "", "", {}},
                    {bulkFont(TypographyRole::other, TypographyScript::western, named("Georgia")),
                     {RepairRule::BulkLanguage{TypographyRole::heading, TypographyScript::western,
                                               Themes::LanguageTag("en-GB")}}},
                    {},
                    {}}),
    [](const testing::TestParamInfo<RewriteCase>& param) { return std::string(param.param.name); });

TEST(ThemeFontPatches, SharedThemeIsRewrittenOnceForTheFirstMaster) {
    const auto document = openDeck(threeMasters());
    const ThemePatches result =
        themeFontPatches(document, plan({bulkFont(TypographyRole::body, TypographyScript::western, named("Aptos"))}));

    // Three masters use two theme parts, so there are two entries.
    EXPECT_EQ(result.patches.size(), 2U);
    expectOnlyChanged(document, result, theme1, {{"typeface=\"Calibri\"", "typeface=\"Aptos\""}});
    const auto change = slotChange(Slot::font(ThemeFontRole::minor, FontScript::latin), "Calibri", "Aptos");
    // The shared theme is credited to master 1, its first user, with master 3 listed beside it.
    // Master 3 gets no effect of its own, so the same edit is not counted twice.
    EXPECT_EQ(result.effects, (std::vector<ThemeEffect>{{1, {3}, {change}}, {2, {}, {change}}}));
}

TEST(ThemeFontPatches, ConflictsInsideThePlanAreRefused) {
    PresentationBuilder deck;
    // With the East Asian font and the supplemental list empty, there is no "Jpan" entry yet, so
    // both Japanese rules below would have to add one.
    deck.masters[0].theme.major = {"Calibri Light", "", "", {}};
    const auto document = openDeck(deck);
    const ThemeChange newFonts = newSchemesFor(document, 1);
    // This change keeps its hands off the fonts, so it can stand in one plan with a bulk font
    // rule.
    const ThemeChange newColors{1, std::nullopt, newFonts.colors};
    const RepairRule heading = bulkFont(TypographyRole::heading, TypographyScript::western, named("Georgia"));

    // Two edits of the same place are refused rather than settled by rule order. In the "Calibri"
    // case, rule 1 takes the minor Latin font whatever it is and rule 2 takes it because it is
    // "Calibri", so both claim one value. Rule numbers in the messages start at 1. An empty error
    // marks the plan that must go through.
    const std::vector<std::pair<RepairPlan, std::optional<PresentationThemeError>>> cases{
        {plan({heading}, {newFonts}),
         PresentationThemeError::validationFailed(
             "the fonts of ppt/theme/theme1.xml are both replaced by a theme change and changed by a bulk font rule")},
        {plan({heading}, {newColors}), std::nullopt},
        {plan({bulkFont(TypographyRole::heading, TypographyScript::japanese, named("Meiryo")),
               bulkFont(TypographyRole::heading, TypographyScript::japanese, named("Yu Gothic"),
                        FontDestination::theme(ThemeFontRole::major))}),
         PresentationThemeError::validationFailed(
             "two rules of the plan add a Japanese font to the heading fonts of ppt/theme/theme1.xml")},
        {plan({bulkFont(TypographyRole::body, TypographyScript::western, named("Aptos")),
               bulkFont(TypographyRole::body, TypographyScript::western, named("Inter"), named("Calibri"))}),
         PresentationThemeError::validationFailed(
             "rules 1 and 2 of the plan both change the value \"Calibri\" in ppt/theme/theme1.xml")},
        {plan({bulkFont(TypographyRole::heading, TypographyScript::western, named("Geo\x02rgia"))}),
         PresentationThemeError::validationFailed("the new font of rule 1 holds a character that XML does not allow")},
    };
    for (const auto& [repairPlan, error] : cases)
        EXPECT_EQ(themeErrorOf([&] { themeFontPatches(document, repairPlan); }), error);
}
