#pragma once
// Labels that show their text as it is: names and values from files never turn into rich text.
#include <QLabel>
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

}  // namespace TavolinWidgets
