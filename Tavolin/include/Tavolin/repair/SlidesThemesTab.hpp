#pragma once
// The Slides & Themes tab of the repair page as plain logic: hidden slides to
// show again, a brand theme per slide master, removing and folding masters,
// and where the slides of a folded master land. The inspection's values are
// handed in; every edit writes drafts of the repair model and discards the
// preview. Masters that share one theme part are one target for a theme
// change: one draft per theme part, so a plan never writes two themes into one part.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Themes/ThemeDesign.hpp>

namespace Tavolin {

enum class MasterRowState { kept, removed, folded };

class SlidesThemesTab {
public:
    using MasterOutline = PresentationModel::MasterOutline;
    using MasterThemes = PresentationModel::MasterThemes;
    using LayoutOutline = PresentationModel::LayoutOutline;

    static constexpr const char* unreadableHiddenText = "Slide visibility could not be read.";
    static constexpr const char* allVisibleText = "All slides are visible";
    static constexpr const char* selectAllHiddenTitle = "Select All Hidden Slides";
    static constexpr const char* sameThemeTitle = "Give every master the same theme";
    static constexpr const char* removedText = "Will be removed";
    static constexpr const char* actionsTitle = "Actions";
    static constexpr const char* removeMasterTitle = "Remove this master";
    static constexpr const char* foldTitle = "Fold into another master";
    static constexpr const char* destinationsTitle = "Where each slide lands";
    static constexpr const char* allMatchedText = "all matched";
    static constexpr const char* backToAutomaticTitle = "Back to automatic";

    explicit SlidesThemesTab(RepairModel& repair) : repair_(repair) {}

    // Hidden slides.
    /// "Show Slide 4 in the slide show".
    static std::string revealLabel(std::int64_t slide);
    void setReveal(bool on, std::int64_t slide);
    /// The reveal set becomes exactly the hidden slides; the preview is discarded even when it was already.
    void selectAllHiddenSlides(const std::vector<std::int64_t>& hiddenSlides);

    // Theme.
    /// The masters of the inspection that are not leaving the deck, in order.
    std::vector<MasterThemes> themeTargets(const std::optional<PresentationModel::PresentationThemes>& themes) const;
    /// The targets that get a design menu: those whose theme part has no change yet.
    std::vector<MasterThemes> themeMenus(const std::optional<PresentationModel::PresentationThemes>& themes) const;
    /// "Master 2".
    static std::string masterLabel(std::int64_t masterIndex);
    /// "Remove the theme change for Master 2".
    static std::string removeThemeChangeLabel(std::int64_t masterIndex);
    /// Appends a change for the master, unless its theme part already has one; returns the new draft's id.
    std::optional<std::string> addThemeChange(const Themes::ThemeDesign& design, const MasterThemes& master,
                                              const std::optional<PresentationModel::PresentationThemes>& themes);
    /// Replaces every theme change with one per theme part of the targets, in target order.
    void applyToAllMasters(const Themes::ThemeDesign& design, const std::vector<MasterThemes>& targets);
    void removeThemeChange(const std::string& id) { repair_.removeThemeChange(id); }

    // Slide masters.
    /// "Master 2 — Corporate".
    static std::string masterTitle(const MasterOutline& master);
    /// "11 layouts · 7 slides · marked to keep"; a master kept because another part refers to it
    /// ends with the part that the removal would leave dangling.
    static std::string masterSummary(const MasterOutline& master);
    MasterRowState state(const MasterOutline& master) const;
    /// The merge draft whose source is the master, if any.
    const MasterMergeDraft* merge(std::int64_t sourceMasterIndex) const;
    /// "Folded into Master 1".
    static std::string foldedLabel(std::int64_t targetMasterIndex);
    /// "Leave Master 2 alone".
    static std::string leaveAloneLabel(std::int64_t masterIndex);
    /// "What to do with Master 2".
    static std::string actionsLabel(std::int64_t masterIndex);
    std::int64_t stayingCount(const std::vector<MasterOutline>& masters) const;
    /// Unused, and no part outside the master refers to one of its parts.
    static bool isRemovable(const MasterOutline& master);
    bool canRemove(const MasterOutline& master, const std::vector<MasterOutline>& masters) const;
    std::vector<MasterOutline> foldTargets(const MasterOutline& master,
                                           const std::vector<MasterOutline>& masters) const;
    std::vector<MasterOutline> unusedMastersToRemove(const std::vector<MasterOutline>& masters) const;
    /// "Remove all 2 unused masters" while at least two can go and one master still stays.
    std::optional<std::string> removeAllUnusedTitle(const std::vector<MasterOutline>& masters) const;
    void removeMaster(const MasterOutline& master);
    void foldMaster(const MasterOutline& source, const MasterOutline& target);
    void removeAllUnusedMasters(const std::vector<MasterOutline>& unused);
    /// Takes back the removal, or else the fold, of the master.
    void leaveAlone(std::int64_t masterIndex);

    // Layout destinations of a folded master.
    /// The source's layouts that some slide uses.
    static std::vector<LayoutOutline> usedLayouts(const MasterOutline& source);
    /// The layout's name or type, else "Layout 3".
    static std::string layoutLabel(const LayoutOutline& layout);
    /// "Automatic — Title Slide (same kind)", or "Automatic" when the target has no layouts.
    static std::string automaticChoiceLabel(const std::optional<PresentationModel::LayoutDestination>& destination);
    /// The layout's slides without a chosen destination whose automatic one is only the fallback.
    static std::vector<std::int64_t> guessingSlides(const LayoutOutline& layout, const MasterOutline& target,
                                                    const MasterMergeDraft& merge);
    static std::int64_t guessCount(const MasterOutline& source, const MasterOutline& target,
                                   const MasterMergeDraft& merge);
    /// "3 guessing" or "all matched".
    static std::string destinationsValue(std::int64_t guesses);
    /// "Send all 3 at once".
    static std::string sendAllTitle(const LayoutOutline& layout);
    /// "Slide 4".
    static std::string slideLabel(std::int64_t slide);
    void setDestination(std::optional<std::int64_t> targetLayout, std::int64_t slide, std::int64_t sourceMaster);
    void sendAll(const LayoutOutline& layout, std::int64_t targetLayout, std::int64_t sourceMaster);
    void backToAutomatic(const LayoutOutline& layout, std::int64_t sourceMaster);

private:
    /// The theme part of a master, as the inspection identifies its font scheme.
    static std::optional<Themes::ThemeID> themePart(const std::optional<PresentationModel::PresentationThemes>& themes,
                                                    std::int64_t masterIndex);
    bool partHasChange(const std::optional<PresentationModel::PresentationThemes>& themes,
                       const MasterThemes& master) const;
    ThemeChangeDraft themeChange(const Themes::ThemeDesign& design, const MasterThemes& master) const;

    RepairModel& repair_;
};

}  // namespace Tavolin
