/*
 * Lists the languages of the open presentation, each with a check mark and a count, above a
 * footer, or shows the empty view when the page shows no lists. A click on a row goes through
 * LanguageRowDelegate to the list model's setData(). Inventory changes rebuild the widgets;
 * changes to languages, expected languages, summary or auditing run update(), which refills the
 * rows, the footer and the list's height. On the empty page section_, rows_ and list_ are null,
 * and update() and footer() allow for that.
 */
#include <TavolinWidgets/presentation/PresentationLanguageView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>

#include "../UIText.hpp"
#include "../GroupedRebuild.hpp"
#include "InventoryColumn.hpp"

#include <Tavolin/presentation/LanguageListModel.hpp>

#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

// The toggle and its tag as the style draws them, the count at the trailing edge.
class LanguageRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Adds 14 to the style's own height. update() sums these hints to size the list, so a change
    // here changes the list's height too.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(size.height() + 14);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString count = index.data(LanguageListModel::countRole).toString();
        const QFontMetrics metrics(option.font);
        const int countWidth = metrics.horizontalAdvance(count);
        QStyleOptionViewItem leading = option;
        // Leaves room for the count, which ends 14 from the trailing edge, plus a gap of 14 before
        // it. In a row 300 wide with a count 20 wide, the toggle and tag get 10 to 252 and the
        // count 266 to 286.
        leading.rect.adjust(10, 0, -(countWidth + 28), 0);
        QStyledItemDelegate::paint(painter, leading, index);
        // The view goes on drawing with the same painter, so the changed pen must not leak out.
        painter->save();
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        painter->drawText(option.rect.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          count);
        painter->restore();
    }

    // A click anywhere on the row toggles its mark, as rows with a check box do on Linux desktops. The
    // box is part of the row, so the style's own box click is not handled as well: one click, one toggle.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons, points outside the row and rows that cannot be checked end here as
        // unhandled. The base class is not asked, so the style's box click stays out in these
        // cases too.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()) ||
            !(model->flags(index) & Qt::ItemIsUserCheckable))
            return false;
        // Press and double click are claimed without effect; the release alone toggles.
        if (type != QEvent::MouseButtonRelease) return true;
        // Anything other than Checked counts as unmarked, a partial check included, and so becomes
        // Checked.
        const bool marked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        return model->setData(index, marked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

}  // namespace

PresentationLanguageView::PresentationLanguageView(InspectorModel& model, CommandRelay& relay, QWidget* parent)
    : QWidget(parent), model_(model), relay_(relay), page_(relay, model) {
    setObjectName("presentationLanguage");
    setWindowTitle(TypographyInventory::languageTitle);
    layout_ = Layouts::column(this);
    new GroupedRebuild(model_, {&InspectorModel::inventoryChanged}, this, [this] { rebuild(); });
    new GroupedRebuild(model_,
                       {&InspectorModel::languagesChanged, &InspectorModel::expectedLanguagesChanged,
                        &InspectorModel::summaryChanged, &InspectorModel::isAuditingChanged},
                       this, [this] { update(); });
    rebuild();
}

// Reads the text back from the section's own label, found by its object name. The result is empty
// on the empty page and when the section has no such label.
QString PresentationLanguageView::footer() const {
    const auto* label = section_ ? section_->findChild<QLabel*>("sectionFooter") : nullptr;
    return label ? label->text() : QString();
}

void PresentationLanguageView::rebuild() {
    delete content_;
    // These lived inside the deleted content, so they are cleared before the early return below
    // can leave them dangling.
    section_ = nullptr;
    rows_ = nullptr;
    list_ = nullptr;
    if (!page_.showsLists()) {
        content_ = new PresentationEmptyView(relay_, this);
        layout_->addWidget(content_);
        return;
    }
    content_ = new QWidget(this);
    auto* column = inventoryColumn(content_, "globe", literal(TypographyInventory::changeLanguagesTitle),
                                   "changeProofingLanguages", [this] { page_.changeLanguages(); });
    section_ = new FormSectionBox(content_);
    section_->setHeader(TypographyInventory::languagesHeader);
    rows_ = new LanguageListModel(page_, section_);
    list_ = new QListView(section_);
    list_->setObjectName("languageList");
    list_->setModel(rows_);
    list_->setItemDelegate(new LanguageRowDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    // update() makes the list exactly as tall as its rows, so it has nothing to scroll by itself.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // Neither the viewport nor the list fills its background, which lets the section behind show
    // through.
    list_->viewport()->setAutoFillBackground(false);
    list_->setAttribute(Qt::WA_TranslucentBackground);
    section_->addRow(list_);
    column->addWidget(section_);
    column->addStretch(1);
    layout_->addWidget(content_);
    // Works on rows_, section_ and list_, so it has to come after all three are made.
    update();
}

// This hides QWidget::update(): within this class a plain update() refills the rows and does not
// ask for a repaint. It does nothing on the empty page.
void PresentationLanguageView::update() {
    if (!rows_) return;
    rows_->setRows(languageRows(model_.languages(), model_.expectedLanguages()));
    section_->setFooter(text(page_.languagesFooter()));
    // Summed after setRows(), since the hints are asked for the new rows. Three rows of 34 give a
    // fixed height of 102, and no rows give 0.
    int height = 0;
    for (int row = 0; row < rows_->rowCount(); ++row) height += list_->sizeHintForRow(row);
    list_->setFixedHeight(height);
}

}  // namespace TavolinWidgets
