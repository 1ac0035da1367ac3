/*
 * Draws the asset library and forwards what the user does to page_ and its model, which hold the
 * state. The constructor builds header, filter bar, content stack and status bar, connects the
 * signals, then calls showContent() and followWorking() once for the starting state. From there
 * control runs in a circle: a widget calls a setter or action, the model or page signals a change,
 * and a show method reads the state back into the widgets. Dialogs work the same way: their show
 * methods open or close them to match the page, and report back when they finish.
 */
#include <TavolinWidgets/collection/AssetLibraryView.hpp>

#include "../UIText.hpp"

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/collection/AssetDetailPane.hpp>
#include <TavolinWidgets/collection/AssetThumbnail.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/form/RenameDialog.hpp>
#include <TavolinWidgets/form/UnavailableView.hpp>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

// Geometry shared by sizeHint() and paint(); the two must agree, or the picture no longer fits its
// row.
constexpr QSize rowThumbnailSize(76, 58);
constexpr int rowPadding = 6;
constexpr int rowSpacing = 14;
constexpr QColor favoriteYellow(0xF5, 0xB8, 0x00);

// One asset: its picture in a rounded frame, its name and kind line, and a star for a favourite.
class AssetRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height does not depend on the index: 58 for the picture plus 6 above and below gives 70.
    // The list's uniform item sizes rely on this.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), rowThumbnailSize.height() + 2 * rowPadding};
    }

    // Paints in layers: the style's own row background first, then the frame and picture, the star
    // if there is one, and last the two text lines in whatever width is left.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // With text and icon removed, the style draws just the background and the selection;
        // otherwise its own name and icon would show beneath the ones painted below.
        background.text.clear();
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        // In an item rectangle 400 wide and 70 high starting at 0, the row runs from x 8 to 389
        // and from y 6, 58 high, so the frame fills its height exactly.
        const QRect row = option.rect.adjusted(8, rowPadding, -10, -rowPadding);
        const QRect frame(QPoint(row.left(), row.top() + (row.height() - rowThumbnailSize.height()) / 2),
                          rowThumbnailSize);
        // The painter is shared with the rows drawn after this one, so its pen, brush, font and
        // hints are put back by restore() at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor fill = option.palette.color(QPalette::Mid);
        fill.setAlphaF(0.4f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(frame), 8, 8);
        // The image is null when the role holds none; the symbol name is handed over along with it
        // in either case.
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        AssetThumbnail::paintContent(*painter, frame, picture,
                                     index.data(AssetRowModel::symbolRole).toString().toStdString(),
                                     option.palette.color(QPalette::Highlight));

        const bool selected = option.state & QStyle::State_Selected;
        const int starSide = 16;
        // Right limit of the text. A star moves it left: from 389 the star starts at 373, and the
        // text ends 14 before that, at 359.
        int right = row.right();
        if (index.data(AssetRowModel::favoriteRole).toBool()) {
            const QRect star(right - starSide, row.center().y() - starSide / 2, starSide, starSide);
            // The star is rendered in device pixels and then marked with the ratio, so it stays
            // sharp: at ratio 2 a 32 by 32 pixmap covers 16 by 16 units.
            const qreal scale = painter->device()->devicePixelRatioF();
            QPixmap shape = tintedSymbolPixmap("star.fill", QSize(starSide, starSide) * scale, favoriteYellow);
            shape.setDevicePixelRatio(scale);
            painter->drawPixmap(star, shape);
            right = star.left() - rowSpacing;
        }

        // QRect::right() is the last column inside the rectangle, hence the 1. A frame at 8 that
        // is 76 wide ends at 83, so the text starts at 83 + 1 + 14 = 98.
        const int textLeft = frame.right() + 1 + rowSpacing;
        const QFont nameFont = FormStyle::headlineFont(*widget);
        const QFont kindFont = FormStyle::captionFont(*widget);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics kindMetrics(kindFont);
        // The two lines and the gap of 5 are centred as one block; the same 5 is used again when
        // the kind line is placed.
        const int textHeight = nameMetrics.height() + 5 + kindMetrics.height();
        const int top = row.center().y() - textHeight / 2;
        // A very narrow row would give a negative width, so it is held at zero. With the numbers
        // above, a starred row has 359 - 98 = 261 left for text.
        const int width = std::max(0, right - textLeft);
        const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // On a selected row both lines take the highlighted text colour, since the usual secondary
        // colour is not meant for the highlight behind it.
        QColor secondary = selected ? primary : FormStyle::secondaryColor(*widget);
        painter->setFont(nameFont);
        painter->setPen(primary);
        painter->drawText(QRect(textLeft, top, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, width));
        painter->setFont(kindFont);
        painter->setPen(secondary);
        painter->drawText(
            QRect(textLeft, top + nameMetrics.height() + 5, width, kindMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            kindMetrics.elidedText(index.data(AssetRowModel::kindLineRole).toString(), Qt::ElideRight, width));
        painter->restore();
    }
};

