#include <TavolinWidgets/form/LabeledRow.hpp>

#include <QHBoxLayout>
#include <QLabel>

namespace TavolinWidgets {

LabeledRow::LabeledRow(const QString& label, QWidget* value, QWidget* parent) : QWidget(parent), value_(value) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 7, 14, 7);
    layout->setSpacing(16);
    label_ = new QLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setBuddy(value);
    layout->addWidget(label_);
    layout->addStretch(1);
    value->setParent(this);
    layout->addWidget(value);
}

QString LabeledRow::label() const {
    return label_->text();
}

}  // namespace TavolinWidgets
