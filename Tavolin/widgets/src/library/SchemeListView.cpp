/*
 * Shows one kind of scheme as a searchable list with a toolbar, and opens the editor, rename and
 * import dialogs for it. The state lives in page_: user actions call its methods, and its change
 * signals run the show methods, which read the page again and bring the widgets into line.
 * SchemeRowsModel holds a copy of the visible rows for the list and for the delegate that paints
 * them. showingSelection_ stops the view's own highlighting from being taken for a user's choice,
 * and publish_ passes the menu actions outward until the page is hidden for good.
 */
#include <TavolinWidgets/library/SchemeListView.hpp>

#include "../UIText.hpp"

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/form/RenameDialog.hpp>
#include <TavolinWidgets/library/ColorSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/FontSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/LibraryViews.hpp>

#include <Tavolin/library/SchemeLibrarySave.hpp>

#include <QAbstractListModel>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;
using Path = std::filesystem::path;

/// The page's visible rows, for the list; rebuilt whole when they change.
class SchemeRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The reset makes the list drop its selection and current row without emitting
    // selectionChanged. The highlight has to be put back afterwards, as showRows() does through
    // showSelection().
    void setRows(std::vector<SchemeRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const SchemeRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    // A linear search by file, which serves as the identity of a scheme. The result is -1 when the
    // file isn't among the visible rows, for example when the search has filtered it out.
    int rowOf(const Path& file) const {
        for (std::size_t index = 0; index < rows_.size(); ++index)
            if (rows_[index].fileURL == file) return static_cast<int>(index);
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const auto& shown = row(index.row());
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return text(shown.displayName);
        if (role == Qt::ToolTipRole && !shown.summary.empty()) return text(shown.summary);
        return {};
    }

private:
    std::vector<SchemeRow> rows_;
};