// Wraps by default; callers that need a single line, like the status bar, switch that off
// afterwards.
QLabel* secondaryLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// The model and the relay are taken by reference, and the view keeps using the model through
// page_, so the model has to outlive the view. The publish function may be empty and is checked
// before each call.
AssetLibraryView::AssetLibraryView(AssetLibraryModel& model, CommandRelay& relay, AssetLibraryPageServices services,
                                   std::function<void(std::optional<WorkspaceActions>)> publish, QWidget* parent)
    : QWidget(parent), page_(model, relay, std::move(services)), rows_(model), publish_(std::move(publish)) {
    setObjectName("assets");
    setWindowTitle(AssetLibraryPage::title);
    auto* layout = Layouts::column(this, Spacing::flush);
    layout->addWidget(buildHeader());
    layout->addWidget(buildFilterBar());
    layout->addWidget(divider(this));

    // The content and, centred over it while an import runs, the progress card.
    auto* body = new QWidget(this);
    auto* layers = new QGridLayout(body);
    layers->setContentsMargins(0, 0, 0, 0);
    content_ = new QStackedWidget(body);
    emptyState_ = buildEmptyState();
    noResults_ = buildNoResults();
    split_ = buildSplit();
    // showContent() switches by widget and not by index, so the order in which the three states
    // are added does not matter.
    for (QWidget* state : {emptyState_, noResults_, split_}) content_->addWidget(state);
    layers->addWidget(content_, 0, 0);
    auto* card = new QFrame(body);
    card->setObjectName("importProgress");
    card->setFrameShape(QFrame::StyledPanel);
    card->setAutoFillBackground(true);
    auto* cardLayout = Layouts::column(card, Spacing::standard, Margins::page);
    auto* bar = new QProgressBar(card);
    // An empty range turns the bar into a busy indicator, as no progress figure is available here.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    cardLayout->addWidget(bar);
    // Same grid cell as the content, added later and centred: the card floats above it and takes
    // no room of its own. followWorking() shows and hides it.
    layers->addWidget(card, 0, 0, Qt::AlignCenter);
    progress_ = card;
    layout->addWidget(body, 1);
    layout->addWidget(buildStatusBar());

    connect(&model, &AssetLibraryModel::visibleItemsChanged, this, &AssetLibraryView::showContent);
    connect(&model, &AssetLibraryModel::itemsChanged, this, &AssetLibraryView::showContent);
    connect(&model, &AssetLibraryModel::isWorkingChanged, this, &AssetLibraryView::followWorking);
    // Queued, so the alert opens from the event loop after the code that reported the error has
    // returned, and not in the middle of it.
    connect(&model, &AssetLibraryModel::errorChanged, this, &AssetLibraryView::showError, Qt::QueuedConnection);
    connect(&page_, &AssetLibraryPage::selectionChanged, this, &AssetLibraryView::showSelection);
    connect(&page_, &AssetLibraryPage::showsImporterChanged, this, &AssetLibraryView::showPicker);
    connect(&page_, &AssetLibraryPage::reviewChanged, this, &AssetLibraryView::showReview);
    connect(&page_, &AssetLibraryPage::renamedChanged, this, &AssetLibraryView::showRename);
    connect(&page_, &AssetLibraryPage::deletingChanged, this, &AssetLibraryView::showTrashQuestion);
    connect(&page_, &AssetLibraryPage::actionsChanged, this, [this] {
        if (publish_) publish_(page_.workspaceActions());
    });

    // The signals connected above report only later changes, so the state the model and page
    // already have is read once by hand.
    showContent();
    followWorking();
    if (publish_) publish_(page_.workspaceActions());
    // A request of the File menu made before the page existed is served once the page is up.
    QTimer::singleShot(0, this, [this] { page_.takeCreationRequest(); });
    // An error set before the connection above existed sent no signal to this view. It is shown
    // from the event loop, after construction has finished.
    if (model.error()) QTimer::singleShot(0, this, &AssetLibraryView::showError);
}

