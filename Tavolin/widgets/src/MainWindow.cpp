#include <TavolinWidgets/MainWindow.hpp>

#include <TavolinWidgets/CommandMenu.hpp>
#include <TavolinWidgets/ElidedLabel.hpp>
#include <TavolinWidgets/PageFactory.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/collection/AssetLibraryView.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/repair/BulkTypographyView.hpp>

#include "GroupedRebuild.hpp"
#include "UIText.hpp"

#include <Tavolin/AboutTavolin.hpp>
#include <Tavolin/AppCommands.hpp>
#include <Tavolin/DesktopFiles.hpp>

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFrame>
#include <QDropEvent>
#include <QGridLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace TavolinWidgets {

namespace {

using namespace Tavolin;

constexpr int selectionRole = Qt::UserRole;
constexpr int statusIconSize = 14;

QTreeWidgetItem* rowItem(SidebarSelection selection) {
    auto* item = new QTreeWidgetItem({text(title(selection))});
    item->setIcon(0, symbolIcon(symbol(selection)));
    item->setData(0, selectionRole, static_cast<int>(selection));
    return item;
}

// Keeps a see-through overlay's mask to its one child's place: as the overlay comes and goes only
// that place is drawn again, not the whole page under it.
class MaskToChild : public QObject {
public:
    MaskToChild(QWidget& overlay, QWidget& child) : QObject(&overlay), overlay_(overlay) {
        child.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            overlay_.setMask(static_cast<QWidget*>(watched)->geometry());
        return false;
    }

private:
    QWidget& overlay_;
};

QTreeWidgetItem* headerItem(const std::string& heading) {
    auto* item = new QTreeWidgetItem({text(heading)});
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    return item;
}

// Qt's save panel, held to one file type as the platform's panel is: a name typed with another
// presentation's extension gets the copy's own in its place, and one with none or with a dot of its
// own ("Budget v2.1") gets it added. A file without an extension is hidden by every presentation
// filter, this app's open panel included, and a macro-enabled deck or a template named ".pptx" is
// one PowerPoint refuses to open. A folder's name still opens the folder (Qt's own default suffix
// would turn "Decks" into a file "Decks.pptx", so it is not used).
class SavePanel : public QFileDialog {
public:
    SavePanel(QWidget* parent, const QString& caption, const QString& start, const QString& filter, QString extension)
        : QFileDialog(parent, caption, start, filter), extension_(std::move(extension)) {}

protected:
    void accept() override {
        auto* name = findChild<QLineEdit*>("fileNameEdit");
        if (name && !extension_.isEmpty()) name->setText(withOwnExtension(name->text()));
        QFileDialog::accept();
    }

private:
    QString withOwnExtension(const QString& typed) const {
        if (typed.trimmed().isEmpty() || QFileInfo(directory().filePath(typed)).isDir()) return typed;
        const QString suffix = QFileInfo(typed).suffix();
        if (suffix.compare(extension_, Qt::CaseInsensitive) == 0) return typed;
        const bool presentation = std::any_of(
            PresentationSource::presentationExtensions.begin(), PresentationSource::presentationExtensions.end(),
            [&](std::string_view known) { return suffix.compare(text(std::string(known)), Qt::CaseInsensitive) == 0; });
        if (presentation) return typed.chopped(suffix.size()) + extension_;
        return typed.endsWith('.') ? typed + extension_ : typed + '.' + extension_;
    }

    QString extension_;
};

}  // namespace

