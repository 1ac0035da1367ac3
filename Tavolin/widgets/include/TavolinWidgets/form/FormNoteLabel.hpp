#pragma once
// A line of explanation in the secondary style, with its symbol when it has
// one: what a section shows when it has nothing to list.
#include <QWidget>

#include <Tavolin/form/FormSection.hpp>

class QLabel;

namespace TavolinWidgets {

class FormNoteLabel : public QWidget {
    Q_OBJECT

public:
    explicit FormNoteLabel(const Tavolin::FormNote& note, QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* text_ = nullptr;
};

}  // namespace TavolinWidgets