// The search field and the model's query follow each other in both directions, so a reset of the
// filters also empties the field.
QWidget* AssetLibraryView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = Layouts::row(header, Spacing::standard, Margins::page);
    auto* column = Layouts::column(nullptr, 5);
    auto* title = new QLabel(AssetLibraryPage::heading, header);
    title->setFont(FormStyle::scaledFont(*title, 1.6, QFont::Bold));
    column->addWidget(title);
    column->addWidget(secondaryLabel(AssetLibraryPage::subheading, header));
    row->addLayout(column, 1);
    row->addSpacing(16);
    search_ = new QLineEdit(header);
    search_->setObjectName("assetSearch");
    search_->setPlaceholderText(AssetLibraryPage::searchPrompt);
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(200);
    search_->setText(text(page_.model().query()));
    // textEdited comes only from the user's typing and not from setText(), so the update below
    // does not write back into the model.
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& query) { page_.model().setQuery(query.toStdString()); });
    connect(&page_.model(), &AssetLibraryModel::queryChanged, search_, [this] {
        const QString query = text(page_.model().query());
        // Setting the same text again would still move the cursor to the end, which would disturb
        // someone typing in the middle of a word.
        if (search_->text() != query) search_->setText(query);
    });
    row->addWidget(search_, 0, Qt::AlignTop);
    importButton_ = new QPushButton(symbolIcon("plus"), literal(AssetLibraryPage::importTitle), header);
    importButton_->setObjectName("assetImport");
    importButton_->setDefault(true);
    connect(importButton_, &QPushButton::clicked, this, [this] { page_.openPicker(); });
    row->addWidget(importButton_, 0, Qt::AlignTop);
    return header;
}

// Each control writes to the model when used and is set again from the model's signal, so a change
// made elsewhere, such as a filter reset, shows up here too.
QWidget* AssetLibraryView::buildFilterBar() {
    auto& model = page_.model();
    auto* bar = new QWidget(this);
    auto* row = Layouts::row(bar, Spacing::standard, Margins::pageSides(0, 16));
    row->addWidget(new QLabel("Kind", bar));
    kind_ = new QComboBox(bar);
    kind_->setObjectName("assetKind");
    kind_->setMaximumWidth(250);
    // The category is stored as item data as well as the title; the model is given the data, and
    // showKind looks the current entry up by it.
    for (const char* category : AssetLibraryPage::categories) kind_->addItem(category, QString(category));
    auto showKind = [this] { kind_->setCurrentIndex(kind_->findData(text(page_.model().category()))); };
    showKind();
    // activated is sent only for a choice by the user. The setCurrentIndex() in showKind does not
    // trigger it, so there is no loop.
    connect(kind_, &QComboBox::activated, this,
            [this](int index) { page_.model().setCategory(kind_->itemData(index).toString().toStdString()); });
    connect(&model, &AssetLibraryModel::categoryChanged, kind_, showKind);
    row->addWidget(kind_);
    favoritesOnly_ = new QPushButton(symbolIcon("star"), "Favorites", bar);
    favoritesOnly_->setObjectName("assetFavoritesOnly");
    favoritesOnly_->setCheckable(true);
    favoritesOnly_->setChecked(model.favoritesOnly());
    // toggled, unlike activated, is also sent when the code changes the state. The loop ends by
    // itself: setChecked() with the value the button already has sends nothing.
    connect(favoritesOnly_, &QPushButton::toggled, this, [this](bool on) { page_.model().setFavoritesOnly(on); });
    connect(&model, &AssetLibraryModel::favoritesOnlyChanged, favoritesOnly_,
            [this] { favoritesOnly_->setChecked(page_.model().favoritesOnly()); });
    row->addWidget(favoritesOnly_);
    row->addStretch(1);
    row->addWidget(new QLabel("Sort", bar));
    sort_ = new QComboBox(bar);
    sort_->setObjectName("assetSort");
    sort_->setMaximumWidth(230);
    for (const char* order : AssetLibraryPage::sortOrders) sort_->addItem(order);
    // The position carries the meaning: index 1 is newest first and 0 the other order. The list of
    // sort orders must keep that sequence, here and in the two handlers below.
    sort_->setCurrentIndex(model.newestFirst() ? 1 : 0);
    connect(sort_, &QComboBox::activated, this, [this](int index) { page_.model().setNewestFirst(index == 1); });
    connect(&model, &AssetLibraryModel::newestFirstChanged, sort_,
            [this] { sort_->setCurrentIndex(page_.model().newestFirst() ? 1 : 0); });
    row->addWidget(sort_);
    return bar;
}

