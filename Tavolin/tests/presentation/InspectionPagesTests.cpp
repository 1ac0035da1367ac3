// The overview, audit, fonts and language pages and the occurrence places as
// values, from inspector states built in code.
#include <Tavolin/presentation/AuditVocabulary.hpp>
#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/presentation/LanguageListModel.hpp>
#include <Tavolin/presentation/LocationLabels.hpp>
#include <Tavolin/presentation/OccurrencePlacesList.hpp>
#include <Tavolin/presentation/OccurrenceTreeModel.hpp>
#include <Tavolin/presentation/PresentationAudit.hpp>
#include <Tavolin/presentation/PresentationOverview.hpp>
#include <Tavolin/presentation/TypographyInventory.hpp>

#include "../InventorySamples.hpp"
#include "../TestEnvironment.hpp"

#include <gtest/gtest.h>

namespace {

using namespace Tavolin;
using namespace TavolinTesting;
using Aspect = PresentationModel::ThemeDifference::Aspect;
using Kind = PresentationModel::PresentationPartKind;

// The location starts as the whole part; tests that need a part name, level or paragraph set those
// on the result.
PresentationLocation at(Kind part, std::int64_t ordinal) {
    return PresentationLocation::wholePart(part, ordinal);
}

// The schemes made here share one color in each slot and differ by name alone. The map is filled
// from allThemeColorSlots because the result of make is dereferenced at once and has to hold a
// scheme.
Themes::ThemeColorScheme colors(const std::string& name) {
    Themes::ThemeColorScheme::Colors slots;
    for (const auto slot : Themes::allThemeColorSlots) slots.emplace(slot, Themes::ThemeColor::rgb({0x33, 0x66, 0x99}));
    return *Themes::ThemeColorScheme::make(Themes::ThemeID("C"), name, std::move(slots));
}

// Passing std::nullopt as the heading leaves the major font without a Latin name, which is how the
// overview's dash for a missing heading font is reached.
MasterThemes master(std::int64_t index, std::string themeName, std::optional<std::string> heading = "Aptos Display") {
    Themes::ThemeFontScheme fonts{Themes::ThemeID("F"), "Brand Fonts", {}, {.latin = Themes::FontName("Aptos")}};
    if (heading) fonts.major.latin = Themes::FontName(*heading);
    return {index, std::move(themeName), fonts, colors("Brand Colors")};
}

std::vector<NamedCount> named(const std::string& prefix, int count) {
    std::vector<NamedCount> list;
    // Entries count from 1, so a key tells its position: the fiftieth of the "font:" list is
    // "font:50". A cut list can then be checked by its last key.
    for (int entry = 1; entry <= count; ++entry)
        list.push_back({prefix + std::to_string(entry), "Face " + std::to_string(entry), 1});
    return list;
}

// An inspector holding exactly the reads and the audit given, opened from no file at all.
struct SyntheticInspection {
    PresentationReads reads;
    ThemeAudit audit;

