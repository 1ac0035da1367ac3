/*
 * Builds two sections of the repair page, document property edits and link changes, as widgets
 * that redraw themselves when their source changes. sharingSection wraps a draw function in a
 * RebuiltSection; that function reads the inspector for what the document holds and the repair
 * model for the drafts. Typing goes through a SharingTab made over the repair model, whose change
 * signals then update the fields in place. A full redraw is kept for new document data and for
 * changes in the set of link rows, since it replaces the field in use.
 */
#include <TavolinWidgets/repair/SharingSections.hpp>

#include <Tavolin/presentation/PresentationLabels.hpp>
#include <Tavolin/repair/SharingTab.hpp>
#include <TavolinWidgets/ElidedLabel.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/repair/RebuiltSection.hpp>

#include "../UIText.hpp"
#include "../PlainLabel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

// setText does not emit textEdited, so a value shown here is not stored again as input.
void showText(QLineEdit* field, const std::string& value) {
    // Typing already stored this text: setting it again would move the cursor.
    if (field->text() != text(value)) field->setText(text(value));
}

QWidget* propertyRows(InspectorModel& inspector, RepairModel& repair, QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = Layouts::column(body);
    const auto& properties = inspector.documentProperties();
    // Without properties the section is an empty body until documentPropertiesChanged draws it
    // again.
    if (!properties) return body;
    // Shared because the handlers below outlive this call; the tab goes when the last connection
    // holding it does.
    auto tab = std::make_shared<SharingTab>(repair);
    for (const auto field : SharingTab::offeredFields(*properties)) {
        auto* edit = new QLineEdit;
        edit->setObjectName(text("property-" + std::string(PresentationModel::toString(field))));
        edit->setPlaceholderText(SharingTab::propertyPlaceholder);
        edit->setText(text(tab->propertyText(field, *properties)));
        layout->addWidget(new LabeledRow(text(label(field)), edit, body));
        QObject::connect(edit, &QLineEdit::textEdited, body,
                         [tab, field](const QString& typed) { tab->setPropertyText(field, typed.toStdString()); });
        // With the field as context, the connection dies with it on a redraw. The properties are
        // read anew on each signal, since they may have changed or gone since the row was drawn.
        QObject::connect(&repair, &RepairModel::propertyEditsChanged, edit, [tab, field, edit, &inspector] {
            if (inspector.documentProperties())
                showText(edit, tab->propertyText(field, *inspector.documentProperties()));
        });
    }
    LabeledRow::alignLabels(body);
    auto* clear = new QPushButton(literal(SharingTab::clearNamesTitle), body);
    clear->setObjectName("clearNamesAndCompany");
    // Decided once per draw from the document's own properties; edits made meanwhile do not change
    // it.
    clear->setEnabled(SharingTab::hasNamesToClear(*properties));
    auto* line = Layouts::row(nullptr, Spacing::standard, Margins::cardRow(9));
    line->addWidget(clear);
    line->addStretch();
    layout->addLayout(line);
    QObject::connect(clear, &QPushButton::clicked, body, [tab, &inspector] {
        if (inspector.documentProperties()) tab->clearNamesAndCompany(*inspector.documentProperties());
    });
    return body;
}

