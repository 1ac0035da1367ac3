#pragma once
// The font panel of the app: a non-modal font dialog without OK or Cancel
// whose every change of choice goes to the shared FontPanelBridge, as a
// family name without Qt's " [foundry]". It lives in the window of the
// caller that last opened it.
#include <QFontDialog>
#include <QPointer>

#include <string>

#include <Tavolin/library/FontPanelBridge.hpp>

class QWidget;

namespace TavolinWidgets {

class FontPanelDialog final : public Tavolin::FontPanel {
public:
    /// The panel of the shared bridge, installed on it on first use.
    static FontPanelDialog& shared();

    /// Opens the panel for `caller` (which also guards the callback: once it is
    /// destroyed, later choices reach nothing), preselecting `fontName`.
    static void show(QWidget* caller, const std::string& fontName, Tavolin::FontPanelBridge::Pick onPick);

    void select(const std::string& fontName, double pointSize) override;
    void orderFront() override;

    /// The dialog while it exists.
    QFontDialog* dialog() const { return dialog_; }

private:
    FontPanelDialog() = default;
    /// The dialog, made in (or moved to) `window`.
    QFontDialog* dialogIn(QWidget* window);

    QPointer<QFontDialog> dialog_;
    bool selecting_ = false;
};

}  // namespace TavolinWidgets