namespace {

constexpr int rowPadding = 2;
constexpr int swatchSide = 14;
constexpr int swatchSpacing = 4;

// A font row: the name above the summary of its faces. A colour row: the name above twelve swatches.
class SchemeRowDelegate : public QStyledItemDelegate {
public:
    SchemeRowDelegate(const SchemeRowsModel& rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QWidget& widget = *option.widget;
        const int name = QFontMetrics(nameFont(widget)).height();
        // The second line takes the larger of caption and swatch height, so font rows and colour
        // rows come out equally tall; setUniformItemSizes() and FittingListView depend on that.
        // With a 17 pixel name and a 13 pixel caption the row is 17 + 4 + 14 + 14 = 49 pixels
        // high.
        const int detail = std::max(QFontMetrics(FormStyle::captionFont(widget)).height(), swatchSide);
        return {option.rect.width(), name + 4 + detail + 2 * (rowPadding + 5)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The style draws the background and the selection; the text is cleared because the name
        // and the second line are drawn by hand below.
        background.text.clear();
        const QWidget* widget = option.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        const SchemeRow& row = rows_.row(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        // The vertical inset is the one counted in sizeHint(), so the two have to change together.
        const QRect area = option.rect.adjusted(14, rowPadding + 5, -14, -(rowPadding + 5));
        const QFont name = nameFont(*widget);
        const QFontMetrics nameMetrics(name);
        const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // The view hands the same painter to one row after another, so font, pen and render hints
        // are restored at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setFont(name);
        painter->setPen(primary);
        painter->drawText(QRect(area.left(), area.top(), area.width(), nameMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(text(row.displayName), Qt::ElideRight, area.width()));
        const int top = area.top() + nameMetrics.height() + 4;
        // Having swatches or not is what decides the row's second line; there is no separate flag
        // for the kind.
        if (!row.swatches.empty()) {
            paintSwatches(*painter, row.swatches, QPoint(area.left(), top), option.palette);
        } else {
            const QFont caption = FormStyle::captionFont(*widget);
            const QFontMetrics captionMetrics(caption);
            painter->setFont(caption);
            painter->setPen(selected ? primary : FormStyle::secondaryColor(*widget));
            painter->drawText(QRect(area.left(), top, area.width(), captionMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              captionMetrics.elidedText(text(row.summary), Qt::ElideRight, area.width()));
        }
        painter->restore();
    }

private:
    static QFont nameFont(const QWidget& widget) {
        QFont font = widget.font();
        font.setWeight(QFont::Medium);
        return font;
    }

    static void paintSwatches(QPainter& painter, const std::vector<DisplayColor>& swatches, QPoint origin,
                              const QPalette& palette) {
        int left = origin.x();
        for (const auto& color : swatches) {
            const QRectF swatch(left, origin.y(), swatchSide, swatchSide);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                                              static_cast<float>(color.blue)));
            painter.drawRoundedRect(swatch, 2, 2);
            // The border is drawn inside the swatch, as a separator line would be.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(palette.color(QPalette::Mid), 1));
            // The half pixel inset puts a one pixel border on whole pixels. A swatch at x 20 spans
            // 20 to 34, so its side lines run at 20.5 and 33.5 and cover 20 to 21 and 33 to 34.
            painter.drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            left += swatchSide + swatchSpacing;
        }
    }

    const SchemeRowsModel& rows_;
};

// A list as tall as all its rows: the page's scroll area scrolls it together with what follows.
class FittingListView : public QListView {
public:
    using QListView::QListView;

    QSize sizeHint() const override {
        // Measures the first row and multiplies, which works because the delegate makes the rows
        // equally tall. Three rows of 49 pixels without a frame give 3 * 49 + 4 = 151. With no
        // model or no rows, just the frame and the 4 extra pixels remain.
        const int rows = model() ? model()->rowCount() : 0;
        const int rowHeight = rows > 0 ? sizeHintForRow(0) : 0;
        return {QListView::sizeHint().width(), rows * rowHeight + 2 * frameWidth() + 4};
    }
};

QPushButton* toolButton(const char* symbol, const QString& title, const char* name, QWidget* parent) {
    auto* button = new QPushButton(symbolIcon(symbol), title, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

SchemeListView::SchemeListView(SchemeListPage::Kind kind, LibraryModel& model, CommandRelay& relay,
                               SchemeListServices services,
                               std::function<void(std::optional<WorkspaceActions>)> publish, QWidget* parent)
    : QWidget(parent), page_(kind, model, relay, std::move(services)), publish_(std::move(publish)) {
    setObjectName(text(rawValue(page_.page())));
    setWindowTitle(text(page_.navigationTitle()));
    rows_ = new SchemeRowsModel(this);
    auto* layout = Layouts::column(this, Spacing::flush);
    layout->addWidget(buildBar());
    stack_ = new QStackedWidget(this);
    connect_ = new LibraryConnectView(model, stack_);
    stack_->addWidget(connect_);
    content_ = buildContent();
    stack_->addWidget(content_);
    layout->addWidget(stack_, 1);

    // Connected after the widgets exist, because the handlers use tools_, list_, banner_ and
    // others without checking them.
    connect(&page_, &SchemeListPage::connectionChanged, this, &SchemeListView::showConnection);
    connect(&page_, &SchemeListPage::rowsChanged, this, &SchemeListView::showRows);
    connect(&page_, &SchemeListPage::selectionChanged, this, &SchemeListView::showSelection);
    connect(&page_, &SchemeListPage::actionsChanged, this, &SchemeListView::showActions);
    connect(&page_, &SchemeListPage::editorModeChanged, this, &SchemeListView::showEditor);
    connect(&page_, &SchemeListPage::renamingChanged, this, &SchemeListView::showRename);
    connect(&page_, &SchemeListPage::showsImporterChanged, this, &SchemeListView::showImporter);
    connect(&page_, &SchemeListPage::unreadableChanged, this,
            [this] { unreadable_->setFiles(page_.model().unreadable()); });
    connect(&page_, &SchemeListPage::hasUnpropagatedChangesChanged, this,
            [this] { banner_->setVisible(page_.model().hasUnpropagatedChanges()); });

    // The signals report later changes, so the first state is fetched here; showRows() also sets
    // the highlight.
    showConnection();
    showRows();
    // A New menu request made before the page existed is served once the page is up.
    QTimer::singleShot(0, this, [this] { page_.consumeCreationRequest(); });
}

// The handler for the sheet's finished signal uses page_, which is already destroyed when the base
// class deletes the child widgets. The connection therefore has to go here, while the members
// still exist.
SchemeListView::~SchemeListView() {
    // A sheet outliving the page must not report its closing to it.
    if (sheet_) sheet_->disconnect(this);
}

QWidget* SchemeListView::buildBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("schemeBar");
    auto* row = Layouts::row(bar, Spacing::standard, Margins::pageSides(12, 0));
    search_ = new QLineEdit(bar);
    search_->setObjectName("schemeSearch");
    search_->setPlaceholderText(SchemeListPage::searchPrompt);
    search_->setClearButtonEnabled(true);
    search_->setMaximumWidth(280);
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& query) { page_.setQuery(query.toStdString()); });
    row->addWidget(search_);
    row->addStretch(1);
    tools_ = new QWidget(bar);
    auto* buttons = Layouts::row(tools_);
    new_ = toolButton("plus", text(page_.newSchemeTitle()), "newScheme", tools_);
    edit_ = toolButton("pencil", literal(SchemeListPage::editTitle), "editScheme", tools_);
    delete_ = toolButton("trash", literal(SchemeListPage::deleteTitle), "deleteScheme", tools_);
    more_ = new LibraryExtrasMenu([this] { page_.showImporter(); }, page_.services().reveal, tools_);
    for (QWidget* button :
         {static_cast<QWidget*>(new_), static_cast<QWidget*>(edit_), static_cast<QWidget*>(delete_), more_})
        buttons->addWidget(button);
    connect(new_, &QPushButton::clicked, this, [this] { page_.createScheme(); });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (page_.selection()) page_.editScheme(*page_.selection());
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (page_.selection()) page_.deleteScheme(*page_.selection());
    });
    row->addWidget(tools_);
    return bar;
}

