#pragma once
// The bulk typography sheet ("Change All Fonts", "Change Proofing Languages")
// without its widgets: a private working copy of the repair model's
// typography draft, the nine cells (text role × script) each mapped to a
// destination or left at "Keep current", the destination chooser opened over
// it for a group of cells, Office font schemes applied in one go, and named
// saved mappings kept in the user setting "typographyPresets".
//
// Nothing reaches the repair model before confirm(), which stores the draft
// as one undoable step and asks the window for a preview. Fonts mode edits
// only the draft's fonts and source, languages mode only its languages.
// Everything runs on the GUI thread.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/repair/DestinationChooser.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>
#include <Tavolin/repair/TypographyPresets.hpp>

class QUndoStack;

namespace Tavolin {

class BulkTypography : public QObject {
    Q_OBJECT

public:
    /// The cells a chooser opening writes to, and the chooser's heading. Each
    /// opening has an id of its own.
    struct DestinationSelection {
        std::string id;
        std::string label;
        std::vector<TypographyCell> cells;

        bool operator==(const DestinationSelection&) const = default;
    };

    /// What the sheet reads and writes outside itself.
    struct Environment {
        RepairModel& repair;
        LibraryModel& library;
        InspectorModel& inspector;
        CommandRelay& relay;
        /// The window's undo stack, given the draft on confirm(); may be null.
        QUndoStack* undo = nullptr;
        /// The user's defaults when absent; tests give a file of their own.
        std::optional<QString> settingsFile;
    };

    /// An entry of the "Source font" menu; a separator has no title.
    struct SourceItem {
        std::string title;
        std::optional<PresentationModel::FontDestination> source;
        bool isSeparator = false;
    };

    static constexpr const char* presetsKey = "typographyPresets";
    /// Where a stored value that could not be read at all is set aside before a save replaces it.
    static constexpr const char* unreadablePresetsKey = "typographyPresetsUnreadable";

    static constexpr const char* sourceFontTitle = "Source font";
    static constexpr const char* allFontsTitle = "All fonts";
    static constexpr const char* setAllTitle = "Set all destinations";
    static constexpr const char* fontSchemeMenuTitle = "Use Office font scheme";
    static constexpr const char* gridCornerTitle = "Role / Script";
    static constexpr const char* savedMappingsTitle = "Saved mappings";
    static constexpr const char* mappingNamePlaceholder = "Mapping name";
    static constexpr const char* saveMappingTitle = "Save mapping";
    static constexpr const char* cancelTitle = "Cancel";
    static constexpr const char* previewTitle = "Preview Changes";
    static constexpr const char* unreadablePresetsMessage =
        "The saved mappings could not be read. Saving a mapping sets them aside first.";
    static constexpr const char* unreadableMembersMessage =
        "Some saved mappings could not be read and are kept as they are: ";

    BulkTypography(TypographyEditor editor, TypographyDraft draft, Environment environment, QObject* parent = nullptr);

    TypographyEditor editor() const { return editor_; }
    const TypographyDraft& draft() const { return draft_; }
    const std::optional<DestinationSelection>& target() const { return target_; }
    const std::string& query() const { return query_; }
    const std::string& presetName() const { return presetName_; }

    /// "Change All Fonts" or "Change Proofing Languages".
    std::string title() const;
    /// The caption under the grid.
    std::string explanation() const;

    // The grid.
    /// The cell's mapped font or tag, else "Keep current".
    std::string destinationLabel(const TypographyCell& cell) const;
    /// Role, script and destination, for screen readers.
    std::string accessibleLabel(const TypographyCell& cell) const;
    /// The three cells of a script column (heading, body, other) or of a role row (western, japanese, other).
    static std::vector<TypographyCell> cells(PresentationModel::TypographyScript script);
    static std::vector<TypographyCell> cells(PresentationModel::TypographyRole role);

    // The destination chooser.
    /// Empties the search text and opens the chooser for `cells`, headed by `label`.
    void choose(std::string label, std::vector<TypographyCell> cells);
    void setQuery(std::string query);
    /// The chooser's rows for the mode and the search text.
    std::vector<DestinationRow> chooserRows() const;
    /// Writes the destination into the cells (nothing removes their mappings)
    /// in the mode's map only, then closes the chooser.
    void assign(const TypographyDestination& destination, const std::vector<TypographyCell>& cells);
    /// Closes the chooser; the draft stays as it is.
    void cancelChooser();
    /// The locale the language names are written in; the process's by default.
    void setDisplayLocale(std::string identifier) { displayLocale_ = std::move(identifier); }

    // Fonts mode: the source font and Office font schemes.
    /// "All fonts", or the label of the draft's source.
    std::string sourceTitle() const;
    /// "All fonts", the two theme fonts, a separator, the presentation's fonts.
    std::vector<SourceItem> sourceItems() const;
    void setSource(std::optional<PresentationModel::FontDestination> source);
    /// Fonts mode while the Office library lists font schemes.
    bool showsFontSchemes() const;
    /// Maps headings to the scheme's major fonts and body to its minor fonts,
    /// per script; a script the set has no font for loses its mapping.
    void applyFontScheme(const Themes::ThemeFontScheme& scheme);
    /// The display names of the library's font schemes, in its order; applyFontScheme(index) applies one.
    std::vector<std::string> fontSchemeNames() const;
    void applyFontScheme(std::size_t index);

    // Saved mappings.
    /// Read from the user setting on every call.
    TypographyPresets presets() const;
    /// The readable mappings' names in byte order.
    std::vector<std::string> presetNames() const;
    /// What the user should know about stored mappings that could not be read.
    std::optional<std::string> presetsWarning() const;
    void setPresetName(std::string name);
    /// A name that is more than white space.
    bool canSavePreset() const;
    /// Stores the whole draft under the name exactly as typed.
    void savePreset();
    /// Fonts mode takes the mapping's fonts and source, languages mode its
    /// languages; an unknown name changes nothing.
    void loadPreset(const std::string& name);

    // The bottom row.
    /// Off only when neither the draft nor the repair model has a rule.
    bool canPreview() const;
    /// Stores the draft in the repair model (one undo step), closes the sheet, requests a preview.
    void confirm();
    /// Closes the sheet; the repair model stays as it was.
    void cancel();

Q_SIGNALS:
    void draftChanged();
    void targetChanged();
    void queryChanged();
    void presetNameChanged();
    void presetsChanged();
    void fontSchemesChanged();
    void canPreviewChanged();
    /// The sheet should close.
    void dismissRequested();

private:
    void setDraft(TypographyDraft draft);
    void setTarget(std::optional<DestinationSelection> target);

    TypographyEditor editor_;
    Environment environment_;
    TypographyDraft draft_;
    std::optional<DestinationSelection> target_;
    std::string query_;
    std::string presetName_;
    std::string displayLocale_;
};

}  // namespace Tavolin
