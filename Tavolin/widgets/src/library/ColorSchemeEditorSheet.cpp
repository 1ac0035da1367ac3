/*
 * A dialog for editing a colour scheme: a scrolling form with a name and a row for each listed
 * colour slot, beside a preview. The scheme lives in editor_, and the colour controls change it
 * there without touching the display. On schemeChanged from editor_, showScheme writes the values,
 * wells and preview anew. makeForm and makeColorRow fill rows_, which has to be complete before
 * showScheme first runs.
 */
#include <TavolinWidgets/library/ColorSchemeEditorSheet.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/library/SchemePreviews.hpp>

#include "../UIText.hpp"
#include "SchemeSheetFrame.hpp"

#include <Tavolin/library/SchemeSupport.hpp>

#include <QColorDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using Themes::ThemeColorSlot;

ColorSchemeEditorSheet::ColorSchemeEditorSheet(const Tavolin::ColorSchemeEditor::Mode& mode,
                                               Tavolin::ColorSchemeEditor::SaveAction onSave, QWidget* parent)
    : QDialog(parent), editor_(mode, std::move(onSave)) {
    setObjectName("colorSchemeEditor");
    setWindowTitle("Theme Colors");
    setMinimumSize(620, 620);
    resize(640, 740);  // every row in view on a usual screen

    auto* content = new QWidget(this);
    auto* row = Layouts::row(content, Spacing::flush);
    row->addWidget(scrolling(makeForm(), content), 1);
    // Made without an owner, since content already has row as its layout; addLayout joins it in
    // below. The stretch keeps the preview at the top.
    auto* column = Layouts::column(nullptr, Spacing::standard, {0, 20, 16, 0});
    preview_ = new ColorSchemePreview(editor_.scheme(), content);
    preview_->setFixedWidth(230);
    column->addWidget(preview_);
    column->addStretch(1);
    row->addLayout(column);

    const auto buttons = buildSheetFrame(*this, content, editor_);
    cancel_ = buttons.cancel;
    save_ = buttons.save;
    // Connected once rows_ and preview_ exist, as showScheme uses both; the direct call after it
    // gives the first display without waiting for a signal.
    connect(&editor_, &Tavolin::SchemeEditorState::schemeChanged, this, &ColorSchemeEditorSheet::showScheme);
    showScheme();
}

ColorSchemeEditorSheet* ColorSchemeEditorSheet::open(QWidget* parent, const Tavolin::ColorSchemeEditor::Mode& mode,
                                                     Tavolin::ColorSchemeEditor::SaveAction onSave) {
    auto* sheet = new ColorSchemeEditorSheet(mode, std::move(onSave), parent);
    openAsSheet(*sheet);
    return sheet;
}