MainWindow::MainWindow(TavolinApp& app, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      content_(app.libraryModel(), app.inspectorModel(), app.repairModel(), app.studioModel(), app.commandRelay()) {
    setObjectName("main");
    setWindowTitle(ContentView::windowTitle);
    setWindowIcon(applicationIcon());
    resize(ContentView::defaultWidth, ContentView::defaultHeight);
    const QByteArray placement = app_.windowGeometry();
    if (!placement.isEmpty()) restoreGeometry(placement);
    setAcceptDrops(true);
    undoStack_ = new QUndoStack(this);
    undoAction_ = undoStack_->createUndoAction(this, "Undo");
    undoAction_->setShortcuts(QKeySequence::Undo);
    redoAction_ = undoStack_->createRedoAction(this, "Redo");
    redoAction_->setShortcuts(QKeySequence::Redo);
    // Steps made for another presentation would do nothing; they leave with it.
    connect(&app.repairModel(), &RepairModel::documentIDChanged, undoStack_, &QUndoStack::clear);

    auto* split = new QSplitter(this);
    split->setChildrenCollapsible(false);
    split->addWidget(buildSidebar());
    split->addWidget(buildPageArea());
    split->setStretchFactor(1, 1);
    split->setSizes({225, ContentView::defaultWidth - 225});
    setCentralWidget(split);

    content_.chooseDestination = [this](const std::string& suggested) { return chooseSaveDestination(suggested); };
    app_.assetLibrary().setExportPanel(
        [this](const ExportRequest& request) { return chooseExportDestination(request); });

    auto& relay = app_.commandRelay();
    auto& inspector = app_.inspectorModel();
    connect(&relay, &CommandRelay::selectionChanged, this, [this] {
        if (app_.inspectorModel().isAnnouncing())
            selectionPending_ = true;
        else
            showSelection();
    });
    connect(&relay, &CommandRelay::documentOpenChanged, this, &MainWindow::rebuildMenus);
    connect(&relay, &CommandRelay::editorChanged, this, &MainWindow::showSheet);
    auto& source = content_.source();
    connect(&source, &PresentationSource::showsImporterChanged, this, [this] {
        if (content_.source().showsImporter()) chooseFileToOpen();
    });
    connect(&source, &PresentationSource::confirmDiscardChanged, this, &MainWindow::askToDiscard);
    connect(&source, &PresentationSource::quitConfirmed, this, [this] {
        quitConfirmed_ = true;
        close();
    });
    // The page is built anew once an open's results or a close have all been announced.
    new GroupedRebuild(inspector, {&InspectorModel::inventoryChanged}, this, [this] {
        rebuildSidebar();
        updateStatusLine();
        updateDocumentBar();
    });
    connect(&inspector, &InspectorModel::announcementsEnded, this, [this] {
        if (selectionPending_) showSelection();
    });
    connect(&inspector, &InspectorModel::isLoadingChanged, this, &MainWindow::updateStatusLine);
    connect(&inspector, &InspectorModel::isAuditingChanged, this, &MainWindow::updateStatusLine);
    connect(&inspector, &InspectorModel::isLoadingChanged, this, [this] {
        const bool loading = app_.inspectorModel().isLoading();
        loadingOverlay_->setVisible(loading);
        // The thread waits for the open: the pages that show its results read their symbols now.
        if (loading) prepareSymbolIcons(*this);
    });
    connect(&inspector, &InspectorModel::loadingURLChanged, this, &MainWindow::updateStatusLine);
    // Escape gives up an open still running.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancel, &QShortcut::activated, this, [this] {
        if (content_.isOpening()) closePresentation();
    });
    connect(&inspector, &InspectorModel::urlChanged, this, &MainWindow::updateDocumentBar);
    connect(&content_, &ContentView::alertsChanged, this, &MainWindow::showNextAlert, Qt::QueuedConnection);

    buildToolBar();
    rebuildMenus();
    rebuildSidebar();
    updateStatusLine();
    showSelection();
}

// Saved as the window goes, however the run ends; a window never shown has no place of its own to keep.
MainWindow::~MainWindow() {
    if (startedUp_) app_.rememberWindowGeometry(saveGeometry());
}

