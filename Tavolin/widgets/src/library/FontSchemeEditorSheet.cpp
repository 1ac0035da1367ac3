/*
 * A dialog that edits a font scheme held by editor_; the widgets mirror that state. An edited row
 * writes its face with setFaceText(), and schemeChanged runs showScheme(), which refreshes the
 * rows, the preview and the Latin footer. The form is built once, from the sections that
 * fontEditorSections() lists.
 */
#include <TavolinWidgets/library/FontSchemeEditorSheet.hpp>

#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/library/FontPickerRow.hpp>
#include <TavolinWidgets/library/SchemePreviews.hpp>

#include "../UIText.hpp"
#include "SchemeSheetFrame.hpp"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

FontSchemeEditorSheet::FontSchemeEditorSheet(const Tavolin::FontSchemeEditor::Mode& mode,
                                             Tavolin::FontSchemeEditor::SaveAction onSave, QWidget* parent)
    : QDialog(parent), editor_(mode, std::move(onSave)) {
    setObjectName("fontSchemeEditor");
    setWindowTitle("Theme Fonts");
    setMinimumSize(480, 560);
    resize(540, 720);  // every row and the preview in view on a usual screen
    // makeForm() fills rows_, preview_ and latinSection_, so it has to run before the first
    // showScheme(), which uses the last two without a check.
    const auto buttons = buildSheetFrame(*this, scrolling(makeForm(), this), editor_);
    cancel_ = buttons.cancel;
    save_ = buttons.save;
    connect(&editor_, &Tavolin::SchemeEditorState::schemeChanged, this, &FontSchemeEditorSheet::showScheme);
    showScheme();
}

FontSchemeEditorSheet* FontSchemeEditorSheet::open(QWidget* parent, const Tavolin::FontSchemeEditor::Mode& mode,
                                                   Tavolin::FontSchemeEditor::SaveAction onSave) {
    auto* sheet = new FontSchemeEditorSheet(mode, std::move(onSave), parent);
    openAsSheet(*sheet);
    return sheet;
}

QWidget* FontSchemeEditorSheet::makeForm() {
    auto* form = new QWidget;
    auto* layout = formLayout(form);

    auto* nameSection = new FormSectionBox(form);
    name_ = makeNameField(editor_, nameSection);
    nameSection->addRow(new LabeledRow("Name", name_));
    nameSection->setFooter(Tavolin::FontSchemeEditor::nameFooter);
    layout->addWidget(nameSection);

    for (const auto& section : Tavolin::fontEditorSections()) {
        auto* box = new FormSectionBox(form);
        box->setHeader(section.header);
        box->setFooter(section.footer);
        // Kept because this section's footer changes colour with the scheme; showScheme() relies
        // on one of the sections carrying the mark.
        if (section.explainsLatinFaces) latinSection_ = box;
        for (const auto& entry : section.rows) {
            auto* row = new FontPickerRow(entry.label, editor_.faceText(entry.place), box);
            // The place is copied into the lambda, because the loop's entry is gone by the time
            // the signal fires.
            connect(row, &FontPickerRow::fontNameEdited, this,
                    [this, place = entry.place](const std::string& name) { editor_.setFaceText(place, name); });
            rows_.emplace_back(entry.place, row);
            box->addRow(row);
        }
        layout->addWidget(box);
    }

    auto* previewSection = new FormSectionBox(form);
    previewSection->setHeader("Preview");
    preview_ = new FontSchemePreview(previewSection);
    previewSection->addRow(preview_);
    layout->addWidget(previewSection);
    layout->addStretch(1);
    return form;
}

// A linear search over the rows made by makeForm(); a place that no section lists gives null.
FontPickerRow* FontSchemeEditorSheet::row(Tavolin::FontPlace place) const {
    for (const auto& [candidate, row] : rows_)
        if (candidate == place) return row;
    return nullptr;
}

// The footer takes the warning colour for as long as the editor reports no Latin fonts.
QColor FontSchemeEditorSheet::latinFooterColor() const {
    return editor_.hasLatinFonts() ? FormStyle::secondaryColor(*this) : FormStyle::warningColor();
}

void FontSchemeEditorSheet::showScheme() {
    // setFontName() emits no fontNameEdited, so refreshing the rows doesn't write back into the
    // editor.
    for (const auto& [place, row] : rows_) row->setFontName(editor_.faceText(place));
    const auto [major, minor] = editor_.previewFaces();
    preview_->setFaces(major, minor);
    latinSection_->setFooterColor(latinFooterColor());
}

}  // namespace TavolinWidgets
