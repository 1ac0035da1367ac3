/*
 * A centred column of symbol, title, optional description and buttons, held in the middle by a
 * stretch at each end.
 */
#include <TavolinWidgets/form/UnavailableView.hpp>

#include "../PlainLabel.hpp"

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

constexpr int symbolSide = 44;

}  // namespace

UnavailableView::UnavailableView(std::string_view symbol, QLabel* title, const QString& description, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setSpacing(10);
    column_->addStretch(1);
    column_->addWidget(tintedSymbolLabel(symbol, symbolSide, palette().color(QPalette::PlaceholderText), this), 0,
                       Qt::AlignHCenter);
    title->setParent(this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // Read after setParent, so the font the title inherits from this view is the one made 1.3
    // times larger.
    title->setFont(FormStyle::scaledFont(*title, 1.3, QFont::Bold));
    column_->addWidget(title);
    if (!description.isEmpty()) {
        description_ = wrappedLabel(description, this);
        description_->setAlignment(Qt::AlignCenter);
        description_->setForegroundRole(QPalette::PlaceholderText);
        column_->addWidget(description_);
    }
    column_->addStretch(1);
}

void UnavailableView::addButton(QPushButton* button, int spacing) {
    button->setParent(this);
    // Before the closing stretch, so the column stays centred.
    const int end = column_->count() - 1;
    if (spacing > 0) column_->insertSpacing(end, spacing);
    // Counts anew because the spacing moved the stretch on: with four items, end is 3, the spacing
    // goes in at 3, the count becomes 5 and the button goes in at 4, still before the stretch.
    column_->insertWidget(column_->count() - 1, button, 0, Qt::AlignHCenter);
}

void UnavailableView::setDescriptionWidth(int width) {
    if (!description_) return;
    description_->setFixedWidth(width);
    // The height of a wrapped label depends on its width; this minimum leaves room for its lines
    // at the fixed one.
    description_->setMinimumHeight(description_->heightForWidth(width));
    column_->setAlignment(description_, Qt::AlignHCenter);
}

}  // namespace TavolinWidgets
