/*
 * Lets the user rename a theme design and change its fonts and colours in a dialog, working on a
 * draft and handing the result to a callback on Save. Widgets do not update each other: an input
 * calls the draft, the draft's changed signal runs showDraft, and showDraft rewrites the name
 * field, previews, captions, Save button and library menus from the draft. The constructor must
 * build the form and the footer before the first showDraft, which dereferences the widgets they
 * create. Cancel closes the dialog without calling the callback.
 */
#include <TavolinWidgets/studio/StudioDesignEditor.hpp>

#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/library/ColorSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/FontSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/SchemePreviews.hpp>

#include "../PlainLabel.hpp"
#include "../UIText.hpp"
#include "../library/SchemeSheetFrame.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using Tavolin::StudioDesignDraft;

namespace {

QLabel* wrappedCaptionLabel(QWidget* parent) {
    auto* label = dimCaptionLabel(parent);
    label->setWordWrap(true);
    return label;
}

// The menu starts empty and is filled by fillLibraryMenus. The button is its parent, so the two
// are destroyed together. InstantPopup opens the menu on press, so the button needs no clicked
// handler.
QToolButton* libraryMenuButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(literal(StudioDesignDraft::chooseFromLibrary));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMenu(new QMenu(button));
    return button;
}

/// A row of a section's card, inset from the card's edges as the form's labelled rows are.
QWidget* padded(QWidget* parent, std::initializer_list<QWidget*> contents) {
    auto* row = new QWidget(parent);
    auto* column = Layouts::column(row, 6, Margins::cardRow(10));
    for (QWidget* content : contents) column->addWidget(content);
    return row;
}

// With no caption the label is hidden and its text emptied; a hidden label takes no room in the
// column, so the card shrinks to the preview and the buttons.
void showCaption(QLabel* label, const std::optional<std::string>& caption) {
    label->setVisible(caption.has_value());
    label->setText(caption ? text(*caption) : QString());
}

}  // namespace

StudioDesignEditor::StudioDesignEditor(const Themes::ThemeDesign& design, Tavolin::LibraryModel& library,
                                       SaveAction onSave, QWidget* parent)
    : QDialog(parent), draft_(design, library), onSave_(std::move(onSave)) {
    setObjectName("studioDesignEditor");
    // Set once from the design passed in. showDraft leaves it alone, so the title keeps the
    // opening name while the name field is edited.
    setWindowTitle(text(design.name));
    setMinimumSize(StudioDesignDraft::minimumWidth, StudioDesignDraft::minimumHeight);
    resize(560, 720);
    auto* column = Layouts::column(this, Spacing::flush);
    // Only the form scrolls and takes the spare height. The divider and footer sit outside the
    // scroll area, so Cancel and Save stay in view at the minimum size.
    column->addWidget(scrolling(makeForm(), this), 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    column->addWidget(makeFooter());

    connect(&draft_, &StudioDesignDraft::changed, this, &StudioDesignEditor::showDraft);
    showDraft();
}

// The editor is a child of parent and is deleted with it at the latest. The returned pointer lets
// the caller connect to finished or call reject(), as StudioView::showEditor does.
StudioDesignEditor* StudioDesignEditor::open(QWidget* parent, const Themes::ThemeDesign& design,
                                             Tavolin::LibraryModel& library, SaveAction onSave) {
    auto* sheet = new StudioDesignEditor(design, library, std::move(onSave), parent);
    openAsSheet(*sheet);
    return sheet;
}

QWidget* StudioDesignEditor::makeForm() {
    auto* form = new QWidget;
    auto* layout = formLayout(form);
    auto* nameSection = new FormSectionBox(form);
    name_ = new QLineEdit(text(draft_.design().name), nameSection);
    name_->setObjectName("nameField");
    name_->setAccessibleName(StudioDesignDraft::nameLabel);
    // textEdited fires for the user's edits but not for setText, so when showDraft writes the
    // field the text is not sent back to the draft.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) { draft_.setName(typed.toStdString()); });
    nameSection->addRow(new LabeledRow(StudioDesignDraft::nameLabel, name_));
    layout->addWidget(nameSection);
    layout->addWidget(makeFontsSection(form));
    layout->addWidget(makeColorsSection(form));
    layout->addStretch(1);
    return form;
}

QWidget* StudioDesignEditor::makeFontsSection(QWidget* parent) {
    auto* section = new FormSectionBox(parent);
    section->setHeader(StudioDesignDraft::fontsHeader);
    section->setFooter(StudioDesignDraft::fontsFooter);
    fontPreview_ = new FontSchemePreview(section);
    auto* row = new QWidget(section);
    auto* buttons = Layouts::row(row);
    fontsMenu_ = libraryMenuButton(row);
    fontsMenu_->setObjectName("fontsLibraryMenu");
    editFonts_ = new QPushButton(literal(StudioDesignDraft::editFonts), row);
    editFonts_->setObjectName("editFontsButton");
    // Push buttons in a QDialog are auto-default unless told otherwise: with the focus here, Enter
    // would open the font sheet. Turning it off on this button, the colour button and Cancel
    // leaves Enter to Save, the default button.
    editFonts_->setAutoDefault(false);
    connect(editFonts_, &QPushButton::clicked, this, &StudioDesignEditor::openFontEditor);
    buttons->addWidget(fontsMenu_);
    buttons->addWidget(editFonts_);
    buttons->addStretch(1);
    fontsCaption_ = wrappedCaptionLabel(section);
    fontsCaption_->setObjectName("fontsCaption");
    section->addRow(padded(section, {fontPreview_, row, fontsCaption_}));
    return section;
}

QWidget* StudioDesignEditor::makeColorsSection(QWidget* parent) {
    auto* section = new FormSectionBox(parent);
    section->setHeader(StudioDesignDraft::colorsHeader);
    // This preview needs a scheme to be constructed, while the font preview gets its faces later,
    // in the first showDraft.
    colorPreview_ = new ColorSchemePreview(draft_.design().colors, section);
    auto* row = new QWidget(section);
    auto* buttons = Layouts::row(row);
    colorsMenu_ = libraryMenuButton(row);
    colorsMenu_->setObjectName("colorsLibraryMenu");
    editColors_ = new QPushButton(literal(StudioDesignDraft::editColors), row);
    editColors_->setObjectName("editColorsButton");
    editColors_->setAutoDefault(false);
    connect(editColors_, &QPushButton::clicked, this, &StudioDesignEditor::openColorEditor);
    buttons->addWidget(colorsMenu_);
    buttons->addWidget(editColors_);
    buttons->addStretch(1);
    colorsCaption_ = wrappedCaptionLabel(section);
    colorsCaption_->setObjectName("colorsCaption");
    section->addRow(padded(section, {colorPreview_, row, colorsCaption_}));
    return section;
}

QWidget* StudioDesignEditor::makeFooter() {
    auto* bar = new QWidget(this);
    auto* row = Layouts::row(bar, Spacing::standard, Margins::sheetButtonBar);
    cancel_ = new QPushButton(literal(StudioDesignDraft::cancelAction), bar);
    cancel_->setObjectName("cancelButton");
    cancel_->setAutoDefault(false);
    save_ = new QPushButton(literal(StudioDesignDraft::saveAction), bar);
    save_->setObjectName("saveButton");
    save_->setDefault(true);
    row->addWidget(cancel_);
    row->addStretch(1);
    row->addWidget(save_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        // Asks the draft again at the click instead of relying on the enabled state that showDraft
        // last gave the button.
        if (!draft_.canSave()) return;
        // The callback must run before accept(), which emits finished: StudioView answers that by
        // dropping its pointer and ending the page's editing state. With an empty callback the
        // dialog still closes as accepted.
        if (onSave_) onSave_(draft_.design());
        accept();
    });
    return bar;
}

