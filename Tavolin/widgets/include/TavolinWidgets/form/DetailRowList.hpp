#pragma once
// The rows of a form section (a DetailRowModel) drawn as a grouped form draws
// them: leading texts on the left, trailing texts on the right, a hairline
// between rows. It is as tall as its rows, so the page around it scrolls, and
// every text is drawn as plain text. Ctrl+C or the context menu copies the
// selected row's text, and the tooltip shows a shortened text whole, as plain text too.
#include <QListView>

namespace Tavolin {
class DetailRowModel;
}

namespace TavolinWidgets {

class DetailRowList : public QListView {
    Q_OBJECT

public:
    explicit DetailRowList(Tavolin::DetailRowModel* model, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The text a copy takes from the selected row; empty when there is none.
    QString selectedCopyText() const;
    /// The tooltip of a row: its text (the copy text, else the title) as rich text that shows it literally.
    QString toolTipAt(const QModelIndex& index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void copySelected();
    int contentHeight() const;
};

}  // namespace TavolinWidgets
