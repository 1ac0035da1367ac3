/*
 * Draws a list of sites as two-line rows, each with a push button painted at its right end, and
 * turns clicks on that button into edits through the review tab. The rows hold no widgets: the
 * delegate paints the button into a computed rectangle, and the mouse handler computes the same
 * rectangle again to find a hit. The model's mode decides what a hit does, either excluding the
 * site at once or opening a menu of roles. A context menu copies a row's location to the
 * clipboard.
 */
#include <TavolinWidgets/repair/SiteListView.hpp>

#include <Tavolin/repair/TypographyDraft.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

constexpr int margin = 10;

// Scales the point size, so a 10 pt base gives an 8.5 pt caption. Painting and size hint both use
// it, which keeps the row height in step with the drawn text.
QFont captionFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

}  // namespace

class SiteListView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(SiteListView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The delegate reaches the view through a reference, so this const method can still note
        // in built_ that the row was painted.
        view_.built_.insert(index.row());
        painter->save();
        const QRect row = option.rect;
        const QString title = view_.controlTitle(index);
        // Computed before any text is drawn, because the texts are cut to the width left over
        // beside the control.
        const QRect control = controlRect(row, title, option.fontMetrics);

        // Texts are drawn as they are: QPainter never reads markup.
        const QRect textArea(row.left() + margin, row.top() + 3, control.left() - row.left() - 2 * margin,
                             row.height() - 6);
        const QString original = index.data(SiteListModel::originalRole).toString();
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop,
                          option.fontMetrics.elidedText(original, Qt::ElideRight, textArea.width()));
        const QFont caption = captionFont(option.font);
        painter->setFont(caption);
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        const QString location = index.data(SiteListModel::locationRole).toString();
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetrics(caption).elidedText(location, Qt::ElideMiddle, textArea.width()));
        // Restored before the button is drawn, so the caption font and the placeholder pen do not
        // carry over into it.
        painter->restore();

        QStyleOptionButton button;
        button.rect = control;
        button.text = title;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette = option.palette;
        if (view_.model_->mode() == SiteListModel::Mode::classify) button.features = QStyleOptionButton::HasMenu;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, &view_);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The 12 extra pixels are 3 above, 3 below and 6 between the lines: text heights of 16 and
        // 14 give a row of 42.
        return {200, option.fontMetrics.height() + QFontMetrics(captionFont(option.font)).height() + 12};
    }

private:
    SiteListView& view_;
};

SiteListView::SiteListView(SiteListModel* model, ReviewTab& tab, QWidget* parent)
    : QListView(parent), model_(model), tab_(tab) {
    setObjectName(model->mode() == SiteListModel::Mode::classify ? "classifyList" : "changesList");
    // The view becomes the model's parent, so the model is destroyed along with it.
    model_->setParent(this);
    setModel(model_);
    setItemDelegate(new Delegate(*this));
    setUniformItemSizes(true);  // the view lays out from one row's size and asks only for the rows it draws
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMaximumHeight(maximumHeight);
}

// Asks for the height of all rows up to maximumHeight. Three rows of 42 with a 1 pixel frame give
// 128; an empty list still gets 4 pixels inside its frame.
QSize SiteListView::sizeHint() const {
    const int rowHeight = model_->rowCount() > 0 ? sizeHintForRow(0) : 0;
    const int content = rowHeight * model_->rowCount() + 2 * frameWidth();
    return {QListView::sizeHint().width(), std::min(maximumHeight, std::max(content, 2 * frameWidth() + 4))};
}

// Painting and hit testing must pass the same row, title and metrics, or clicks miss the drawn
// button. With a 400 by 42 row at the origin, a title 60 wide and metrics 16 high, the control is
// 100 by 26 at (289, 8), since QRect::right() is 399.
QRect SiteListView::controlRect(const QRect& row, const QString& title, const QFontMetrics& metrics) {
    // The control keeps its natural size: its text's width plus room for the frame and the menu arrow.
    const int width = metrics.horizontalAdvance(title) + 40;
    const int height = std::min(row.height() - 6, metrics.height() + 10);
    return {row.right() - margin - width, row.top() + (row.height() - height) / 2, width, height};
}

QString SiteListView::controlTitle(const QModelIndex& index) const {
    return model_->mode() == SiteListModel::Mode::classify ? index.data(SiteListModel::roleTitleRole).toString()
                                                           : QString(ReviewTab::excludeTitle);
}

void SiteListView::activateControl(const QModelIndex& index, const QPoint& where) {
    if (!index.isValid()) return;
    // Read once up front and captured by value in the menu actions, so a choice does not look the
    // row up again after the menu's event loop has run.
    const auto site = model_->site(index.row());
    if (model_->mode() == SiteListModel::Mode::exclude) {
        tab_.excludeSite(site);
        return;
    }
    QMenu menu(this);
    for (const auto role : {PresentationModel::TypographyRole::heading, PresentationModel::TypographyRole::body,
                            PresentationModel::TypographyRole::other})
        menu.addAction(QString::fromStdString(label(role)), this, [this, role, site] { tab_.setRole(role, site); });
    menu.exec(where);
}

void SiteListView::copyLocation(const QModelIndex& index) const {
    if (!index.isValid()) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(locationText(model_->site(index.row()))));
}

void SiteListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton &&
        controlRect(visualRect(index), controlTitle(index), fontMetrics()).contains(event->position().toPoint())) {
        // The list may be replaced by what the control starts, so nothing of this view is used afterwards.
        activateControl(index, viewport()->mapToGlobal(event->position().toPoint()));
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void SiteListView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    if (!index.isValid()) return;
    QMenu menu(this);
    menu.addAction(ReviewTab::copyLocationTitle, this, [this, index] { copyLocation(index); });
    menu.exec(event->globalPos());
}

}  // namespace TavolinWidgets
