#pragma once
// One section of a grouped form: a header above a rounded card, the card's
// rows, and a footer of explanation below. Pages build it from a FormSection
// value, or fill the card with widgets of their own (labelled rows, controls).
#include <QWidget>

#include <Tavolin/form/FormSection.hpp>

class QColor;
class QLabel;
class QVBoxLayout;

namespace Tavolin {
class DetailRowModel;
}

namespace TavolinWidgets {

class FormSectionBox : public QWidget {
    Q_OBJECT

public:
    /// An empty section; the header and footer are hidden while empty.
    explicit FormSectionBox(QWidget* parent = nullptr);
    /// The section's header, footer, note and rows (in a DetailRowList over its own model).
    explicit FormSectionBox(const Tavolin::FormSection& section, QWidget* parent = nullptr);

    void setHeader(const QString& header);
    /// A control at the trailing end of the header row (a menu, say); the box owns it.
    void setHeaderAccessory(QWidget* accessory);
    void setFooter(const QString& footer);
    /// The footer's text colour; secondary unless set.
    void setFooterColor(const QColor& color);
    /// Adds a widget to the card, under the ones added before.
    void addRow(QWidget* row);
    /// The model of the section's rows; null for a section built without a FormSection.
    Tavolin::DetailRowModel* rowModel() const { return rows_; }

private:
    QLabel* header_ = nullptr;
    QLabel* footer_ = nullptr;
    QWidget* card_ = nullptr;
    QVBoxLayout* cardLayout_ = nullptr;
    Tavolin::DetailRowModel* rows_ = nullptr;
};

}  // namespace TavolinWidgets
