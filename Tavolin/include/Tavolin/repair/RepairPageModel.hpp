#pragma once
// The repair page's frame as values: its header, the sections each tab shows
// and when, the conflict banner, the notice and the action bar, computed from
// the four shared models each time they change. The frame keeps no state of
// its own: it writes only the relay's tab and sheet, and starts the preview
// and save runs of the repair model.
#include <QObject>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/StudioModel.hpp>
#include <Tavolin/repair/RepairModel.hpp>

namespace Tavolin {

struct RepairTabInfo {
    RepairPage page;
    /// The segment's label and the header's title.
    const char* title;
    const char* symbol;
};

/// The tabs in segment order.
inline constexpr std::array<RepairTabInfo, 4> repairTabs{{
    {RepairPage::typography, "Typography", "textformat"},
    {RepairPage::structure, "Slides & Themes", "rectangle.on.rectangle"},
    {RepairPage::sharing, "Sharing", "person.2"},
    {RepairPage::review, "Review & Save", "checkmark.seal"},
}};

/// What fills a section; the tab pages draw each kind.
enum class RepairSectionKind {
    bulkEntries,
    fontRules,
    languageRules,
    tidyUp,
    hiddenSlides,
    theme,
    masters,
    propertyEdits,
    linkChanges,
    noExternalLinks,
    review,
    savedReport,
    conflictBanner,
    notice,
};

struct RepairSection {
    RepairSectionKind kind;
    /// Empty for a section without a header.
    std::string title;
    std::string footer;
    /// The footer in the footnote font rather than the form's plain footer style.
    bool footnote = false;

    bool operator==(const RepairSection&) const = default;
};

struct RepairHeader {
    std::string title;
    std::string subtitle;
    bool showsTabControl = true;

    bool operator==(const RepairHeader&) const = default;
};

struct RepairBulkEntry {
    const char* title;
    const char* symbol;
    TypographyEditor editor;
};

/// The Typography tab's first section, in order.
inline constexpr std::array<RepairBulkEntry, 2> repairBulkEntries{{
    {"Change All Fonts\u2026", "textformat", TypographyEditor::fonts},
    {"Change Proofing Languages\u2026", "globe", TypographyEditor::languages},
}};

struct RepairActionBar {
    std::string status;
    std::string statusSymbol;
    bool previewEnabled = false;
    bool saveEnabled = false;

    bool operator==(const RepairActionBar&) const = default;
};

/// The banner's text for the values two drafts start from: the values sorted by
/// code point after canonical normalisation, joined with ", "; nothing when there are none.
std::optional<std::string> conflictSummary(const std::set<CanonicalText>& conflicts);

class RepairPageModel : public QObject {
    Q_OBJECT

public:
    static constexpr const char* navigationTitle = "Repair";
    static constexpr const char* subtitle =
        "Choose the details to change, then review every change before saving a copy.";
    static constexpr const char* tabControlLabel = "Repair category";
    static constexpr const char* previewTitle = "Preview Changes";
    static constexpr const char* saveTitle = "Save Repaired Copy\u2026";
    static constexpr const char* noLinksText = "No external links recorded";

    RepairPageModel(InspectorModel& inspector, RepairModel& repair, StudioModel& studio, CommandRelay& relay,
                    QObject* parent = nullptr);

    InspectorModel& inspector() const { return inspector_; }
    RepairModel& repair() const { return repair_; }
    CommandRelay& relay() const { return relay_; }
    StudioModel& studio() const { return studio_; }

    /// No inspected presentation: the page shows only the empty state.
    bool showsEmptyState() const { return !inspector_.inventory(); }
    RepairHeader header() const;
    /// The shown tab's sections in order, then the conflict banner and the notice when they apply.
    std::vector<RepairSection> pageSections() const;
    /// "Two rules start from the same value (…). Remove one — …"; nothing without a conflict.
    std::optional<std::string> conflictBanner() const;
    RepairActionBar actionBar() const;
    /// The working overlay is up while a preview or save runs.
    bool showsWorkingOverlay() const { return repair_.isWorking(); }

    /// The tab control's choice.
    void selectPage(RepairPage page);
    /// A bulk entry button: asks the window for that bulk sheet.
    void openBulkEditor(TypographyEditor editor);
    /// Switches to "Review & Save" and previews the drafts on the inspected file,
    /// unless a run is still working (the tab still switches).
    void startPreview();
    /// Proposes a name, asks `chooseDestination` where to save and saves there; a
    /// cancelled choice changes nothing. Not while a run is working.
    void startSave();

    /// Asks where to save the repaired copy; absent when the user cancels.
    std::function<std::optional<std::filesystem::path>(const std::string& suggestedName)> chooseDestination;

Q_SIGNALS:
    /// Any value the frame shows may have changed.
    void changed();

private:
    InspectorModel& inspector_;
    RepairModel& repair_;
    StudioModel& studio_;
    CommandRelay& relay_;
};

}  // namespace Tavolin
