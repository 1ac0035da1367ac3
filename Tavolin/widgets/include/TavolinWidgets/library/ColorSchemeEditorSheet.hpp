#pragma once
// The colour scheme editor as a window-modal sheet: the name, the twelve
// colour rows (value text, adjust menu, colour well) in three sections, the
// swatch preview beside them, and Cancel and Save under a divider. The sheet
// draws a ColorSchemeEditor and closes when it asks to.
#include <QDialog>

#include <Tavolin/library/ColorSchemeEditor.hpp>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace TavolinWidgets {

class ColorSchemePreview;

class ColorSchemeEditorSheet : public QDialog {
    Q_OBJECT

public:
    ColorSchemeEditorSheet(const Tavolin::ColorSchemeEditor::Mode& mode, Tavolin::ColorSchemeEditor::SaveAction onSave,
                           QWidget* parent = nullptr);

    /// Opens a sheet over `parent`'s window; it deletes itself when closed.
    static ColorSchemeEditorSheet* open(QWidget* parent, const Tavolin::ColorSchemeEditor::Mode& mode,
                                        Tavolin::ColorSchemeEditor::SaveAction onSave);

    Tavolin::ColorSchemeEditor& editor() { return editor_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    ColorSchemePreview* preview() const { return preview_; }
    /// The value text of a slot's row.
    QString valueText(Themes::ThemeColorSlot slot) const;
    /// The adjust menu button and the colour well of a slot's row.
    QToolButton* adjustButton(Themes::ThemeColorSlot slot) const;
    QToolButton* colorWell(Themes::ThemeColorSlot slot) const;
    QPushButton* paletteButton() const { return palette_; }

private:
    struct Row {
        QLabel* value = nullptr;
        QToolButton* adjust = nullptr;
        QToolButton* well = nullptr;
    };

    QWidget* makeForm();
    QWidget* makeColorRow(Themes::ThemeColorSlot slot, QWidget* parent);
    void chooseColor(Themes::ThemeColorSlot slot);
    void showScheme();

    Tavolin::ColorSchemeEditor editor_;
    QLineEdit* name_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* palette_ = nullptr;
    ColorSchemePreview* preview_ = nullptr;
    std::map<Themes::ThemeColorSlot, Row> rows_;
};

}  // namespace TavolinWidgets
