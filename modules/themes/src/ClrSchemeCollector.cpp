/*
 * Gathers the colors of a clrScheme element from a stream of start and end events, with depths
 * counted from that element. A child at depth 1 selects the slot, a color element at depth 2 fills
 * it, and leaving depth 1 closes it again. Nothing is thrown for bad content: the first problem is
 * kept in failure, so a caller has to look at both failure and missingSlots after the last event.
 */
#include <Themes/ClrSchemeCollector.hpp>

#include <map>

namespace Themes {

// Serves reading and writing alike: slotForElement searches these names, and colorSchemeElement
// writes its children in this order. DrawingML fixes that sequence, so the entries must not be
// rearranged.
const std::array<std::pair<std::string_view, ThemeColorSlot>, 12>& ClrSchemeCollector::canonicalOrder() {
    static constexpr std::array<std::pair<std::string_view, ThemeColorSlot>, 12> order = {{
        {"dk1", ThemeColorSlot::dark1},
        {"lt1", ThemeColorSlot::light1},
        {"dk2", ThemeColorSlot::dark2},
        {"lt2", ThemeColorSlot::light2},
        {"accent1", ThemeColorSlot::accent1},
        {"accent2", ThemeColorSlot::accent2},
        {"accent3", ThemeColorSlot::accent3},
        {"accent4", ThemeColorSlot::accent4},
        {"accent5", ThemeColorSlot::accent5},
        {"accent6", ThemeColorSlot::accent6},
        {"hlink", ThemeColorSlot::hyperlink},
        {"folHlink", ThemeColorSlot::followedHyperlink},
    }};
    return order;
}

std::optional<ThemeColorSlot> ClrSchemeCollector::slotForElement(std::string_view local) {
    // Built once, safely under concurrent first use.
    static const std::map<std::string_view, ThemeColorSlot> slots(canonicalOrder().begin(), canonicalOrder().end());
    const auto found = slots.find(local);
    if (found == slots.end()) return std::nullopt;
    return found->second;
}

void ClrSchemeCollector::enter(std::string_view local, const Platform::XMLAttributes& attributes, int relativeDepth) {
    if (relativeDepth == 1) {
        // An unknown child gives no slot, which makes the depth 2 check skip the colors inside it.
        currentSlot_ = slotForElement(local);
        return;
    }
    // Elements nested inside a color, such as a lumMod at depth 3, are passed over.
    if (relativeDepth != 2 || !currentSlot_) return;
    const ThemeColorSlot slot = *currentSlot_;
    // As this comes before any check of the value, a bad second color in a filled slot records no
    // failure.
    if (colors.contains(slot)) return;  // the first color of a slot wins

    const std::string* value = Platform::findAttribute(attributes, "val");
    if (local == "srgbClr") {
        auto color = value ? SRGBColor::fromHex(*value) : std::nullopt;
        if (color) {
            colors.emplace(slot, ThemeColor::rgb(*color));
        } else {
            // The slot stays open, so a valid color may still follow and fill it, but the recorded
            // failure remains.
            recordFailure("srgbClr with invalid val \"" + (value ? *value : std::string()) + "\" in " +
                          std::string(toString(slot)));
        }
    } else if (local == "sysClr") {
        if (value && !value->empty()) {
            const std::string* lastColor = Platform::findAttribute(attributes, "lastClr");
            // An unreadable lastClr only loses the fallback.
            auto fallback = lastColor ? SRGBColor::fromHex(*lastColor) : std::nullopt;
            colors.emplace(slot, ThemeColor::system(SystemThemeColor(*value), fallback));
        } else {
            recordFailure("sysClr without val in " + std::string(toString(slot)));
        }
    }
}

void ClrSchemeCollector::leave(int relativeDepth) {
    if (relativeDepth == 1) currentSlot_.reset();
}

std::vector<ThemeColorSlot> ClrSchemeCollector::missingSlots() const {
    std::vector<ThemeColorSlot> missing;
    for (ThemeColorSlot slot : allThemeColorSlots) {
        if (!colors.contains(slot)) missing.push_back(slot);
    }
    return missing;
}

void ClrSchemeCollector::recordFailure(std::string text) {
    if (!failure) failure = std::move(text);
}

}  // namespace Themes
