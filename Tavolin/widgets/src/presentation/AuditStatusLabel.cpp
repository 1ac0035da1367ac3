/*
 * Shows an audit status as an optional icon followed by its text, both settled when the label is
 * built.
 */
#include <TavolinWidgets/presentation/AuditStatusLabel.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include "../UIText.hpp"

#include <QHBoxLayout>
#include <QLabel>

namespace TavolinWidgets {

AuditStatusLabel::AuditStatusLabel(const Tavolin::AuditStatus& status, QWidget* parent) : QWidget(parent) {
    setObjectName("auditStatus");
    auto* layout = Layouts::row(this, 6);
    if (!status.symbol.empty()) {
        auto* icon = new QLabel(this);
        icon->setObjectName("auditStatusIcon");
        icon->setPixmap(symbolIcon(status.symbol).pixmap(16, 16));
        icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(icon);
    }
    // The member text() hides the free function of the same name in here, so the call has to name
    // the namespace.
    text_ = new QLabel(TavolinWidgets::text(status.text), this);
    text_->setTextFormat(Qt::PlainText);
    // Findings keep the normal text color; a status of another kind is dimmed.
    if (status.kind != Tavolin::AuditStatus::Kind::findings) text_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(text_);
    // A row wider than the status leaves the room after the text, so the icon stays beside it.
    layout->addStretch(1);
}

QString AuditStatusLabel::text() const {
    return text_->text();
}

}  // namespace TavolinWidgets
