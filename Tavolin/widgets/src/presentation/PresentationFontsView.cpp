/*
 * Lists the fonts of the open presentation as a tree, with the empty view in its place when the
 * page shows no lists. A changed inventory rebuilds the widgets, while changed fonts or a changed
 * index only refill the rows of the tree that is there. Which rows are open is kept in page_ by
 * key, so it can be restored after either. fillRows() keeps rows_ in the same order as the tree's
 * top level, and showMenu() depends on that to find the font under the pointer.
 */
#include <TavolinWidgets/presentation/PresentationFontsView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/OccurrenceTree.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>

#include "../UIText.hpp"
#include "../GroupedRebuild.hpp"
#include "InventoryColumn.hpp"

#include <Tavolin/presentation/OccurrenceTreeModel.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

PresentationFontsView::PresentationFontsView(InspectorModel& model, CommandRelay& relay, QWidget* parent)
    : QWidget(parent), model_(model), relay_(relay), page_(relay, model) {
    setObjectName("presentationFonts");
    setWindowTitle(TypographyInventory::fontsTitle);
    layout_ = Layouts::column(this);
    new GroupedRebuild(model_, {&InspectorModel::inventoryChanged}, this, [this] { rebuild(); });
    new GroupedRebuild(model_, {&InspectorModel::fontsChanged, &InspectorModel::indexChanged}, this,
                       [this] { fillRows(); });
    rebuild();
}

void PresentationFontsView::copyFontName(const FontRow& row) {
    // The menu leaves the copy action out for such rows; the check here covers a direct call.
    if (!TypographyInventory::offersFontActions(row)) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text(row.name));
}

void PresentationFontsView::rebuild() {
    delete content_;
    // A null treeModel_ doubles as the sign that there is no list: fillRows() then returns at
    // once.
    treeModel_ = nullptr;
    tree_ = nullptr;
    if (!page_.showsLists()) {
        content_ = new PresentationEmptyView(relay_, this);
        layout_->addWidget(content_);
        return;
    }
    content_ = new QWidget(this);
    auto* column = inventoryColumn(content_, "textformat", literal(TypographyInventory::changeFontsTitle),
                                   "changeAllFonts", [this] { page_.changeAllFonts(); });
    auto* section = new FormSectionBox(content_);
    section->setFooter(TypographyInventory::fontsFooter);
    treeModel_ = new OccurrenceTreeModel(model_.index(), section);
    tree_ = new OccurrenceTree(treeModel_, false, section);
    tree_->setObjectName("fontList");
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, &PresentationFontsView::showMenu);
    const auto remember = [this](const QModelIndex& index, bool open) {
        // Only top-level rows stand for fonts, so opening or closing a row below one is not
        // recorded.
        if (!index.parent().isValid())
            page_.setExpanded(index.data(OccurrenceTreeModel::keyRole).toString().toStdString(), open);
    };
    connect(tree_, &QTreeView::expanded, this, [remember](const QModelIndex& index) { remember(index, true); });
    connect(tree_, &QTreeView::collapsed, this, [remember](const QModelIndex& index) { remember(index, false); });
    section->addRow(tree_);
    column->addWidget(section);
    column->addStretch(1);
    // A short list ends where its rows end; a long one takes the page's height and scrolls.
    const auto place = [column, section](bool fits) {
        // The stretch added last is the column's final item. Just one of the two gets the spare
        // height: the stretch when the rows fit, the section when they do not.
        column->setStretchFactor(section, fits ? 0 : 1);
        column->setStretch(column->count() - 1, fits ? 1 : 0);
    };
    // Tied to content_ because the lambda holds its column and section: the connection ends when a
    // rebuild deletes them.
    connect(tree_, &OccurrenceTree::sizingChanged, content_, place);
    layout_->addWidget(content_);
    fillRows();
    // Called once by hand after the rows are in, since whether they fit depends on them.
    place(tree_->fitsNow());
}

void PresentationFontsView::fillRows() {
    if (!treeModel_) return;
    rows_ = fontRows(model_.fonts());
    std::vector<DisclosureRow> rows;
    rows.reserve(rows_.size());
    for (const auto& row : rows_)
        rows.push_back({row.id, row.name, row.isUnresolved, row.detail,
                        row.isMissing ? TypographyInventory::notInstalled : "", row.countText});
    // The rows must be in the model before one can be opened. Opening a row emits expanded, which
    // only writes the same state back to page_.
    treeModel_->setRows(std::move(rows));
    // Rows open before the list changed stay open.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (page_.isExpanded(rows_[row].id)) tree_->expand(treeModel_->index(static_cast<int>(row), 0));
}

void PresentationFontsView::showMenu(const QPoint& at) {
    const QModelIndex index = tree_->indexAt(at);
    // Row numbers start again under each parent, so a child's number would pick the wrong font:
    // the first child of the third font has row 0, which is the first font in rows_.
    if (!index.isValid() || index.parent().isValid()) return;
    // A copy, because exec() runs an event loop in which fillRows() may replace rows_ before an
    // action is picked.
    const FontRow row = rows_.at(static_cast<std::size_t>(index.row()));
    QMenu menu(this);
    connect(menu.addAction(TypographyInventory::showOccurrencesTitle), &QAction::triggered, this, [this, row, index] {
        page_.showOccurrences(row.id);
        tree_->expand(index);
    });
    if (TypographyInventory::offersFontActions(row)) {
        connect(menu.addAction(literal(TypographyInventory::replaceFontTitle)), &QAction::triggered, this,
                [this, row] { page_.replaceFont(row); });
        connect(menu.addAction(literal(TypographyInventory::copyFontNameTitle)), &QAction::triggered, this,
                [row] { copyFontName(row); });
    }
    // The requested position is in viewport coordinates, so the mapping to the screen starts from
    // the viewport and not from the tree.
    menu.exec(tree_->viewport()->mapToGlobal(at));
}

}  // namespace TavolinWidgets
