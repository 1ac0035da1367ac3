/*
 * Builds and opens a window-modal dialog with a name field and Cancel and Rename buttons, and
 * reports edits, confirmation and closing through actions.
 */
#include <TavolinWidgets/form/RenameDialog.hpp>

#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

// Returns at once, as open does not wait for an answer. The dialog deletes itself when closed, so
// the returned pointer must not be used after that.
QDialog* openRenameDialog(QWidget* parent, const QString& name, RenameDialogActions actions) {
    const QString title = QStringLiteral("Rename");
    auto* dialog = new QDialog(parent);
    dialog->setObjectName("renameDialog");
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QLabel(title, dialog);
    heading->setFont(FormStyle::headlineFont(*heading));
    column->addWidget(heading);
    auto* field = new QLineEdit(name, dialog);
    field->setObjectName("renameField");
    field->setAccessibleName("Name");
    field->setPlaceholderText("Name");
    field->setMinimumWidth(280);
    field->selectAll();
    column->addWidget(field);
    // textEdited follows the user's edits only, so text set by code does not call edited.
    if (actions.edited) QObject::connect(field, &QLineEdit::textEdited, dialog, actions.edited);
    auto* buttons = Layouts::row(nullptr);
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", dialog);
    // Push buttons in a dialog are auto-default; without this, Cancel would become the default
    // button while it has the focus.
    cancel->setAutoDefault(false);
    auto* rename = new QPushButton(title, dialog);
    rename->setObjectName("renameConfirm");
    rename->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(rename);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Rename runs confirmed and nothing else; unlike Cancel, it does not close the dialog by
    // itself.
    if (actions.confirmed) QObject::connect(rename, &QPushButton::clicked, dialog, actions.confirmed);
    if (actions.closed) QObject::connect(dialog, &QDialog::finished, dialog, actions.closed);
    dialog->open();
    return dialog;
}

}  // namespace TavolinWidgets