QWidget* AssetLibraryView::buildEmptyState() {
    auto* view = new UnavailableView("square.stack.3d.up", new QLabel(AssetLibraryPage::emptyTitle),
                                     AssetLibraryPage::emptyDescription, this);
    view->setObjectName("assetsEmpty");
    auto* button = new QPushButton(literal(AssetLibraryPage::emptyAction), view);
    button->setObjectName("assetsEmptyImport");
    connect(button, &QPushButton::clicked, this, [this] { page_.openPicker(); });
    view->addButton(button);
    return view;
}

QWidget* AssetLibraryView::buildNoResults() {
    // Kept as a member because showContent() writes the current query into it.
    noResultsTitle_ = new QLabel;
    noResultsTitle_->setObjectName("assetsNoResultsTitle");
    auto* view = new UnavailableView("doc.text.magnifyingglass", noResultsTitle_,
                                     "Check the spelling or try a new search.", this);
    view->setObjectName("assetsNoResults");
    auto* button = new QPushButton(AssetLibraryPage::resetFiltersTitle, view);
    button->setObjectName("assetsResetFilters");
    connect(button, &QPushButton::clicked, this, [this] { page_.resetFilters(); });
    view->addButton(button);
    // Below the closing stretch: the column sits a little above the middle.
    static_cast<QVBoxLayout*>(view->layout())->addSpacing(24);
    return view;
}

// Builds the list on the left and, on the right, a stack holding either the hint that nothing is
// selected or the detail pane.
QWidget* AssetLibraryView::buildSplit() {
    auto* split = new QSplitter(this);
    split->setObjectName("assetsSplit");
    split->setChildrenCollapsible(false);
    list_ = new QListView(split);
    list_->setObjectName("assetList");
    list_->setMinimumWidth(270);
    // This must come before the connection to selectionModel() below, because setModel() gives the
    // list a new selection model and the old one would no longer report anything.
    list_->setModel(&rows_);
    list_->setItemDelegate(new AssetRowDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the list measure one row and use that size for the rest; the delegate must keep
    // returning one height for this to hold.
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selected row, not the current one: the list makes its first row current on its own when it
    // takes the focus back, and the pane, the menus and Delete must not act on a row nobody chose.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AssetLibraryView::selectionEdited);
    // A rebuilt list selects the page's selection again when it is still listed.
    connect(&rows_, &QAbstractItemModel::modelReset, this, &AssetLibraryView::showSelection);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // popup() returns at once instead of waiting for a choice. The position is relative to the
        // viewport, so it is mapped from there and not from the list's outer frame.
        if (QMenu* menu = contextMenuAt(position)) menu->popup(list_->viewport()->mapToGlobal(position));
    });

    detailSide_ = new QStackedWidget(split);
    detailSide_->setMinimumWidth(270);
    detailSide_->setMaximumWidth(430);
    auto* none =
        new UnavailableView("square.stack.3d.up", new QLabel(AssetLibraryPage::noSelectionTitle), {}, detailSide_);
    none->setObjectName("assetNoSelection");
    // Page 0 of the stack is the hint and page 1, added below, the scroller with the pane;
    // showSelection() switches by these numbers.
    detailSide_->addWidget(none);
    auto* scroller = new QScrollArea(detailSide_);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // With the bar always there, the pane's width does not jump between a short and a long asset.
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detail_ = new AssetDetailPane(page_, scroller);
    scroller->setWidget(detail_);
    detailSide_->addWidget(scroller);
    split->addWidget(list_);
    split->addWidget(detailSide_);
    // Only the list has a stretch factor, so extra window width goes to it and not to the detail
    // side.
    split->setStretchFactor(0, 1);
    split->setSizes({560, 340});
    return split;
}

