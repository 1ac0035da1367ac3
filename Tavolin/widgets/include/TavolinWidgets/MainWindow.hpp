#pragma once
// The app's only window: the sidebar of pages, the page area with its
// document bar, the menus, the bulk typography sheet and the alerts. What it
// shows comes from ContentView; the widgets only draw it and pass input on.
#include <QMainWindow>
#include <QPointer>

#include <optional>

#include <Tavolin/ContentView.hpp>
#include <Tavolin/TavolinApp.hpp>
#include <Tavolin/WorkspaceActions.hpp>

class QAction;
class QDialog;
class QLabel;
class QMessageBox;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;
class QVBoxLayout;

namespace TavolinWidgets {

class ElidedLabel;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Tavolin::TavolinApp& app, QWidget* parent = nullptr);
    /// Remembers the window's size and place for the next run.
    ~MainWindow() override;

    /// Opens a presentation the user named, as File > Open does with the file chosen in its panel.
    void openPresentation(const std::filesystem::path& file);

    Tavolin::ContentView& content() { return content_; }
    /// The window's undo history: the bulk typography sheet's changes, undone with Edit > Undo.
    QUndoStack& undoStack() { return *undoStack_; }

    /// The shown page's Library actions (absent when it offers none); the
    /// Library menu and "Export Copy…" are enabled from them.
    void publishActions(std::optional<Tavolin::WorkspaceActions> actions);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* buildSidebar();
    void buildToolBar();
    QWidget* buildPageArea();
    void rebuildSidebar();
    void showSelection();
    void rebuildMenus();
    void addDesktopMenuItems();
    void showAbout();
    void updateDocumentBar();
    void updateStatusLine();
    void showNextAlert();
    void followShownAlert();
    void showSheet();
    void chooseFileToOpen();
    void askToDiscard();
    QWidget* buildLoadingOverlay(QWidget* parent);
    QWidget* buildAssetsPage();
    std::optional<std::filesystem::path> chooseExportDestination(const Tavolin::ExportRequest& request);
    std::optional<std::filesystem::path> chooseSaveDestination(const std::string& suggestedName);
    void closePresentation();

    Tavolin::TavolinApp& app_;
    Tavolin::ContentView content_;
    std::optional<Tavolin::WorkspaceActions> focusedActions_;
    bool startedUp_ = false;
    bool quitConfirmed_ = false;  // "Discard" was chosen on quitting: the next close goes through

    QTreeWidget* sidebar_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QAction* closeAction_ = nullptr;
    QWidget* documentBar_ = nullptr;
    ElidedLabel* documentName_ = nullptr;
    QVBoxLayout* pageLayout_ = nullptr;
    QWidget* pageHolder_ = nullptr;
    QVBoxLayout* pageHolderLayout_ = nullptr;
    QWidget* loadingOverlay_ = nullptr;
    QPointer<QDialog> openPanel_;
    QPointer<QMessageBox> discardQuestion_;
    QWidget* page_ = nullptr;
    QMessageBox* alert_ = nullptr;
    int shownAlertOrder_ = 0;
    QDialog* sheet_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    bool fillingSidebar_ = false;
    /// A selection made while an open's results are announced, shown once they all are.
    bool selectionPending_ = false;
};

}  // namespace TavolinWidgets
