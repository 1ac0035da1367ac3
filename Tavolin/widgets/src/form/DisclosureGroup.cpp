/*
 * A titled toggle button that shows and hides a content widget below it, which starts hidden.
 */
#include <TavolinWidgets/form/DisclosureGroup.hpp>

#include <TavolinWidgets/form/Layouts.hpp>

#include <QToolButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = Layouts::column(this, 4);
    toggle_ = new QToolButton(this);
    toggle_->setObjectName("disclosureToggle");
    toggle_->setText(title);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setAutoRaise(true);
    toggle_->setCheckable(true);
    layout->addWidget(toggle_);
    content->setParent(this);
    content->hide();
    layout->addWidget(content);
    connect(toggle_, &QToolButton::toggled, this, &DisclosureGroup::setExpanded);
}

void DisclosureGroup::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    // When setExpanded is called from code, this makes the button emit toggled and enter
    // setExpanded again; expanded_ is already set by then, so the inner call returns at the first
    // check and expandedChanged goes out once. After a click the button already has this state and
    // emits nothing.
    toggle_->setChecked(expanded);
    toggle_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
    Q_EMIT expandedChanged(expanded);
}

}  // namespace TavolinWidgets