// The presentation's own two buttons: "Close Presentation" only while one is open.
void MainWindow::buildToolBar() {
    QToolBar* bar = addToolBar("Presentation");
    bar->setObjectName("presentationToolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    closeAction_ = bar->addAction(symbolIcon("xmark.circle"), "Close Presentation");
    connect(closeAction_, &QAction::triggered, this, [this] { app_.commandRelay().requestClose(); });
    QAction* open = bar->addAction(symbolIcon("folder"), "Open Presentation\u2026");
    connect(open, &QAction::triggered, this, [this] { content_.source().showImporter(); });
    closeAction_->setVisible(content_.canClose());
}

QWidget* MainWindow::buildSidebar() {
    auto* column = new QWidget(this);
    column->setMinimumWidth(205);
    column->setMaximumWidth(280);
    auto* layout = Layouts::column(column);
    sidebar_ = new QTreeWidget(column);
    sidebar_->setObjectName("sidebar");
    sidebar_->setHeaderHidden(true);
    sidebar_->setRootIsDecorated(false);
    layout->addWidget(sidebar_, 1);
    auto* status = Layouts::row(nullptr, Spacing::standard, {12, 8, 12, 4});
    statusIcon_ = new QLabel(column);
    status->addWidget(statusIcon_, 0, Qt::AlignTop);
    statusLine_ = new QLabel(column);
    statusLine_->setObjectName("statusLine");
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setWordWrap(true);  // a long file name being opened wraps instead of widening the column
    statusLine_->setForegroundRole(QPalette::PlaceholderText);
    status->addWidget(statusLine_, 1);
    layout->addLayout(status);
    progress_ = new QProgressBar(column);
    progress_->setObjectName("openProgress");
    progress_->setRange(0, 0);  // indeterminate: an open does not know how far it has come
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(8);
    progress_->hide();
    auto* progressRow = Layouts::row(nullptr, Spacing::standard, {12, 0, 12, 8});
    progressRow->addWidget(progress_);
    layout->addLayout(progressRow);

    connect(sidebar_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (fillingSidebar_) return;
        const auto items = sidebar_->selectedItems();
        if (items.isEmpty()) return;
        const QVariant value = items.front()->data(0, selectionRole);
        if (value.isValid()) app_.commandRelay().setSelection(static_cast<SidebarSelection>(value.toInt()));
    });
    // Sections stay open; only the "Office Library" group folds.
    connect(sidebar_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!item->parent()) sidebar_->expandItem(item);
    });
    return column;
}

QWidget* MainWindow::buildPageArea() {
    auto* area = new QWidget(this);
    area->setMinimumWidth(640);
    pageLayout_ = Layouts::column(area, Spacing::flush);

    documentBar_ = new QWidget(area);
    documentBar_->setObjectName("documentBar");
    documentBar_->setAutoFillBackground(true);
    documentBar_->setBackgroundRole(QPalette::AlternateBase);
    auto* bar = Layouts::row(documentBar_, Spacing::standard, Margins::pageSides(10, 10));
    auto* icon = new QLabel(documentBar_);
    icon->setPixmap(symbolIcon("doc.richtext").pixmap(16, 16));
    bar->addWidget(icon);
    documentName_ = new ElidedLabel(documentBar_);
    documentName_->setObjectName("documentName");
    bar->addWidget(documentName_, 1);
    auto* unchanged = new QLabel("Original stays unchanged", documentBar_);
    unchanged->setForegroundRole(QPalette::PlaceholderText);
    bar->addWidget(unchanged);
    pageLayout_->addWidget(documentBar_);

    // The page and, over it while an open runs, the loading overlay.
    auto* stack = new QWidget(area);
    auto* layers = new QStackedLayout(stack);
    layers->setStackingMode(QStackedLayout::StackAll);
    pageHolder_ = new QWidget(stack);
    pageHolderLayout_ = Layouts::column(pageHolder_);
    layers->addWidget(pageHolder_);
    loadingOverlay_ = buildLoadingOverlay(stack);
    layers->addWidget(loadingOverlay_);
    layers->setCurrentWidget(loadingOverlay_);
    loadingOverlay_->setVisible(app_.inspectorModel().isLoading());
    pageLayout_->addWidget(stack, 1);
    return area;
}

// An indeterminate progress bar on a rounded card, centred over the page; clicks pass through to it.
QWidget* MainWindow::buildLoadingOverlay(QWidget* parent) {
    auto* overlay = new QWidget(parent);
    overlay->setObjectName("loadingOverlay");
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* centre = new QGridLayout(overlay);
    auto* card = new QFrame(overlay);
    card->setObjectName("loadingCard");
    card->setAutoFillBackground(true);
    card->setBackgroundRole(QPalette::Window);
    card->setFrameShape(QFrame::StyledPanel);
    auto* cardLayout = Layouts::column(card, Spacing::standard, Margins::page);
    auto* bar = new QProgressBar(card);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    cardLayout->addWidget(bar);
    centre->addWidget(card, 0, 0, Qt::AlignCenter);
    new MaskToChild(*overlay, *card);
    return overlay;
}

