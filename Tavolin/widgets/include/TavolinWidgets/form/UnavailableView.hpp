#pragma once
// The content-unavailable look of an empty page: a symbol, a bold title and a
// description, centred in a column between stretches, with the page's actions
// below them.
#include <QWidget>

#include <string_view>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace TavolinWidgets {

class UnavailableView : public QWidget {
public:
    /// Takes `title`, so that its owner may change its text later. No
    /// description line when `description` is empty.
    UnavailableView(std::string_view symbol, QLabel* title, const QString& description, QWidget* parent = nullptr);

    /// Adds `button` centred below what is there, `spacing` points further down.
    void addButton(QPushButton* button, int spacing = 0);
    /// Gives the description a fixed width, centred, with the height its wrapped lines need.
    void setDescriptionWidth(int width);

private:
    QVBoxLayout* column_ = nullptr;
    QLabel* description_ = nullptr;
};

}  // namespace TavolinWidgets
