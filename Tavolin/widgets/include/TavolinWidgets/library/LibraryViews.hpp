#pragma once
// The small views both library pages use: the connect view shown while no
// themes folder is connected, the restart notice, the "More" menu, the
// section of unreadable scheme files, a scheme row's context menu and the
// page header. Texts and items come from Tavolin::LibraryViews.
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/library/LibraryViews.hpp>
#include <TavolinWidgets/form/UnavailableView.hpp>

class QFileDialog;
class QMenu;
class QVBoxLayout;

namespace TavolinWidgets {

/// Asks for the Office themes folder: "Choose Folder…" opens a folder picker
/// at the model's suggested folder (else the home folder); the folder picked
/// is connected without waiting. A cancelled picker does nothing.
class LibraryConnectView : public UnavailableView {
    Q_OBJECT

public:
    explicit LibraryConnectView(Tavolin::LibraryModel& model, QWidget* parent = nullptr);

    /// The open folder picker, if any.
    QFileDialog* picker() const;
    /// Whether the picker is up (the button asked for it and it has not closed).
    bool showsPicker() const { return !picker_.isNull(); }
    /// "Choose Folder…".
    void choose();

private:
    Tavolin::LibraryModel& model_;
    QPointer<QFileDialog> picker_;
};

/// "Restart PowerPoint to see the changes in its menus." on a pale yellow band.
class RestartNoticeBanner : public QWidget {
    Q_OBJECT

public:
    explicit RestartNoticeBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// "More": "Import…" and "Show Backups in File Manager".
class LibraryExtrasMenu : public QToolButton {
    Q_OBJECT

public:
    /// `showImporter` asks the page for its importer; `reveal` shows a folder in the file manager.
    LibraryExtrasMenu(std::function<void()> showImporter, std::function<void(const std::filesystem::path&)> reveal,
                      QWidget* parent = nullptr);
};

/// "Files that could not be read": one row per file, its name with a warning
/// sign, and why in the tooltip. Hidden while the list is empty.
class UnreadableFilesSection : public QWidget {
    Q_OBJECT

public:
    explicit UnreadableFilesSection(QWidget* parent = nullptr);

    void setFiles(const std::vector<Themes::UnreadableSchemeFile>& files);
    /// The rows' labels, in order.
    QList<QWidget*> rows() const { return rows_; }

private:
    QVBoxLayout* layout_ = nullptr;
    QList<QWidget*> rows_;
};

/// A scheme row's context menu; it deletes itself when closed.
QMenu* makeSchemeRowMenu(const Tavolin::LibraryViews::SchemeRowActions& actions, QWidget* parent);

/// The page's large symbol beside its title and subtitle.
class LibraryPageHeader : public QWidget {
    Q_OBJECT

public:
    explicit LibraryPageHeader(const Tavolin::LibraryViews::PageHeader& header, QWidget* parent = nullptr);
};

}  // namespace TavolinWidgets
