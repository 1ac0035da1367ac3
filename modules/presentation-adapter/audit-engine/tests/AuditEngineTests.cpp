/*
 * Runs the audit on inventories, themes and inputs built in memory, and compares its findings with
 * lists written out by hand or worked out by plain loops. The small builders below fill in the
 * fields that do not matter to a test, so each case shows only what decides its findings. Most
 * comparisons take the whole list of issues, so a finding that is missing, extra or out of order
 * fails the test. The later tests use an inventory large enough for the pooled path, check that
 * the number of threads changes nothing, and check that a cancelled caller gets an exception.
 */
#include <AuditEngine/AuditEngine.hpp>

#include <Platform/Tasks.hpp>

#include <gtest/gtest.h>

using namespace PresentationModel;
using Themes::FontName;
using Themes::FontReference;
using Themes::FontScript;
using Themes::LanguageTag;
using Themes::ThemeColor;
using Themes::ThemeColorSlot;
using Themes::ThemeFontRole;
using Aspect = ThemeDifference::Aspect;

namespace {

// An empty `resolved` stands for a font that could not be resolved, which the availability check
// passes over. The slide number keeps otherwise equal occurrences apart when findings are
// compared.
FontOccurrence font(FontReference reference, std::optional<std::string> resolved, std::int64_t slide = 1) {
    return {std::move(reference),
            resolved ? std::optional(FontName(*resolved)) : std::nullopt,
            FontScript::latin,
            RunPropertySite::run,
            PresentationLocation::wholePart(PresentationPartKind::slide, slide),
            std::nullopt,
            std::nullopt,
            std::nullopt};
}

// A font set directly that resolves to its own name, so one occurrence can give two findings: a
// direct font, and a missing font if the name is not installed.
FontOccurrence named(const std::string& name, std::int64_t slide = 1) {
    return font(FontReference::named(FontName(name)), name, slide);
}

ColorOccurrence color(ColorReference reference, std::int64_t slide = 1) {
    return {
        std::move(reference), RunPropertySite::run, PresentationLocation::wholePart(PresentationPartKind::slide, slide),
        std::nullopt,         std::nullopt,         std::nullopt};
}

LanguageOccurrence language(const std::string& tag, std::int64_t slide = 1) {
    return {LanguageTag(tag),     LanguageProperty::language,
            RunPropertySite::run, PresentationLocation::wholePart(PresentationPartKind::slide, slide),
            std::nullopt,         std::nullopt,
            std::nullopt};
}

// Masters built with different indexes have the same faces and colours and differ only in index
// and scheme ids, which the audit does not compare. Two of them therefore give no finding until a
// test changes one.
MasterThemes master(std::int64_t index, const std::string& name = "Office") {
    Themes::ThemeColorScheme::Colors colors;
    // The slot's own value goes into the blue channel, so each slot's colour can be told from its
    // neighbours'.
    for (const auto slot : Themes::allThemeColorSlots)
        colors[slot] = ThemeColor::rgb({0x10, 0x20, static_cast<std::uint8_t>(slot)});
    const std::string path = "ppt/theme/theme" + std::to_string(index) + ".xml";
    MasterThemes themes{
        index, name, {}, *Themes::ThemeColorScheme::make(Themes::ThemeID(path + "#colors"), name, colors)};
    themes.fonts.id = Themes::ThemeID(path + "#fonts");
    themes.fonts.name = name;
    themes.fonts.major.latin = FontName("Heading");
    themes.fonts.minor.latin = FontName("Body");
    return themes;
}

std::set<FontName> installed(std::initializer_list<const char*> names) {
    std::set<FontName> fonts;
    for (const char* name : names) fonts.insert(FontName(name));
    return fonts;
}

}  // namespace

