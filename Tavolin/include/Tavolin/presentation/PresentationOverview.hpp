#pragma once
// The overview page ("Presentation") as values: the file's name, the key
// counts, the theme of every slide master with its install button, and the
// status of the four audit checks. Its only actions move to the audit page,
// open the bulk font sheet, or save a master's theme into the Office library.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <PresentationModel/PresentationThemes.hpp>
#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/form/FormSection.hpp>
#include <Tavolin/presentation/AuditVocabulary.hpp>

namespace Tavolin {

struct OverviewThemeRow {
    std::int64_t masterIndex = 0;
    /// From the file.
    std::string themeName;
    /// "Master %lld".
    std::string masterLabel;
    /// The heading and body Latin fonts, from the file; "—" for a font the scheme does not name.
    std::string headingFont;
    std::string bodyFont;
    /// The install button's accessible name: "Install Master %lld to Office Library".
    std::string installLabel;

    bool operator==(const OverviewThemeRow&) const = default;
};

struct OverviewAuditRow {
    PresentationModel::AuditCheck check{};
    std::string label;
    AuditStatus status;

    bool operator==(const OverviewAuditRow&) const = default;
};

class PresentationOverview {
public:
    static constexpr const char* navigationTitle = "Presentation";
    static constexpr const char* invitation = "Start with the findings, then choose what to change.";
    static constexpr const char* reviewTitle = "Review Findings";
    static constexpr const char* changeFontsTitle = "Change All Fonts\u2026";
    static constexpr const char* moreTitle = "More about this file";
    static constexpr const char* themesHeader = "Themes";
    static constexpr const char* auditHeader = "Audit";
    static constexpr const char* installHelp = "Install to Office Library";
    static constexpr const char* connectFooter = "Connect the Office Library to save a theme from this presentation.";
    static constexpr const char* extractedThemeName = "Extracted Theme";

    PresentationOverview(CommandRelay& relay, const InspectorModel& model, LibraryModel& library)
        : relay_(relay), model_(model), library_(library) {}

    /// Without an inventory the page shows only the empty placeholder.
    bool showsForm() const { return model_.inventory().has_value(); }
    /// The file's name as it is; empty without one.
    std::string fileName() const;
    /// "At a Glance": Slides, Slide Masters, Missing Fonts, Hidden Slides.
    FormSection atAGlance() const;
    /// Inside "More about this file": every part kind, 0 included, then "Font references".
    FormSection moreAboutThisFile() const;
    std::vector<OverviewThemeRow> themeRows() const;
    /// Installing needs a connected library; the footer says so while there is none.
    bool canInstall() const { return library_.isConnected(); }
    std::string themesFooter() const { return canInstall() ? std::string() : connectFooter; }
    std::vector<OverviewAuditRow> auditRows() const;

    void reviewFindings() { relay_.setSelection(SidebarSelection::presentationAudit); }
    void changeAllFonts() { relay_.setEditor(TypographyEditor::fonts); }
    /// Saves the master's theme as a design of its own name into the library, which reports the outcome.
    void installTheme(const PresentationModel::MasterThemes& master);
    /// The master of a theme row; absent once the themes changed.
    std::optional<PresentationModel::MasterThemes> master(std::int64_t masterIndex) const;

    /// The design a master's theme installs as: named after its theme (trimmed; "Extracted Theme" when
    /// blank) made unique by `uniqueName`; blank scheme names take the design's name.
    static Themes::ThemeDesign extractedDesign(const PresentationModel::MasterThemes& master,
                                               const std::function<std::string(const std::string&)>& uniqueName);

private:
    CommandRelay& relay_;
    const InspectorModel& model_;
    LibraryModel& library_;
};

}  // namespace Tavolin