QWidget* linkRow(const LinkChangeDraft& draft, const std::shared_ptr<SharingTab>& tab, RepairModel& repair,
                 QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = Layouts::column(row, 4, Margins::cardRow(9));
    auto* header = Layouts::row(nullptr);
    header->addWidget(plainLabel(text(label(draft.link.source)), row));
    auto* kind = plainLabel(text(label(draft.link.kind)), row);
    kind->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(kind);
    header->addStretch();
    auto* remove = new QToolButton(row);
    remove->setIcon(symbolIcon("minus.circle"));
    remove->setAutoRaise(true);
    remove->setObjectName("remove-link-change");
    remove->setAccessibleName(text(SharingTab::removeLinkLabel(draft)));
    remove->setToolTip(remove->accessibleName());
    header->addWidget(remove);
    layout->addLayout(header);
    auto* current = new ElidedLabel(row);
    current->setFullText(text(draft.link.target.rawValue));
    current->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(current);
    auto* address = new QLineEdit(text(draft.to.rawValue), row);
    address->setObjectName("linkAddress");
    address->setPlaceholderText(SharingTab::addressPlaceholder);
    layout->addWidget(address);

    // The handlers keep the id and not the draft, which is a reference into a list that the edits
    // change.
    const auto id = draft.id;
    QObject::connect(remove, &QToolButton::clicked, row, [tab, id] { tab->removeLinkChange(id); });
    QObject::connect(address, &QLineEdit::textEdited, row,
                     [tab, id](const QString& typed) { tab->setLinkAddress(id, typed.toStdString()); });
    // Looks the draft up by id on every change; when it has been removed, nothing matches and the
    // field is left as it is.
    QObject::connect(&repair, &RepairModel::linkDraftsChanged, address, [&repair, address, id] {
        for (const auto& held : repair.linkDrafts())
            if (held.id == id) showText(address, held.to.rawValue);
    });
    return row;
}

QWidget* linkRows(InspectorModel& inspector, RepairModel& repair, QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = Layouts::column(body);
    auto tab = std::make_shared<SharingTab>(repair);
    for (const auto& draft : repair.linkDrafts()) layout->addWidget(linkRow(draft, tab, repair, body));

    auto* add = new QToolButton(body);
    add->setObjectName("addLinkChange");
    add->setText(literal(SharingTab::addLinkTitle));
    add->setIcon(symbolIcon("plus"));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(add);
    // The menu is filled at draw time, so titles and enabled states hold until the next redraw,
    // which comes with new external links or a changed set of drafts.
    for (const auto& item : tab->linkMenu(inspector.externalLinks())) {
        auto* action = menu->addAction(literal(item.title));
        action->setEnabled(item.enabled);
        QObject::connect(action, &QAction::triggered, body, [tab, link = item.link] { tab->addLinkChange(link); });
    }
    add->setMenu(menu);
    auto* line = Layouts::row(nullptr, Spacing::standard, Margins::cardRow(9));
    line->addWidget(add);
    line->addStretch();
    layout->addLayout(line);
    return body;
}

// Only ids in list order count here: a changed address compares equal, while an added, removed or
// moved draft does not.
std::vector<std::string> linkDraftIDs(const RepairModel& repair) {
    std::vector<std::string> ids;
    for (const auto& draft : repair.linkDrafts()) ids.push_back(draft.id);
    return ids;
}

}  // namespace

// Returns null for kinds other than the two handled. The inspector and the repair model are
// captured by reference and must outlive the section.
QWidget* sharingSection(RepairSectionKind kind, InspectorModel& inspector, RepairModel& repair, QWidget* parent) {
    switch (kind) {
        case RepairSectionKind::propertyEdits: {
            auto* section = new RebuiltSection(
                [&inspector, &repair](QWidget* into) { return propertyRows(inspector, repair, into); }, parent);
            section->setObjectName("propertyEdits");
            section->rebuildOn(&inspector, &InspectorModel::documentPropertiesChanged);
            return section;
        }
        case RepairSectionKind::linkChanges: {
            auto* section = new RebuiltSection(
                [&inspector, &repair](QWidget* into) { return linkRows(inspector, repair, into); }, parent);
            section->setObjectName("linkChanges");
            section->rebuildOn(&inspector, &InspectorModel::externalLinksChanged);
            // Rows are drawn anew only when rows come or go, so an address field keeps its focus.
            auto shown = std::make_shared<std::vector<std::string>>(linkDraftIDs(repair));
            QObject::connect(&repair, &RepairModel::linkDraftsChanged, section, [section, shown, &repair] {
                if (auto ids = linkDraftIDs(repair); ids != *shown) {
                    *shown = std::move(ids);
                    section->rebuild();
                }
            });
            return section;
        }
        default:
            return nullptr;
    }
}

}  // namespace TavolinWidgets