TEST(AuditEngine, IssuesComeGroupedByCheckInCheckOrder) {
    PresentationInventory inventory;
    // Follows the theme but resolves to a font that is not installed: a missing font, yet not a
    // direct one.
    const FontOccurrence themeMissing = font(FontReference::theme(ThemeFontRole::minor, FontScript::latin), "zeta");
    // Neither set directly nor resolved, so it must leave no trace in the findings.
    const FontOccurrence unresolved =
        font(FontReference::theme(ThemeFontRole::major, FontScript::eastAsian), std::nullopt);
    // "Zeta" occurs three times and gives one missing-font finding with count 3, but three
    // direct-font findings, one for each occurrence. The name after it is spelled with a combining
    // accent, while the installed set below holds the precomposed form.
    inventory.fonts = {named("Zeta", 1), themeMissing,           named("Arial", 2), unresolved,
                       named("Zeta", 3), named("E\xCC\x81mile"), named("Zeta", 4)};
    const ColorOccurrence rgb = color(ColorReference::rgb({1, 2, 3}));
    // Only the RGB colour is a finding; the scheme colour follows the theme.
    inventory.colors = {color(ColorReference::scheme(SchemeColorName("accent1"))), rgb};
    // A tag met again is reported again, whether it was expected or not.
    inventory.languages = {language("en-US"), language("en-us"), language("de-DE"), language("en-US"),
                           language("en-us")};
    PresentationThemes themes{{master(1), master(2)}};
    themes.masters[1].fonts.minor.latin = FontName("Other Body");

    // Both the installed fonts and the expected languages are given, so no check may end up in
    // `unevaluated`. "en-US" does not cover "en-us" here: the tags are told apart by case.
    const ThemeAudit audit = AuditEngine::audit(
        inventory, themes, {installed({"Arial", "\xC3\x89mile"}), {LanguageTag("en-US"), LanguageTag("de-DE")}});
    const std::vector<ThemeIssue> expected = {
        // Canonical code-point order: upper case before lower case; the decomposed name is installed.
        ThemeIssue::missingFont(FontName("Zeta"), 3),
        ThemeIssue::missingFont(FontName("zeta"), 1),
        ThemeIssue::directFont(named("Zeta", 1)),
        ThemeIssue::directFont(named("Arial", 2)),
        ThemeIssue::directFont(named("Zeta", 3)),
        ThemeIssue::directFont(named("E\xCC\x81mile")),
        ThemeIssue::directFont(named("Zeta", 4)),
        ThemeIssue::directColor(rgb),
        ThemeIssue::unexpectedLanguage(language("en-us")),
        ThemeIssue::unexpectedLanguage(language("en-us")),
        ThemeIssue::inconsistentTheme({1, 2, {Aspect::fontScheme}}),
    };
    EXPECT_EQ(audit.issues, expected);
    EXPECT_TRUE(audit.unevaluated.empty());
}

TEST(AuditEngine, MissingInputsLeaveChecksUnevaluated) {
    PresentationInventory inventory;
    // "Arial" is set directly and "Body" comes through the theme, so the two differ in the
    // direct-font check but not in the availability check.
    inventory.fonts = {named("Arial"), font(FontReference::theme(ThemeFontRole::minor, FontScript::latin), "Body")};
    inventory.languages = {language("xx")};
    // With a single master there is nothing to compare, so the theme check finds nothing, but it
    // still counts as evaluated.
    const PresentationThemes oneMaster{{master(1)}};

    // Empty inputs leave the installed set absent, not empty, and that difference is what the
    // second half of this test turns on.
    const ThemeAudit withoutInputs = AuditEngine::audit(inventory, oneMaster, {});
    EXPECT_EQ(withoutInputs.unevaluated, (std::set{AuditCheck::fontAvailability, AuditCheck::languageConformance}));
    EXPECT_EQ(withoutInputs.issues, std::vector{ThemeIssue::directFont(named("Arial"))});

    // An empty installed set is an answer: every resolved font is missing.
    const ThemeAudit emptySet = AuditEngine::audit(inventory, PresentationThemes{}, {std::set<FontName>{}, {}});
    EXPECT_EQ(emptySet.unevaluated, std::set{AuditCheck::languageConformance});
    // Availability goes by the resolved name, however the font was set. `issuesOf` is needed
    // because the full list also holds the direct-font finding for "Arial".
    EXPECT_EQ(
        emptySet.issuesOf(AuditCheck::fontAvailability),
        (std::vector{ThemeIssue::missingFont(FontName("Arial"), 1), ThemeIssue::missingFont(FontName("Body"), 1)}));
}

