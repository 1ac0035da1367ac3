#include "PresentationModel/RepairPreview.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

static auto hashFields(const RepairPreview& value) {
    return std::tie(value.effects, value.themeEffects, value.linkEffects, value.propertyEffects,
                    value.masterRemovalEffects, value.masterMergeEffects, value.revealedSlides,
                    value.normalizationSkips, value.typographySites, value.unclassifiedSites, value.exclusions);
}
static auto hashFields(const RepairReport& value) {
    return std::tie(value.preview, value.wasCopy, value.changedParts);
}

std::int64_t RepairPreview::totalChanges() const {
    std::int64_t total = 0;
    for (const RepairEffect& effect : effects) total += effect.total();
    return total;
}

std::int64_t RepairPreview::totalThemeSlots() const {
    std::int64_t total = 0;
    for (const ThemeEffect& effect : themeEffects) total += static_cast<std::int64_t>(effect.slots.size());
    return total;
}

std::vector<MasterRemovalEffect> RepairPreview::removedMasters() const {
    std::vector<MasterRemovalEffect> removed = masterRemovalEffects;
    for (const MasterMergeEffect& merge : masterMergeEffects) removed.push_back(merge.removal);
    return removed;
}

bool RepairPreview::changesNothing() const {
    return totalChanges() == 0 && totalThemeSlots() == 0 && linkEffects.empty() && propertyEffects.empty() &&
           masterRemovalEffects.empty() && masterMergeEffects.empty() && revealedSlides.empty();
}

JSONValue encodeJSON(const RepairPreview& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "effects", value.effects);
    coding::put(json, "themeEffects", value.themeEffects);
    coding::put(json, "linkEffects", value.linkEffects);
    coding::put(json, "propertyEffects", value.propertyEffects);
    coding::put(json, "masterRemovalEffects", value.masterRemovalEffects);
    coding::put(json, "masterMergeEffects", value.masterMergeEffects);
    coding::put(json, "revealedSlides", value.revealedSlides);
    coding::put(json, "normalizationSkips", value.normalizationSkips);
    coding::put(json, "typographySites", value.typographySites);
    coding::put(json, "unclassifiedSites", value.unclassifiedSites);
    coding::put(json, "exclusions", value.exclusions);
    return json;
}

template <>
RepairPreview decodeJSON<RepairPreview>(const JSONValue& json) {
    return {
        coding::get<std::vector<RepairEffect>>(json, "effects"),
        coding::get<std::vector<ThemeEffect>>(json, "themeEffects"),
        coding::get<std::vector<LinkEffect>>(json, "linkEffects"),
        coding::get<std::vector<PropertyEffect>>(json, "propertyEffects"),
        coding::get<std::vector<MasterRemovalEffect>>(json, "masterRemovalEffects"),
        coding::get<std::vector<MasterMergeEffect>>(json, "masterMergeEffects"),
        coding::get<std::vector<std::int64_t>>(json, "revealedSlides"),
        coding::get<std::vector<NormalizationSkip>>(json, "normalizationSkips"),
        coding::get<std::optional<std::vector<TypographySite>>>(json, "typographySites"),
        coding::get<std::optional<std::vector<TypographySite>>>(json, "unclassifiedSites"),
        coding::get<std::vector<RepairExclusion>>(json, "exclusions"),
    };
}

JSONValue encodeJSON(const RepairReport& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "preview", value.preview);
    coding::put(json, "wasCopy", value.wasCopy);
    coding::put(json, "changedParts", value.changedParts);
    return json;
}

template <>
RepairReport decodeJSON<RepairReport>(const JSONValue& json) {
    return {
        coding::get<RepairPreview>(json, "preview"),
        coding::get<bool>(json, "wasCopy"),
        coding::get<std::vector<PresentationLocation>>(json, "changedParts"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<RepairPreview>::operator()(const RepairPreview& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<RepairReport>::operator()(const RepairReport& value) const {
    return hashOfFields(value);
}
