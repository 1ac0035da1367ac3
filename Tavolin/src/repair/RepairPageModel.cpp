/*
 * Works out what the repair page shows from the inspector, repair, studio and relay models, and
 * turns its actions into preview and save runs. Changes in those models are joined into the one
 * signal changed(), and the header, sections, conflict banner and action bar are computed afresh
 * from current state when asked for. startPreview() and startSave() check that a document is open
 * and no run is going before they hand over to the repair model, whose signals then bring the
 * results back to the page.
 */
#include <Tavolin/repair/RepairPageModel.hpp>

#include <Platform/Text.hpp>

#include <algorithm>

namespace Tavolin {

namespace {

// Section footers, as the page shows them.
constexpr const char* fontsFooter =
    "Individual rules replace a named font. Use Change All Fonts to include theme fonts. Add the same font twice "
    "with different scripts to send them to different places.";
constexpr const char* languageFooter =
    "Both the language and the alternative language move together, so one run never ends up with two languages.";
constexpr const char* tidyUpFooter =
    "Nothing looks different afterwards. What changes is that the text follows the theme from then on, instead of "
    "pinning a font name.";
constexpr const char* hiddenSlidesFooter =
    "Hidden slides still travel with the file. Select only the slides you want to include in the slide show.";
constexpr const char* themeFooterWithDesigns =
    "A whole theme is swapped in \u2014 fonts and colors together. Text that points at the theme follows it; text "
    "with a font written in by hand does not.";
constexpr const char* themeFooterWithoutDesigns =
    "Themes come from My Themes. Make one in Theme Studio first \u2014 a theme is a set of fonts and colors, not "
    "something to type in here.";
constexpr const char* mastersFooter =
    "A master is unused when no slide sits on any of its layouts. Removing one takes its layouts with it, and its "
    "theme when nothing else uses it. Merging moves the slides onto another master's layouts first \u2014 a slide "
    "whose layout has no counterpart there keeps its own formatting but loses what it inherited, which the preview "
    "names slide by slide.";
constexpr const char* propertiesFooter =
    "Windows PowerPoint clears this with its Document Inspector; the Mac version has no such screen. Emptying a "
    "field leaves it in place with nothing in it, which is what PowerPoint itself writes. The date stamps, the "
    "preview image and the slide contents are left alone.";
constexpr const char* linksFooter =
    "PowerPoint for Mac has no screen for this. Tavolin rewrites the address the presentation records; it never "
    "opens it, so it cannot tell you whether the new one resolves.";
constexpr const char* reviewFooter =
    "Bulk font changes include theme definitions. Chart styles, bullet fonts, equations, image text and embedded "
    "documents are outside the repair scope.";

// A page without a tab falls back to the first tab's title, so repairTabs must not be empty.
const char* titleOf(RepairPage page) {
    for (const auto& tab : repairTabs)
        if (tab.page == page) return tab.title;
    return repairTabs.front().title;
}

}  // namespace

// Returns nullopt rather than an empty string when there is no conflict, so callers can use the
// result as the test as well as the text.
std::optional<std::string> conflictSummary(const std::set<CanonicalText>& conflicts) {
    if (conflicts.empty()) return std::nullopt;
    std::vector<std::string> values;
    for (const auto& value : conflicts) values.push_back(value.str());
    // The order shown is that of canonicalCompare() on the strings, not the order the set happens
    // to keep.
    std::sort(values.begin(), values.end(),
              [](const std::string& a, const std::string& b) { return Platform::canonicalCompare(a, b) < 0; });
    std::string joined;
    // The separator goes before a value once something is already joined, so A and B give "A, B"
    // with no trailing comma.
    for (const auto& value : values) joined += (joined.empty() ? "" : ", ") + value;
    return joined;
}

// Keeps references to the four models, so they must outlive this object.
RepairPageModel::RepairPageModel(InspectorModel& inspector, RepairModel& repair, StudioModel& studio,
                                 CommandRelay& relay, QObject* parent)
    : QObject(parent), inspector_(inspector), repair_(repair), studio_(studio), relay_(relay) {
    // Model signals are connected straight to changed(). A value newly read by the page needs its
    // signal added to these lists, or the page goes stale. The lists are split by class because
    // the member pointers in one list must share a type. An action that alters several drafts
    // emits changed() several times.
    for (auto signal : {&InspectorModel::urlChanged, &InspectorModel::inventoryChanged, &InspectorModel::mastersChanged,
                        &InspectorModel::documentPropertiesChanged, &InspectorModel::externalLinksChanged})
        connect(&inspector_, signal, this, &RepairPageModel::changed);
    connect(&studio_, &StudioModel::designsChanged, this, &RepairPageModel::changed);
    for (auto signal : {&CommandRelay::repairPageChanged, &CommandRelay::selectionChanged})
        connect(&relay_, signal, this, &RepairPageModel::changed);
    // Everything the plan and the conflicts are made of, and the run's results.
    for (auto signal :
         {&RepairModel::typographyChanged, &RepairModel::excludedTypographySitesChanged,
          &RepairModel::roleOverridesChanged, &RepairModel::fontRulesChanged, &RepairModel::languageRulesChanged,
          &RepairModel::themeDraftsChanged, &RepairModel::linkDraftsChanged, &RepairModel::masterRemovalsChanged,
          &RepairModel::masterMergesChanged, &RepairModel::propertyEditsChanged, &RepairModel::slidesToRevealChanged,
          &RepairModel::normalizeFontsChanged, &RepairModel::ambiguousPolicyChanged, &RepairModel::previewChanged,
          &RepairModel::reportChanged, &RepairModel::isWorkingChanged, &RepairModel::noticeChanged})
        connect(&repair_, signal, this, &RepairPageModel::changed);
}

RepairHeader RepairPageModel::header() const {
    return {titleOf(relay_.repairPage()), subtitle, relay_.selection() != SidebarSelection::presentationStructure};
}

// Builds the sections in display order: those of the selected page first, then the conflict banner
// and the notice at the end.
std::vector<RepairSection> RepairPageModel::pageSections() const {
    using enum RepairSectionKind;
    std::vector<RepairSection> sections;
    switch (relay_.repairPage()) {
        case RepairPage::typography:
            sections = {{bulkEntries, "", "", false},
                        {fontRules, "Fonts", fontsFooter, true},
                        {languageRules, "Language", languageFooter, true},
                        {tidyUp, "Tidy up", tidyUpFooter, true}};
            break;
        case RepairPage::structure:
            sections = {
                {hiddenSlides, "Hidden Slides", hiddenSlidesFooter, false},
                {theme, "Theme", studio_.designs().empty() ? themeFooterWithoutDesigns : themeFooterWithDesigns, true}};
            // A merge needs a second master to move slides to, so a deck with a single master does
            // not get this section.
            if (inspector_.masters().size() >= 2) sections.push_back({masters, "Slide masters", mastersFooter, true});
            break;
        case RepairPage::sharing:
            // Left out both when no properties are held and when they have no parts.
            if (const auto& properties = inspector_.documentProperties(); properties && !properties->parts.empty())
                sections.push_back({propertyEdits, "What this file says about itself", propertiesFooter, false});
            // One of the two link sections is added either way, so this page has content even for
            // a file without links.
            if (inspector_.externalLinks().empty())
                sections.push_back({noExternalLinks, "", "", false});
            else
                sections.push_back({linkChanges, "Links out of this file", linksFooter, false});
            break;
        case RepairPage::review:
            sections = {{review, "Preview", reviewFooter, true}};
            // The report appears once a save has stored it. A later successful preview clears it,
            // and this section goes with it.
            if (repair_.report()) sections.push_back({savedReport, "Result", "", false});
            break;
    }
    // The this-> is required: using enum brings an enumerator named conflictBanner into this
    // scope, and it hides the member function.
    if (this->conflictBanner()) sections.push_back({conflictBanner, "", "", false});
    // The notice is kept off the review page, while the conflict banner is shown there too.
    if (repair_.notice() && relay_.repairPage() != RepairPage::review) sections.push_back({notice, "", "", false});
    return sections;
}

std::optional<std::string> RepairPageModel::conflictBanner() const {
    const auto summary = conflictSummary(repair_.conflicts());
    if (!summary) return std::nullopt;
    return "Two rules start from the same value (" + *summary +
           "). Remove one \u2014 the rules all run at once, they do not chain.";
}

// Decides which buttons work. The status text depends on whether a preview is held, not on whether
// a run is going.
RepairActionBar RepairPageModel::actionBar() const {
    RepairActionBar bar;
    const auto& preview = repair_.preview();
    bar.status = preview ? "Preview ready" : "Preview before saving";
    bar.statusSymbol = preview ? "checkmark.circle.fill" : "eye";
    // Builds the plan anew on each call, so the button follows the drafts: no drafts that amount
    // to a change, no preview.
    bar.previewEnabled = !repair_.isWorking() && repair_.conflicts().empty() && !repair_.buildPlan().isEmpty();
    // Builds on previewEnabled, so a conflict or a running task blocks saving even while an older
    // preview is still held. The pointer-like test comes before the dereference, and a preview
    // that changes nothing leaves Preview on and Save off.
    bar.saveEnabled = bar.previewEnabled && preview && !preview->changesNothing();
    return bar;
}

// The page is held by the relay, whose repairPageChanged signal comes back as changed() and
// refreshes the sections.
void RepairPageModel::selectPage(RepairPage page) {
    relay_.setRepairPage(page);
}

void RepairPageModel::openBulkEditor(TypographyEditor editor) {
    relay_.setEditor(editor);
}

// The switch to the review page comes before the checks, so the page opens even when no document
// is loaded or a run is already going. The run itself is asynchronous, and its result arrives
// through the repair model's signals.
void RepairPageModel::startPreview() {
    if (relay_.repairPage() != RepairPage::review) relay_.setRepairPage(RepairPage::review);
    if (!inspector_.url() || repair_.isWorking()) return;
    repair_.previewChanges(*inspector_.url());
}

// Needs chooseDestination to be set by the owner; without it, nothing happens.
void RepairPageModel::startSave() {
    if (!inspector_.url() || repair_.isWorking() || !chooseDestination) return;
    // A copy, not a reference, because the URL may change while the panel is open and the check
    // after it compares against the old value.
    const auto source = *inspector_.url();
    const auto destination = chooseDestination(RepairModel::suggestedCopyName(source));
    // No destination means the choice was called off, so nothing is written.
    if (!destination) return;
    // The panel ran its own event loop: the document may have changed or a run started meanwhile.
    if (inspector_.url() != source || repair_.isWorking()) return;
    // No check for a preview is needed here: save() itself fails unless the plan and the file's
    // fingerprint match the previewed ones.
    repair_.save(source, *destination);
}

}  // namespace Tavolin
