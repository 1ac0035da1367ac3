#pragma once
// A titled group of a form that folds: an arrow and the title, and under them
// the content, shown only while the group is expanded.
#include <QWidget>

class QToolButton;

namespace TavolinWidgets {

class DisclosureGroup : public QWidget {
    Q_OBJECT

public:
    /// The group owns `content`; it starts folded.
    DisclosureGroup(const QString& title, QWidget* content, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    QWidget* content() const { return content_; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    QToolButton* toggle_ = nullptr;
    QWidget* content_ = nullptr;
    bool expanded_ = false;
};

}  // namespace TavolinWidgets
