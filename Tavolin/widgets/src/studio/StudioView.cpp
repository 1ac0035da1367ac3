/*
 * Shows the user's theme designs as a searchable list with a toolbar and context menus, or an
 * invitation to create one when there are none. State lives in page_: gestures call it, and its
 * signals drive the view, contentChanged to showContent, queryChanged to fillList,
 * selectionChanged to updateCommands and editingChanged to showEditor. Refilling the list disturbs
 * its selection, so fillList raises fillingList_ to stop selectionEdited from writing that back to
 * the page. Toolbar, stack and list must exist before the first showContent, which uses them all.
 */
#include <TavolinWidgets/studio/StudioView.hpp>

#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/form/UnavailableView.hpp>
#include <TavolinWidgets/library/LibraryViews.hpp>
#include <TavolinWidgets/studio/StudioDesignEditor.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>

#include "../UIText.hpp"
#include "../PlainLabel.hpp"

#include <Tavolin/library/SchemeSupport.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using Tavolin::StudioPage;
using Themes::ThemeColorSlot;
using Themes::ThemeDesign;
using Themes::ThemeID;

namespace {

// Holds the design's raw id as a string on each list item. Handlers rebuild a ThemeID from it
// instead of using the row number, which changes as the search filters the list.
constexpr int idRole = Qt::UserRole + 1;
/// The text role a row's label has while its row is not selected.
constexpr const char* restingRole = "restingRole";

/// The six accents of a design, 12 by 12, 3 apart.
class AccentSwatches : public QWidget {
public:
    // The colours are converted once and never updated: fillList builds new rows, swatches
    // included, whenever the designs are shown afresh.
    AccentSwatches(const Themes::ThemeColorScheme& colors, QWidget* parent) : QWidget(parent) {
        constexpr ThemeColorSlot accents[] = {ThemeColorSlot::accent1, ThemeColorSlot::accent2,
                                              ThemeColorSlot::accent3, ThemeColorSlot::accent4,
                                              ThemeColorSlot::accent5, ThemeColorSlot::accent6};
        for (const auto slot : accents) colors_.push_back(Tavolin::qColor(Tavolin::displayBytes(colors[slot])));
        // Six sides and the five gaps between them: 6 * 12 + 5 * 3 = 87 wide, 12 high.
        setFixedSize(6 * side + 5 * spacing, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (std::size_t index = 0; index < colors_.size(); ++index) {
            painter.setBrush(colors_[index]);
            // Each square starts 15 after the one before: index 0 at 0, index 2 at 30, index 5 at
            // 75, which ends at 87, exactly the fixed width.
            painter.drawRoundedRect(QRectF(static_cast<double>(index) * (side + spacing), 0, side, side), 2, 2);
        }
    }

private:
    static constexpr int side = 12;
    static constexpr int spacing = 3;
    std::vector<QColor> colors_;
};

// Builds the widget for one list row: the name above, swatches and font summary below. Each label
// records its unselected palette role in the restingRole property, which showSelectedRows reads
// back; a label added without it would read as 0, which is WindowText.
QWidget* designRow(const ThemeDesign& design, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* column = Layouts::column(row, 4, {8, 4, 8, 4});
    auto* name = new QLabel(text(design.name), row);
    name->setObjectName("designName");
    // A QLabel guesses the format by default, so a design name containing markup would be rendered
    // as rich text instead of shown as typed.
    name->setTextFormat(Qt::PlainText);
    QFont medium = name->font();
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    name->setProperty(restingRole, QPalette::WindowText);
    column->addWidget(name);
    // Made without a parent because the row widget already has its column layout; addLayout below
    // hands this one over to that column.
    auto* line = Layouts::row(nullptr, 8);
    line->addWidget(new AccentSwatches(design.colors, row), 0, Qt::AlignVCenter);
    auto* fonts = new QLabel(text(StudioPage::fontSummary(design)), row);
    fonts->setObjectName("fontSummary");
    fonts->setTextFormat(Qt::PlainText);
    fonts->setFont(FormStyle::captionFont(*fonts));
    fonts->setForegroundRole(QPalette::PlaceholderText);
    fonts->setProperty(restingRole, QPalette::PlaceholderText);
    line->addWidget(fonts, 1, Qt::AlignVCenter);
    column->addLayout(line);
    // Rows are drawn on the list's selection colour, so their labels must not fill a background of their own.
    row->setAttribute(Qt::WA_TranslucentBackground);
    return row;
}

}  // namespace

StudioView::StudioView(Tavolin::StudioModel& studio, Tavolin::LibraryModel& library, Tavolin::CommandRelay& relay,
                       QUndoStack* undoStack,
                       std::function<void(std::optional<Tavolin::WorkspaceActions>)> publishActions, QWidget* parent)
    : QWidget(parent), page_(studio, library, relay, undoStack), publishActions_(std::move(publishActions)) {
    setObjectName(text(rawValue(Tavolin::SidebarSelection::studioThemes)));
    auto* column = Layouts::column(this, Spacing::flush);

    auto* top = new QWidget(this);
    auto* topRow = Layouts::row(top, Spacing::standard, Margins::pageSides(16, 8));
    auto* title = wrappedLabel(StudioPage::title, top);
    title->setFont(FormStyle::scaledFont(*title, 1.6, QFont::Bold));
    topRow->addWidget(title);
    topRow->addStretch(1);
    toolbar_ = makeToolbar();
    topRow->addWidget(toolbar_);
    search_ = new QLineEdit(top);
    search_->setObjectName("studioSearch");
    search_->setPlaceholderText(StudioPage::searchPrompt);
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(200);
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { page_.setQuery(typed.toStdString()); });
    topRow->addWidget(search_);
    column->addWidget(top);

