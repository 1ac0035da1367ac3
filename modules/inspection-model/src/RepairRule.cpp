#include "PresentationModel/RepairRule.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
namespace {

using Rule = RepairRule;

constexpr std::array<std::string_view, 2> destinationCases{"named", "theme"};
constexpr std::array<std::string_view, 5> ruleCases{"bulkFont", "bulkLanguage", "replaceFont", "replaceLanguage",
                                                    "normalizeFontsToTheme"};

JSONValue payloads(const Rule::BulkFont& rule) {
    JSONValue json = JSONValue::object();
    coding::put(json, "role", rule.role);
    coding::put(json, "script", rule.script);
    coding::put(json, "source", rule.source);
    coding::put(json, "to", rule.to);
    return json;
}

JSONValue payloads(const Rule::BulkLanguage& rule) {
    JSONValue json = JSONValue::object();
    coding::put(json, "role", rule.role);
    coding::put(json, "script", rule.script);
    coding::put(json, "to", rule.to);
    return json;
}

JSONValue payloads(const Rule::ReplaceFont& rule) {
    JSONValue json = JSONValue::object();
    coding::put(json, "from", rule.from);
    coding::put(json, "to", rule.to);
    coding::put(json, "slots", rule.slots);
    return json;
}

JSONValue payloads(const Rule::ReplaceLanguage& rule) {
    JSONValue json = JSONValue::object();
    coding::put(json, "from", rule.from);
    coding::put(json, "to", rule.to);
    return json;
}

JSONValue payloads(const Rule::NormalizeFontsToTheme& rule) {
    JSONValue json = JSONValue::object();
    coding::put(json, "ambiguous", rule.ambiguous);
    return json;
}

Rule decodeRule(std::string_view name, const JSONValue& json) {
    if (name == "bulkFont") {
        return {Rule::BulkFont{coding::get<TypographyRole>(json, "role"), coding::get<TypographyScript>(json, "script"),
                               coding::get<std::optional<FontDestination>>(json, "source"),
                               coding::get<FontDestination>(json, "to")}};
    }
    if (name == "bulkLanguage") {
        return {Rule::BulkLanguage{coding::get<TypographyRole>(json, "role"),
                                   coding::get<TypographyScript>(json, "script"),
                                   coding::get<Themes::LanguageTag>(json, "to")}};
    }
    if (name == "replaceFont") {
        return {Rule::ReplaceFont{coding::get<Themes::FontName>(json, "from"), coding::get<FontDestination>(json, "to"),
                                  coding::get<std::set<Themes::FontScript>>(json, "slots")}};
    }
    if (name == "replaceLanguage") {
        return {Rule::ReplaceLanguage{coding::get<Themes::LanguageTag>(json, "from"),
                                      coding::get<Themes::LanguageTag>(json, "to")}};
    }
    return {Rule::NormalizeFontsToTheme{coding::get<AmbiguousRolePolicy>(json, "ambiguous")}};
}

}  // namespace

static auto hashFields(const Rule::BulkFont& value) {
    return std::tie(value.role, value.script, value.source, value.to);
}
static auto hashFields(const Rule::BulkLanguage& value) {
    return std::tie(value.role, value.script, value.to);
}
static auto hashFields(const Rule::ReplaceFont& value) {
    return std::tie(value.from, value.to, value.slots);
}
static auto hashFields(const Rule::ReplaceLanguage& value) {
    return std::tie(value.from, value.to);
}
static auto hashFields(const Rule::NormalizeFontsToTheme& value) {
    return std::tie(value.ambiguous);
}
static auto hashFields(const NormalizationSkip& value) {
    return std::tie(value.reason, value.font, value.count);
}

JSONValue encodeJSON(TypographyRole value) {
    return coding::encodeEnumeration(value);
}

template <>
TypographyRole decodeJSON<TypographyRole>(const JSONValue& json) {
    return coding::decodeEnumeration<TypographyRole>(json);
}

JSONValue encodeJSON(TypographyScript value) {
    return coding::encodeEnumeration(value);
}

template <>
TypographyScript decodeJSON<TypographyScript>(const JSONValue& json) {
    return coding::decodeEnumeration<TypographyScript>(json);
}

JSONValue encodeJSON(AmbiguousRolePolicy value) {
    return coding::encodeEnumeration(value);
}

template <>
AmbiguousRolePolicy decodeJSON<AmbiguousRolePolicy>(const JSONValue& json) {
    return coding::decodeEnumeration<AmbiguousRolePolicy>(json);
}

JSONValue encodeJSON(const FontDestination& value) {
    if (const auto* font = value.namedValue()) {
        return Platform::JSON::encodeCase("named", {{"_0", Themes::encodeJSON(*font)}});
    }
    return Platform::JSON::encodeCase("theme", {{"_0", Themes::encodeJSON(*value.themeValue())}});
}

template <>
FontDestination decodeJSON<FontDestination>(const JSONValue& json) {
    const auto [name, payload] = Platform::JSON::decodeCase(json, destinationCases);
    if (name == "named") return FontDestination::named(coding::get<Themes::FontName>(*payload, "_0"));
    return FontDestination::theme(coding::get<Themes::ThemeFontRole>(*payload, "_0"));
}

JSONValue encodeJSON(const RepairRule& value) {
    return Platform::JSON::encodeCase(ruleCases[value.value.index()],
                                      std::visit([](const auto& rule) { return payloads(rule); }, value.value));
}

template <>
RepairRule decodeJSON<RepairRule>(const JSONValue& json) {
    const auto [name, payload] = Platform::JSON::decodeCase(json, ruleCases);
    return decodeRule(name, *payload);
}

JSONValue encodeJSON(NormalizationSkip::Reason value) {
    return coding::encodeEnumeration(value);
}

template <>
NormalizationSkip::Reason decodeJSON<NormalizationSkip::Reason>(const JSONValue& json) {
    return coding::decodeEnumeration<NormalizationSkip::Reason>(json);
}

JSONValue encodeJSON(const NormalizationSkip& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "reason", value.reason);
    coding::put(json, "font", value.font);
    coding::put(json, "count", value.count);
    return json;
}

template <>
NormalizationSkip decodeJSON<NormalizationSkip>(const JSONValue& json) {
    return {
        coding::get<NormalizationSkip::Reason>(json, "reason"),
        coding::get<std::optional<Themes::FontName>>(json, "font"),
        coding::get<std::int64_t>(json, "count"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<FontDestination>::operator()(const FontDestination& value) const {
    return hashOf(value.value);
}
std::size_t std::hash<RepairRule>::operator()(const RepairRule& value) const {
    return hashOf(value.value);
}
std::size_t std::hash<NormalizationSkip>::operator()(const NormalizationSkip& value) const {
    return hashOfFields(value);
}