void MainWindow::rebuildSidebar() {
    fillingSidebar_ = true;
    sidebar_->clear();
    for (const auto& section : content_.sidebar()) {
        QTreeWidgetItem* parent = nullptr;
        if (!section.title.empty()) {
            parent = headerItem(section.title);
            sidebar_->addTopLevelItem(parent);
        }
        for (auto selection : section.rows) {
            if (parent)
                parent->addChild(rowItem(selection));
            else
                sidebar_->addTopLevelItem(rowItem(selection));
        }
        if (parent) parent->setExpanded(true);
        if (!section.groupTitle.empty() && parent) {
            auto* group = new QTreeWidgetItem({text(section.groupTitle)});
            group->setFlags(Qt::ItemIsEnabled);
            group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            for (auto selection : section.groupRows) group->addChild(rowItem(selection));
            parent->addChild(group);
            group->setExpanded(false);
        }
    }
    fillingSidebar_ = false;
    showSelection();
}

void MainWindow::showSelection() {
    selectionPending_ = false;
    const auto highlighted = content_.highlightedRow();
    fillingSidebar_ = true;
    sidebar_->clearSelection();
    for (QTreeWidgetItemIterator it(sidebar_); *it; ++it) {
        const QVariant value = (*it)->data(0, selectionRole);
        if (highlighted && value.isValid() && value.toInt() == static_cast<int>(*highlighted)) {
            (*it)->setSelected(true);
            sidebar_->setCurrentItem(*it);
        }
    }
    fillingSidebar_ = false;

    const SidebarSelection shown = content_.page();
    if (page_) {
        // The old page may be running the click that moved the window on, so it goes later;
        // until then it no longer follows the inspection it would rebuild itself for unseen.
        pageHolderLayout_->removeWidget(page_);
        page_->hide();
        auto& inspector = app_.inspectorModel();
        for (QObject* part : page_->findChildren<QObject*>()) disconnect(&inspector, nullptr, part, nullptr);
        page_->deleteLater();
    }
    const PageContext context{app_, [this](auto actions) { publishActions(std::move(actions)); },
                              [this](const std::string& name) { return chooseSaveDestination(name); }, undoStack_};
    if (shown == SidebarSelection::assets) {
        page_ = buildAssetsPage();  // its list and detail side scroll on their own
    } else if (shown == SidebarSelection::libraryFonts || shown == SidebarSelection::libraryColors ||
               shown == SidebarSelection::studioThemes) {
        page_ = makePage(shown, context);  // these lists scroll on their own
    } else {
        // Every page scrolls, so a long page never makes the window taller than the screen.
        auto* scroller = new QScrollArea(this);
        scroller->setObjectName("pageScroller");
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidget(makePage(shown, context));
        page_ = scroller;
    }
    pageHolderLayout_->addWidget(page_, 1);
    content_.pageAppeared(shown);
    updateDocumentBar();
}

// "Inspect Template" opens through the window's one way of opening, which asks "Discard changes?" first.
QWidget* MainWindow::buildAssetsPage() {
    publishActions(std::nullopt);
    AssetLibraryPageServices services{
        .reveal = [](const std::filesystem::path& file) { DesktopFiles::reveal(file); },
        .inspect = [this](const std::filesystem::path& file) { content_.source().request(file); },
    };
    return new AssetLibraryView(app_.assetLibrary(), app_.commandRelay(), std::move(services),
                                [this](auto actions) { publishActions(std::move(actions)); });
}

void MainWindow::publishActions(std::optional<WorkspaceActions> actions) {
    const bool hadActions = focusedActions_.has_value();
    focusedActions_ = std::move(actions);
    if (hadActions || focusedActions_) rebuildMenus();
}

void MainWindow::rebuildMenus() {
    // clear() only detaches the menus; the one whose item is running this goes on the next turn.
    for (QAction* menu : menuBar()->actions())
        if (menu->menu()) menu->menu()->deleteLater();
    menuBar()->clear();
    const TavolinCommands commands(app_.commandRelay(), focusedActions_);
    for (const auto& section : commands.menus()) fillMenu(*menuBar()->addMenu(literal(section.title)), section.items);
    addDesktopMenuItems();
}

