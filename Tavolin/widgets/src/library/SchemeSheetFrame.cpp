/*
 * Builds the parts of a scheme editor sheet and ties them to one SchemeEditorState. Clicks and
 * typing call into the editor, and its signals come back to enable Save, refresh the name field
 * and close the dialog. The connections' lambdas hold the editor by reference, so it has to stay
 * alive as long as the widgets can still send to it.
 */
#include "SchemeSheetFrame.hpp"

#include <TavolinWidgets/form/Layouts.hpp>

#include "../UIText.hpp"

#include <Tavolin/library/SchemeEditorState.hpp>

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace TavolinWidgets {

SheetButtons buildSheetFrame(QDialog& sheet, QWidget* content, Tavolin::SchemeEditorState& editor) {
    auto* column = Layouts::column(&sheet, Spacing::flush);
    column->addWidget(content, 1);
    auto* divider = new QFrame(&sheet);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    // The row has no parent because the sheet already has its layout; addLayout below hands it to
    // the column.
    auto* bar = Layouts::row(nullptr, Spacing::standard, Margins::sheetButtonBar);
    auto* cancel = new QPushButton("Cancel", &sheet);
    cancel->setObjectName("cancelButton");
    // Buttons in a dialog are auto-default, so a focused Cancel would take Enter. Turning that off
    // leaves Enter to Save.
    cancel->setAutoDefault(false);
    auto* save = new QPushButton("Save", &sheet);
    save->setObjectName("saveButton");
    save->setDefault(true);
    bar->addWidget(cancel);
    bar->addStretch(1);
    bar->addWidget(save);
    column->addLayout(bar);

    QObject::connect(cancel, &QPushButton::clicked, &editor, &Tavolin::SchemeEditorState::cancel);
    QObject::connect(save, &QPushButton::clicked, &editor, &Tavolin::SchemeEditorState::save);
    // Neither button closes the sheet directly. A close request ends in accept whatever led to it,
    // so the dialog's result doesn't tell a save from a cancel.
    QObject::connect(&editor, &Tavolin::SchemeEditorState::closeRequested, &sheet, &QDialog::accept);
    const auto updateSave = [&editor, save] { save->setEnabled(editor.canSave()); };
    for (const auto changed :
         {&Tavolin::SchemeEditorState::displayNameChanged, &Tavolin::SchemeEditorState::isSavingChanged,
          &Tavolin::SchemeEditorState::schemeChanged})
        QObject::connect(&editor, changed, save, updateSave);
    // The signals report later changes only, so the first state has to be set here.
    updateSave();
    return {cancel, save};
}

void openAsSheet(QDialog& sheet) {
    sheet.setWindowModality(Qt::WindowModal);
    // The sheet has to be created with new, and pointers to it end with its closing. open()
    // returns at once, without waiting for that.
    sheet.setAttribute(Qt::WA_DeleteOnClose);
    sheet.open();
}

QVBoxLayout* formLayout(QWidget* form) {
    return Layouts::column(form, 18, Margins::sheet);
}

QWidget* scrolling(QWidget* form, QWidget* parent) {
    auto* scroller = new QScrollArea(parent);
    scroller->setObjectName("sheetScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    // The form follows the viewport's width, which matters because there is no horizontal bar to
    // reach anything wider.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(form);
    return scroller;
}

QLineEdit* makeNameField(Tavolin::SchemeEditorState& editor, QWidget* parent) {
    auto* field = new QLineEdit(text(editor.displayName()), parent);
    field->setObjectName("nameField");
    field->setAccessibleName("Name");
    field->setMinimumWidth(220);
    // textEdited fires for the user's typing but not for setText, so the refresh below doesn't
    // write back into the editor.
    QObject::connect(field, &QLineEdit::textEdited, &editor,
                     [&editor](const QString& typed) { editor.setDisplayName(typed.toStdString()); });
    // A name set elsewhere shows too; the field's own edits are already there.
    QObject::connect(&editor, &Tavolin::SchemeEditorState::displayNameChanged, field, [&editor, field] {
        // setText moves the cursor to the end, so calling it for an unchanged text would disturb
        // typing in the middle of a name.
        if (field->text() != text(editor.displayName())) field->setText(text(editor.displayName()));
    });
    return field;
}

}  // namespace TavolinWidgets
