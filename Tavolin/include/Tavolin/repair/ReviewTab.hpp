#pragma once
// The Review & Save tab as values: the rows that say what the last preview
// predicts, place by place, the lines of the report after a save, and the
// actions of the two typography site lists (exclude a site, give it a role,
// restore the exclusions). Rows are recomputed from the models each time they
// change; the tab keeps no state of its own.
#include <cstdint>
#include <string>
#include <vector>

#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PresentationLocation.hpp>
#include <PresentationModel/RepairEffect.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <PresentationModel/RepairRule.hpp>
#include <Tavolin/presentation/LocationLabels.hpp>
#include <Tavolin/repair/RepairPageModel.hpp>
#include <Tavolin/repair/SlideComparison.hpp>

namespace Tavolin {

enum class ReviewStyle { plain, secondary, warning, footnoteWarning, footnoteSecondary, captionSecondary, success };

/// One line: a text with an optional symbol before it and, for a labelled
/// pair, a trailing value (counts in the trailing position use monospaced digits).
struct ReviewLine {
    std::string text;
    std::string symbol;
    ReviewStyle style = ReviewStyle::plain;
    std::string trailing;

    bool operator==(const ReviewLine&) const = default;
};

struct ReviewRow {
    enum class Kind {
        line,
        /// `line` is the label; `details` show while expanded.
        disclosure,
        /// "Compare slides".
        compareSlides,
        /// "Classify text": the unclassified sites, each with a role menu.
        classifyList,
        /// "Individual changes": the sites the plan changes, each with "Exclude".
        changesList,
        /// "Restore excluded locations".
        restoreButton,
    };
    Kind kind = Kind::line;
    ReviewLine line;
    std::vector<ReviewLine> details;

    bool operator==(const ReviewRow&) const = default;
};

std::string ruleTitle(const PresentationModel::RepairRule& rule);
std::string slotLabel(const PresentationModel::ThemeSlotChange::Slot& slot);
std::string skipReasonText(PresentationModel::NormalizationSkip::Reason reason);
/// The slides of every layout of every master, without duplicates, ascending.
std::vector<std::int64_t> comparisonPages(const std::vector<PresentationModel::MasterOutline>& masters);
/// A site's part path, " · ", its attribute, " @" and its offset in plain digits.
std::string locationText(const PresentationModel::TypographySite& site);
/// Where a site stands as the audit page names places ("Slide 1 · Title 1"), when the preview
/// knows its place; otherwise its locationText.
std::string placeText(const PresentationModel::TypographySite& site,
                      const std::optional<PresentationModel::RepairPreview>& preview);
/// What a saved copy changed, one line per row of the "Result" section.
std::vector<ReviewLine> savedReportLines(const PresentationModel::RepairReport& report);

class ReviewTab {
public:
    static constexpr const char* hint =
        "Choose what to replace, then Preview Changes. Nothing is written until you save a copy.";
    static constexpr const char* nothingMatches =
        "Nothing in this presentation matches. Saving would produce an untouched copy.";
    static constexpr const char* compareTitle = "Compare slides";
    static constexpr const char* classifyTitle = "Classify text";
    static constexpr const char* changesTitle = "Individual changes";
    static constexpr const char* restoreTitle = "Restore excluded locations";
    static constexpr const char* excludeTitle = "Exclude";
    static constexpr const char* copyLocationTitle = "Copy location";
    static constexpr const char* showInFileManagerTitle = "Show in File Manager";
    static constexpr const char* openInPresentationAppTitle = "Open in PowerPoint";
    static constexpr const char* inspectCopyTitle = "Inspect Saved Copy";

    explicit ReviewTab(RepairPageModel& page) : page_(page) {}

    /// The rows of the "Preview" section, the notice row last.
    std::vector<ReviewRow> rows() const;

    /// Each records the choice, discards the preview and starts the next one.
    void excludeSite(const PresentationModel::TypographySite& site);
    /// "Unclassified text" stores the role other; it does not remove the entry.
    void setRole(PresentationModel::TypographyRole role, const PresentationModel::TypographySite& site);
    /// Role overrides stay.
    void restoreExcludedLocations();

    /// The saved copy becomes the inspected presentation (the window then resets the repair model).
    void inspectSavedCopy();

    /// The content of "Compare slides" for the plan as it stands, made when the row is
    /// unfolded; the caller owns it. Only while the row is shown (an open file and a preview).
    SlideComparison* makeComparison() const;
    /// How the comparison renders its slides; tests substitute their own.
    SlideComparison::Renderer comparisonRenderer = SlideComparison::standardRenderer();

    RepairPageModel& page() const { return page_; }

private:
    RepairPageModel& page_;
};

}  // namespace Tavolin
