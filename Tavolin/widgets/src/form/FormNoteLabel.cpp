/*
 * Shows a form's note as one row, an optional symbol beside a wrapping text in the placeholder
 * colour.
 */
#include <TavolinWidgets/form/FormNoteLabel.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include "../UIText.hpp"

#include <QHBoxLayout>
#include <QLabel>

namespace TavolinWidgets {

FormNoteLabel::FormNoteLabel(const Tavolin::FormNote& note, QWidget* parent) : QWidget(parent) {
    setObjectName("formNote");
    auto* layout = Layouts::row(this, 8);
    if (!note.symbol.empty()) {
        auto* icon = new QLabel(this);
        icon->setPixmap(symbolIcon(note.symbol).pixmap(16, 16));
        // Kept at the top, so the symbol stays by the first line when the text wraps to several.
        layout->addWidget(icon, 0, Qt::AlignTop);
    }
    text_ = new QLabel(TavolinWidgets::text(note.text), this);
    // Markup in a note is shown as typed, not interpreted.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(text_, 1);
}

QString FormNoteLabel::text() const {
    return text_->text();
}

}  // namespace TavolinWidgets