QWidget* SchemeListView::buildContent() {
    auto* content = new QWidget(stack_);
    auto* column = Layouts::column(content, Spacing::flush);
    column->addWidget(new LibraryPageHeader(page_.header(), content));
    banner_ = new RestartNoticeBanner(content);
    banner_->setVisible(page_.model().hasUnpropagatedChanges());
    column->addWidget(banner_);

    // The rows and the files that could not be read scroll as one list: many unreadable files must
    // neither squeeze the schemes out of sight nor stretch the window past the screen.
    auto* scroller = new QScrollArea(content);
    scroller->setObjectName("schemeScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    // The rows area follows the width of the viewport and grows in height with its content. What
    // doesn't fit is scrolled by this outer area and not by the list.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rowsArea = new QWidget(scroller);
    auto* rowsColumn = Layouts::column(rowsArea, Spacing::flush);

    list_ = new FittingListView(rowsArea);
    // The fixed vertical policy holds the list to its size hint, the height of all its rows, so
    // switching off its own scroll bars hides nothing.
    list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setObjectName("schemeList");
    // Has to come before the connections to selectionModel() below, because setModel() gives the
    // list a new selection model.
    list_->setModel(rows_);
    list_->setItemDelegate(new SchemeRowDelegate(*rows_, list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selected row, not the current one: the list makes its first row current on its own when
    // it takes the focus back (after a sheet or a dialog), and Delete must not act on a row nobody chose.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SchemeListView::selectionEdited);
    // Double click or Return: the editor on that scheme.
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { page_.editScheme(rows_->row(index.row()).fileURL); });
    // The position arrives in the coordinates of the list's viewport, so contextMenuAt() can use
    // it as it is and the viewport does the mapping to the screen.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QMenu* menu = contextMenuAt(position)) menu->popup(list_->viewport()->mapToGlobal(position));
    });
    // The keyboard's current row stays in view, as the list would keep it scrolling on its own.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, scroller,
            [this, scroller, rowsArea](const QModelIndex& current) {
                if (!current.isValid()) return;
                const QRect row = list_->visualRect(current);
                // visualRect() works in the list's viewport, while the scroller needs a point in
                // rowsArea, hence the mapping. ensureVisible() then takes the row's centre with
                // half its height as margin: a 48 pixel row centred at y 200 asks for 176 to 224
                // to be in view.
                const QPoint centre = list_->viewport()->mapTo(rowsArea, row.center());
                scroller->ensureVisible(centre.x(), centre.y(), 0, row.height() / 2);
            });
    rowsColumn->addWidget(list_);
    emptyNote_ = new QLabel(rowsArea);
    emptyNote_->setObjectName("schemeListEmpty");
    emptyNote_->setTextFormat(Qt::PlainText);
    emptyNote_->setAlignment(Qt::AlignCenter);
    emptyNote_->setForegroundRole(QPalette::PlaceholderText);
    emptyNote_->setContentsMargins(Margins::page);
    rowsColumn->addWidget(emptyNote_);
    unreadable_ = new UnreadableFilesSection(rowsArea);
    unreadable_->setFiles(page_.model().unreadable());
    rowsColumn->addWidget(unreadable_);
    rowsColumn->addStretch(1);
    scroller->setWidget(rowsArea);
    column->addWidget(scroller, 1);
    return content;
}

