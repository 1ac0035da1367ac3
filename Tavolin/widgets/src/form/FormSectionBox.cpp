/*
 * Builds a form section as a column: a small header, a rounded card that holds the rows, and a
 * small footer. Header and footer are hidden while their text is empty. The constructor from a
 * FormSection runs the plain one first and then fills the box through setHeader, setFooter and
 * addRow, which also serve to build a section by hand.
 */
#include <TavolinWidgets/form/FormSectionBox.hpp>

#include <TavolinWidgets/form/DetailRowList.hpp>
#include <TavolinWidgets/form/FormNoteLabel.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include "../UIText.hpp"

#include <Tavolin/form/DetailRowModel.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

// The card paints its own rounded background behind the rows.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        FormStyle::paintCard(painter, rect(), *this);
    }
};

// Starts hidden; setHeader and setFooter show the label once it has a text, so an empty one leaves
// no gap in the column.
QLabel* smallLabel(QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->hide();
    return label;
}

}  // namespace

FormSectionBox::FormSectionBox(QWidget* parent) : QWidget(parent) {
    auto* layout = Layouts::column(this, 6);
    header_ = smallLabel(this, FormStyle::scaledFont(*this, 0.92, QFont::DemiBold));
    header_->setObjectName("sectionHeader");
    header_->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(header_);
    card_ = new Card(this);
    card_->setObjectName("sectionCard");
    cardLayout_ = Layouts::column(card_, Spacing::flush, {0, 2, 0, 2});
    layout->addWidget(card_);
    footer_ = smallLabel(this, FormStyle::captionFont(*this));
    footer_->setObjectName("sectionFooter");
    footer_->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(footer_);
}

FormSectionBox::FormSectionBox(const Tavolin::FormSection& section, QWidget* parent) : FormSectionBox(parent) {
    setHeader(text(section.header));
    setFooter(text(section.footer));
    if (section.note) {
        auto* note = new FormNoteLabel(*section.note, card_);
        note->setContentsMargins(Margins::cardRow(9));
        addRow(note);
    }
    rows_ = new Tavolin::DetailRowModel(this);
    // Filled before the list is built, whose constructor then measures these rows at once.
    rows_->setRows(section.rows);
    if (!section.rows.empty()) addRow(new DetailRowList(rows_, card_));
    // addRow shows the card, so this matters when the section has neither note nor rows: the card
    // would otherwise be painted as an empty frame.
    card_->setVisible(cardLayout_->count() > 0);
}

void FormSectionBox::setHeader(const QString& header) {
    header_->setText(header);
    header_->setVisible(!header.isEmpty());
}

void FormSectionBox::setFooter(const QString& footer) {
    footer_->setText(footer);
    footer_->setVisible(!footer.isEmpty());
}

void FormSectionBox::setHeaderAccessory(QWidget* accessory) {
    // The cast relies on the constructor having set a column as layout. header_ moves into a row
    // that takes its old place at index 0, and since it is still the same label, setHeader keeps
    // working.
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* row = Layouts::row(nullptr);
    column->removeWidget(header_);
    row->addWidget(header_, 0, Qt::AlignBottom);
    row->addStretch(1);
    accessory->setParent(this);
    row->addWidget(accessory);
    column->insertLayout(0, row);
}

void FormSectionBox::setFooterColor(const QColor& color) {
    QPalette colors = footer_->palette();
    colors.setColor(QPalette::WindowText, color);
    footer_->setPalette(colors);
    // The label has drawn with PlaceholderText until now, so without this switch the colour set
    // for WindowText would not show.
    footer_->setForegroundRole(QPalette::WindowText);
}

void FormSectionBox::addRow(QWidget* row) {
    row->setParent(card_);
    cardLayout_->addWidget(row);
    card_->show();
}

}  // namespace TavolinWidgets