QWidget* AssetLibraryView::buildStatusBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("assetsStatus");
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::AlternateBase);
    auto* row = Layouts::row(bar, Spacing::standard, {12, 12, 12, 12});
    // Starts empty and is filled by showContent(), which the constructor calls once the whole view
    // is built.
    count_ = secondaryLabel({}, bar);
    count_->setObjectName("assetCount");
    count_->setWordWrap(false);
    count_->setFont(FormStyle::captionFont(*count_));
    row->addWidget(count_);
    row->addStretch(1);
    auto* stored = secondaryLabel(AssetLibraryPage::storedIn, bar);
    stored->setWordWrap(false);
    stored->setFont(FormStyle::captionFont(*stored));
    row->addWidget(stored);
    return bar;
}

// The window hides a page it has left before deleting it later: from then on the menus belong to the next page.
void AssetLibraryView::hideEvent(QHideEvent* event) {
    // A spontaneous hide comes from the window system, for example when the window is minimised,
    // and keeps the function. After any other hide it is gone for good, and the actionsChanged
    // handler skips its call.
    if (!event->spontaneous()) publish_ = nullptr;
    QWidget::hideEvent(event);
}

// Brings the stack, the count and the selection in line with the page. It uses the widgets from
// the build methods, so it can run only after all of them have.
void AssetLibraryView::showContent() {
    switch (page_.content()) {
        case AssetLibraryPage::Content::empty:
            content_->setCurrentWidget(emptyState_);
            break;
        case AssetLibraryPage::Content::noResults:
            // The query appears between curly quotes; when only the filters leave nothing to show,
            // there is no query to quote and the plain title is used.
            noResultsTitle_->setText(page_.model().query().empty()
                                         ? QString("No Results")
                                         : "No Results for \u201C" + text(page_.model().query()) + "\u201D");
            content_->setCurrentWidget(noResults_);
            break;
        case AssetLibraryPage::Content::list:
            content_->setCurrentWidget(split_);
            break;
    }
    count_->setText(text(page_.countText()));
    // The visible rows may have changed, so the selected asset may have appeared or vanished while
    // the page's selection stayed the same.
    showSelection();
}

// The list highlights the page's selection; the detail side shows it while it is visible.
void AssetLibraryView::showSelection() {
    const auto& selection = page_.selection();
    // The row is -1 when nothing is selected, and the list is then left alone. An already selected
    // row is not selected again either.
    const int row = selection ? rows_.rowOf(*selection) : -1;
    if (row >= 0 && !list_->selectionModel()->isRowSelected(row)) {
        // setCurrentIndex() sends selectionChanged before it returns, so the flag makes
        // selectionEdited() ignore this change. The rollback restores the flag at the end of the
        // block, however it is left.
        const QScopedValueRollback showing(showingSelection_, true);
        list_->selectionModel()->setCurrentIndex(rows_.index(row), QItemSelectionModel::ClearAndSelect);
    }
    // The selection may name an asset that the filters hide; what counts for the detail side is
    // whether the page returns an item for it.
    if (const auto selected = page_.selectedItem()) {
        detail_->showAsset(*selected);
        detailSide_->setCurrentIndex(1);
    } else {
        detailSide_->setCurrentIndex(0);
    }
}

// An asset hidden by the search or the filters stays the page's selection; only the user's own click takes it away.
void AssetLibraryView::selectionEdited() {
    if (showingSelection_) return;
    // A rebuilt list clears its selection without sending selectionChanged, so a rebuild does not
    // arrive here and cannot wipe the page's selection.
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        page_.setSelection(std::nullopt);
    else
        page_.setSelection(
            std::filesystem::path(selected.front().data(AssetRowModel::urlRole).toString().toStdString()));
}