    // Both functions hold a pointer to this object and read its fields when called. The inspection
    // must therefore outlive each load and audit of the model, and fields changed before an open
    // are seen by it.
    InspectionServices services() {
        return {[this](const std::filesystem::path&, const Platform::CancellationToken&) { return reads; },
                [this](const PresentationInventory& inventory, const PresentationThemes&, const AuditInputs& inputs) {
                    // Work on a copy: adding to the stored audit would carry findings of one rerun
                    // into the next.
                    ThemeAudit result = audit;
                    // With no language marked there is nothing to compare with, so the check
                    // counts as not evaluated rather than passed.
                    if (inputs.expectedLanguages.empty()) result.unevaluated.insert(AuditCheck::languageConformance);
                    // Issues are added per occurrence, not per tag. With "ja-JP" marked, two
                    // "en-US" occurrences give two findings.
                    for (const auto& occurrence : inventory.languages)
                        if (!inputs.expectedLanguages.empty() && !inputs.expectedLanguages.contains(occurrence.tag))
                            result.issues.push_back(ThemeIssue::unexpectedLanguage(occurrence));
                    return result;
                }};
    }
};

bool openSynthetic(InspectorModel& model) {
    // The path need not exist, since the synthetic read ignores it; it supplies just the file name
    // that the overview shows.
    model.open("synthetic.pptx");
    // The result is false both when loading does not end in time and when it ends without an
    // inventory, so callers can assert on it before they use what was read.
    return waitUntil([&] { return !model.isLoading(); }) && model.inventory();
}

TEST(OccurrencePlaces, PartLabelsNameEveryKindAndNumberOnlyTheNumberedOnes) {
    // The handout master has ordinal 3 and still gets no number, while the theme's ordinal moves
    // into parentheses. For notes the ordinal is that of the slide they belong to.
    const struct {
        Kind part;
        std::int64_t ordinal;
        const char* label;
    } cases[] = {
        {Kind::slide, 12345, "Slide 12345"},  // no grouping
        {Kind::slideLayout, 2, "Layout 2"},
        {Kind::slideMaster, 1, "Master 1"},
        {Kind::notesSlide, 4, "Notes for slide 4"},
        {Kind::notesMaster, 1, "Notes master"},
        {Kind::handoutMaster, 3, "Handout master"},
        {Kind::presentation, 1, "Presentation defaults"},
        {Kind::diagram, 5, "Diagram 5"},
        {Kind::chart, 6, "Chart 6"},
        {Kind::theme, 2, "Shape defaults (theme 2)"},
    };
    for (const auto& [part, ordinal, label] : cases) {
        // The label marks which case failed, as all of them share one expectation.
        SCOPED_TRACE(label);
        EXPECT_EQ(partLabel(at(part, ordinal)), label);
    }
}

TEST(OccurrencePlaces, RowsJoinTheirPiecesShowTextOrSiteAndCountFromTwo) {
    using PresentationModel::RunPropertySite;
    // An absent argument leaves its field as the new place has it, so each case below states just
    // the pieces its row is built from.
    const auto place = [](Kind part, std::int64_t ordinal, std::optional<std::string> object,
                          std::optional<std::string> partName, std::optional<std::int64_t> level,
                          std::optional<std::int64_t> paragraph, RunPropertySite site, std::optional<std::string> text,
                          std::int64_t count) {
        OccurrencePlace result;
        result.place.site = site;
        result.place.location = at(part, ordinal);
        if (partName) result.place.location.partName = *partName;
        result.place.location.listLevel = level;
        result.place.location.paragraphIndex = paragraph;
        result.place.location.runIndex = 7;  // never shown
        if (object) result.place.object = ObjectContext{PresentationObjectKind::shape, *object, 4};
        if (text) result.place.previewText = *text;
        result.count = count;
        return result;
    };
    const struct {
        const char* what;
        OccurrencePlace place;
        PlaceRow row;
    } cases[] = {
        {"object and paragraph",
         place(Kind::slide, 3, "Title 1", "Intro", {}, 2, RunPropertySite::run, "Hello", 1),
         {"Slide 3 \u00B7 Title 1 \u00B7 Paragraph 2", "Hello", ""}},
        {"level alone",
         place(Kind::slideMaster, 1, {}, {}, 2, {}, RunPropertySite::defaultRun, {}, 2),
         {"Master 1 \u00B7 Level 2", "Default for new text", "\u00D72"}},
        {"part name when the object has none",
         place(Kind::slideLayout, 2, {}, "Title Slide", 1, 3, RunPropertySite::endParagraph, "", 3),
         {"Layout 2 \u00B7 Title Slide \u00B7 Level 1 \u00B7 Paragraph 3", "End of paragraph", "\u00D73"}},
        {"a run without text",
         place(Kind::presentation, 1, {}, {}, {}, {}, RunPropertySite::run, {}, 1),
         {"Presentation defaults", "Text run", ""}},
        {"text that looks like markup",
         place(Kind::slide, 1, "<b>Box</b>", {}, {}, 1, RunPropertySite::run, "<i>x", 1),
         {"Slide 1 \u00B7 <b>Box</b> \u00B7 Paragraph 1", "<i>x", ""}},
    };
    for (const auto& [what, input, expected] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(placeRow(input), expected);
    }
    // An object whose name is absent gives way to the part's name.
    auto unnamed = place(Kind::slide, 2, {}, "Agenda", {}, {}, RunPropertySite::run, {}, 1);
    // The object is present and lacks just its name. What decides the fallback is thus the name,
    // not whether there is an object.
    unnamed.place.object = ObjectContext{PresentationObjectKind::textBox, std::nullopt, 9};
    EXPECT_EQ(detailLine(unnamed.place), "Slide 2 \u00B7 Agenda");
}

TEST(OccurrencePlaces, TheMoreLineCountsOccurrencesLeftOutAndAnUnknownKeyListsNothing) {
    // Each entry holds the places listed under a key and the number of occurrences left out of
    // that list.
    OccurrenceIndex index;
    OccurrencePlace one;
    one.place.location = at(Kind::slide, 1);
    index.entries["font:Kept"] = {{one}, 0};
    index.entries["font:Cut"] = {{one}, 1};
    index.entries["font:Many"] = {{one}, 12345};

    // An unknown key compares equal to an empty list, so a caller can look up a key without first
    // checking that it is in the index.
    EXPECT_EQ(placesList(index, "font:Absent"), PlacesList{});
    EXPECT_EQ(placesList(index, "font:Kept").rows.size(), 1u);
    EXPECT_EQ(placesList(index, "font:Kept").moreLine, std::nullopt);
    EXPECT_EQ(placesList(index, "font:Cut").moreLine, "1 more not shown");
    // The expected number also goes through formatCount, as this test sets no locale and the
    // grouping may differ between computers.
    EXPECT_EQ(placesList(index, "font:Many").moreLine, formatCount(12345) + " more not shown");

    OccurrenceTreeModel tree(index);
    // The second row has a key that the index lacks, so one tree holds both a row with children
    // and one without.
    tree.setRows({{"font:Cut", "Cut", false, "", "", "1"}, {"font:Absent", "Absent", false, "", "", "1"}});
    const QModelIndex cut = tree.index(0, 0);
    // One listed place and the line for the occurrence left out make two children.
    ASSERT_EQ(tree.rowCount(cut), 2);
    EXPECT_EQ(tree.index(0, 0, cut).data().toString(), "Slide 1");
    EXPECT_EQ(tree.index(1, 0, cut).data().toString(), "1 more not shown");
    // The role is what tells the closing line from a place; its text alone looks like that of any
    // other child row.
    EXPECT_EQ(tree.index(1, 0, cut).data(OccurrenceTreeModel::kindRole).toInt(),
              static_cast<int>(OccurrenceTreeModel::RowKind::moreLine));
    // A child has to lead back to the row it was asked from, or views lose track of which rows are
    // open.
    EXPECT_EQ(tree.parent(tree.index(1, 0, cut)), cut);
    // The row with the unknown key has no children, so there is nothing to unfold under it.
    EXPECT_EQ(tree.rowCount(tree.index(1, 0)), 0);
}

TEST(AuditPage, FindingListsStopAtFiftyEntriesAndCountTheEntriesLeftOut) {
    // Fifty is the last length shown whole: no entry is dropped and no line is added.
    const auto fifty = findingList(named("font:", 50));
    EXPECT_EQ(fifty.rows.size(), 50u);
    EXPECT_EQ(fifty.moreLine, std::nullopt);
    const auto fiftyOne = findingList(named("font:", 51));
    EXPECT_EQ(fiftyOne.rows.size(), 50u);
    // The cut keeps the first fifty in the order given and drops from the end; 51 - 50 leaves "1
    // more".
    EXPECT_EQ(fiftyOne.rows.back().key, "font:50");
    EXPECT_EQ(fiftyOne.moreLine, "1 more not shown");

    AuditSummary summary;
    // The count and the list are separate fields of the summary and have to be set together to
    // describe the same findings.
    summary.counts[AuditCheck::fontAvailability] = 51;
    summary.missingFonts = named("font:", 51);
    const auto sections = PresentationAudit::sections(ThemeAudit{}, summary);
    ASSERT_EQ(sections[0].groups.size(), 1u);
    EXPECT_EQ(sections[0].groups[0].list, fiftyOne);
    // A section that lists findings carries no status, since the groups already say what was
    // found.
    EXPECT_EQ(sections[0].status, std::nullopt);
}

TEST(AuditPage, NotEvaluatedWinsOverCountsAndNoCountMeansNoFindings) {
    // Both checks have counts, but one of them is also marked unevaluated in the audit below. That
    // lets the two sources disagree for languages and agree for fonts.
    AuditSummary summary;
    summary.counts = {{AuditCheck::fontAvailability, 1}, {AuditCheck::languageConformance, 7}};
    summary.missingFonts = {{"font:<b>Gothic</b>", "<b>Gothic</b>", 1}};
    summary.unexpectedLanguages = named("lang:", 7);
    ThemeAudit audit;
    audit.unevaluated = {AuditCheck::languageConformance};

    const AuditStatus notEvaluated{AuditStatus::Kind::notEvaluated, "Not evaluated", "questionmark.circle"};
    const AuditStatus noFindings{AuditStatus::Kind::noFindings, "No findings", "checkmark.circle"};
    EXPECT_EQ(auditStatus(audit, summary, AuditCheck::languageConformance), notEvaluated);
    // One finding is written in the singular, and a status with findings has no icon, unlike the
    // other two kinds.
    EXPECT_EQ(auditStatus(audit, summary, AuditCheck::fontAvailability),
              (AuditStatus{AuditStatus::Kind::findings, "1 finding", ""}));
    // This check has no entry in the counts at all; further down it gets an explicit 0, which must
    // read the same.
    EXPECT_EQ(auditStatus(audit, summary, AuditCheck::directFormatting), noFindings);
    // Without an audit only the counts decide.
    EXPECT_EQ(auditStatus(std::nullopt, summary, AuditCheck::languageConformance).text, "7 findings");
    summary.counts[AuditCheck::directFormatting] = 0;
    EXPECT_EQ(auditStatus(audit, summary, AuditCheck::directFormatting), noFindings);

    const auto sections = PresentationAudit::sections(audit, summary);
    // The four sections appear in this fixed order even where there is nothing to report, so a
    // reader sees which checks exist.
    ASSERT_EQ(sections.size(), 4u);
    std::vector<std::string> headers;
    for (const auto& section : sections) headers.push_back(section.header);
    EXPECT_EQ(headers,
              (std::vector<std::string>{"Missing Fonts", "Direct Formatting", "Language", "Theme Consistency"}));
    EXPECT_EQ(sections[0].groups[0].list.rows[0].name, "<b>Gothic</b>");
    EXPECT_EQ(sections[1].status, noFindings);
    EXPECT_EQ(sections[2].status, notEvaluated);
    // The summary holds seven unexpected languages, yet none is listed: results of a check that
    // was not evaluated must not appear beside that status.
    EXPECT_TRUE(sections[2].groups.empty());
}

TEST(AuditPage, DirectFormattingCaptionsOnlyItsNonEmptyListsAndThemeDifferencesAreNeverCut) {
    // Of the lists under direct formatting just the colors are filled, so a single captioned group
    // is expected and no empty ones.
    AuditSummary summary;
    summary.counts = {{AuditCheck::directFormatting, 2}, {AuditCheck::themeConsistency, 60}};
    summary.directColors = {{"direct-color:FF0000", "FF0000", 2}};
    // Indexes 2 to 61 make 60 differences, ten more than a finding list would show. The section
    // has to keep them whole.
    for (int index = 2; index <= 61; ++index)
        summary.themeDifferences.push_back({1, index, {Aspect::fontScheme, Aspect::colorScheme}});
    const auto sections = PresentationAudit::sections(ThemeAudit{}, summary);

    ASSERT_EQ(sections[1].groups.size(), 1u);
    EXPECT_EQ(sections[1].groups[0].caption, "Text colors");
    EXPECT_EQ(sections[3].differences.size(), 60u);
    // The row names the color scheme first, while aspectLabels returns the font scheme first for
    // the same two aspects. The row therefore orders the labels itself and does not rely on the
    // set.
    EXPECT_EQ(sections[3].differences[0],
              (ThemeDifferenceRow{"Master 2 differs from Master 1", "Color scheme, Font scheme"}));
    EXPECT_EQ(PresentationAudit::differenceRow({1, 3, {Aspect::fontScheme}}).value, "Font scheme");
    EXPECT_EQ(aspectLabels({Aspect::fontScheme, Aspect::colorScheme}),
              (std::vector<std::string>{"Font scheme", "Color scheme"}));  // the set's order
}

TEST(OverviewPage, ExtractedDesignsTakeATrimmedOrStandInNameMadeUnique) {
    const std::set<std::string> taken = {"Extracted Theme", "Brand"};
    const auto unique = [&taken](const std::string& base) {
        // A free name is returned as it is. Otherwise numbers are tried from 2 upwards, so "Brand"
        // becomes "Brand 2". The loop ends because the set is finite.
        if (!taken.contains(base)) return base;
        for (int counter = 2;; ++counter)
            if (!taken.contains(base + " " + std::to_string(counter))) return base + " " + std::to_string(counter);
    };
    const struct {
        const char* themeName;
        const char* designName;
    } cases[] = {{" \t\u3000", "Extracted Theme 2"},
                 {"", "Extracted Theme 2"},
                 {"Brand", "Brand 2"},
                 {"  Quarterly\t", "Quarterly"}};
    for (const auto& [themeName, designName] : cases) {
        SCOPED_TRACE(themeName);
        const auto design = PresentationOverview::extractedDesign(master(1, themeName), unique);
        EXPECT_EQ(design.name, designName);
        EXPECT_EQ(design.fonts.name, "Brand Fonts");  // names that are not blank stay, as they are
        EXPECT_EQ(design.colors.name(), "Brand Colors");
        // Neither scheme names another source, as both come from the same master.
        EXPECT_FALSE(design.fontsSourceName || design.colorsSourceName);
    }
    // When the scheme names are blank, both take the theme's name, so a design doesn't end up with
    // a nameless font or color scheme.
    auto blank = master(1, "Deck");
    blank.fonts.name = " ";
    blank.colors.setName("");
    const auto design = PresentationOverview::extractedDesign(blank, unique);
    EXPECT_EQ(design.fonts.name, "Deck");
    EXPECT_EQ(design.colors.name(), "Deck");
}

TEST(OverviewPage, ShowsTheCountsThemesAndAuditOfTheInspection) {
    SyntheticInspection inspection;
    // Masters are left out of the part counts on purpose: the two that the page reports come from
    // the themes read below.
    inspection.reads.inventory.partCounts = {{Kind::slide, 12}, {Kind::theme, 2}};
    // The references count one by one, with the repeated "Aptos" and the unresolved theme font
    // included, which gives 3.
    inspection.reads.inventory.fonts = {namedFont("Aptos"), namedFont("Aptos"), themeFont(std::nullopt)};
    inspection.reads.themes.masters = {master(1, "<i>Brand</i>"), master(2, "Plain", std::nullopt)};
    // An empty list means that hidden slides were looked for and none found, shown as 0. Leaving
    // the field unset would read as "Not evaluated".
    inspection.reads.hiddenSlides = std::vector<std::int64_t>{};
    for (const char* font : {"A", "B", "C"})
        inspection.audit.issues.push_back(ThemeIssue::missingFont(Themes::FontName(font), 1));
    // The check is marked unevaluated and still gets an issue, so the last audit row shows that
    // the mark wins over the finding.
    inspection.audit.unevaluated = {AuditCheck::themeConsistency};
    inspection.audit.issues.push_back(ThemeIssue::inconsistentTheme({1, 2, {Aspect::colorScheme}}));
    InspectorModel model(inspection.services());
    CommandRelay relay;
    // Without a library, installing is off, the footer asks for a connection and installTheme has
    // to return without effect.
    LibraryModel library(std::nullopt);
    PresentationOverview page(relay, model, library);
    // The page exists before anything is open and shows its form from the moment the model has an
    // inspection, without being made anew.
    EXPECT_FALSE(page.showsForm());
    ASSERT_TRUE(openSynthetic(model));

    EXPECT_TRUE(page.showsForm());
    EXPECT_EQ(page.fileName(), "synthetic.pptx");
    std::vector<std::string> glance;
    for (const auto& row : page.atAGlance().rows) glance.push_back(row.title + " " + row.values.at(0));
    EXPECT_EQ(glance, (std::vector<std::string>{"Slides 12", "Slide Masters 2", "Missing Fonts 3", "Hidden Slides 0"}));
    const auto more = page.moreAboutThisFile().rows;
    // The longer list keeps kinds that the deck lacks: notes slides were not in the part counts
    // and appear as 0.
    ASSERT_EQ(more.size(), 11u);
    EXPECT_EQ(more[0].title + " " + more[0].values[0], "Slides 12");
    EXPECT_EQ(more[3].title + " " + more[3].values[0], "Notes Slides 0");
    // This number is the count of theme parts, shown under the name of what they supply.
    EXPECT_EQ(more[9].title + " " + more[9].values[0], "Shape and text box defaults 2");
    EXPECT_EQ(more[10].title + " " + more[10].values[0], "Font references 3");

    const auto themes = page.themeRows();
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0], (OverviewThemeRow{1, "<i>Brand</i>", "Master 1", "Aptos Display", "Aptos",
                                           "Install Master 1 to Office Library"}));
    // A heading font that the theme does not name is shown as a dash, so the cell is not mistaken
    // for one that failed to load.
    EXPECT_EQ(themes[1].headingFont, "\u2014");
    EXPECT_FALSE(page.canInstall());
    EXPECT_EQ(page.themesFooter(), PresentationOverview::connectFooter);
    page.installTheme(*page.master(1));  // no library: nothing starts
    // Neither an error nor a message may appear: the call ends before it reaches the library's
    // reporting.
    EXPECT_FALSE(library.lastError() || library.infoMessage());

    std::vector<std::string> audit;
    for (const auto& row : page.auditRows()) audit.push_back(row.label + ": " + row.status.text);
    EXPECT_EQ(audit, (std::vector<std::string>{"Missing Fonts: 3 findings", "Direct Formatting: No findings",
                                               "Language: Not evaluated", "Theme Consistency: Not evaluated"}));

    page.reviewFindings();
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationAudit);
    page.changeAllFonts();
    EXPECT_EQ(relay.editor(), TypographyEditor::fonts);
    // No source font means that the editor opens for the fonts as a whole. A single font is passed
    // when the command comes from a font's row.
    EXPECT_EQ(relay.sourceFont(), std::nullopt);
}

