/*
 * A form row for one font name: a label, a text field, a button for the shared font panel and a
 * warning icon. The name is kept in the field itself and read back from there. Typing and panel
 * picks both end in fontNameEdited, while setFontName() by itself updates just the field and the
 * warning.
 */
#include <TavolinWidgets/library/FontPickerRow.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/library/FontPanelDialog.hpp>

#include "../UIText.hpp"

#include <Tavolin/InstalledFonts.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace TavolinWidgets {

FontPickerRow::FontPickerRow(const QString& label, const std::string& fontName, QWidget* parent) : QWidget(parent) {
    auto* layout = Layouts::row(this, 6, Margins::cardRow(7));
    label_ = new QLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    layout->addWidget(label_);
    layout->addStretch(1);
    warning_ = new QLabel(this);
    warning_->setObjectName("notInstalledWarning");
    warning_->setPixmap(symbolIcon("exclamationmark.triangle").pixmap(16, 16));
    layout->addWidget(warning_);
    field_ = new QLineEdit(text(fontName), this);
    field_->setObjectName("typefaceField");
    field_->setPlaceholderText(placeholder);
    field_->setFixedWidth(220);
    label_->setBuddy(field_);
    layout->addWidget(field_);
    panelButton_ = new QToolButton(this);
    panelButton_->setObjectName("fontPanelButton");
    panelButton_->setAutoRaise(true);
    panelButton_->setIcon(symbolIcon("textformat"));
    panelButton_->setToolTip(fontPanelTip);
    panelButton_->setAccessibleName(fontPanelTip);
    layout->addWidget(panelButton_);

    // textEdited fires for typing but not for setText(), so an owner can push a name back through
    // setFontName() without starting a loop.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        updateWarning();
        Q_EMIT fontNameEdited(typed.toStdString());
    });
    connect(panelButton_, &QToolButton::clicked, this, [this] {
        // The row guards the callback: once its editor closes, a later pick reaches nothing.
        FontPanelDialog::show(this, this->fontName(), [this](const std::string& picked) {
            setFontName(picked);
            Q_EMIT fontNameEdited(picked);
        });
    });
    updateWarning();
}

std::string FontPickerRow::fontName() const {
    return field_->text().toStdString();
}

void FontPickerRow::setFontName(const std::string& fontName) {
    // Setting the same text again would move the cursor to the end, which would disturb typing
    // when the owner echoes an edit back through here.
    if (field_->text() != text(fontName)) field_->setText(text(fontName));
    updateWarning();
}

QString FontPickerRow::warning() const {
    // isHidden() reads the icon's own flag, so the warning is reported even before the window is
    // shown, when isVisible() would be false.
    return warning_->isHidden() ? QString() : warning_->toolTip();
}

void FontPickerRow::updateWarning() {
    const auto message = Tavolin::installationWarning(fontName());
    warning_->setVisible(message.has_value());
    warning_->setToolTip(text(message.value_or("")));
    warning_->setAccessibleName(warning_->toolTip());
}

}  // namespace TavolinWidgets
