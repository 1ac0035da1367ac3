/*
 * Shows the rows of a DetailRowModel as a list without scroll bars that is as tall as its content,
 * with titles and notes on the left and values on the right. layoutRow works out where the texts
 * of one row go, and the delegate calls it both from sizeHint and from paint, so measured and
 * drawn rows agree. Row heights depend on the viewport's width, so the list adds them up again
 * when the model resets, rows come or go, or the list is resized. Copying by key or menu goes
 * through copySelected, which reads the selection.
 */
#include <TavolinWidgets/form/DetailRowList.hpp>

#include <TavolinWidgets/form/FormStyle.hpp>

#include <Tavolin/form/DetailRowModel.hpp>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace TavolinWidgets {

namespace {

using Tavolin::DetailRowModel;

constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 9;
constexpr int lineGap = 2;
constexpr int columnGap = 16;
constexpr int valueGap = 12;

// Where the texts of one row go, worked out once for painting and sizing.
struct RowLayout {
    QStringList titleLines;
    QRect titleRect;
    QString aside;
    QPoint asideAt;
    QStringList notes;
    QString warning;
    QStringList values;
    QString valueNote;
    QRect valuesRect;
    int height = 0;
};

// A row shows at most a few lines of a text, so an enormous one (a hostile link target, say) is cut to its
// two ends before anything measures it; the middle is elided anyway.
QString measurable(const QString& text) {
    constexpr qsizetype keep = 2000;
    // 4000 characters pass unchanged; 5000 become 2000, an ellipsis and 2000, so the result has at
    // most 4001 characters.
    if (text.size() <= 2 * keep) return text;
    return text.left(keep) + QChar(0x2026) + text.right(keep);
}

// A text in at most `lines` lines of `width`, shortened in the middle of its last line when it does not fit.
QStringList wrapped(const QString& text, const QFontMetrics& metrics, int width, int lines) {
    if (lines <= 1 || metrics.horizontalAdvance(text) <= width)
        return {metrics.elidedText(text, Qt::ElideMiddle, std::max(width, 1))};
    QStringList result;
    QString rest = text;
    while (!rest.isEmpty() && result.size() + 1 < lines) {
        int fits = 0;  // characters of `rest` that fit on one line
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width) ++fits;
        // Takes one character even when the width has no room for it; with none taken, rest would
        // not shrink and the loop would not end.
        fits = std::max(fits, 1);
        result << rest.left(fits);
        rest = rest.mid(fits);
    }
    if (!rest.isEmpty()) result << metrics.elidedText(rest, Qt::ElideMiddle, std::max(width, 1));
    return result;
}

