#pragma once
// The "My Themes" page: the empty state, or the header, the restart notice and
// the list of brand themes (name, accent swatches, heading fonts) with the
// search field and toolbar above it, a context menu, and the design editor
// sheet. The page's commands reach the menus through `publishActions`.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <Tavolin/studio/StudioPage.hpp>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QUndoStack;

namespace TavolinWidgets {

class StudioDesignEditor;
class RestartNoticeBanner;

class StudioView : public QWidget {
    Q_OBJECT

public:
    StudioView(Tavolin::StudioModel& studio, Tavolin::LibraryModel& library, Tavolin::CommandRelay& relay,
               QUndoStack* undoStack, std::function<void(std::optional<Tavolin::WorkspaceActions>)> publishActions,
               QWidget* parent = nullptr);

    Tavolin::StudioPage& page() { return page_; }
    QLineEdit* searchField() const { return search_; }
    QListWidget* list() const { return list_; }
    QWidget* emptyState() const { return empty_; }
    QPushButton* createButton() const { return create_; }
    QToolButton* toolButton(const char* title) const;
    /// The editor sheet while it is open.
    StudioDesignEditor* editor() const;
    /// The context menu of a row, as a right click would show it (empty when the row names no design).
    QMenu* contextMenu(const Themes::ThemeID& id);

private:
    QWidget* makeEmptyState();
    QWidget* makeContent();
    QWidget* makeToolbar();
    void showContent();
    void fillList();
    void selectionEdited();
    void showSelectedRows();
    void updateCommands();
    void showEditor();

    Tavolin::StudioPage page_;
    std::function<void(std::optional<Tavolin::WorkspaceActions>)> publishActions_;
    QLineEdit* search_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    QPushButton* create_ = nullptr;
    QListWidget* list_ = nullptr;
    RestartNoticeBanner* banner_ = nullptr;
    std::vector<std::pair<const char*, QToolButton*>> tools_;
    QPointer<StudioDesignEditor> editor_;
    bool fillingList_ = false;
};

}  // namespace TavolinWidgets