QWidget* ColorSchemeEditorSheet::makeForm() {
    auto* form = new QWidget;
    auto* layout = formLayout(form);

    auto* nameSection = new FormSectionBox(form);
    name_ = makeNameField(editor_, nameSection);
    nameSection->addRow(new LabeledRow("Name", name_));
    layout->addWidget(nameSection);

    for (const auto& section : Tavolin::colorEditorSections()) {
        auto* box = new FormSectionBox(form);
        if (section.generatesPalette) {
            palette_ = new QPushButton(Tavolin::ColorSchemeEditor::paletteMenuTitle, box);
            palette_->setObjectName("generatePalette");
            // Keeps Enter in the dialog, for instance in the name field, from pressing this button
            // and opening its menu.
            palette_->setAutoDefault(false);
            palette_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto* menu = new QMenu(palette_);
            // harmony is copied into the lambda, because the loop variable item is out of scope
            // when the action is chosen.
            for (const auto& item : Tavolin::paletteHarmonyItems)
                menu->addAction(item.label, this, [this, harmony = item.harmony] { editor_.generatePalette(harmony); });
            palette_->setMenu(menu);
            box->setHeaderAccessory(palette_);
        }
        box->setHeader(section.header);
        box->setFooter(section.footer);
        for (const auto slot : section.slots) box->addRow(makeColorRow(slot, box));
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return form;
}

// Builds the value text, the adjust menu and the colour well of one slot and keeps pointers to
// them in rows_, where showScheme and the accessors find them. The value text and the well's
// colour stay unset until showScheme runs.
QWidget* ColorSchemeEditorSheet::makeColorRow(ThemeColorSlot slot, QWidget* parent) {
    auto* controls = new QWidget(parent);
    auto* group = Layouts::row(controls, 8);
    Row& row = rows_[slot];

    row.value = new QLabel(controls);
    row.value->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(FormStyle::captionFont(*controls).pointSizeF());
    row.value->setFont(mono);
    row.value->setForegroundRole(QPalette::PlaceholderText);
    group->addWidget(row.value);

    row.adjust = new QToolButton(controls);
    row.adjust->setObjectName("adjustColor");
    row.adjust->setIcon(symbolIcon("wand.and.sparkles"));
    row.adjust->setAutoRaise(true);
    // The menu opens on press, since the button has no action of its own; the style sheet below
    // hides the arrow that the menu would add.
    row.adjust->setPopupMode(QToolButton::InstantPopup);
    row.adjust->setStyleSheet("QToolButton::menu-indicator { image: none; }");
    row.adjust->setToolTip(Tavolin::ColorSchemeEditor::adjustMenuLabel);
    row.adjust->setAccessibleName(Tavolin::ColorSchemeEditor::adjustMenuLabel);
    auto* menu = new QMenu(row.adjust);
    for (const auto& item : Tavolin::colorAdjustmentItems)
        menu->addAction(item.label, this,
                        [this, slot, adjustment = item.adjustment] { editor_.adjust(slot, adjustment); });
    row.adjust->setMenu(menu);
    group->addWidget(row.adjust);

    row.well = new QToolButton(controls);
    row.well->setObjectName("colorWell");
    row.well->setFixedSize(44, 22);
    row.well->setAccessibleName(text(Tavolin::slotDisplayName(slot)));
    connect(row.well, &QToolButton::clicked, this, [this, slot] { chooseColor(slot); });
    group->addWidget(row.well);

    return new LabeledRow(text(Tavolin::slotDisplayName(slot)), controls, parent);
}

// Opens without blocking, on the colour the slot has at the click. colorSelected comes only when
// the dialog is accepted, so trying colours or cancelling leaves the scheme as it was.
void ColorSchemeEditorSheet::chooseColor(ThemeColorSlot slot) {
    auto* dialog = new QColorDialog(Tavolin::qColor(Tavolin::displayBytes(editor_.scheme()[slot])), this);
    dialog->setObjectName("colorPanel");
    dialog->setWindowTitle(text(Tavolin::slotDisplayName(slot)));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this,
            [this, slot](const QColor& color) { editor_.setColor(slot, Tavolin::srgbColor(color)); });
    dialog->open();
}

QString ColorSchemeEditorSheet::valueText(ThemeColorSlot slot) const {
    // at() throws for a slot that has no row, where operator[] would add an empty one and could
    // not be used in a const method.
    return rows_.at(slot).value->text();
}

QToolButton* ColorSchemeEditorSheet::adjustButton(ThemeColorSlot slot) const {
    return rows_.at(slot).adjust;
}

QToolButton* ColorSchemeEditorSheet::colorWell(ThemeColorSlot slot) const {
    return rows_.at(slot).well;
}

// Reads from editor_ and does not write to it, so running on schemeChanged starts no further
// change.
void ColorSchemeEditorSheet::showScheme() {
    for (auto& [slot, row] : rows_) {
        const auto& color = editor_.scheme()[slot];
        row.value->setText(text(Tavolin::colorValueText(color)));
        const QColor drawn = Tavolin::qColor(Tavolin::displayBytes(color));
        // name() gives the colour as #rrggbb, which the style sheet takes as the fill, so pure red
        // reads background: #ff0000.
        row.well->setStyleSheet(
            QString("QToolButton { background: %1; border: 1px solid palette(mid); border-radius: 4px; }")
                .arg(drawn.name()));
    }
    preview_->setScheme(editor_.scheme());
}

}  // namespace TavolinWidgets
