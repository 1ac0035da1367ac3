#include "PresentationModel/RepairPlan.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

static auto hashFields(const ThemeChange& value) {
    return std::tie(value.masterIndex, value.fonts, value.colors);
}
static auto hashFields(const TypographySite& value) {
    return std::tie(value.part, value.offset, value.original, value.attribute);
}
static auto hashFields(const RepairPlan& value) {
    return std::tie(value.excludedTypographySites, value.roleOverrides, value.rules, value.themeChanges,
                    value.linkChanges, value.propertyChanges, value.masterRemovals, value.masterMerges,
                    value.slidesToReveal);
}

bool RepairPlan::isEmpty() const {
    return rules.empty() && themeChanges.empty() && linkChanges.empty() && propertyChanges.empty() &&
           masterRemovals.empty() && masterMerges.empty() && slidesToReveal.empty();
}

JSONValue encodeJSON(const ThemeChange& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "masterIndex", value.masterIndex);
    coding::put(json, "fonts", value.fonts);
    coding::put(json, "colors", value.colors);
    return json;
}

template <>
ThemeChange decodeJSON<ThemeChange>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "masterIndex"),
        coding::get<std::optional<Themes::ThemeFontScheme>>(json, "fonts"),
        coding::get<std::optional<Themes::ThemeColorScheme>>(json, "colors"),
    };
}

JSONValue encodeJSON(const TypographySite& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "part", value.part);
    coding::put(json, "offset", value.offset);
    coding::put(json, "original", value.original);
    coding::put(json, "attribute", value.attribute);
    return json;
}

template <>
TypographySite decodeJSON<TypographySite>(const JSONValue& json) {
    return {
        coding::get<CanonicalText>(json, "part"),
        coding::get<std::int64_t>(json, "offset"),
        coding::get<CanonicalText>(json, "original"),
        coding::get<CanonicalText>(json, "attribute"),
    };
}

JSONValue encodeJSON(const RepairPlan& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "excludedTypographySites", value.excludedTypographySites);
    coding::put(json, "roleOverrides", value.roleOverrides);
    coding::put(json, "rules", value.rules);
    coding::put(json, "themeChanges", value.themeChanges);
    coding::put(json, "linkChanges", value.linkChanges);
    coding::put(json, "propertyChanges", value.propertyChanges);
    coding::put(json, "masterRemovals", value.masterRemovals);
    coding::put(json, "masterMerges", value.masterMerges);
    coding::put(json, "slidesToReveal", value.slidesToReveal);
    return json;
}

template <>
RepairPlan decodeJSON<RepairPlan>(const JSONValue& json) {
    return {
        coding::get<std::optional<std::set<TypographySite>>>(json, "excludedTypographySites"),
        coding::get<std::optional<std::map<TypographySite, TypographyRole>>>(json, "roleOverrides"),
        coding::get<std::vector<RepairRule>>(json, "rules"),
        coding::get<std::vector<ThemeChange>>(json, "themeChanges"),
        coding::get<std::vector<LinkChange>>(json, "linkChanges"),
        coding::get<std::vector<DocumentPropertyChange>>(json, "propertyChanges"),
        coding::get<std::vector<std::int64_t>>(json, "masterRemovals"),
        coding::get<std::vector<MasterMerge>>(json, "masterMerges"),
        coding::get<std::vector<std::int64_t>>(json, "slidesToReveal"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<ThemeChange>::operator()(const ThemeChange& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<TypographySite>::operator()(const TypographySite& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<RepairPlan>::operator()(const RepairPlan& value) const {
    return hashOfFields(value);
}
