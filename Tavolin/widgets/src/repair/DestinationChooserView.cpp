#include <TavolinWidgets/repair/DestinationChooserView.hpp>

#include <TavolinWidgets/ElidedLabel.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include "../UIText.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TavolinWidgets {

namespace {

using namespace Tavolin;

// A row reads like a list row: the title, and for an installed family its sample on the right.
class DestinationRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

        const QRect area = option.rect.adjusted(padding, 0, -padding, 0);
        const QString family = index.data(DestinationListModel::sampleFamilyRole).toString();
        int sampleWidth = 0;
        painter->save();
        if (!family.isEmpty()) {
            const QFont sample = sampleFont(family);
            const QFontMetrics metrics(sample);
            sampleWidth = metrics.horizontalAdvance(DestinationChooser::sampleText) + padding;
            painter->setFont(sample);
            painter->setPen(option.state & QStyle::State_Selected
                                ? option.palette.color(QPalette::HighlightedText)
                                : (widget ? FormStyle::secondaryColor(*widget) : option.palette.color(QPalette::Mid)));
            painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, DestinationChooser::sampleText);
        }
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect titleArea = area.adjusted(0, 0, -sampleWidth, 0);
        const QString title = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, titleArea.width());
        painter->drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        int height = option.fontMetrics.height();
        const QString family = index.data(DestinationListModel::sampleFamilyRole).toString();
        if (!family.isEmpty()) height = std::max(height, sampleHeight(sampleFont(family)));
        // No width of its own: the list gives every row its viewport's width, which narrows when the
        // scroll bar comes in. A row as wide as the list was before that stuck out under the bar, the
        // sample at its right end cut off, with a sideways scroll bar to reach it.
        return {1, height + 8};
    }

private:
    static constexpr int padding = 6;

    // The sample's line as drawn: a family without "\u3042" draws it in a fallback font that may stand
    // taller than the family itself, and the row must hold both.
    static int sampleHeight(const QFont& font) {
        QTextLayout layout(DestinationChooser::sampleText, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const int lineHeight = static_cast<int>(std::ceil(line.height()));
        return std::max(lineHeight, QFontMetrics(font).boundingRect(DestinationChooser::sampleText).height());
    }

    static QFont sampleFont(const QString& family) {
        QFont font(family);
        font.setPointSize(DestinationChooser::sampleFontSize);
        return font;
    }
};

}  // namespace

DestinationChooserView::DestinationChooserView(BulkTypography& model, QWidget* parent)
    : QDialog(parent), model_(model), selectionID_(model.target() ? model.target()->id : std::string()) {
    setObjectName("destinationChooser");
    setWindowModality(Qt::WindowModal);
    setFixedSize(DestinationChooser::width, DestinationChooser::height);
    const std::string label = model.target() ? model.target()->label : std::string();
    setWindowTitle(literal(label));

    auto* layout = new QVBoxLayout(this);
    // A long font name as the heading is shortened, not cut off at the chooser's fixed width.
    auto* heading = new ElidedLabel(this);
    heading->setObjectName("chooserHeading");
    heading->setFont(FormStyle::headlineFont(*this));
    heading->setFullText(text(label));
    layout->addWidget(heading);

    search_ = new QLineEdit(this);
    search_->setObjectName("chooserSearch");
    search_->setPlaceholderText(DestinationChooser::searchPlaceholder);
    search_->setClearButtonEnabled(true);
    search_->setText(text(model.query()));
    layout->addWidget(search_);

    list_ = new QListView(this);
    list_->setObjectName("chooserList");
    list_->setModel(&rows_);
    list_->setItemDelegate(new DestinationRowDelegate(list_));
    list_->setUniformItemSizes(false);
    list_->setResizeMode(QListView::Adjust);  // rows follow the viewport's width as the scroll bar comes and goes
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(list_, 1);

    auto* bottom = Layouts::row(nullptr);
    bottom->addStretch(1);
    auto* cancel = new QPushButton(BulkTypography::cancelTitle, this);
    cancel->setObjectName("chooserCancel");
    cancel->setAutoDefault(false);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    rows_.setRows(model.chooserRows());
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& query) { model_.setQuery(query.toStdString()); });
    connect(&model_, &BulkTypography::queryChanged, this, [this] { rows_.setRows(model_.chooserRows()); });
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { press(index.row()); });
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { press(index.row()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Escape and Cancel close the chooser; a pressed row has already closed it.
    connect(this, &QDialog::rejected, this, [this] {
        if (model_.target() && model_.target()->id == selectionID_) model_.cancelChooser();
    });
    search_->setFocus();
}

void DestinationChooserView::press(int index) {
    if (index < 0 || index >= rows_.rowCount() || !model_.target() || model_.target()->id != selectionID_) return;
    const auto cells = model_.target()->cells;
    const auto destination = rows_.row(index).destination;
    model_.assign(destination, cells);
}

}  // namespace TavolinWidgets