// Works out positions from the left, top and width of rect alone; its height is not used, which
// lets sizeHint pass 0 and take the height from the result. The metrics come from the body and
// caption fonts of view, so paint must draw with the same two fonts.
RowLayout layoutRow(const QModelIndex& index, const QRect& rect, const QWidget& view) {
    const QFontMetrics body(view.font());
    const QFontMetrics caption(FormStyle::captionFont(view));
    RowLayout row;
    for (const auto& value : index.data(DetailRowModel::valuesRole).toStringList()) row.values << measurable(value);
    row.valueNote = index.data(DetailRowModel::valueNoteRole).toString();
    row.aside = index.data(DetailRowModel::titleAsideRole).toString();
    row.notes = index.data(DetailRowModel::notesRole).toStringList();
    row.warning = index.data(DetailRowModel::warningRole).toString();

    const QRect inner = rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    int valuesWidth = 0;
    for (const auto& value : row.values) valuesWidth += body.horizontalAdvance(value) + valueGap;
    // The loop adds a gap after the last value too, which is taken off here: values 50 and 30 wide
    // need 50 + 12 + 30 + 12 - 12 = 92. With no values the sum is -12, and max brings it to 0 or
    // to the width of the note.
    valuesWidth =
        std::max(valuesWidth - valueGap, row.valueNote.isEmpty() ? 0 : caption.horizontalAdvance(row.valueNote));
    const int asideWidth = row.aside.isEmpty() ? 0 : caption.horizontalAdvance(row.aside) + 6;
    // The values take what a short title leaves, at least half the row; a little room beyond the
    // measured width keeps rounding from eliding a text that fits.
    const QString title = measurable(index.data(Qt::DisplayRole).toString());
    const int titleNeeds = body.horizontalAdvance(title) + asideWidth + columnGap;
    // With 300 inside, values of 92 and a title of 100 without aside, the title needs 116, the
    // limit is max(150, 184) and the values get 96, leaving 188 for the title. A title of 400
    // makes the limit 150, so long values are cut to half the row.
    valuesWidth = std::min(valuesWidth + 4, std::max(inner.width() / 2, inner.width() - titleNeeds));
    const int titleWidth = std::max(inner.width() - valuesWidth - columnGap - asideWidth, 20);

    const int lines = std::max(index.data(DetailRowModel::titleLinesRole).toInt(), 1);
    row.titleLines = wrapped(title, body, titleWidth, lines);
    int titleWidthUsed = 0;
    for (const auto& line : row.titleLines) titleWidthUsed = std::max(titleWidthUsed, body.horizontalAdvance(line) + 2);
    const int titleHeight = static_cast<int>(row.titleLines.size()) * body.lineSpacing();
    row.titleRect = QRect(inner.left(), inner.top(), titleWidth, titleHeight);
    // The aside follows the widest title line by 6, the same 6 that asideWidth reserved for it.
    row.asideAt = QPoint(inner.left() + titleWidthUsed + 6, inner.top());

    int leftHeight = titleHeight;
    for (int note = 0; note < row.notes.size(); ++note) leftHeight += lineGap + caption.lineSpacing();
    if (!row.warning.isEmpty()) leftHeight += lineGap + caption.lineSpacing();
    int rightHeight = row.values.isEmpty() ? 0 : body.lineSpacing();
    if (!row.valueNote.isEmpty()) rightHeight += lineGap + caption.lineSpacing();
    // QRect::right() is left + width - 1, so the + 1 makes the column end exactly on the inner
    // right edge.
    row.valuesRect = QRect(inner.right() - valuesWidth + 1, inner.top(), valuesWidth, rightHeight);
    row.height = std::max(leftHeight, rightHeight) + 2 * verticalPadding;
    // A one-line row keeps its title and values on one baseline; taller rows centre the shorter side.
    const int contentHeight = row.height - 2 * verticalPadding;
    row.valuesRect.moveTop(inner.top() + (contentHeight - rightHeight) / 2);
    if (leftHeight < contentHeight) {
        const int shift = (contentHeight - leftHeight) / 2;
        row.titleRect.translate(0, shift);
        row.asideAt.ry() += shift;
    }
    return row;
}

class DetailRowDelegate : public QStyledItemDelegate {
public:
    explicit DetailRowDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QRect rect(0, 0, view_->viewport()->width(), 0);
        return {rect.width(), layoutRow(index, rect, *view_).height};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const RowLayout row = layoutRow(index, option.rect, *view_);
        painter->save();
        if (option.state & QStyle::State_Selected) {
            QColor highlight = view_->palette().color(QPalette::Highlight);
            highlight.setAlphaF(0.18);
            painter->fillRect(option.rect, highlight);
        }
        const QColor primary = view_->palette().color(QPalette::Text);
        const QColor secondary = FormStyle::secondaryColor(*view_);
        const QFont body = view_->font();
        const QFont caption = FormStyle::captionFont(*view_);
        const QFontMetrics bodyMetrics(body), captionMetrics(caption);