// While an import runs, the header's import button is disabled and the progress card is visible;
// both go back together when it ends.
void AssetLibraryView::followWorking() {
    const bool working = page_.model().isWorking();
    importButton_->setEnabled(!working);
    progress_->setVisible(working);
}

// Returns null when the point is on no row or the page names no asset for it. Otherwise the caller
// gets a new menu to pop up, which deletes itself on closing.
QMenu* AssetLibraryView::contextMenuAt(const QPoint& position) {
    const QModelIndex index = list_->indexAt(position);
    if (!index.isValid()) return nullptr;
    const auto asset =
        page_.contextMenuAsset({std::filesystem::path(index.data(AssetRowModel::urlRole).toString().toStdString())});
    if (!asset) return nullptr;
    auto* menu = new QMenu(list_);
    menu->setObjectName("assetContextMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    using Action = void (AssetLibraryPage::*)(const OfficeAsset&);
    auto add = [&](const char* title, Action action) {
        QAction* item = menu->addAction(literal(title));
        // Each entry holds its own copy of the asset, because the row it came from may be gone by
        // the time the entry is chosen.
        connect(item, &QAction::triggered, this, [this, action, asset = *asset] { (page_.*action)(asset); });
        return item;
    };
    add(AssetLibraryPage::exportTitle, &AssetLibraryPage::exportAsset);
    add(AssetLibraryPage::duplicateTitle, &AssetLibraryPage::duplicate);
    add(AssetLibraryPage::renameTitle, &AssetLibraryPage::rename);
    add(AssetLibraryPage::revealTitle, &AssetLibraryPage::reveal);
    menu->addSeparator();
    add(AssetLibraryPage::deleteTitle, &AssetLibraryPage::deleteAsset);
    return menu;
}

// Opens the file dialog when the page asks for it. A second signal while one is open does nothing.
void AssetLibraryView::showPicker() {
    if (!page_.showsImporter() || picker_) return;
    QStringList patterns;
    // Builds the name filter: an extension "abc" becomes "*.abc", and the patterns are joined with
    // spaces inside the parentheses, the form Qt expects.
    for (const auto extension : AssetLibraryPage::importExtensions) patterns << "*." + text(extension);
    auto* dialog = new QFileDialog(this, "Import Templates & Themes", QString(),
                                   "Templates and themes (" + patterns.join(' ') + ")");
    picker_ = dialog;
    dialog->setObjectName("assetPicker");
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // filesSelected is sent only when the user accepts, while finished is sent after a cancel too.
    // The page therefore learns of the closing in either case, but gets paths only from an
    // accepted dialog.
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        std::vector<std::filesystem::path> urls;
        for (const QString& file : files) urls.emplace_back(file.toStdString());
        page_.pickerFinished(std::move(urls));
    });
    connect(dialog, &QFileDialog::finished, this, [this] { page_.pickerClosed(); });
    dialog->open();
}

// Matches the sheet to the page: opens it when a review is due and none is up, and closes it when
// the page no longer shows one.
void AssetLibraryView::showReview() {
    if (!page_.showsReview()) {
        // The result code has no effect here, since the finished handler calls reviewClosed()
        // without looking at it.
        if (review_) review_->done(QDialog::Accepted);
        return;
    }
    if (review_) return;
    auto* sheet = new QDialog(this);
    review_ = sheet;
    sheet->setObjectName("importReview");
    sheet->setWindowTitle(AssetLibraryPage::reviewTitle);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setFixedWidth(500);
    auto* column = Layouts::column(sheet, 18, Margins::page);
    auto* title = new QLabel(AssetLibraryPage::reviewTitle, sheet);
    title->setFont(FormStyle::scaledFont(*title, 1.4, QFont::Bold));
    column->addWidget(title);
    column->addWidget(secondaryLabel(AssetLibraryPage::reviewMessage, sheet));
    auto* files = new QListWidget(sheet);
    files->setObjectName("importReviewFiles");
    files->setFixedHeight(210);
    files->setSelectionMode(QAbstractItemView::NoSelection);
    files->setFocusPolicy(Qt::NoFocus);
    // The list is filled once, on opening, and shows file names without their folders.
    for (const auto& url : page_.pending())
        files->addItem(new QListWidgetItem(symbolIcon("doc"), text(url.filename().string())));
    column->addWidget(files);
    auto* buttons = Layouts::row(nullptr);
    auto* cancel = new QPushButton("Cancel", sheet);
    cancel->setObjectName("importReviewCancel");
    // Without this, Cancel would become the default button on getting the focus, and Enter would
    // no longer go to the confirm button.
    cancel->setAutoDefault(false);
    auto* confirm = new QPushButton(AssetLibraryPage::reviewConfirm, sheet);
    confirm->setObjectName("importReviewConfirm");
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Neither button closes the sheet itself. They tell the page, and the sheet closes when
    // reviewChanged leads back to the first branch above.
    connect(cancel, &QPushButton::clicked, this, [this] { page_.cancelImport(); });
    connect(confirm, &QPushButton::clicked, this, [this] { page_.confirmImport(); });
    connect(sheet, &QDialog::finished, this, [this] { page_.reviewClosed(); });
    sheet->open();
}

