/*
 * Shows the presentation audit as a column of boxes, one for each section. Changes in the model
 * lead to rebuild, which discards the page and makes it anew from the model's current audit,
 * summary and index. Nothing is updated in place, so rows the user had opened are closed again
 * after a rebuild. Without an inventory the empty view takes the page's place.
 */
#include <TavolinWidgets/presentation/PresentationAuditView.hpp>

#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/AuditStatusLabel.hpp>
#include <TavolinWidgets/presentation/OccurrenceTree.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>

#include "../UIText.hpp"
#include "../GroupedRebuild.hpp"

#include <Tavolin/presentation/OccurrenceTreeModel.hpp>
#include <Tavolin/presentation/PresentationAudit.hpp>

#include <QLabel>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

QLabel* secondaryLabel(const std::string& value, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text(value), parent);
    // A QLabel would otherwise guess the format, and a text that looks like markup would be
    // rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setContentsMargins(Margins::cardRow(6));
    return label;
}

// One finding list: its rows open onto their places; the entries left out are one line.
void addFindings(FormSectionBox& box, const FindingGroup& group, const OccurrenceIndex& index, QWidget* parent) {
    if (!group.caption.empty()) box.addRow(secondaryLabel(group.caption, FormStyle::captionFont(*parent), parent));
    // A view doesn't own its model, so the model gets the box as parent and goes away with it on
    // the next rebuild.
    auto* rows = new OccurrenceTreeModel(index, parent);
    std::vector<DisclosureRow> disclosures;
    for (const auto& row : group.list.rows) disclosures.push_back({row.key, row.name, false, "", "", row.countText});
    // The rows go in before the tree exists, so the tree's constructor already measures them.
    rows->setRows(std::move(disclosures));
    // With true the tree takes the height of all its visible rows, so a long list makes the page
    // taller instead of getting a scroll bar of its own.
    auto* tree = new OccurrenceTree(rows, true, parent);
    tree->setObjectName("findingList");
    box.addRow(tree);
    if (group.list.moreLine) {
        auto* more = secondaryLabel(*group.list.moreLine, FormStyle::captionFont(*parent), parent);
        more->setObjectName("moreNotShown");
        box.addRow(more);
    }
}

}  // namespace

PresentationAuditView::PresentationAuditView(InspectorModel& model, CommandRelay& relay, QWidget* parent)
    : QWidget(parent), model_(model), relay_(relay) {
    setObjectName("presentationAudit");
    setWindowTitle(PresentationAudit::navigationTitle);
    layout_ = Layouts::column(this);
    // The four signals match what rebuild reads: the inventory, the summary, the audit and the
    // index.
    new GroupedRebuild(model_,
                       {&InspectorModel::inventoryChanged, &InspectorModel::summaryChanged,
                        &InspectorModel::auditChanged, &InspectorModel::indexChanged},
                       this, [this] { rebuild(); });
    // The first page is built directly, without waiting for a change.
    rebuild();
}

void PresentationAuditView::rebuild() {
    // Deleting the page also takes it out of the layout, along with its boxes, trees and their
    // models. Both branches below assign content_ again, so it doesn't keep pointing at the
    // deleted widget.
    delete content_;
    if (!model_.inventory()) {
        content_ = new PresentationEmptyView(relay_, this);
        layout_->addWidget(content_);
        return;
    }
    content_ = new QWidget(this);
    content_->setObjectName("auditForm");
    auto* column = Layouts::pageColumn(content_);
    for (const auto& section : PresentationAudit::sections(model_.audit(), model_.summary())) {
        auto* box = new FormSectionBox(content_);
        box->setObjectName(text(toString(section.check)));
        box->setHeader(text(section.header));
        // A section can have a status, finding lists and differences together; they are added to
        // the box in that order, and those it lacks add no row.
        if (section.status) {
            auto* status = new AuditStatusLabel(*section.status, box);
            status->setContentsMargins(Margins::cardRow(9));
            box->addRow(status);
        }
        for (const auto& group : section.groups) addFindings(*box, group, model_.index(), box);
        for (const auto& difference : section.differences) {
            auto* value = new QLabel(text(difference.value), box);
            value->setTextFormat(Qt::PlainText);
            box->addRow(new LabeledRow(text(difference.label), value, box));
        }
        column->addWidget(box);
    }
    // The stretch takes up spare height, so the boxes stay together at the top.
    column->addStretch(1);
    layout_->addWidget(content_);
}

}  // namespace TavolinWidgets