// What the desktop expects of every app: File > Quit, Edit > Undo and Redo, and Help > About.
void MainWindow::addDesktopMenuItems() {
    QMenu* file = menuBar()->actions().front()->menu();
    auto* edit = new QMenu("Edit", menuBar());
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    menuBar()->insertMenu(menuBar()->actions().value(1), edit);
    file->addSeparator();
    QAction* quit = file->addAction(symbolIcon("power"), "Quit");
    quit->setShortcuts(QKeySequence::Quit);
    if (quit->shortcuts().isEmpty()) quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu("Help");
    QAction* about = help->addAction(symbolIcon("info.circle"), text(AboutTavolin::title));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::showAbout() {
    auto* box = new QMessageBox(this);
    box->setObjectName("aboutBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(text(AboutTavolin::title));
    box->setTextFormat(Qt::PlainText);
    box->setIconPixmap(applicationIcon().pixmap(64, 64));
    box->setText("Tavolin " + text(AboutTavolin::version()));
    box->setInformativeText(text(AboutTavolin::summary) + "\n\nBuilt on:\n" + text(AboutTavolin::creditLines()));
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void MainWindow::updateDocumentBar() {
    documentBar_->setVisible(content_.showsDocumentBar());
    documentName_->setFullText(text(content_.documentBarTitle()));
}

void MainWindow::updateStatusLine() {
    statusLine_->setText(text(content_.statusText()));
    statusIcon_->setPixmap(symbolIcon(content_.statusSymbol()).pixmap(statusIconSize, statusIconSize));
    const bool busy = content_.isBusy();
    progress_->setVisible(busy);
    if (busy)
        setCursor(Qt::BusyCursor);  // busy, yet Escape still answers
    else
        unsetCursor();
    if (closeAction_) closeAction_->setVisible(content_.canClose());
}

void MainWindow::showNextAlert() {
    if (alert_) {
        followShownAlert();
        return;
    }
    const auto alert = content_.currentAlert();
    if (!alert) return;
    shownAlertOrder_ = alert->order;
    const auto icon = alert->isInformation ? QMessageBox::Information : QMessageBox::Warning;
    alert_ = new QMessageBox(icon, text(alert->title), text(alert->message), QMessageBox::Ok, this);
    alert_->setObjectName("alert");
    alert_->setTextFormat(Qt::PlainText);
    alert_->setWindowModality(Qt::WindowModal);
    connect(alert_, &QMessageBox::finished, this, [this, order = alert->order] {
        alert_->deleteLater();
        alert_ = nullptr;
        content_.dismissAlert(order);
        QTimer::singleShot(0, this, &MainWindow::showNextAlert);
    });
    alert_->open();
}

// OK clears whatever message is current, so the alert must show that one: a new
// message replaces the text, and a message cleared elsewhere takes the alert down.
void MainWindow::followShownAlert() {
    const auto shown = content_.alert(shownAlertOrder_);
    if (!shown) {
        alert_->reject();
        return;
    }
    alert_->setText(text(shown->message));
}

void MainWindow::showSheet() {
    auto& relay = app_.commandRelay();
    const auto editor = relay.editor();
    if (!editor) {
        if (sheet_) sheet_->reject();
        return;
    }
    if (sheet_) return;
    sheet_ = new BulkTypographyView(
        *editor, content_.bulkSheetDraft(),
        {app_.repairModel(), app_.libraryModel(), app_.inspectorModel(), relay, undoStack_, app_.settingsFile()}, this);
    connect(sheet_, &QDialog::finished, this, [this, &relay] {
        sheet_->deleteLater();
        sheet_ = nullptr;
        relay.setEditor(std::nullopt);
        relay.setSourceFont(std::nullopt);
    });
    sheet_->open();
}

// The save panel: the suggested name, its own file type (or the four presentation types) and
// the reassurance that the original stays as it is.
std::optional<std::filesystem::path> MainWindow::chooseSaveDestination(const std::string& suggestedName) {
    QStringList patterns;
    const auto types = RepairModel::saveFileTypes(suggestedName);
    for (const auto& type : types) patterns << "*." + text(type);
    const auto folder = app_.lastUsedFolder();
    // The copy's own extension, spelt as the suggestion spells it.
    const QString extension =
        types.size() == 1 ? text(std::filesystem::path(suggestedName).extension().string().substr(1)) : QString();
    SavePanel panel(this, "Save Repaired Copy", text((folder / suggestedName).string()),
                    "Presentations (" + patterns.join(' ') + ")", extension);
    panel.setObjectName("savePanel");
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.selectFile(text(suggestedName));
    // The desktop's own panel where it has one, as for opening; Qt's panel carries the reassurance too.
    auto* message = new QLabel(RepairModel::savePanelMessage, &panel);
    message->setWordWrap(true);
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout())) grid->addWidget(message, grid->rowCount(), 0, 1, -1);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    const std::filesystem::path chosen(panel.selectedFiles().front().toStdString());
    app_.rememberFolderOf(chosen);
    return chosen;
}

// The export panel of the template collection: the asset's name, and only its own file type.
std::optional<std::filesystem::path> MainWindow::chooseExportDestination(const ExportRequest& request) {
    const auto folder = app_.lastUsedFolder();
    QFileDialog panel(this, "Export Copy", text((folder / request.fileName).string()),
                      text(request.kind) + " (*." + text(request.extension) + ")");
    panel.setObjectName("exportPanel");
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setDefaultSuffix(text(request.extension));
    panel.selectFile(text(request.fileName));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    const std::filesystem::path chosen(panel.selectedFiles().front().toStdString());
    app_.rememberFolderOf(chosen);
    return chosen;
}

void MainWindow::chooseFileToOpen() {
    if (openPanel_) return;  // one panel at a time; a second request finds it up
    QStringList patterns;
    for (const auto extension : PresentationSource::presentationExtensions) patterns << "*." + text(extension);
    auto* dialog = new QFileDialog(this, "Open Presentation", text(app_.lastUsedFolder().string()),
                                   "Presentations (" + patterns.join(' ') + ")");
    openPanel_ = dialog;
    dialog->setObjectName("openPanel");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { openPresentation(file.toStdString()); });
    connect(dialog, &QFileDialog::finished, this, [this] {
        openPanel_ = nullptr;  // closed now, deleted later: the next request gets a new panel
        content_.source().importerClosed();
    });
    dialog->open();
}

