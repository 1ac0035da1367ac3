#pragma once
// The font scheme editor as a window-modal sheet: the name, the headings' and
// the body's Latin and Japanese faces, the Advanced East Asian and complex
// script faces, each in a font picker row, and the sample of the result;
// Cancel and Save under a divider. The sheet draws a FontSchemeEditor and
// closes when it asks to.
#include <QDialog>

#include <Tavolin/library/FontSchemeEditor.hpp>

#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;

namespace TavolinWidgets {

class FontPickerRow;
class FontSchemePreview;
class FormSectionBox;

class FontSchemeEditorSheet : public QDialog {
    Q_OBJECT

public:
    FontSchemeEditorSheet(const Tavolin::FontSchemeEditor::Mode& mode, Tavolin::FontSchemeEditor::SaveAction onSave,
                          QWidget* parent = nullptr);

    /// Opens a sheet over `parent`'s window; it deletes itself when closed.
    static FontSchemeEditorSheet* open(QWidget* parent, const Tavolin::FontSchemeEditor::Mode& mode,
                                       Tavolin::FontSchemeEditor::SaveAction onSave);

    Tavolin::FontSchemeEditor& editor() { return editor_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    FontSchemePreview* preview() const { return preview_; }
    /// The row that edits a place.
    FontPickerRow* row(Tavolin::FontPlace place) const;
    /// The Body section's footer colour: secondary, or the warning colour while a Latin face is missing.
    QColor latinFooterColor() const;

private:
    QWidget* makeForm();
    void showScheme();

    Tavolin::FontSchemeEditor editor_;
    QLineEdit* name_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    FontSchemePreview* preview_ = nullptr;
    FormSectionBox* latinSection_ = nullptr;
    std::vector<std::pair<Tavolin::FontPlace, FontPickerRow*>> rows_;
};

}  // namespace TavolinWidgets
