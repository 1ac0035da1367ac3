#pragma once
// The theme studio's saved brand themes: the ordered list of designs, kept in
// "Theme Designs.json" and rewritten whole after every change. Each change
// goes on the window's undo stack as a step that swaps complete lists, so
// Undo and Redo rewrite the file too.
#include <QObject>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <Themes/ThemeDesign.hpp>
#include <Themes/ThemeID.hpp>

class QUndoStack;

namespace Tavolin {

class StudioModel : public QObject {
    Q_OBJECT

public:
    /// Base name of a new design.
    static constexpr const char* newDesignName = "New Theme";

    /// Designs live in "Theme Designs.json" in `folder` (the Application Support folder by default).
    explicit StudioModel(std::optional<std::filesystem::path> folder = std::nullopt, QObject* parent = nullptr);

    const std::vector<Themes::ThemeDesign>& designs() const { return designs_; }
    /// The last failed read or write of the designs file; the model never clears it.
    const std::optional<std::string>& lastError() const { return lastError_; }
    /// Cleared by the window's alert.
    void setLastError(std::optional<std::string> message);

    /// Reads the saved designs; a missing file changes nothing, an unreadable
    /// one keeps the designs, is set aside, and reports why.
    void load();

    /// Replaces the design with the same identifier in place, or appends it.
    void save(const Themes::ThemeDesign& design, QUndoStack* undoStack = nullptr);
    /// Removes every design with the identifier (an unknown one still rewrites the file and leaves a step).
    void deleteDesign(const Themes::ThemeID& id, QUndoStack* undoStack = nullptr);
    /// Appends a copy under a new identifier and a unique name; an unknown identifier does nothing.
    void duplicate(const Themes::ThemeID& id, QUndoStack* undoStack = nullptr);
    /// The base name, else the base name followed by " 2", " 3", ... whichever no design has.
    std::string uniqueName(const std::string& baseName) const;
    /// A design not yet in the list: "New Theme" (made unique), Arial headings and body, the default colours.
    Themes::ThemeDesign makeNewDesign() const;
    /// Puts a whole list back and writes it: the undo and redo step.
    void restore(std::vector<Themes::ThemeDesign> designs);
    /// Writes the list to the file; a failure becomes lastError and the list stays.
    void persist();

Q_SIGNALS:
    void designsChanged();
    void lastErrorChanged();

private:
    class Step;

    /// Sets the list, writes it, and records the step back to the list before.
    void change(std::vector<Themes::ThemeDesign> designs, QUndoStack* undoStack);
    void setDesigns(std::vector<Themes::ThemeDesign> designs);

    std::optional<std::filesystem::path> folder_;
    std::vector<Themes::ThemeDesign> designs_;
    std::optional<std::string> lastError_;
};

}  // namespace Tavolin