TEST(OverviewPage, HiddenSlidesNotReadAreNotEvaluated) {
    SyntheticInspection inspection;
    InspectorModel model(inspection.services());
    CommandRelay relay;
    LibraryModel library(std::nullopt);
    ASSERT_TRUE(openSynthetic(model));
    // The inspection is left at its defaults, so hiddenSlides has no value. The row then holds a
    // placeholder text rather than a number.
    const auto rows = PresentationOverview(relay, model, library).atAGlance().rows;
    EXPECT_EQ(rows[3].values, std::vector<std::string>{"Not evaluated"});
    EXPECT_TRUE(rows[3].valuesArePlaceholder);
    EXPECT_EQ(rows[1].values, std::vector<std::string>{"0"});  // no themes
}

TEST(FontsPage, RowsAreKeyedByIdentitySoTheUnresolvedRowStandsApartFromAFontOfThatName) {
    // The numbers are the total, the direct uses and the uses through the theme: 4 = 4 + 0 and 3 =
    // 0 + 3. The last field says whether the font is missing.
    const std::vector<FontUsage> usage = {
        {Themes::FontName("unresolved"), 4, 4, 0, true},
        {std::nullopt, 3, 0, 3, false},
        {Themes::FontName("<b>Sans</b>"), 1234, 0, 1234, false},
    };
    const auto rows = fontRows(usage);
    ASSERT_EQ(rows.size(), 3u);
    // A font truly named "unresolved" gets the prefix "font:", while the row without a font has
    // the bare key. Without the prefix, opening one row would open the other.
    EXPECT_EQ(rows[0], (FontRow{"font:unresolved", "unresolved", false, "4 direct, 0 via theme", true, "4"}));
    EXPECT_EQ(rows[1],
              (FontRow{"unresolved", "Unresolved theme reference", true, "0 direct, 3 via theme", false, "3"}));
    EXPECT_EQ(rows[2].name, "<b>Sans</b>");
    EXPECT_EQ(rows[2].countText, formatCount(1234));
    // The unresolved row stands for references without a font name, so there is no name to replace
    // or copy.
    EXPECT_FALSE(TypographyInventory::offersFontActions(rows[1]));
    EXPECT_TRUE(TypographyInventory::offersFontActions(rows[0]));

    InspectorModel model{SyntheticInspection{}.services()};
    CommandRelay relay;
    TypographyInventory page(relay, model);
    page.showOccurrences(rows[0].id);
    page.showOccurrences(rows[0].id);  // an open row stays open
    EXPECT_TRUE(page.isExpanded("font:unresolved"));
    EXPECT_FALSE(page.isExpanded("unresolved"));
    // Closing uses the same key as opening, and the row's state lives in the page rather than in a
    // view.
    page.setExpanded("font:unresolved", false);
    EXPECT_FALSE(page.isExpanded("font:unresolved"));

    page.replaceFont(rows[1]);  // no font to replace
    EXPECT_EQ(relay.editor(), std::nullopt);
    // The order matters to listeners: when the editor opens, the relay must already hold the font
    // to replace, or the editor would start from the one before.
    QStringList order;
    QObject::connect(&relay, &CommandRelay::sourceFontChanged, [&] { order << "sourceFont"; });
    QObject::connect(&relay, &CommandRelay::editorChanged, [&] { order << "editor"; });
    page.replaceFont(rows[0]);
    EXPECT_EQ(order, (QStringList{"sourceFont", "editor"}));
    EXPECT_EQ(relay.sourceFont(), "unresolved");
    EXPECT_EQ(relay.editor(), TypographyEditor::fonts);
}