    stack_ = new QStackedWidget(this);
    // The order fixes the stack's indices, which showContent relies on: 0 is the empty state, 1
    // the list.
    stack_->addWidget(makeEmptyState());
    stack_->addWidget(makeContent());
    column->addWidget(stack_, 1);

    connect(&page_, &StudioPage::contentChanged, this, &StudioView::showContent);
    connect(&page_, &StudioPage::queryChanged, this, &StudioView::fillList);
    connect(&page_, &StudioPage::selectionChanged, this, &StudioView::updateCommands);
    connect(&page_, &StudioPage::editingChanged, this, &StudioView::showEditor);
    showContent();
    // A New Theme chosen in the menus before this page existed is answered once the window holds the
    // page: a sheet opened now would have no window to sit on and would float in a corner of the screen.
    QTimer::singleShot(0, this, [this] { page_.takeCreationRequest(); });
}

StudioDesignEditor* StudioView::editor() const {
    return editor_;
}

// Compares the text of the titles, not their addresses, and returns null for a title makeToolbar
// did not register. Callers here use the result unchecked, so any title they pass must be in
// makeToolbar's table.
QToolButton* StudioView::toolButton(const char* title) const {
    for (const auto& [name, button] : tools_)
        if (std::string_view(name) == title) return button;
    return nullptr;
}

QWidget* StudioView::makeToolbar() {
    auto* bar = new QWidget(this);
    auto* row = Layouts::row(bar, 4, {0, 0, 8, 0});
    const std::pair<const char*, const char*> buttons[] = {{StudioPage::newAction, "plus"},
                                                           {StudioPage::editAction, "pencil"},
                                                           {StudioPage::installAction, "square.and.arrow.up"},
                                                           {StudioPage::deleteAction, "trash"}};
    for (const auto& [title, symbol] : buttons) {
        auto* button = new QToolButton(bar);
        button->setIcon(symbolIcon(symbol));
        button->setText(literal(title));
        button->setToolTip(literal(title));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        row->addWidget(button);
        // The buttons must be registered before the connections below, which look them up by
        // title.
        tools_.emplace_back(title, button);
    }
    connect(toolButton(StudioPage::newAction), &QToolButton::clicked, this, [this] { page_.createDesign(); });
    connect(toolButton(StudioPage::editAction), &QToolButton::clicked, this, [this] {
        // The selection is read at the click, not when the button is made, and the click does
        // nothing if no design is selected by then.
        if (auto selected = page_.selectedDesign()) page_.edit(selected->id);
    });
    connect(toolButton(StudioPage::installAction), &QToolButton::clicked, this, [this] {
        if (auto selected = page_.selectedDesign()) page_.install(selected->id);
    });
    connect(toolButton(StudioPage::deleteAction), &QToolButton::clicked, this, [this] {
        if (auto selected = page_.selectedDesign()) page_.deleteDesign(selected->id);
    });
    return bar;
}

