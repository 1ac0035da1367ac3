#include "PresentationModel/RepairEffect.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {
namespace {

using Slot = ThemeSlotChange::Slot;

void addIfChanged(std::vector<ThemeSlotChange>& changes, Slot slot, std::string before, std::string after) {
    ThemeSlotChange change{std::move(slot), std::move(before), std::move(after)};
    if (change.before != change.after) changes.push_back(std::move(change));
}

void addFontSetChanges(std::vector<ThemeSlotChange>& changes, Themes::ThemeFontRole role,
                       const Themes::ThemeFontSet& before, const Themes::ThemeFontSet& after) {
    using Themes::FontScript;
    using Face = std::optional<Themes::FontName> Themes::ThemeFontSet::*;
    static constexpr std::array<std::pair<FontScript, Face>, 3> faces{{
        {FontScript::latin, &Themes::ThemeFontSet::latin},
        {FontScript::eastAsian, &Themes::ThemeFontSet::eastAsian},
        {FontScript::complexScript, &Themes::ThemeFontSet::complexScript},
    }};
    for (const auto& [script, face] : faces) {
        addIfChanged(changes, Slot::font(role, script), ThemeSlotChange::fontText(before.*face),
                     ThemeSlotChange::fontText(after.*face));
    }
}

}  // namespace

std::int64_t RepairEffect::total() const {
    std::int64_t sum = 0;
    for (const RepairSite& site : sites) sum += site.count;
    return sum;
}

std::string ThemeSlotChange::fontText(const std::optional<Themes::FontName>& face) {
    return face ? face->rawValue : std::string();
}

std::string ThemeSlotChange::colorText(const Themes::ThemeColor& color) {
    if (const auto* rgb = color.rgbValue()) return rgb->hexString();
    const auto& system = *color.systemValue();
    if (!system.fallback) return system.name.rawValue;
    return system.name.rawValue + " (" + system.fallback->hexString() + ")";
}

std::vector<ThemeSlotChange> fontSlotChanges(const Themes::ThemeFontScheme& before,
                                             const Themes::ThemeFontScheme& after) {
    std::vector<ThemeSlotChange> changes;
    addFontSetChanges(changes, Themes::ThemeFontRole::major, before.major, after.major);
    addFontSetChanges(changes, Themes::ThemeFontRole::minor, before.minor, after.minor);
    return changes;
}

std::vector<ThemeSlotChange> colorSlotChanges(const Themes::ThemeColorScheme& before,
                                              const Themes::ThemeColorScheme& after) {
    std::vector<ThemeSlotChange> changes;
    for (const auto slot : Themes::allThemeColorSlots) {
        addIfChanged(changes, Slot::color(slot), ThemeSlotChange::colorText(before[slot]),
                     ThemeSlotChange::colorText(after[slot]));
    }
    return changes;
}

template struct Coder<RepairSite>;
template struct Coder<RepairEffect>;
template struct Coder<Slot>;
template struct Coder<ThemeSlotChange>;
template struct Coder<ThemeEffect>;

}  // namespace PresentationModel

using namespace PresentationModel;