TEST(LanguagePage, MarkingTagsRerunsTheAuditAndTheFooterFollowsWhenItsResultArrives) {
    SyntheticInspection inspection;
    // One "ja-JP" place and two "en-US" places, so the counts that follow depend on which tag is
    // marked.
    inspection.reads.inventory.languages = {language("ja-JP"), language("en-US"), language("en-US")};
    InspectorModel model(inspection.services());
    CommandRelay relay;
    TypographyInventory page(relay, model);
    LanguageListModel list(page);
    // The list does not follow the model by itself here; this connection refills it when the marks
    // change, as its owner would.
    QObject::connect(&model, &InspectorModel::expectedLanguagesChanged,
                     [&] { list.setRows(languageRows(model.languages(), model.expectedLanguages())); });
    ASSERT_TRUE(openSynthetic(model));
    // Opening is followed by a first fill by hand, since the connection above answers to changed
    // marks.
    list.setRows(languageRows(model.languages(), model.expectedLanguages()));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.index(0).data().toString(), "en-US");
    EXPECT_EQ(page.languagesFooter(), TypographyInventory::unmarkedFooter);

    // What a view hears when the rerun's result arrives: the footer and the audit are both new.
    // Until then the footer says the marks are being checked rather than show the old count.
    const auto rerunEnded = [&] { return waitUntil([&] { return !model.isAuditing(); }); };
    std::vector<std::string> heard;
    // Connected after the open, so the list holds results of reruns alone. Footer and status are
    // read inside the signal, which catches a state where one is new and the other still old.
    QObject::connect(&model, &InspectorModel::summaryChanged, [&] {
        heard.push_back(page.languagesFooter() + " | " +
                        auditStatus(model.audit(), model.summary(), AuditCheck::languageConformance).text);
    });
    // Row 1 is "ja-JP", as "en-US" was found in row 0.
    ASSERT_TRUE(list.setData(list.index(1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(page.languagesFooter(), TypographyInventory::checkingFooter);
    // Still empty right after the toggle: setData has to return before the audit's result is
    // delivered.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(rerunEnded());
    // Exactly one entry shows that the result was announced once. The 2 are the unmarked "en-US"
    // places.
    EXPECT_EQ(heard, std::vector<std::string>{"2 places use a language you did not mark. | 2 findings"});
    EXPECT_EQ(list.index(1).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);

    page.setExpected("en-US", true);  // every tag marked
    ASSERT_TRUE(rerunEnded());
    // With both tags marked the check has run and found nothing, so the footer shows 0 and not the
    // text for no marks.
    EXPECT_EQ(page.languagesFooter(), "0 places use a language you did not mark.");
    page.setExpected("en-US", false);
    // The second change is made without waiting for the first one's rerun. The footer turns at
    // once, as without marks there is no count to wait for.
    page.setExpected("ja-JP", false);  // the last one unmarked: back to not evaluated
    EXPECT_EQ(page.languagesFooter(), TypographyInventory::unmarkedFooter);
    ASSERT_TRUE(rerunEnded());
    // Just the last entry is compared, because two quick changes leave open how many results are
    // announced before it.
    EXPECT_EQ(heard.back(), std::string(TypographyInventory::unmarkedFooter) + " | Not evaluated");
    const auto reruns = heard.size();
    page.setExpected("ja-JP", false);  // already unmarked: no rerun
    // A mark that does not change must not start work: neither the running state nor the number of
    // announcements may move.
    EXPECT_FALSE(model.isAuditing());
    EXPECT_EQ(heard.size(), reruns);
}

}  // namespace