// Follows the same pattern as the review sheet. Each edit goes straight to the page, so
// commitRename() needs no text from the dialog.
void AssetLibraryView::showRename() {
    if (!page_.renamed()) {
        if (renameDialog_) renameDialog_->done(QDialog::Rejected);
        return;
    }
    if (renameDialog_) return;
    renameDialog_ = openRenameDialog(this, text(page_.newName()),
                                     {.edited = [this](const QString& name) { page_.setNewName(name.toStdString()); },
                                      .confirmed = [this] { page_.commitRename(); },
                                      .closed = [this] { page_.renameClosed(); }});
}

void AssetLibraryView::showTrashQuestion() {
    if (!page_.deleting()) {
        // Ends the box without a clicked button, so the finished handler below skips
        // confirmTrash() and runs only trashClosed().
        if (trashQuestion_) trashQuestion_->done(QMessageBox::Cancel);
        return;
    }
    if (trashQuestion_) return;
    auto* question = new QMessageBox(QMessageBox::Warning, AssetLibraryPage::trashTitle, AssetLibraryPage::trashTitle,
                                     QMessageBox::NoButton, this);
    trashQuestion_ = question;
    question->setObjectName("trashQuestion");
    question->setTextFormat(Qt::PlainText);
    question->setInformativeText(AssetLibraryPage::trashMessage);
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* move = question->addButton(AssetLibraryPage::trashConfirm, QMessageBox::DestructiveRole);
    move->setObjectName("trashConfirm");
    QPushButton* cancel = question->addButton(QMessageBox::Cancel);
    // Both Enter and Escape lead to Cancel, so deleting takes a deliberate choice of the other
    // button.
    question->setDefaultButton(cancel);
    question->setEscapeButton(cancel);
    // The box is finished before a button's own clicked() reaches us, and closing clears the asset
    // asked about, so the answer is read here, before that.
    connect(question, &QMessageBox::finished, this, [this, question, move] {
        trashQuestion_ = nullptr;  // closed now, deleted later: the next Delete asks anew
        // The order matters: confirmTrash() still needs the asset that trashClosed() lets go of.
        if (question->clickedButton() == move) page_.confirmTrash();
        page_.trashClosed();
    });
    question->open();
}

// One alert for every failure; a new message while it is up replaces its text.
void AssetLibraryView::showError() {
    // Read from the model at the time of the call and not from the signal. As the call is queued,
    // the error may already be gone, and then nothing opens.
    if (!page_.model().error()) {
        if (errorAlert_) errorAlert_->done(QMessageBox::Ok);
        return;
    }
    if (errorAlert_) {
        errorAlert_->setText(text(page_.errorMessage()));
        return;
    }
    auto* alert = new QMessageBox(QMessageBox::Warning, AssetLibraryPage::errorTitle, text(page_.errorMessage()),
                                  QMessageBox::Ok, this);
    errorAlert_ = alert;
    alert->setObjectName("assetError");
    // Error messages can contain file names, so the text is kept from being read as rich text.
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Runs however the alert ends, including the done() above, where the model's error has already
    // been cleared.
    connect(alert, &QMessageBox::finished, this, [this] { page_.dismissError(); });
    alert->open();
}

}  // namespace TavolinWidgets