        painter->setFont(body);
        painter->setPen(primary);
        int y = row.titleRect.top();
        for (const auto& line : row.titleLines) {
            painter->drawText(QRect(row.titleRect.left(), y, row.titleRect.width(), bodyMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += bodyMetrics.lineSpacing();
        }
        painter->setFont(caption);
        if (!row.aside.isEmpty()) {
            painter->setPen(secondary);
            painter->drawText(
                QRect(row.asideAt, QSize(captionMetrics.horizontalAdvance(row.aside) + 2, bodyMetrics.lineSpacing())),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.aside);
        }
        // Goes on from y, which the title loop left just below the last title line. The step of
        // lineGap plus one caption line must match what layoutRow adds to leftHeight, or notes and
        // warning would run out of the row.
        const auto captionLine = [&](const QString& text, const QColor& colour) {
            y += lineGap;
            painter->setPen(colour);
            painter->drawText(QRect(row.titleRect.left(), y, row.titleRect.width(), captionMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              captionMetrics.elidedText(text, Qt::ElideRight, row.titleRect.width()));
            y += captionMetrics.lineSpacing();
        };
        for (const auto& note : row.notes) captionLine(note, secondary);
        if (!row.warning.isEmpty()) captionLine(row.warning, FormStyle::warningColor());

        const bool placeholder = index.data(DetailRowModel::placeholderRole).toBool();
        painter->setFont(body);
        painter->setPen(placeholder ? secondary : primary);
        int x = row.valuesRect.left();
        const int valuesTop = row.valuesRect.top();
        for (const auto& value : row.values) {
            // Room shrinks as x moves on, so the values that come first keep their text and later
            // ones are elided to what is left, with 1 as the least width.
            const int room = row.valuesRect.right() + 1 - x;
            const QString shown = bodyMetrics.elidedText(value, Qt::ElideRight, std::max(room, 1));
            const int width = bodyMetrics.horizontalAdvance(shown);
            // A single value sits at the trailing edge; several flow from the column's start.
            const int left = row.values.size() == 1 && row.valueNote.isEmpty() ? row.valuesRect.right() + 1 - width : x;
            painter->drawText(QRect(left, valuesTop, width + 1, bodyMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
            x += width + valueGap;
        }
        if (!row.valueNote.isEmpty()) {
            painter->setFont(caption);
            painter->setPen(secondary);
            painter->drawText(QRect(row.valuesRect.left(), valuesTop + bodyMetrics.lineSpacing() + lineGap,
                                    row.valuesRect.width(), captionMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              captionMetrics.elidedText(row.valueNote, Qt::ElideMiddle, row.valuesRect.width()));
        }
        if (index.row() + 1 < index.model()->rowCount()) {
            QColor rule = view_->palette().color(QPalette::Mid);
            rule.setAlphaF(0.35);
            painter->setPen(rule);
            painter->drawLine(option.rect.left() + horizontalPadding, option.rect.bottom(), option.rect.right(),
                              option.rect.bottom());
        }
        painter->restore();
    }

private:
    QListView* view_;
};

}  // namespace

DetailRowList::DetailRowList(Tavolin::DetailRowModel* model, QWidget* parent) : QListView(parent) {
    setModel(model);
    setItemDelegate(new DetailRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setResizeMode(QListView::Adjust);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // The height is fixed to the content, since the scroll bars are off and a shorter list would
    // hide rows. The constructor also calls this once itself, because the model may already hold
    // rows, for which no signal will come.
    const auto refit = [this] {
        updateGeometry();
        setFixedHeight(contentHeight());
    };
    connect(model, &QAbstractItemModel::modelReset, this, refit);
    connect(model, &QAbstractItemModel::rowsInserted, this, refit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, refit);
    refit();
}

int DetailRowList::contentHeight() const {
    int height = 0;
    for (int row = 0; row < model()->rowCount(); ++row) height += sizeHintForRow(row);
    return height + 2 * frameWidth();
}

QSize DetailRowList::sizeHint() const {
    return {QListView::sizeHint().width(), contentHeight()};
}

QSize DetailRowList::minimumSizeHint() const {
    return {120, contentHeight()};
}

void DetailRowList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Wrapped titles take more or fewer lines at another width.
    const int height = contentHeight();
    // Setting the height sends another resize event; at the same width the sum comes out equal
    // then, so the check ends the chain.
    if (height != this->height()) setFixedHeight(height);
    doItemsLayout();
}

QString DetailRowList::selectedCopyText() const {
    const auto rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList{};
    if (rows.isEmpty()) return {};
    return rows.front().data(Tavolin::DetailRowModel::copyTextRole).toString();
}

// Gives the full text, which the row itself may show elided, and falls back on the title for a row
// without copy text.
QString DetailRowList::toolTipAt(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    QString full = index.data(Tavolin::DetailRowModel::copyTextRole).toString();
    if (full.isEmpty()) full = index.data(Qt::DisplayRole).toString();
    // A tooltip reads markup in a text that looks like it, so the file's text is escaped; a huge one is cut.
    return Qt::convertFromPlainText(measurable(full), Qt::WhiteSpaceNormal);
}

// Answers tooltip requests here with the text of the row under the mouse and gives other events to
// QListView. Off the rows the tip is empty, and one still showing is hidden.
bool DetailRowList::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(indexAt(help->pos()));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

void DetailRowList::copySelected() {
    const QString copied = selectedCopyText();
    if (!copied.isEmpty()) QGuiApplication::clipboard()->setText(copied);
}

void DetailRowList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelected();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void DetailRowList::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || index.data(Tavolin::DetailRowModel::copyTextRole).toString().isEmpty()) return;
    // Selects the clicked row first, because the Copy action runs copySelected, which reads the
    // selection and knows nothing of the click.
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    QMenu menu(this);
    connect(menu.addAction("Copy"), &QAction::triggered, this, &DetailRowList::copySelected);
    menu.exec(event->globalPos());
}

}  // namespace TavolinWidgets
