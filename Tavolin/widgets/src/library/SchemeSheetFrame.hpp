#pragma once
// The frame both scheme editor sheets share: a scrolling grouped form, the
// name field, and under a divider the bar with Cancel at the leading end and
// Save, the default button, at the trailing end. Escape cancels.
class QDialog;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Tavolin {
class SchemeEditorState;
}

namespace TavolinWidgets {

struct SheetButtons {
    QPushButton* cancel;
    QPushButton* save;
};

/// Lays `content` out above the divider and the button bar, and wires the
/// buttons to the editor: Cancel and Save act on it, Save is enabled while it
/// can save, and the sheet closes when the editor asks.
SheetButtons buildSheetFrame(QDialog& sheet, QWidget* content, Tavolin::SchemeEditorState& editor);
/// Shows the sheet window-modal over its parent's window; it deletes itself once closed.
void openAsSheet(QDialog& sheet);
/// The layout of a grouped form: its sections one under the other.
QVBoxLayout* formLayout(QWidget* form);
/// `form` in a frameless vertical scroller.
QWidget* scrolling(QWidget* form, QWidget* parent);
/// A field that writes every keystroke into the editor's name, and shows a name set elsewhere.
QLineEdit* makeNameField(Tavolin::SchemeEditorState& editor, QWidget* parent);

}  // namespace TavolinWidgets
