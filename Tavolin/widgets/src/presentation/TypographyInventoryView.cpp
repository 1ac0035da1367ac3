/*
 * Switches between the font list and the language list with a picker of two buttons on top. One
 * list is kept at a time: a switch drops the old one and builds the other from the same model and
 * relay. languages_ holds the choice, and button ids 0 and 1 stand for fonts and languages.
 */
#include <TavolinWidgets/presentation/TypographyInventoryView.hpp>

#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/PresentationFontsView.hpp>
#include <TavolinWidgets/presentation/PresentationLanguageView.hpp>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

TypographyInventoryView::TypographyInventoryView(InspectorModel& model, CommandRelay& relay, QWidget* parent)
    : QWidget(parent), model_(model), relay_(relay) {
    setObjectName("typographyInventory");
    setWindowTitle(TypographyInventory::fontsTitle);
    layout_ = Layouts::column(this, Spacing::flush);
    auto* pickerRow = new QWidget(this);
    pickerRow->setObjectName("typographyPicker");
    pickerRow->setAccessibleName(TypographyInventory::pickerTitle);
    auto* segments = Layouts::row(pickerRow, Spacing::flush, Margins::pageSides(18, 6));
    segments->addStretch(1);
    picker_ = new QButtonGroup(pickerRow);
    picker_->setExclusive(true);
    int id = 0;
    for (const char* title : {TypographyInventory::fontsTitle, TypographyInventory::languageTitle}) {
        auto* segment = new QPushButton(title, pickerRow);
        segment->setCheckable(true);
        segment->setChecked(id == 0);
        picker_->addButton(segment, id++);
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    connect(picker_, &QButtonGroup::idClicked, this, [this](int picked) { setShowsLanguages(picked == 1); });
    layout_->addWidget(pickerRow);
    showList();
}

// Choosing the same list again does nothing, so the list in view is not built anew.
void TypographyInventoryView::setShowsLanguages(bool languages) {
    if (languages == languages_) return;
    languages_ = languages;
    // Needed when code makes the switch; after a click the button is checked already. setChecked()
    // does not emit idClicked, so there is no loop.
    picker_->button(languages ? 1 : 0)->setChecked(true);
    showList();
}

void TypographyInventoryView::showList() {
    // The old list may be running the click that got here, so it goes later.
    if (list_) {
        // The old list stays in the layout until the event loop deletes it. Hidden, it takes no
        // room beside the new one.
        list_->hide();
        list_->deleteLater();
    }
    if (languages_)
        list_ = new PresentationLanguageView(model_, relay_, this);
    else
        list_ = new PresentationFontsView(model_, relay_, this);
    layout_->addWidget(list_, 1);
}

}  // namespace TavolinWidgets
