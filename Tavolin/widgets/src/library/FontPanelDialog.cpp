/*
 * Runs one shared, non-modal Qt font dialog on behalf of the font bridge. A caller goes through
 * the static show(), which parents the dialog and hands the font name and the pick callback to the
 * bridge; font changes in the dialog travel back to the bridge through changeFont(). The
 * selecting_ flag separates changes made by code from those made by the user.
 */
#include <TavolinWidgets/library/FontPanelDialog.hpp>

#include <QFontDialog>
#include <QFontInfo>
#include <QWidget>

namespace TavolinWidgets {

FontPanelDialog& FontPanelDialog::shared() {
    static FontPanelDialog* panel = [] {
        auto* made = new FontPanelDialog;  // lives for the run, as the bridge does
        Tavolin::FontPanelBridge::shared().setPanel(made);
        return made;
    }();
    return *panel;
}

void FontPanelDialog::show(QWidget* caller, const std::string& fontName, Tavolin::FontPanelBridge::Pick onPick) {
    auto& panel = shared();
    panel.dialogIn(caller ? caller->window() : nullptr);
    Tavolin::FontPanelBridge::shared().show(fontName, caller, std::move(onPick));
}

QFontDialog* FontPanelDialog::dialogIn(QWidget* window) {
    // An existing dialog follows the caller to another window. setParent() hides a widget, so its
    // visible state is read before the move and restored after it.
    if (dialog_ && window && dialog_->parentWidget() != window) {
        const bool visible = dialog_->isVisible();
        dialog_->setParent(window, dialog_->windowFlags());
        if (visible) dialog_->show();
    }
    if (dialog_) return dialog_;
    selecting_ = true;  // the dialog's own first choice is nobody's pick
    auto* dialog = new QFontDialog(window);
    dialog->setObjectName("fontPanel");
    dialog->setWindowTitle("Fonts");
    dialog->setModal(false);
    dialog->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QObject::connect(dialog, &QFontDialog::currentFontChanged, dialog, [this](const QFont& font) {
        if (selecting_) return;
        Tavolin::FontPanelBridge::shared().changeFont(this, font.family().toStdString(),
                                                      QFontInfo(font).family().toStdString());
    });
    dialog_ = dialog;
    selecting_ = false;
    return dialog;
}

void FontPanelDialog::select(const std::string& fontName, double pointSize) {
    QFontDialog* dialog = dialogIn(nullptr);
    QFont font(QString::fromStdString(fontName));
    font.setPointSizeF(pointSize);
    // setCurrentFont() can emit currentFontChanged, so the flag keeps a font set by code from
    // coming back as a pick.
    selecting_ = true;
    dialog->setCurrentFont(font);
    selecting_ = false;
}

void FontPanelDialog::orderFront() {
    QFontDialog* dialog = dialogIn(nullptr);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace TavolinWidgets