QWidget* StudioView::makeEmptyState() {
    auto* view = new UnavailableView(StudioPage::symbol, plainLabel(StudioPage::emptyTitle, nullptr),
                                     StudioPage::emptyDescription, this);
    empty_ = view;
    empty_->setObjectName("studioEmpty");
    create_ = new QPushButton(literal(StudioPage::createAction), empty_);
    create_->setObjectName("createTheme");
    create_->setDefault(true);
    connect(create_, &QPushButton::clicked, this, [this] { page_.createDesign(); });
    view->addButton(create_);
    return empty_;
}

QWidget* StudioView::makeContent() {
    auto* content = new QWidget(this);
    auto* column = Layouts::column(content, Spacing::flush);
    column->addWidget(
        new LibraryPageHeader({StudioPage::headerTitle, StudioPage::headerSubtitle, StudioPage::symbol}, content));
    banner_ = new RestartNoticeBanner(content);
    column->addWidget(banner_);
    list_ = new QListWidget(content);
    list_->setObjectName("designList");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setFrameShape(QFrame::NoFrame);
    connect(list_, &QListWidget::itemSelectionChanged, this, &StudioView::selectionEdited);
    // Activation is the platform's gesture for opening an item, such as a double click or Enter.
    // It edits the item's own id, whatever the page holds as its selection.
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { page_.edit(ThemeID(item->data(idRole).toString().toStdString())); });
    connect(list_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QListWidgetItem* item = list_->itemAt(at);
        // itemAt gives null below the last row, where there is no design to act on.
        if (!item) return;
        QMenu* menu = contextMenu(ThemeID(item->data(idRole).toString().toStdString()));
        // The position arrives in the viewport's coordinates, as for any scroll area, so the
        // viewport and not the list maps it to the screen.
        if (!menu->isEmpty()) menu->popup(list_->viewport()->mapToGlobal(at));
    });
    column->addWidget(list_, 1);
    return content;
}

