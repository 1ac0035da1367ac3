#include <Tavolin/library/FontPanelBridge.hpp>

#include <Tavolin/InstalledFonts.hpp>

#include <utility>

namespace Tavolin {

std::string familyWithoutFoundry(const std::string& family) {
    if (family.size() < 3 || family.back() != ']') return family;
    const auto open = family.rfind(" [");
    if (open == std::string::npos || open == 0) return family;
    return family.substr(0, open);
}

FontPanelBridge::FontPanelBridge(std::function<bool(const std::string&)> isInstalled)
    : isInstalled_(std::move(isInstalled)) {}

FontPanelBridge& FontPanelBridge::shared() {
    static FontPanelBridge bridge(
        [](const std::string& name) { return !name.empty() && installedFontNames().contains(Themes::FontName(name)); });
    return bridge;
}

void FontPanelBridge::show(const std::string& fontName, QObject* receiver, Pick onPick) {
    receiver_ = receiver;
    onPick_ = std::move(onPick);
    if (!panel_) return;
    // A name no installed font carries leaves the panel on whatever it showed before.
    if (!fontName.empty() && isInstalled_ && isInstalled_(fontName)) panel_->select(fontName, pointSize);
    panel_->orderFront();
}

void FontPanelBridge::changeFont(const FontPanel* sender, const std::string& family, const std::string& fontName) {
    if (!sender || sender != panel_ || !receiver_ || !onPick_) return;
    const std::string picked = familyWithoutFoundry(family.empty() ? fontName : family);
    if (picked.empty()) return;
    // The receiver may replace the callback (a new show) from inside it: call a copy.
    const Pick pick = onPick_;
    pick(picked);
}

}  // namespace Tavolin
