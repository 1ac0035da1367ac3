#pragma once
// A row of a grouped form that names a value: the label on the leading side,
// the value's widget (a text, a field, a menu) on the trailing side.
#include <QWidget>

class QLabel;

namespace TavolinWidgets {

class LabeledRow : public QWidget {
    Q_OBJECT

public:
    /// The row owns `value`.
    LabeledRow(const QString& label, QWidget* value, QWidget* parent = nullptr);

    QString label() const;
    QWidget* value() const { return value_; }

    /// Gives every row directly inside `form` its widest label's width, so the rows' fields start
    /// on one line rather than wherever each label happens to end.
    static void alignLabels(QWidget* form);

private:
    QLabel* label_ = nullptr;
    QWidget* value_ = nullptr;
};

}  // namespace TavolinWidgets
