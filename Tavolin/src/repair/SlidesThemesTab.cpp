/*
 * Turns the choices made on the slides and themes page into edits of the repair model, and works
 * out which choices and labels the page can offer. The class keeps drafts in the model: reveals,
 * theme changes, master removals and merges. Queries take the inspected outlines or themes and
 * leave out masters the drafts already send away. Edits to reveals, themes, removals and folds
 * change the drafts first and then discard the preview, which no longer matches them.
 */
#include <Tavolin/repair/SlidesThemesTab.hpp>

#include <Tavolin/presentation/CountFormat.hpp>

#include <Platform/Identity.hpp>

#include <algorithm>
#include <set>

namespace Tavolin {

namespace {

using PresentationModel::LayoutMatch;

std::string matchText(LayoutMatch match) {
    switch (match) {
        case LayoutMatch::layoutType:
            return "same kind";
        case LayoutMatch::name:
            return "same name";
        case LayoutMatch::fallback:
            return "nothing matched";
        case LayoutMatch::chosen:
            return "chosen";
    }
    return {};
}

// Builds labels around plain digits, so 4 between "Show Slide " and " in the slide show" gives
// "Show Slide 4 in the slide show".
std::string numbered(const std::string& before, std::int64_t number, const std::string& after = {}) {
    return before + std::to_string(number) + after;
}

}  // namespace

std::string SlidesThemesTab::revealLabel(std::int64_t slide) {
    return numbered("Show Slide ", slide, " in the slide show");
}

// The slides form a set, so switching the same slide on twice, or off when it was never on,
// changes nothing in it.
void SlidesThemesTab::setReveal(bool on, std::int64_t slide) {
    repair_.editSlidesToReveal([&](auto& slides) {
        if (on)
            slides.insert(slide);
        else
            slides.erase(slide);
    });
    repair_.discardPreview();
}

// Replaces the whole selection: a slide chosen earlier but absent from the list is no longer
// revealed.
void SlidesThemesTab::selectAllHiddenSlides(const std::vector<std::int64_t>& hiddenSlides) {
    repair_.setSlidesToReveal({hiddenSlides.begin(), hiddenSlides.end()});
    repair_.discardPreview();
}

// Masters about to be removed or folded away are left out, since a theme change on them would have
// nothing to act on. Absent themes give an empty list.
std::vector<SlidesThemesTab::MasterThemes> SlidesThemesTab::themeTargets(
    const std::optional<PresentationModel::PresentationThemes>& themes) const {
    std::vector<MasterThemes> targets;
    if (!themes) return targets;
    const auto leaving = repair_.leavingMasterIndexes();
    for (const auto& master : themes->masters)
        if (!leaving.contains(master.masterIndex)) targets.push_back(master);
    return targets;
}

// The id of the master's font theme stands for its theme part. Masters that share a theme return
// the same id; an unknown index returns nothing.
std::optional<Themes::ThemeID> SlidesThemesTab::themePart(
    const std::optional<PresentationModel::PresentationThemes>& themes, std::int64_t masterIndex) {
    if (!themes) return std::nullopt;
    for (const auto& master : themes->masters)
        if (master.masterIndex == masterIndex) return master.fonts.id;
    return std::nullopt;
}

// Masters can share a theme part, so a draft for one counts for the others. If Masters 1 and 2
// share a part, a draft for Master 1 makes this true for Master 2. The index is compared as well,
// because the part cannot be looked up when themes are absent.
bool SlidesThemesTab::partHasChange(const std::optional<PresentationModel::PresentationThemes>& themes,
                                    const MasterThemes& master) const {
    return std::ranges::any_of(repair_.themeDrafts(), [&](const auto& draft) {
        return draft.masterIndex == master.masterIndex || themePart(themes, draft.masterIndex) == master.fonts.id;
    });
}

// Offers a menu only where addThemeChange would accept a draft, so both rest on partHasChange.
std::vector<SlidesThemesTab::MasterThemes> SlidesThemesTab::themeMenus(
    const std::optional<PresentationModel::PresentationThemes>& themes) const {
    std::vector<MasterThemes> menus;
    for (const auto& master : themeTargets(themes))
        if (!partHasChange(themes, master)) menus.push_back(master);
    return menus;
}

std::string SlidesThemesTab::masterLabel(std::int64_t masterIndex) {
    return numbered("Master ", masterIndex);
}

std::string SlidesThemesTab::removeThemeChangeLabel(std::int64_t masterIndex) {
    return numbered("Remove the theme change for Master ", masterIndex);
}

ThemeChangeDraft SlidesThemesTab::themeChange(const Themes::ThemeDesign& design, const MasterThemes& master) const {
    return {.id = Platform::makeUUID(),
            .masterIndex = master.masterIndex,
            .designName = CanonicalText(design.name),
            .fonts = design.fonts,
            .colors = design.colors};
}

// Returns the new draft's id, or nothing when the part already has a change; in that case neither
// the drafts nor the preview is touched.
std::optional<std::string> SlidesThemesTab::addThemeChange(
    const Themes::ThemeDesign& design, const MasterThemes& master,
    const std::optional<PresentationModel::PresentationThemes>& themes) {
    if (partHasChange(themes, master)) return std::nullopt;
    auto draft = themeChange(design, master);
    // Copied before the draft is moved into the list below.
    const auto id = draft.id;
    repair_.editThemeDrafts([&](auto& drafts) { drafts.push_back(std::move(draft)); });
    repair_.discardPreview();
    return id;
}

// Replaces all earlier theme drafts with one per part. If Masters 1 and 2 share part A and Master
// 3 has part B, drafts are made for 1 and 3 only. An empty target list clears the drafts.
void SlidesThemesTab::applyToAllMasters(const Themes::ThemeDesign& design, const std::vector<MasterThemes>& targets) {
    std::vector<ThemeChangeDraft> drafts;
    std::set<Themes::ThemeID> parts;
    for (const auto& master : targets)
        if (parts.insert(master.fonts.id).second) drafts.push_back(themeChange(design, master));
    repair_.setThemeDrafts(std::move(drafts));
    repair_.discardPreview();
}

std::string SlidesThemesTab::masterTitle(const MasterOutline& master) {
    return masterLabel(master.masterIndex) + " \u2014 " + master.displayName();
}

// Layout and slide counts come first, then the notes that apply. A referred part is named last,
// which tells the reader why the master cannot be removed or folded.
std::string SlidesThemesTab::masterSummary(const MasterOutline& master) {
    std::string summary = formatCount(static_cast<std::int64_t>(master.layouts.size()), "layout", "layouts");
    summary += master.isUnused() ? " \u00B7 no slides use it"
                                 : " \u00B7 " + formatCount(static_cast<std::int64_t>(master.slideNumbers().size()),
                                                            "slide", "slides");
    if (master.isPreserved) summary += " \u00B7 marked to keep";
    if (master.sharesTheme) summary += " \u00B7 shares its theme";
    if (master.referredPart)
        summary += " \u00B7 kept: " + master.referredPart->str() + " is still referred to elsewhere in this file";
    return summary;
}

// A removal takes precedence should a merge exist for the same master. Only masterIndex is read,
// which leaveAlone relies on.
MasterRowState SlidesThemesTab::state(const MasterOutline& master) const {
    if (std::ranges::any_of(repair_.masterRemovals(),
                            [&](const auto& removal) { return removal.masterIndex == master.masterIndex; }))
        return MasterRowState::removed;
    return merge(master.masterIndex) ? MasterRowState::folded : MasterRowState::kept;
}

// The pointer leads into the model's own list, so use it at once and do not keep it across an edit
// of the merges.
const MasterMergeDraft* SlidesThemesTab::merge(std::int64_t sourceMasterIndex) const {
    const auto& merges = repair_.masterMerges();
    const auto found = std::ranges::find(merges, sourceMasterIndex, &MasterMergeDraft::sourceMasterIndex);
    return found == merges.end() ? nullptr : &*found;
}

std::string SlidesThemesTab::foldedLabel(std::int64_t targetMasterIndex) {
    return numbered("Folded into Master ", targetMasterIndex);
}

std::string SlidesThemesTab::leaveAloneLabel(std::int64_t masterIndex) {
    return numbered("Leave Master ", masterIndex, " alone");
}

std::string SlidesThemesTab::actionsLabel(std::int64_t masterIndex) {
    return numbered("What to do with Master ", masterIndex);
}

// The removal step refuses a master another part refers to, used by slides or not; the
// inspection names that part, so the page never offers what the step would refuse.
bool SlidesThemesTab::isRemovable(const MasterOutline& master) {
    return master.isUnused() && !master.referredPart;
}

// Both sizes are made signed before subtracting, so the result cannot wrap around. With 5 masters
// and 2 leaving it is 3. The list must be the full one the drafts refer to.
std::int64_t SlidesThemesTab::stayingCount(const std::vector<MasterOutline>& masters) const {
    return static_cast<std::int64_t>(masters.size()) - static_cast<std::int64_t>(repair_.leavingMasterIndexes().size());
}

// Two must still stay before the removal, so that one is left after it.
bool SlidesThemesTab::canRemove(const MasterOutline& master, const std::vector<MasterOutline>& masters) const {
    return isRemovable(master) && stayingCount(masters) >= 2;
}

std::vector<SlidesThemesTab::MasterOutline> SlidesThemesTab::foldTargets(
    const MasterOutline& master, const std::vector<MasterOutline>& masters) const {
    // Folding a master away removes its parts just as a removal does.
    if (master.referredPart) return {};
    // A master that is itself leaving cannot receive slides, so it is no target.
    const auto leaving = repair_.leavingMasterIndexes();
    std::vector<MasterOutline> targets;
    for (const auto& other : masters)
        if (other.masterIndex != master.masterIndex && !leaving.contains(other.masterIndex)) targets.push_back(other);
    return targets;
}

std::vector<SlidesThemesTab::MasterOutline> SlidesThemesTab::unusedMastersToRemove(
    const std::vector<MasterOutline>& masters) const {
    const auto leaving = repair_.leavingMasterIndexes();
    std::vector<MasterOutline> unused;
    for (const auto& master : masters)
        if (isRemovable(master) && !leaving.contains(master.masterIndex)) unused.push_back(master);
    return unused;
}

// Offered for two or more unused masters, and only if another stays. With 4 masters, none leaving
// and 3 unused, one stays and the title is "Remove all 3 unused masters"; with all 4 unused there
// is no title.
std::optional<std::string> SlidesThemesTab::removeAllUnusedTitle(const std::vector<MasterOutline>& masters) const {
    const auto unused = static_cast<std::int64_t>(unusedMastersToRemove(masters).size());
    if (unused < 2 || stayingCount(masters) - unused < 1) return std::nullopt;
    return numbered("Remove all ", unused, " unused masters");
}

// Appends the removal without checking it; canRemove is the test to make beforehand.
void SlidesThemesTab::removeMaster(const MasterOutline& master) {
    repair_.editMasterRemovals([&](auto& removals) {
        removals.push_back({.masterIndex = master.masterIndex, .displayName = CanonicalText(master.displayName())});
    });
    // The notice of a dropped theme change must outlive this discard.
    repair_.discardPreview();
    repair_.dropThemeChanges(master.masterIndex);
}

// The merge starts without slide destinations, so each slide follows the automatic match until
// setDestination or sendAll chooses a layout. Only the source loses its theme changes, as the
// target stays.
void SlidesThemesTab::foldMaster(const MasterOutline& source, const MasterOutline& target) {
    repair_.editMasterMerges([&](auto& merges) {
        merges.push_back({.sourceMasterIndex = source.masterIndex,
                          .targetMasterIndex = target.masterIndex,
                          .sourceName = CanonicalText(source.displayName()),
                          .targetName = CanonicalText(target.displayName()),
                          .slideDestinations = {}});
    });
    repair_.discardPreview();
    repair_.dropThemeChanges(source.masterIndex);
}

void SlidesThemesTab::removeAllUnusedMasters(const std::vector<MasterOutline>& unused) {
    repair_.editMasterRemovals([&](auto& removals) {
        for (const auto& master : unused)
            removals.push_back({.masterIndex = master.masterIndex, .displayName = CanonicalText(master.displayName())});
    });
    // One discard serves the whole batch, and as in removeMaster it comes before the theme changes
    // are dropped so that their notice survives.
    repair_.discardPreview();
    for (const auto& master : unused) repair_.dropThemeChanges(master.masterIndex);
}

// Undoes either a removal or a fold. The outline built here holds nothing but the index, which is
// enough for state().
void SlidesThemesTab::leaveAlone(std::int64_t masterIndex) {
    MasterOutline master;
    master.masterIndex = masterIndex;
    if (state(master) == MasterRowState::removed)
        repair_.removeMasterRemoval(masterIndex);
    else
        repair_.removeMasterMerge(masterIndex);
}

std::vector<SlidesThemesTab::LayoutOutline> SlidesThemesTab::usedLayouts(const MasterOutline& source) {
    std::vector<LayoutOutline> used;
    for (const auto& layout : source.layouts)
        if (!layout.slideNumbers.empty()) used.push_back(layout);
    return used;
}

std::string SlidesThemesTab::layoutLabel(const LayoutOutline& layout) {
    auto name = layout.displayName();
    return name.empty() ? numbered("Layout ", layout.layoutIndex) : name;
}

std::string SlidesThemesTab::automaticChoiceLabel(
    const std::optional<PresentationModel::LayoutDestination>& destination) {
    if (!destination) return "Automatic";
    return "Automatic \u2014 " + layoutLabel(destination->layout) + " (" + matchText(destination->match) + ")";
}

// Lists the slides whose layout found no match by type or name and which have no chosen
// destination. For a fallback layout with slides 2, 5 and 9, where 5 has a destination in the
// merge, the result is 2 and 9. It is empty when the target has no automatic destination.
std::vector<std::int64_t> SlidesThemesTab::guessingSlides(const LayoutOutline& layout, const MasterOutline& target,
                                                          const MasterMergeDraft& merge) {
    const auto automatic = target.automaticDestination(layout);
    if (!automatic || automatic->match != LayoutMatch::fallback) return {};
    std::vector<std::int64_t> guesses;
    for (const auto slide : layout.slideNumbers)
        if (!merge.slideDestinations.contains(slide)) guesses.push_back(slide);
    return guesses;
}

// Layouts without slides cannot add guesses, so only the used ones are summed.
std::int64_t SlidesThemesTab::guessCount(const MasterOutline& source, const MasterOutline& target,
                                         const MasterMergeDraft& merge) {
    std::int64_t count = 0;
    for (const auto& layout : usedLayouts(source))
        count += static_cast<std::int64_t>(guessingSlides(layout, target, merge).size());
    return count;
}

std::string SlidesThemesTab::destinationsValue(std::int64_t guesses) {
    return guesses > 0 ? numbered("", guesses, " guessing") : allMatchedText;
}

std::string SlidesThemesTab::sendAllTitle(const LayoutOutline& layout) {
    return numbered("Send all ", static_cast<std::int64_t>(layout.slideNumbers.size()), " at once");
}

std::string SlidesThemesTab::slideLabel(std::int64_t slide) {
    return numbered("Slide ", slide);
}

void SlidesThemesTab::setDestination(std::optional<std::int64_t> targetLayout, std::int64_t slide,
                                     std::int64_t sourceMaster) {
    repair_.setMergeDestination(targetLayout, slide, sourceMaster);
}

// Also overwrites destinations chosen earlier for single slides of this layout.
void SlidesThemesTab::sendAll(const LayoutOutline& layout, std::int64_t targetLayout, std::int64_t sourceMaster) {
    for (const auto slide : layout.slideNumbers) repair_.setMergeDestination(targetLayout, slide, sourceMaster);
}

// An empty destination stands for the automatic choice, so each slide's own choice is withdrawn.
void SlidesThemesTab::backToAutomatic(const LayoutOutline& layout, std::int64_t sourceMaster) {
    for (const auto slide : layout.slideNumbers) repair_.setMergeDestination(std::nullopt, slide, sourceMaster);
}

}  // namespace Tavolin