// The menus list the library's schemes as they are now; a choice names its place in that list.
void StudioDesignEditor::fillLibraryMenus() {
    auto& library = draft_.library();
    QMenu* fonts = fontsMenu_->menu();
    // clear() deletes the actions the menu owns, and their connections go with them, so repeated
    // refreshes do not pile up entries.
    fonts->clear();
    // Each action captures its index by value: with three schemes the actions carry 0, 1 and 2.
    // The index is only right for the list as it was at this refresh, so the menu must be rebuilt
    // when the library's order or length changes.
    for (std::size_t index = 0; index < library.fontSchemes().size(); ++index)
        connect(fonts->addAction(literal(library.fontSchemes()[index].displayName)), &QAction::triggered, this,
                [this, index] { draft_.chooseFonts(index); });
    fontsMenu_->setEnabled(draft_.canChooseFonts());
    QMenu* colors = colorsMenu_->menu();
    colors->clear();
    for (std::size_t index = 0; index < library.colorSchemes().size(); ++index)
        connect(colors->addAction(literal(library.colorSchemes()[index].displayName)), &QAction::triggered, this,
                [this, index] { draft_.chooseColors(index); });
    colorsMenu_->setEnabled(draft_.canChooseColors());
}

// The one place where draft state reaches the widgets. It runs on every changed signal, so a new
// control that depends on the draft has to be refreshed here too.
void StudioDesignEditor::showDraft() {
    const auto& design = draft_.design();
    // setText moves the cursor to the end and drops the undo history. While the user types, the
    // field already equals the draft's name, so skipping the call keeps the cursor in mid-word.
    if (name_->text() != text(design.name)) name_->setText(text(design.name));
    fontPreview_->setFaces(StudioDesignDraft::previewFace(design.fonts.major),
                           StudioDesignDraft::previewFace(design.fonts.minor));
    colorPreview_->setScheme(design.colors);
    showCaption(fontsCaption_, draft_.fontsCaption());
    showCaption(colorsCaption_, draft_.colorsCaption());
    save_->setEnabled(draft_.canSave());
    fillLibraryMenus();
}

void StudioDesignEditor::openFontEditor() {
    // One pointer serves both the font and the colour sheet, so while either is open neither
    // button opens another. The draft supplies both the sheet's mode and the callback that takes
    // its result.
    if (schemeSheet_) return;
    schemeSheet_ = FontSchemeEditorSheet::open(this, draft_.fontEditorMode(), draft_.fontEditorSave());
}

void StudioDesignEditor::openColorEditor() {
    if (schemeSheet_) return;
    schemeSheet_ = ColorSchemeEditorSheet::open(this, draft_.colorEditorMode(), draft_.colorEditorSave());
}

}  // namespace TavolinWidgets
