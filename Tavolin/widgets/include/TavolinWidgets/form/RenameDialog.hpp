#pragma once
// The "Rename" dialog the library pages share: a title, a "Name" field
// holding the current name (selected), and "Cancel" and "Rename". It reports
// each edit of the field and the press of "Rename"; closing is the caller's
// business once its state says so. It deletes itself when closed.
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace TavolinWidgets {

struct RenameDialogActions {
    std::function<void(const QString&)> edited;
    std::function<void()> confirmed;
    /// Either button, or the window closing.
    std::function<void()> closed;
};

/// Opens the window-modal dialog over `parent`; its widgets are named
/// "renameDialog", "renameField" and "renameConfirm".
QDialog* openRenameDialog(QWidget* parent, const QString& name, RenameDialogActions actions);

}  // namespace TavolinWidgets
