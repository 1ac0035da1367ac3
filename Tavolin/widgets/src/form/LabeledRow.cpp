#include <TavolinWidgets/form/LabeledRow.hpp>

#include <TavolinWidgets/form/Layouts.hpp>

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace TavolinWidgets {

LabeledRow::LabeledRow(const QString& label, QWidget* value, QWidget* parent) : QWidget(parent), value_(value) {
    auto* layout = Layouts::row(this, 16, Margins::cardRow(7));
    label_ = new QLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setBuddy(value);
    layout->addWidget(label_);
    value->setParent(this);
    // A field to type in takes the rest of the row, so what it holds reads whole;
    // a text, a menu or a button keeps its own width at the trailing side.
    if (value->sizePolicy().expandingDirections().testFlag(Qt::Horizontal)) {
        layout->addWidget(value, 1);
    } else {
        layout->addStretch(1);
        layout->addWidget(value);
    }
}

QString LabeledRow::label() const {
    return label_->text();
}

void LabeledRow::alignLabels(QWidget* form) {
    const auto rows = form->findChildren<LabeledRow*>(Qt::FindDirectChildrenOnly);
    int widest = 0;
    for (const auto* row : rows) widest = std::max(widest, row->label_->sizeHint().width());
    for (auto* row : rows) row->label_->setMinimumWidth(widest);
}

}  // namespace TavolinWidgets
