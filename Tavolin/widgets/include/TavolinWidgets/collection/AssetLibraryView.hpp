#pragma once
// The "Templates & Themes" page: header, filter bar, the collection's list
// beside the selected asset's detail pane (or the empty and no-results
// states), the status bar, and the page's dialogs: the file picker, the import
// review, "Rename", the Trash confirmation and the error alert. What it shows
// and does is Tavolin::AssetLibraryPage; the widgets draw it and pass input on.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <Tavolin/collection/AssetLibraryPage.hpp>
#include <Tavolin/collection/AssetRowModel.hpp>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace TavolinWidgets {

class AssetDetailPane;

class AssetLibraryView : public QWidget {
    Q_OBJECT

public:
    /// `publish` receives the page's menu actions whenever what they act on changes.
    AssetLibraryView(Tavolin::AssetLibraryModel& model, Tavolin::CommandRelay& relay,
                     Tavolin::AssetLibraryPageServices services,
                     std::function<void(std::optional<Tavolin::WorkspaceActions>)> publish, QWidget* parent = nullptr);

    Tavolin::AssetLibraryPage& page() { return page_; }
    QListView* list() const { return list_; }
    /// The context menu of the row under `position` (in the list's viewport); null over no row.
    QMenu* contextMenuAt(const QPoint& position);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFilterBar();
    QWidget* buildEmptyState();
    QWidget* buildNoResults();
    QWidget* buildSplit();
    QWidget* buildStatusBar();
    void showContent();
    void showSelection();
    void selectionEdited();
    void followWorking();
    void showPicker();
    void showReview();
    void showRename();
    void showTrashQuestion();
    void showError();

    Tavolin::AssetLibraryPage page_;
    Tavolin::AssetRowModel rows_;
    std::function<void(std::optional<Tavolin::WorkspaceActions>)> publish_;

    QPushButton* importButton_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* kind_ = nullptr;
    QPushButton* favoritesOnly_ = nullptr;
    QComboBox* sort_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QWidget* noResults_ = nullptr;
    QLabel* noResultsTitle_ = nullptr;
    QWidget* split_ = nullptr;
    QListView* list_ = nullptr;
    QStackedWidget* detailSide_ = nullptr;
    AssetDetailPane* detail_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* progress_ = nullptr;
    QPointer<QDialog> picker_;
    QPointer<QDialog> review_;
    QPointer<QDialog> renameDialog_;
    QPointer<QMessageBox> trashQuestion_;
    QPointer<QMessageBox> errorAlert_;
    bool showingSelection_ = false;
};

}  // namespace TavolinWidgets