void MainWindow::openPresentation(const std::filesystem::path& file) {
    app_.rememberFolderOf(file);
    content_.source().request(file);
}

// "Discard changes?": Discard carries the pending open or close out, anything else keeps editing.
void MainWindow::askToDiscard() {
    auto& source = content_.source();
    if (!source.confirmDiscard() || discardQuestion_) return;
    auto* question = new QMessageBox(QMessageBox::Question, "Tavolin", PresentationSource::discardQuestion,
                                     QMessageBox::NoButton, this);
    discardQuestion_ = question;
    question->setObjectName("discardQuestion");
    question->setTextFormat(Qt::PlainText);
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* discard = question->addButton(PresentationSource::discardAction, QMessageBox::DestructiveRole);
    QPushButton* keep = question->addButton(PresentationSource::keepEditingAction, QMessageBox::RejectRole);
    question->setDefaultButton(keep);
    question->setEscapeButton(keep);
    connect(question, &QMessageBox::finished, this, [this, question, discard] {
        discardQuestion_ = nullptr;
        if (question->clickedButton() == discard)
            content_.source().discard();
        else
            content_.source().keepEditing();
    });
    question->open();
}

void MainWindow::closePresentation() {
    content_.source().request(std::nullopt);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (startedUp_) return;
    startedUp_ = true;
    QTimer::singleShot(0, this, [this] {
        app_.startUp();
        app_.libraryModel().restore();
    });
    // The busy symbol's picture takes milliseconds to read; read now, it is not read as an open
    // starts, when the thread has the most to do.
    QTimer::singleShot(0, this, [] { symbolIcon(ContentView::busySymbol).pixmap(statusIconSize, statusIconSize); });
}

// File > Quit, its shortcut and the window's close button all arrive here; unsaved repair
// choices are asked about first, and the window stays open until "Discard".
void MainWindow::closeEvent(QCloseEvent* event) {
    if (quitConfirmed_ || content_.source().mayQuit()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && PresentationSource::presentationIn(event->mimeData()->urls()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (event->mimeData() && content_.source().drop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace TavolinWidgets
