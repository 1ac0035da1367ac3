#pragma once
// The "Theme Fonts" and "Theme Colors" pages: while no themes folder is
// connected the connect view; else the page header, the restart notice, the
// list of schemes (font rows with their faces, colour rows with twelve
// swatches) and the files that could not be read. A bar above holds the
// search field and, once connected, "New … Scheme", "Edit…", "Delete" and
// "More". The page opens the scheme editor as a sheet, the rename dialog and
// the importer. What it shows and does is Tavolin::SchemeListPage.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <Tavolin/library/SchemeListPage.hpp>

class QDialog;
class QFileDialog;
class QLineEdit;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace TavolinWidgets {

class LibraryConnectView;
class RestartNoticeBanner;
class UnreadableFilesSection;
class SchemeRowsModel;

class SchemeListView : public QWidget {
    Q_OBJECT

public:
    /// `publish` receives the page's Library menu actions whenever what they act on changes.
    SchemeListView(Tavolin::SchemeListPage::Kind kind, Tavolin::LibraryModel& model, Tavolin::CommandRelay& relay,
                   Tavolin::SchemeListServices services,
                   std::function<void(std::optional<Tavolin::WorkspaceActions>)> publish, QWidget* parent = nullptr);
    ~SchemeListView() override;

    Tavolin::SchemeListPage& page() { return page_; }
    QListView* list() const { return list_; }
    QLineEdit* searchField() const { return search_; }
    LibraryConnectView* connectView() const { return connect_; }
    RestartNoticeBanner* banner() const { return banner_; }
    UnreadableFilesSection* unreadableSection() const { return unreadable_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QWidget* moreButton() const { return more_; }
    /// The editor sheet, the rename dialog and the importer while they are up.
    QDialog* sheet() const;
    QDialog* renameDialog() const;
    QFileDialog* importer() const;
    /// The context menu of the row under `position` (in the list's viewport); null over no row.
    QMenu* contextMenuAt(const QPoint& position);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildBar();
    QWidget* buildContent();
    void showConnection();
    void showRows();
    void showSelection();
    void selectionEdited();
    void showActions();
    void showEditor();
    void showRename();
    void showImporter();

    Tavolin::SchemeListPage page_;
    SchemeRowsModel* rows_ = nullptr;
    std::function<void(std::optional<Tavolin::WorkspaceActions>)> publish_;

    QLineEdit* search_ = nullptr;
    QWidget* tools_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QWidget* more_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    LibraryConnectView* connect_ = nullptr;
    QWidget* content_ = nullptr;
    RestartNoticeBanner* banner_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* emptyNote_ = nullptr;
    UnreadableFilesSection* unreadable_ = nullptr;
    QPointer<QDialog> sheet_;
    std::string sheetID_;
    bool showingSelection_ = false;
    QPointer<QDialog> renameDialog_;
    QPointer<QFileDialog> importer_;
};

/// The two pages by their own names: one view serves both, its kind given at creation.
using FontSchemesListView = SchemeListView;
using ColorSchemesListView = SchemeListView;

}  // namespace TavolinWidgets
