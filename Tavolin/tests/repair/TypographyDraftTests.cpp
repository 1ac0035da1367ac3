/*
 * Pins down how a set of bulk font and language mappings, keyed by role and script cells, turns
 * into repair rules, display labels and stored JSON. A draft is built by hand or decoded from
 * text, and its rules and its encoded form must both come out in the fixed order of the cells,
 * whatever order the input had. The scope tests cover the mapping between sets of font slots and a
 * single scope, in both directions. The last test holds the malformed inputs that decoding must
 * reject with an exception.
 */
#include <gtest/gtest.h>

#include <Platform/JSON.hpp>
#include <Tavolin/repair/FontRuleScope.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>
#include <Tavolin/repair/TypographyPresets.hpp>

#include <map>
#include <string>

namespace Tavolin {
namespace {

using namespace PresentationModel;
using Themes::FontName;
using Themes::FontScript;
using Themes::LanguageTag;
using Themes::ThemeFontRole;

FontDestination named(const char* font) {
    return FontDestination::named(FontName(font));
}

// These cells serve as the keys of the drafts below. Heading comes before body and body before
// other, and within a role western comes before japanese, so the expected lists can be read off
// against this order.
constexpr TypographyCell headingsLatin{TypographyRole::heading, TypographyScript::western};
constexpr TypographyCell headingsJapanese{TypographyRole::heading, TypographyScript::japanese};
constexpr TypographyCell bodyLatin{TypographyRole::body, TypographyScript::western};
constexpr TypographyCell bodyJapanese{TypographyRole::body, TypographyScript::japanese};
constexpr TypographyCell otherJapanese{TypographyRole::other, TypographyScript::japanese};

// The script varies fastest, with three scripts to a role, so a cell sits at role * 3 + script.
// Body is role 1 and western is script 0, which gives index 3; other with other gives 2 * 3 + 2 =
// 8, the last cell.
TEST(TypographyCell, AllCellsAreRoleMajor) {
    const auto& cells = TypographyCell::allCells();
    EXPECT_EQ(cells[0], headingsLatin);
    EXPECT_EQ(cells[1], headingsJapanese);
    EXPECT_EQ(cells[3], bodyLatin);
    EXPECT_EQ(cells[8], (TypographyCell{TypographyRole::other, TypographyScript::other}));
}

TEST(TypographyDraft, RulesFollowTheCellOrderWithTheDraftsSource) {
    // The body cell is listed first on purpose: the rules must still begin with headings. Only
    // headings have a language, so the body cell yields a font rule alone.
    const TypographyDraft draft{
        .fonts = {{bodyJapanese, FontDestination::theme(ThemeFontRole::minor)}, {headingsLatin, named("Meiryo UI")}},
        .languages = {{headingsLatin, LanguageTag("en-US")}},
        .source = named("Arial")};
    // Within one cell the font rule precedes the language rule. The draft's source goes into both
    // font rules, while the language rule carries none.
    const std::vector<RepairRule> expected = {
        {RepairRule::BulkFont{TypographyRole::heading, TypographyScript::western, named("Arial"), named("Meiryo UI")}},
        {RepairRule::BulkLanguage{TypographyRole::heading, TypographyScript::western, LanguageTag("en-US")}},
        {RepairRule::BulkFont{TypographyRole::body, TypographyScript::japanese, named("Arial"),
                              FontDestination::theme(ThemeFontRole::minor)}},
    };
    EXPECT_EQ(draft.rules(), expected);
    // A source alone maps nothing, so it must not produce a rule by itself.
    EXPECT_TRUE(TypographyDraft{.source = named("Arial")}.rules().empty());
}

TEST(TypographyLabels, RolesScriptsAndDestinations) {
    EXPECT_EQ(label(TypographyRole::heading), "Headings");
    EXPECT_EQ(label(TypographyRole::body), "Body");
    EXPECT_EQ(label(TypographyRole::other), "Unclassified text");
    // The western script is the one whose label depends on the editor: a font is chosen for Latin
    // text, but a language for English. The other two scripts read the same in both.
    const struct {
        TypographyScript script;
        const char* fonts;
        const char* languages;
    } scripts[] = {
        {TypographyScript::western, "Latin", "English"},
        {TypographyScript::japanese, "Japanese", "Japanese"},
        {TypographyScript::other, "Other scripts", "Other scripts"},
    };
    for (const auto& test : scripts) {
        EXPECT_EQ(label(test.script, TypographyEditor::fonts), test.fonts);
        EXPECT_EQ(label(test.script, TypographyEditor::languages), test.languages);
    }
    EXPECT_EQ(label(named("メイリオ")), "メイリオ");
    EXPECT_EQ(label(FontDestination::theme(ThemeFontRole::major)), "Theme headings font");
    EXPECT_EQ(label(FontDestination::theme(ThemeFontRole::minor)), "Theme body font");
}

TEST(FontRuleScope, FromScripts) {
    using enum FontScript;
    // A scope of its own exists just for a set holding exactly one of latin, eastAsian or
    // complexScript. Everything else falls back to all: two or more slots, the empty set, and the
    // single values japanese and symbol. For example, {latin, eastAsian} does not become one of
    // its two members but widens to all.
    const struct {
        std::set<FontScript> slots;
        FontRuleScope scope;
    } cases[] = {
        {{latin}, FontRuleScope::latin},
        {{eastAsian}, FontRuleScope::eastAsian},
        {{complexScript}, FontRuleScope::complexScript},
        {{latin, eastAsian}, FontRuleScope::all},
        {{latin, eastAsian, complexScript, symbol}, FontRuleScope::all},
        {{}, FontRuleScope::all},
        {{japanese}, FontRuleScope::all},
        {{symbol}, FontRuleScope::all},
    };
    for (const auto& test : cases) {
        // A failed comparison does not end the loop, so the trace names the expected scope of the
        // row that failed.
        SCOPED_TRACE(toString(test.scope));
        EXPECT_EQ(fontRuleScope(test.slots), test.scope);
    }
}

TEST(FontRuleScope, ScriptsLabelsAndRawValues) {
    // The scope all expands to the full set of physical slots, whereas a narrow scope expands to a
    // set of one. That is the reverse of the mapping tested above.
    EXPECT_EQ(scripts(FontRuleScope::all), Themes::fontScriptPhysicalSlots());
    EXPECT_EQ(scripts(FontRuleScope::eastAsian), std::set{FontScript::eastAsian});
    for (const auto scope : allCases<FontRuleScope>()) {
        // Japanese must not turn up in the expansion of any scope, which agrees with {japanese}
        // mapping to all above.
        EXPECT_FALSE(scripts(scope).contains(FontScript::japanese)) << toString(scope);
        EXPECT_EQ(fromString<FontRuleScope>(toString(scope)), scope);
    }
    // Raw values are matched by case: "Latin" with a capital is not the stored spelling and gives
    // no scope, rather than a default one.
    EXPECT_EQ(fromString<FontRuleScope>("Latin"), std::nullopt);
    EXPECT_EQ(label(FontRuleScope::all), "All scripts");
    EXPECT_EQ(label(FontRuleScope::eastAsian), "Japanese and East Asian");
    EXPECT_EQ(label(FontRuleScope::complexScript), "Complex script");
}

// The saved mappings of the bulk sheet, as another writer left them: pairs in
// no particular order, "source" only when present.
constexpr const char* storedPresets =
    R"({"Brand":{"fonts":[{"role":"heading","script":"western"},{"named":{"_0":"Meiryo UI"}},)"
    R"({"role":"body","script":"western"},{"theme":{"_0":{"minor":{}}}},)"
    R"({"role":"heading","script":"japanese"},{"theme":{"_0":{"major":{}}}}],)"
    R"("languages":[{"role":"body","script":"western"},"en-US",{"role":"other","script":"japanese"},"ja-JP"],)"
    R"("source":{"named":{"_0":"Arial"}}},)"
    R"("Plain":{"fonts":[{"role":"other","script":"other"},{"named":{"_0":"Yu Gothic"}}],"languages":[]}})";

// In the stored form a mapping is a flat array in which keys and values alternate: a cell object,
// then its destination or language tag. Decoding has to pair them up again, and encoding has to
// flatten them the same way.
TEST(TypographyDraft, StoredMappingsDecodeAndEncodeBack) {
    const auto stored = TypographyPresets::decode(storedPresets);
    // Decoding reports what it could not read beside the mappings instead of throwing, so both
    // reports are checked before the mappings are compared.
    EXPECT_TRUE(stored.unreadable.empty() && !stored.unreadableValue);
    const auto& presets = stored.mappings;
    const TypographyDraft brand{.fonts = {{headingsLatin, named("Meiryo UI")},
                                          {bodyLatin, FontDestination::theme(ThemeFontRole::minor)},
                                          {headingsJapanese, FontDestination::theme(ThemeFontRole::major)}},
                                .languages = {{bodyLatin, LanguageTag("en-US")}, {otherJapanese, LanguageTag("ja-JP")}},
                                .source = named("Arial")};
    // Neither languages nor a source is given here. When encoded, the empty languages still appear
    // as [], while the missing source leaves no member at all.
    const TypographyDraft plain{.fonts = {{{TypographyRole::other, TypographyScript::other}, named("Yu Gothic")}}};
    EXPECT_EQ(presets, (std::map<std::string, TypographyDraft>{{"Brand", brand}, {"Plain", plain}}));

    // Written back in cell order, without a source member when there is none.
    EXPECT_EQ(encodeJSON(plain).dump(),
              R"({"fonts":[{"role":"other","script":"other"},{"named":{"_0":"Yu Gothic"}}],"languages":[]})");
    // The input listed body western before heading japanese; the output has the two swapped,
    // because heading cells come first. The text is compared whole, so the order of the members
    // matters as well.
    EXPECT_EQ(
        encodeJSON(brand).dump(),
        R"({"fonts":[{"role":"heading","script":"western"},{"named":{"_0":"Meiryo UI"}},)"
        R"({"role":"heading","script":"japanese"},{"theme":{"_0":{"major":{}}}},)"
        R"({"role":"body","script":"western"},{"theme":{"_0":{"minor":{}}}}],)"
        R"("languages":[{"role":"body","script":"western"},"en-US",{"role":"other","script":"japanese"},"ja-JP"],)"
        R"("source":{"named":{"_0":"Arial"}}})");
    EXPECT_EQ(decodeJSON<TypographyDraft>(encodeJSON(brand)), brand);
}

TEST(TypographyDraft, RefusedStoredForms) {
    // Each entry breaks a single rule: a cell without its value, no fonts, no languages, an
    // unknown role, a cell without a script, a number in place of a language tag, an unknown kind
    // of destination, and an array where an object belongs. A source may be absent, but one that
    // is present must be readable.
    const char* refused[] = {
        R"({"fonts":[{"role":"heading","script":"western"}],"languages":[]})",  // odd length
        R"({"languages":[]})",
        R"({"fonts":[]})",
        R"({"fonts":[{"role":"title","script":"western"},{"named":{"_0":"A"}}],"languages":[]})",
        R"({"fonts":[{"role":"heading"},{"named":{"_0":"A"}}],"languages":[]})",
        R"({"fonts":[],"languages":[{"role":"body","script":"western"},5]})",
        R"({"fonts":[],"languages":[],"source":{"font":{"_0":"A"}}})",
        R"([])",
    };
    for (const char* json : refused) {
        EXPECT_THROW(decodeJSON<TypographyDraft>(Platform::JSON::parse(json)), Platform::JSON::DecodingError) << json;
    }
}

}  // namespace
}  // namespace Tavolin