// Builds the menu for one design without showing it; the caller pops it up, and it deletes itself
// on closing. An id the page no longer knows yields an empty menu, which the caller does not show.
QMenu* StudioView::contextMenu(const ThemeID& id) {
    auto* menu = new QMenu(this);
    menu->setObjectName("designMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!page_.design(id)) return menu;
    // The actions capture id by value. The caller passes a temporary ThemeID that is gone before
    // the user picks an entry, so a captured reference would dangle.
    connect(menu->addAction(literal(StudioPage::editAction)), &QAction::triggered, this,
            [this, id] { page_.edit(id); });
    connect(menu->addAction(literal(StudioPage::duplicateAction)), &QAction::triggered, this,
            [this, id] { page_.duplicate(id); });
    QAction* install = menu->addAction(literal(StudioPage::installAction));
    install->setEnabled(page_.canInstall());
    connect(install, &QAction::triggered, this, [this, id] { page_.install(id); });
    menu->addSeparator();
    connect(menu->addAction(symbolIcon("trash"), literal(StudioPage::deleteAction)), &QAction::triggered, this,
            [this, id] { page_.deleteDesign(id); });
    return menu;
}

// Chooses between the two stack pages and refreshes everything below them. The toolbar is hidden
// in the empty state, which has its own create button. The list is refilled even then, so that old
// rows go and the commands are published again.
void StudioView::showContent() {
    const bool empty = page_.showsEmptyState();
    stack_->setCurrentIndex(empty ? 0 : 1);
    toolbar_->setVisible(!empty);
    banner_->setVisible(page_.library().hasUnpropagatedChanges());
    fillList();
}

void StudioView::fillList() {
    // clear() and setSelected() below both make the list report a selection change. Without this
    // flag selectionEdited would take the clearing as the user's deselection and erase the page's
    // selection before it could be restored.
    fillingList_ = true;
    list_->clear();
    for (const auto& design : page_.filteredDesigns()) {
        auto* item = new QListWidgetItem(list_);
        item->setData(idRole, text(design.id.rawValue));
        // The visible text is in the row widget and the item has none of its own, so this is what
        // gives assistive tools a name for the row.
        item->setData(Qt::AccessibleTextRole, text(design.name));
        QWidget* row = designRow(design, list_);
        // The list does not size an item from its widget, so the height is passed on here, with 4
        // more between rows.
        item->setSizeHint(row->sizeHint() + QSize(0, 4));
        // The widget must be attached before the item is selected: setSelected leads through
        // selectionEdited to showSelectedRows, which dereferences the widget of every item in the
        // list.
        list_->setItemWidget(item, row);
        // Selection is restored by id. If the search hides the selected design, no row matches and
        // the list shows none selected, while the page keeps its selection for when the row
        // returns.
        if (page_.selection() && design.id == *page_.selection()) item->setSelected(true);
    }
    fillingList_ = false;
    showSelectedRows();
    updateCommands();
}

// Row widgets do not follow the list's selection colours on their own.
void StudioView::showSelectedRows() {
    for (int index = 0; index < list_->count(); ++index) {
        QListWidgetItem* item = list_->item(index);
        for (auto* label : list_->itemWidget(item)->findChildren<QLabel*>()) {
            // A selected row has both labels in HighlightedText. When it is deselected, the name
            // goes back to WindowText and the font summary to PlaceholderText.
            const auto resting = static_cast<QPalette::ColorRole>(label->property(restingRole).toInt());
            label->setForegroundRole(item->isSelected() ? QPalette::HighlightedText : resting);
        }
    }
}

void StudioView::selectionEdited() {
    showSelectedRows();
    // The labels are recoloured even during a refill; only the write to the page is held back.
    if (fillingList_) return;
    const auto selected = list_->selectedItems();
    // The page keeps its selection while the row is merely hidden by the search.
    if (selected.isEmpty()) {
        page_.setSelection(std::nullopt);
        return;
    }
    page_.setSelection(ThemeID(selected.front()->data(idRole).toString().toStdString()));
}

// Edit and Delete need a selected design, and Install also needs the page's consent through
// canInstall. New is left alone since it needs no selection. The workspace actions are published
// on each call, so what the receiver holds keeps step with the toolbar.
void StudioView::updateCommands() {
    const bool selected = page_.selectedDesign().has_value();
    toolButton(StudioPage::editAction)->setEnabled(selected);
    toolButton(StudioPage::deleteAction)->setEnabled(selected);
    toolButton(StudioPage::installAction)->setEnabled(selected && page_.canInstall());
    if (publishActions_) publishActions_(page_.workspaceActions());
}

// Brings the sheet in line with the page's editing state: opens one when a design is being edited
// and none is open, and closes it when editing ends.
void StudioView::showEditor() {
    const auto& design = page_.editing();
    if (!design) {
        // reject() emits finished, so the handler connected below does the tidying up here as
        // well.
        if (editor_) editor_->reject();
        return;
    }
    // A sheet already open is kept as it is, even if the page now names another design, so unsaved
    // changes in it are not thrown away.
    if (editor_) return;
    editor_ = StudioDesignEditor::open(this, *design, page_.library(),
                                       [this](const ThemeDesign& saved) { page_.saveEdited(saved); });
    // finished comes after both Save and Cancel, so one handler covers them. The pointer is
    // cleared first because setEditing can bring control back to showEditor, which would otherwise
    // call reject() on a dialog that is already closing.
    connect(editor_, &QDialog::finished, this, [this] {
        editor_ = nullptr;
        page_.setEditing(std::nullopt);
    });
}

}  // namespace TavolinWidgets
