#pragma once
// One of the review tab's typography site lists: at most 220 pixels high and
// scrolling, each row the value as written over its location, with the role
// menu (classify mode) or "Exclude" at the trailing edge and "Copy location"
// in its context menu. Rows are painted, never made into widgets, and only
// those that scroll into view are ever asked for.
#include <QListView>

#include <set>

#include <Tavolin/repair/ReviewTab.hpp>
#include <Tavolin/repair/SiteListModel.hpp>

namespace TavolinWidgets {

class SiteListView : public QListView {
    Q_OBJECT

public:
    static constexpr int maximumHeight = 220;

    /// Takes ownership of `model`.
    SiteListView(Tavolin::SiteListModel* model, Tavolin::ReviewTab& tab, QWidget* parent = nullptr);

    Tavolin::SiteListModel* siteModel() const { return model_; }
    /// How many distinct rows have been drawn so far.
    std::size_t builtRows() const { return built_.size(); }
    /// The trailing control's area in a row's rectangle.
    static QRect controlRect(const QRect& row, const QString& title, const QFontMetrics& metrics);
    /// The control's text for a row: the role's label, or "Exclude".
    QString controlTitle(const QModelIndex& index) const;
    /// Runs a row's control: opens the role menu at `where`, or excludes the site.
    void activateControl(const QModelIndex& index, const QPoint& where);
    /// The row's context menu; "Copy location" puts the site's location on the clipboard.
    void copyLocation(const QModelIndex& index) const;

    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Delegate;
    friend class Delegate;

    Tavolin::SiteListModel* model_;
    Tavolin::ReviewTab& tab_;
    std::set<int> built_;
};

}  // namespace TavolinWidgets
