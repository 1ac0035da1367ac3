#pragma once
// Rows that open onto their occurrence places (an OccurrenceTreeModel) drawn
// as rows of a grouped form: a title with a caption line under it and a
// count, a warning or "×N" at the trailing edge; the places indented under
// their row, the "more not shown" line last. Every text is drawn as plain text.
//
// Fitted to its rows (the audit's short lists), it is as tall as the rows
// shown and grows as rows open, so the page around it scrolls. Otherwise (the
// font list, possibly thousands of rows) it is as tall as its rows only while
// they are few, and beyond that fills what the page gives it and scrolls by
// itself; fitsNow() says which, and sizingChanged() when that changes.
#include <QTreeView>

namespace Tavolin {
class OccurrenceTreeModel;
}

namespace TavolinWidgets {

class OccurrenceTree : public QTreeView {
    Q_OBJECT

public:
    OccurrenceTree(Tavolin::OccurrenceTreeModel* model, bool fitsRows, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool fitsNow() const { return fitsNow_; }

Q_SIGNALS:
    void sizingChanged(bool fits);

private:
    void refit();
    /// The height of the rows shown, counted no further than `limit`.
    int rowsHeight(int limit) const;

    bool fitsRows_ = false;
    bool fitsNow_ = false;
};

/// The places of one occurrence key, as the fonts and audit pages open them under a row: the
/// rows' own tree draws them (Tavolin::placesList gives their texts), so the two are one view.
using OccurrencePlacesView = OccurrenceTree;

}  // namespace TavolinWidgets
