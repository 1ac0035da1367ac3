#pragma once
// What the library pages show above their lists: a header of a large symbol
// beside a bold title and a secondary subtitle, and the yellow notice that
// PowerPoint shows library changes only after a restart.
#include <QString>
#include <QWidget>

#include <string_view>

namespace TavolinWidgets {

class LibraryPageHeader : public QWidget {
    Q_OBJECT

public:
    LibraryPageHeader(const QString& title, const QString& subtitle, std::string_view symbol,
                      QWidget* parent = nullptr);
};

class RestartNoticeBanner : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* message = "Restart PowerPoint to see the changes in its menus.";

    explicit RestartNoticeBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace TavolinWidgets
