#pragma once
// The one receiver of the font panel's choices. Whoever called show() last
// gets every later choice made in the panel, until someone else calls show():
// a rule row of the repair page or a typeface row of a scheme editor. A
// choice arriving after that caller's receiver object was destroyed (its
// editor closed) reaches nothing. Main thread only.
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

namespace Tavolin {

/// What the bridge needs of the platform's font panel; the app's is a non-modal font dialog.
class FontPanel {
public:
    virtual ~FontPanel() = default;
    /// Shows the font of that name at the size as the panel's current choice, without reporting it as a pick.
    virtual void select(const std::string& fontName, double pointSize) = 0;
    /// Shows the panel, in front of the window.
    virtual void orderFront() = 0;
};

/// Qt names a family that several foundries make "Family [Foundry]"; the typeface name is the family alone.
std::string familyWithoutFoundry(const std::string& family);

class FontPanelBridge {
public:
    using Pick = std::function<void(const std::string& fontName)>;
    static constexpr double pointSize = 13;

    /// `isInstalled` says whether a font of that name exists to preselect.
    explicit FontPanelBridge(std::function<bool(const std::string&)> isInstalled);
    FontPanelBridge(const FontPanelBridge&) = delete;
    FontPanelBridge& operator=(const FontPanelBridge&) = delete;

    /// The app's bridge, over the installed fonts; created on first use.
    static FontPanelBridge& shared();

    /// The panel the bridge drives and hears from; not owned.
    void setPanel(FontPanel* panel) { panel_ = panel; }
    FontPanel* panel() const { return panel_; }

    /// Makes `onPick` the receiver of every later choice while `receiver` exists
    /// (the previous receiver is dropped), preselects `fontName` when a font of
    /// that name is installed and brings the panel to the front.
    void show(const std::string& fontName, QObject* receiver, Pick onPick);
    /// A choice made in `sender`: the chosen font's family, and its full name for
    /// a font without family. Ignored unless it comes from the bridge's panel and
    /// the receiver still exists.
    void changeFont(const FontPanel* sender, const std::string& family, const std::string& fontName);

private:
    std::function<bool(const std::string&)> isInstalled_;
    FontPanel* panel_ = nullptr;
    QPointer<QObject> receiver_;
    Pick onPick_;
};

}  // namespace Tavolin
