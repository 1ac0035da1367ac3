/*
 * Shows the details of the open file as a row of page buttons above a form, or the empty view
 * while the model has no inventory. Model signals lead to rebuild(), which replaces everything and
 * ends in showForm(); picking a page leads through setPage() to showForm(), which replaces the
 * form alone. The chosen page is kept in page_, outside the widgets, so it survives both.
 */
#include <TavolinWidgets/presentation/PresentationFileView.hpp>

#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>

#include "../GroupedRebuild.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

PresentationFileView::PresentationFileView(InspectorModel& model, CommandRelay& relay, QWidget* parent)
    : QWidget(parent), model_(model), relay_(relay) {
    setObjectName("presentationFile");
    setWindowTitle(FileDetails::windowTitle);
    layout_ = Layouts::column(this, Spacing::flush);
    // The page follows the inspection: an open or close, or facets read anew.
    new GroupedRebuild(model_,
                       {&InspectorModel::inventoryChanged, &InspectorModel::documentPropertiesChanged,
                        &InspectorModel::weightChanged, &InspectorModel::embeddedFontsChanged,
                        &InspectorModel::externalLinksChanged, &InspectorModel::sharingFactsChanged},
                       this, [this] { rebuild(); });
    rebuild();
}

// The page number is the id of its button in the picker. It is stored even while the empty view is
// up, and the next rebuild() that makes a picker checks the matching button.
void PresentationFileView::setPage(int page) {
    if (page == page_) return;
    page_ = page;
    // A click has already checked the button, so this matters for calls from code. Checking it
    // this way does not emit idClicked, so setPage() is not entered again.
    if (picker_ && picker_->button(page)) picker_->button(page)->setChecked(true);
    showForm();
}

void PresentationFileView::rebuild() {
    // Neither is ever the sender of the signal that leads here, so they can go at once.
    delete content_;
    // Both were children of the old content and went with it. Left set, they would dangle on the
    // empty page, where nothing replaces them.
    form_ = nullptr;
    picker_ = nullptr;
    if (!model_.inventory()) {
        content_ = new PresentationEmptyView(relay_, this);
        layout_->addWidget(content_);
        return;
    }
    content_ = new QWidget(this);
    auto* column = Layouts::column(content_, Spacing::flush);
    auto* pickerRow = new QWidget(content_);
    pickerRow->setObjectName("fileDetailPicker");
    pickerRow->setAccessibleName(FileDetails::pickerTitle);
    auto* segments = Layouts::row(pickerRow, Spacing::flush, Margins::page);
    segments->addStretch(1);
    picker_ = new QButtonGroup(pickerRow);
    picker_->setExclusive(true);
    for (std::size_t index = 0; index < FileDetails::tabs.size(); ++index) {
        auto* segment = new QPushButton(FileDetails::tabs[index].title, pickerRow);
        segment->setCheckable(true);
        segment->setChecked(static_cast<int>(index) == page_);
        picker_->addButton(segment, static_cast<int>(index));
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    connect(picker_, &QButtonGroup::idClicked, this, &PresentationFileView::setPage);
    column->addWidget(pickerRow);
    layout_->addWidget(content_);
    showForm();
}

void PresentationFileView::showForm() {
    // On the empty page content_ is set but picker_ is null, so the picker is what tells the two
    // states apart.
    if (!content_ || !picker_) return;
    // The picker that leads here sits outside the form, so the form can go in the middle of its
    // click.
    delete form_;
    form_ = new QWidget(content_);
    form_->setObjectName("fileDetailForm");
    auto* layout = Layouts::pageColumn(form_, Margins::pageBelowHeader);
    const auto tab = FileDetails::tabOfPage(page_);
    for (const auto& section : FileDetails::sections(model_, tab))
        layout->addWidget(new FormSectionBox(section, form_));
    if (FileDetails::offersSharingEdit(tab)) {
        auto* edit = new QPushButton(FileDetails::editSharingTitle, form_);
        edit->setObjectName("editSharingDetails");
        connect(edit, &QPushButton::clicked, this, [this] { FileDetails::editSharingDetails(relay_); });
        layout->addWidget(edit, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    // The cast relies on Layouts::column() having given content_ its vertical layout in rebuild().
    static_cast<QVBoxLayout*>(content_->layout())->addWidget(form_, 1);
}

}  // namespace TavolinWidgets