// A spontaneous hide comes from the window system, as when the window is minimised, and the page
// stays in use then. After any other hide publish_ is gone and nothing here sets it again, so a
// page hidden that way must not be reused.
void SchemeListView::hideEvent(QHideEvent* event) {
    // The window hides a page it has left before deleting it: from then on the menus belong to the next page.
    if (!event->spontaneous()) publish_ = nullptr;
    QWidget::hideEvent(event);
}

void SchemeListView::showConnection() {
    const bool connected = page_.isConnected();
    stack_->setCurrentWidget(connected ? content_ : static_cast<QWidget*>(connect_));
    tools_->setVisible(connected);
    if (!connected) {
        // Nothing of the connected page stays up without it.
        if (renameDialog_) renameDialog_->reject();
        if (importer_) importer_->reject();
    }
    showActions();
}

void SchemeListView::showRows() {
    rows_->setRows(page_.visibleRows());
    // The list's size hint depends on the number of rows, so the layout has to be told to ask for
    // it again. Otherwise the list could keep its old height and cut off new rows or leave a gap.
    list_->updateGeometry();
    // An empty list would be a blank strip: the page says why there is nothing instead.
    const QString empty = text(page_.emptyText());
    emptyNote_->setText(empty);
    emptyNote_->setVisible(!empty.isEmpty());
    list_->setVisible(empty.isEmpty());
    showSelection();
}

// The list highlights the page's selection while the search shows it.
void SchemeListView::showSelection() {
    // Marks the changes below as the view's own, so selectionEdited() ignores them and clearing
    // the highlight of a filtered-out row doesn't clear the page's selection. The rollback resets
    // the flag on the early return as well.
    const QScopedValueRollback showing(showingSelection_, true);
    const auto& selection = page_.selection();
    const int row = selection ? rows_->rowOf(*selection) : -1;
    if (row < 0) {
        list_->selectionModel()->clearSelection();
        return;
    }
    // A row that is already selected is left alone, so the keyboard's current row doesn't move for
    // nothing.
    if (!list_->selectionModel()->isRowSelected(row))
        list_->selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::ClearAndSelect);
}

// A row hidden by the search stays the page's selection; only the user's own click takes it away.
void SchemeListView::selectionEdited() {
    if (showingSelection_) return;
    // The selected row is turned into its file at once, since a row number holds only until the
    // next setRows().
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        page_.setSelection(std::nullopt);
    else
        page_.setSelection(rows_->row(selected.front().row()).fileURL);
}

