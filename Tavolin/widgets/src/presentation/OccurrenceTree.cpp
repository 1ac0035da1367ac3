/*
 * Shows occurrences as a tree whose rows are drawn by a delegate and whose height follows its
 * visible rows. The delegate reads texts and row kind from the model's roles, and its sizeHint has
 * to agree with what paint lays out. Expanding, collapsing or resetting the model leads to refit,
 * which sums those row heights and either fixes the widget at that height or lets it scroll. The
 * mode chosen is kept in fitsNow_, which the size hints read.
 */
#include <TavolinWidgets/presentation/OccurrenceTree.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>

#include <Tavolin/presentation/OccurrenceTreeModel.hpp>

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <limits>

namespace TavolinWidgets {

namespace {

using Tavolin::OccurrenceTreeModel;
using RowKind = OccurrenceTreeModel::RowKind;

constexpr int verticalPadding = 7;
constexpr int trailingPadding = 14;
constexpr int lineGap = 2;
constexpr int warningIcon = 14;

RowKind kindOf(const QModelIndex& index) {
    return static_cast<RowKind>(index.data(OccurrenceTreeModel::kindRole).toInt());
}

// Draws the complete row itself without calling the base class, so the selection tint below is the
// only state shown. Fonts and colors come from the view rather than the option; the view is also
// the delegate's parent.
class OccurrenceRowDelegate : public QStyledItemDelegate {
public:
    explicit OccurrenceRowDelegate(QWidget* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QFontMetrics body(view_->font()), caption(FormStyle::captionFont(*view_));
        // The height is one line, plus a gap and a caption line if there is a caption, plus the
        // padding. With line spacings of 16 and 13, a row with a caption is 16 + 2 + 13 + 14 = 45
        // pixels high.
        int height = kindOf(index) == RowKind::moreLine ? caption.lineSpacing() : body.lineSpacing();
        if (!index.data(OccurrenceTreeModel::captionRole).toString().isEmpty())
            height += lineGap + caption.lineSpacing();
        return {100, height + 2 * verticalPadding};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Every way out has to restore the painter, the early return for the "more" line included,
        // or this row's font and pen would leak into the next.
        painter->save();
        if (option.state & QStyle::State_Selected) {
            QColor highlight = view_->palette().color(QPalette::Highlight);
            highlight.setAlphaF(0.18);
            painter->fillRect(option.rect, highlight);
        }
        const QFont body = view_->font(), caption = FormStyle::captionFont(*view_);
        const QFontMetrics bodyMetrics(body), captionMetrics(caption);
        const QColor primary = view_->palette().color(QPalette::Text);
        const QColor secondary = FormStyle::secondaryColor(*view_);
        // There is no left padding, since the tree has already indented the rect for the row's
        // level.
        const QRect inner = option.rect.adjusted(0, verticalPadding, -trailingPadding, -verticalPadding);

        if (kindOf(index) == RowKind::moreLine) {
            painter->setFont(caption);
            painter->setPen(secondary);
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
            painter->restore();
            return;
        }

        // The trailing edge first, so the leading texts take what it leaves.
        int right = inner.right();
        const QString count = index.data(OccurrenceTreeModel::countRole).toString();
        if (!count.isEmpty()) {
            painter->setFont(body);
            painter->setPen(secondary);
            const int width = bodyMetrics.horizontalAdvance(count);
            // QRect's right edge is inclusive, hence the extra pixel: with right at 300 and a text
            // 20 wide, the rect runs from 280 to 300.
            painter->drawText(QRect(right - width, inner.top(), width + 1, inner.height()),
                              Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
            // Without a count, right stays put and the warning moves to the edge. In the example
            // it becomes 300 - 20 - 12 = 268.
            right -= width + 12;
        }
        const QString warning = index.data(OccurrenceTreeModel::warningRole).toString();
        if (!warning.isEmpty()) {
            painter->setFont(caption);
            painter->setPen(FormStyle::warningColor());
            const int width = captionMetrics.horizontalAdvance(warning);
            painter->drawText(QRect(right - width, inner.top(), width + 1, inner.height()),
                              Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, warning);
            // Now right is the icon's left edge, with 4 pixels between icon and text. From 268, a
            // warning 60 wide starts at 208 and its icon at 190; the titles then end 12 further
            // left, at 178.
            right -= width + 4 + warningIcon;
            const QPixmap icon = symbolIcon("exclamationmark.triangle").pixmap(warningIcon, warningIcon);
            painter->drawPixmap(right, inner.center().y() - warningIcon / 2, icon);
            right -= 12;
        }

        // The floor keeps the width positive when the trailing texts take up a narrow row.
        const int width = std::max(right - inner.left(), 10);
        const QString captionText = index.data(OccurrenceTreeModel::captionRole).toString();
        int y = inner.top();
        painter->setFont(body);
        painter->setPen(index.data(OccurrenceTreeModel::secondaryTitleRole).toBool() ? secondary : primary);
        painter->drawText(QRect(inner.left(), y, width, bodyMetrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          bodyMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, width));
        if (!captionText.isEmpty()) {
            // The same step as in sizeHint, so the caption ends within the padding.
            y += bodyMetrics.lineSpacing() + lineGap;
            painter->setFont(caption);
            painter->setPen(secondary);
            painter->drawText(QRect(inner.left(), y, width, captionMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              captionMetrics.elidedText(captionText, Qt::ElideRight, width));
        }
        painter->restore();
    }

private:
    QWidget* view_;
};

}  // namespace

OccurrenceTree::OccurrenceTree(OccurrenceTreeModel* model, bool fitsRows, QWidget* parent)
    : QTreeView(parent), fitsRows_(fitsRows) {
    setModel(model);
    setItemDelegate(new OccurrenceRowDelegate(this));
    header()->hide();
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideMiddle);
    setAnimated(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Rows with a caption are taller than others; with uniform heights the view would apply one
    // row's height to all of them.
    setUniformRowHeights(false);
    for (auto signal : {&QTreeView::expanded, &QTreeView::collapsed})
        connect(this, signal, this, &OccurrenceTree::refit);
    connect(model, &QAbstractItemModel::modelReset, this, &OccurrenceTree::refit);
    // Rows set on the model before the tree was built sent their reset unheard, so they are
    // measured here.
    refit();
}

// Walks the visible rows, as indexBelow skips the children of collapsed ones. It stops once the
// sum passes the limit, so a long list isn't measured to its end, and a result above the limit
// means just "too tall". With rows of 30 and a limit of 1600 it stops after the 54th, at 1620.
int OccurrenceTree::rowsHeight(int limit) const {
    int height = 2 * frameWidth();
    for (QModelIndex index = model()->index(0, 0); index.isValid() && height <= limit; index = indexBelow(index))
        height += indexRowSizeHint(index);
    return height;
}

void OccurrenceTree::refit() {
    // A list taller than this scrolls by itself rather than making the page that tall.
    constexpr int scrollingHeight = 1600;
    const int height = rowsHeight(fitsRows_ ? std::numeric_limits<int>::max() : scrollingHeight);
    const bool fits = fitsRows_ || height <= scrollingHeight;
    if (fits) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(height);
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // setFixedHeight pins both the minimum and the maximum, so both have to be released here,
        // or a tree that once fitted would keep its old height.
        setMinimumHeight(120);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    updateGeometry();
    // The signal tells of a change of mode, not of each new height. The field is set first, so
    // receivers already get the new size hints.
    if (fits != fitsNow_) {
        fitsNow_ = fits;
        Q_EMIT sizingChanged(fits);
    }
}

QSize OccurrenceTree::sizeHint() const {
    // While the rows fit, height() is the value refit fixed.
    return {QTreeView::sizeHint().width(), fitsNow_ ? height() : 400};
}

QSize OccurrenceTree::minimumSizeHint() const {
    return {120, fitsNow_ ? height() : 120};
}

}  // namespace TavolinWidgets