TEST(AuditEngine, ThemeConsistencyAgainstTheFirstMaster) {
    struct Case {
        std::string name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(MasterThemes&);
        std::set<Aspect> aspects;
    };
    const Case cases[] = {
        {"names only", [](MasterThemes& m) { m = master(m.masterIndex, "Renamed"); }, {}},
        {"accent2 and theme name",
         [](MasterThemes& m) {
             m.themeName = "Other";
             // This colour alone causes the finding; the changed theme name above is not compared.
             m.colors[ThemeColorSlot::accent2] = ThemeColor::rgb({9, 9, 9});
         },
         {Aspect::colorScheme}},
        {"system colour fallback",
         [](MasterThemes& m) {
             // The slot held an RGB value before, so a system colour in its place counts as a
             // different colour.
             m.colors[ThemeColorSlot::dark1] = ThemeColor::system(Themes::SystemThemeColor("windowText"));
         },
         {Aspect::colorScheme}},
        {"supplemental font",
         [](MasterThemes& m) { m.fonts.major.supplemental[Themes::ScriptTag("Jpan")] = FontName("Mincho"); },
         {Aspect::fontScheme}},
        {"both",
         [](MasterThemes& m) {
             m.fonts.minor.complexScript = FontName("Cs");
             // Fonts and colours both differ, which must give one finding carrying two aspects,
             // not two findings.
             m.colors[ThemeColorSlot::followedHyperlink] = ThemeColor::rgb({0, 0, 0});
         },
         {Aspect::fontScheme, Aspect::colorScheme}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Only the third master is changed. The second stays equal to the first and must give no
        // finding, which also shows that the audit goes on past a master that matches.
        PresentationThemes themes{{master(1), master(2), master(3)}};
        testCase.change(themes.masters[2]);
        // The empty inventory leaves the theme findings as the only ones possible.
        const auto issues = AuditEngine::audit({}, themes, {}).issues;
        if (testCase.aspects.empty()) {
            EXPECT_TRUE(issues.empty());
        } else {
            EXPECT_EQ(issues, std::vector{ThemeIssue::inconsistentTheme({1, 3, testCase.aspects})});
        }
    }
}

TEST(AuditEngine, MissingFontsInCodePointOrderOfTheirCanonicalForms) {
    // A decomposed "E" + combining acute sorts before "F" byte for byte, but its canonical form
    // starts with U+00C9 and so comes after every ASCII name.
    PresentationInventory inventory;
    // The literals are split after the last escape because "c" is a hex digit and would be read as
    // part of it. The two spellings of the accented name are different texts but the same font.
    inventory.fonts = {named("E\xCC\x81"
                             "cole"),
                       named("Futura"), named("Arial"),
                       named("\xC3\x89"
                             "cole")};
    // None of the four occurrences is "Calibri", so all are missing; the two accented spellings
    // merge into one finding with count 2.
    const ThemeAudit audit = AuditEngine::audit(inventory, PresentationThemes{}, {installed({"Calibri"}), {}});
    EXPECT_EQ(audit.issuesOf(AuditCheck::fontAvailability), (std::vector{ThemeIssue::missingFont(FontName("Arial"), 1),
                                                                         ThemeIssue::missingFont(FontName("Futura"), 1),
                                                                         ThemeIssue::missingFont(FontName("\xC3\x89"
                                                                                                          "cole"),
                                                                                                 2)}));
}

// Thousands of occurrences, each on its own slide so that a finding out of place shows, mixing
// every kind of font, colour and language the checks tell apart in uneven runs. "Ecole" is
// written decomposed from the start and also precomposed near the end, so the spelling a missing
// font is listed under shows which one the audit met first.
PresentationInventory largeInventory() {
    const std::string names[] = {"Arial", "Zeta",
                                 "E\xCC\x81"
                                 "cole",
                                 "Futura"};
    const std::string precomposed =
        "\xC3\x89"
        "cole";
    const char* const tags[] = {"en-US", "de-DE", "en-us", "fr-FR", "en-US", "ja-JP", "de-DE"};
    PresentationInventory inventory;
    // 3000 fonts, 2000 colours and 4000 languages make 9000 occurrences, above the 4096 at which
    // the audit turns to the pool if more than one CPU is usable.
    for (std::int64_t i = 0; i < 3000; ++i) {
        // Index 2 is the accented name, so from 2500 on its precomposed spelling takes over. The
        // decomposed one is already met at i = 2.
        const std::string& name = i >= 2500 && i % 4 == 2 ? precomposed : names[i % 4];
        // Tested first, so it wins where both conditions hold: i = 3 is unresolved, not a theme
        // font with a name.
        if (i % 7 == 3)
            inventory.fonts.push_back(
                font(FontReference::theme(ThemeFontRole::major, FontScript::eastAsian), std::nullopt, i));
        else if (i % 3 == 0)
            inventory.fonts.push_back(font(FontReference::theme(ThemeFontRole::minor, FontScript::latin), name, i));
        else
            inventory.fonts.push_back(named(name, i));
    }
    for (std::int64_t i = 0; i < 2000; ++i) {
        // Four of every eleven follow the scheme. The blue value wraps at 256, so i = 4 and i =
        // 260 have the same colour and differ only by slide.
        inventory.colors.push_back(i % 11 < 4 ? color(ColorReference::scheme(SchemeColorName("accent1")), i)
                                              : color(ColorReference::rgb({1, 2, static_cast<std::uint8_t>(i)}), i));
    }
    // Each tag runs for three occurrences and the pattern repeats every 21, mixing expected and
    // unexpected tags within a chunk.
    for (std::int64_t i = 0; i < 4000; ++i) inventory.languages.push_back(language(tags[(i / 3) % 7], i));
    return inventory;
}

TEST(AuditEngine, LargeInventoryGivesTheSameFindingsOnAnyPool) {
    const PresentationInventory inventory = largeInventory();
    PresentationThemes themes{{master(1), master(2)}};
    themes.masters[1].colors[ThemeColorSlot::accent1] = ThemeColor::rgb({9, 9, 9});
    const AuditInputs inputs{installed({"Arial"}), {LanguageTag("en-US"), LanguageTag("de-DE")}};

    // The findings as plain loops over the lists give them.
    std::map<FontName, std::int64_t> missing;
    // The map keeps the key it was first given, so a later spelling of the same font raises the
    // count but does not replace the name.
    for (const auto& occurrence : inventory.fonts) {
        if (occurrence.resolvedFont && !inputs.installedFonts->contains(*occurrence.resolvedFont))
            ++missing[*occurrence.resolvedFont];
    }
    std::vector<ThemeIssue> expected;
    for (const auto& [name, count] : missing) expected.push_back(ThemeIssue::missingFont(name, count));
    for (const auto& occurrence : inventory.fonts) {
        if (occurrence.reference.namedValue()) expected.push_back(ThemeIssue::directFont(occurrence));
    }
    for (const auto& occurrence : inventory.colors) {
        if (occurrence.color.rgbValue()) expected.push_back(ThemeIssue::directColor(occurrence));
    }
    for (const auto& occurrence : inventory.languages) {
        if (!inputs.expectedLanguages.contains(occurrence.tag))
            expected.push_back(ThemeIssue::unexpectedLanguage(occurrence));
    }
    expected.push_back(ThemeIssue::inconsistentTheme({1, 2, {Aspect::colorScheme}}));
    // "Zeta", "Futura" and the accented name under both spellings. A fourth entry would mean the
    // two spellings had not been merged.
    ASSERT_EQ(missing.size(), 3u);
    // Findings compare canonically, but the spelling is what gets written out.
    const auto missingSpellings = [](const std::vector<ThemeIssue>& issues) {
        std::vector<std::string> spellings;
        for (const auto& issue : issues) {
            if (const auto* font = std::get_if<ThemeIssue::MissingFont>(&issue.value))
                spellings.push_back(font->font.rawValue);
        }
        return spellings;
    };

    // The thread count changes how the lists are cut: one thread gives chunks of at most 2251
    // occurrences (9000 / 4 + 1), eight give the minimum size of 512. The findings must not show
    // where the cuts fall.
    Platform::ThreadPool single(1);
    Platform::ThreadPool eight(8);
    // Scheduling can differ from run to run, so repeating gives a finding in the wrong slot more
    // chances to show.
    for (int round = 0; round < 5; ++round) {
        for (Platform::ThreadPool* pool : {&single, &eight, &Platform::ThreadPool::shared()}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(pool->threadCount()) + " threads");
            const ThemeAudit audit = AuditEngine::audit(inventory, themes, inputs, *pool);
            EXPECT_EQ(audit.issues, expected);
            EXPECT_EQ(missingSpellings(audit.issues), missingSpellings(expected));
            EXPECT_TRUE(audit.unevaluated.empty());
        }
    }
}

TEST(AuditEngine, CancelledCallerGetsNoAudit) {
    const PresentationInventory large = largeInventory();
    // Ten fonts stay on the calling thread, while the large inventory can take the pooled path, so
    // both are covered. The small one must not be empty: cancellation is checked once per chunk,
    // and an empty inventory has no chunks.
    const PresentationInventory small{{large.fonts.begin(), large.fonts.begin() + 10}, {}, {}, {}};
    Platform::CancellationToken token;
    // `audit` takes no token, so the scope is what makes this one apply to the calls below; it has
    // to stay alive until they are done.
    const Platform::CancellationScope scope(token);
    token.cancel();
    for (const auto* inventory : {&small, &large}) {
        EXPECT_THROW(AuditEngine::audit(*inventory, PresentationThemes{}, {installed({"Arial"}), {}}),
                     Platform::CancellationError);
    }
}