void SchemeListView::showActions() {
    const bool selected = page_.hasSelectedScheme();
    edit_->setEnabled(selected);
    delete_->setEnabled(selected);
    // publish_ can be empty, at the latest once hideEvent() has dropped it.
    if (publish_) publish_(page_.workspaceActions());
}

QDialog* SchemeListView::sheet() const {
    return sheet_;
}

QDialog* SchemeListView::renameDialog() const {
    return renameDialog_;
}

QFileDialog* SchemeListView::importer() const {
    return importer_;
}

// Gives null when the position hits no row or the page offers no actions for that scheme.
// Otherwise the caller gets a menu that deletes itself on closing.
QMenu* SchemeListView::contextMenuAt(const QPoint& position) {
    const QModelIndex index = list_->indexAt(position);
    if (!index.isValid()) return nullptr;
    const auto actions = page_.rowActions(rows_->row(index.row()).fileURL);
    return actions ? makeSchemeRowMenu(*actions, list_) : nullptr;
}

// One sheet at a time, identified by its mode: a new identity replaces the sheet, the same one keeps it.
void SchemeListView::showEditor() {
    // Without an id an open sheet is closed, with a new id it is closed and another opened, and
    // with the same id it stays up with its edits.
    const auto id = page_.editorID();
    if (sheet_ && (!id || *id != sheetID_)) {
        QDialog* old = sheet_;
        // Clearing sheet_ and disconnecting come before reject(). Otherwise the old sheet's
        // finished signal would call editorClosed() while the page has already moved on to the
        // next editor.
        sheet_ = nullptr;
        old->disconnect(this);
        old->reject();
    }
    if (!id || sheet_) return;
    auto& model = page_.model();
    // The type held by the mode variant picks the sheet: the font editor for a font mode, the
    // colour editor for the other. Dereferencing editorMode() relies on a mode being set whenever
    // editorID() gives an id.
    QDialog* opened = std::visit(
        [&](const auto& mode) -> QDialog* {
            using Mode = std::decay_t<decltype(mode)>;
            if constexpr (std::is_same_v<Mode, FontSchemeEditor::Mode>)
                return FontSchemeEditorSheet::open(this, mode, librarySaveAction(model, mode));
            else
                return ColorSchemeEditorSheet::open(this, mode, librarySaveAction(model, mode));
        },
        *page_.editorMode());
    sheet_ = opened;
    sheetID_ = *id;
    connect(opened, &QDialog::finished, this, [this, opened] {
        // Only the sheet on record may report its closing, so the captured pointer is compared
        // first and a signal from a replaced sheet is ignored.
        if (sheet_ != opened) return;
        sheet_ = nullptr;
        page_.editorClosed();
    });
}

// The page's renaming state decides: when set, it opens a dialog unless one is already up, which
// keeps the text typed there; when unset, it rejects the open one.
void SchemeListView::showRename() {
    const auto& renaming = page_.renaming();
    if (!renaming) {
        if (renameDialog_) renameDialog_->reject();
        return;
    }
    if (renameDialog_) return;
    renameDialog_ = openRenameDialog(this, text(page_.newName()),
                                     {.edited = [this](const QString& name) { page_.setNewName(name.toStdString()); },
                                      .confirmed =
                                          [this] {
                                              page_.renameScheme();
                                              page_.renameClosed();
                                          },
                                      .closed = [this] { page_.renameClosed(); }});
}

// Runs on each change of the page's importer flag, so it returns when the flag is down or a picker
// is already up. The page learns that the picker has ended through importerClosed(), after a
// choice and after a cancel alike.
void SchemeListView::showImporter() {
    if (!page_.showsImporter() || importer_) return;
    auto* dialog = new QFileDialog(this, "Import", QString(), "XML files (*.xml)");
    importer_ = dialog;
    dialog->setObjectName("schemeImporter");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        if (!file.isEmpty()) page_.importFile(Path(file.toStdString()));
    });
    connect(dialog, &QFileDialog::finished, this, [this] { page_.importerClosed(); });
    dialog->open();
}

}  // namespace TavolinWidgets
