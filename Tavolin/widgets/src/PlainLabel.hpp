#pragma once
// Labels that show their text as it is: names and values from files never turn into rich text.
#include <TavolinWidgets/form/FormStyle.hpp>

#include <QLabel>
#include <QPalette>
#include <QString>

namespace TavolinWidgets {

inline QLabel* plainLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// A plain label whose long texts take more lines.
inline QLabel* wrappedLabel(const QString& value, QWidget* parent) {
    auto* label = plainLabel(value, parent);
    label->setWordWrap(true);
    return label;
}

/// An empty plain label in the forms' caption font, dimmed: counts and notes beside a field.
inline QLabel* dimCaptionLabel(QWidget* parent) {
    auto* label = plainLabel({}, parent);
    label->setFont(FormStyle::captionFont(*label));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace TavolinWidgets
