#include "PresentationModel/RepairEffect.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
namespace {

using Slot = ThemeSlotChange::Slot;

constexpr std::array<std::string_view, 3> slotCases{"font", "supplemental", "color"};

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

static auto hashFields(const RepairSite& value) {
    return std::tie(value.location, value.count);
}
static auto hashFields(const RepairEffect& value) {
    return std::tie(value.rule, value.sites);
}
static auto hashFields(const Slot::Font& value) {
    return std::tie(value.role, value.script);
}
static auto hashFields(const Slot::Supplemental& value) {
    return std::tie(value.role, value.scriptTag);
}
static auto hashFields(const ThemeSlotChange& value) {
    return std::tie(value.slot, value.before, value.after);
}
static auto hashFields(const ThemeEffect& value) {
    return std::tie(value.masterIndex, value.alsoAffectsMasters, value.slots);
}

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

JSONValue encodeJSON(const RepairSite& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "location", value.location);
    coding::put(json, "count", value.count);
    return json;
}

template <>
RepairSite decodeJSON<RepairSite>(const JSONValue& json) {
    return {coding::get<PresentationLocation>(json, "location"), coding::get<std::int64_t>(json, "count")};
}

JSONValue encodeJSON(const RepairEffect& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "rule", value.rule);
    coding::put(json, "sites", value.sites);
    return json;
}

template <>
RepairEffect decodeJSON<RepairEffect>(const JSONValue& json) {
    return {coding::get<RepairRule>(json, "rule"), coding::get<std::vector<RepairSite>>(json, "sites")};
}

JSONValue encodeJSON(RepairExclusion value) {
    return coding::encodeEnumeration(value);
}

template <>
RepairExclusion decodeJSON<RepairExclusion>(const JSONValue& json) {
    return coding::decodeEnumeration<RepairExclusion>(json);
}

JSONValue encodeJSON(const Slot& value) {
    JSONValue payloads = JSONValue::object();
    if (const auto* font = std::get_if<Slot::Font>(&value.value)) {
        coding::put(payloads, "role", font->role);
        coding::put(payloads, "script", font->script);
    } else if (const auto* supplemental = std::get_if<Slot::Supplemental>(&value.value)) {
        coding::put(payloads, "_0", supplemental->role);
        coding::put(payloads, "_1", supplemental->scriptTag);
    } else {
        coding::put(payloads, "_0", std::get<Themes::ThemeColorSlot>(value.value));
    }
    return Platform::JSON::encodeCase(slotCases[value.value.index()], std::move(payloads));
}

template <>
Slot decodeJSON<Slot>(const JSONValue& json) {
    const auto [name, payload] = Platform::JSON::decodeCase(json, slotCases);
    if (name == "font") {
        return Slot::font(coding::get<Themes::ThemeFontRole>(*payload, "role"),
                          coding::get<Themes::FontScript>(*payload, "script"));
    }
    if (name == "supplemental") {
        return Slot::supplemental(coding::get<Themes::ThemeFontRole>(*payload, "_0"),
                                  coding::get<CanonicalText>(*payload, "_1"));
    }
    return Slot::color(coding::get<Themes::ThemeColorSlot>(*payload, "_0"));
}

JSONValue encodeJSON(const ThemeSlotChange& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "slot", value.slot);
    coding::put(json, "before", value.before);
    coding::put(json, "after", value.after);
    return json;
}

template <>
ThemeSlotChange decodeJSON<ThemeSlotChange>(const JSONValue& json) {
    return {
        coding::get<Slot>(json, "slot"),
        coding::get<CanonicalText>(json, "before"),
        coding::get<CanonicalText>(json, "after"),
    };
}

JSONValue encodeJSON(const ThemeEffect& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "masterIndex", value.masterIndex);
    coding::put(json, "alsoAffectsMasters", value.alsoAffectsMasters);
    coding::put(json, "slots", value.slots);
    return json;
}

template <>
ThemeEffect decodeJSON<ThemeEffect>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "masterIndex"),
        coding::get<std::vector<std::int64_t>>(json, "alsoAffectsMasters"),
        coding::get<std::vector<ThemeSlotChange>>(json, "slots"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<RepairSite>::operator()(const RepairSite& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<RepairEffect>::operator()(const RepairEffect& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<Slot>::operator()(const Slot& value) const {
    return hashOf(value.value);
}
std::size_t std::hash<ThemeSlotChange>::operator()(const ThemeSlotChange& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<ThemeEffect>::operator()(const ThemeEffect& value) const {
    return hashOfFields(value);
}
