#include "PresentationModel/ThemeAudit.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
namespace {

constexpr std::array<std::string_view, 5> issueCases{"missingFont", "directFont", "directColor", "unexpectedLanguage",
                                                     "inconsistentTheme"};

JSONValue singlePayload(const JSONValue& payload) {
    return JSONValue{{"_0", payload}};
}

}  // namespace

static auto hashFields(const AuditInputs& value) {
    return std::tie(value.installedFonts, value.expectedLanguages);
}
static auto hashFields(const ThemeDifference& value) {
    return std::tie(value.referenceMasterIndex, value.masterIndex, value.aspects);
}
static auto hashFields(const ThemeIssue::MissingFont& value) {
    return std::tie(value.font, value.occurrences);
}
static auto hashFields(const ThemeAudit& value) {
    return std::tie(value.issues, value.unevaluated);
}

AuditCheck ThemeIssue::check() const {
    static constexpr std::array<AuditCheck, 5> checks{AuditCheck::fontAvailability, AuditCheck::directFormatting,
                                                      AuditCheck::directFormatting, AuditCheck::languageConformance,
                                                      AuditCheck::themeConsistency};
    return checks[value.index()];
}

std::vector<ThemeIssue> ThemeAudit::issuesOf(AuditCheck check) const {
    std::vector<ThemeIssue> result;
    for (const ThemeIssue& issue : issues) {
        if (issue.check() == check) result.push_back(issue);
    }
    return result;
}

JSONValue encodeJSON(AuditCheck value) {
    return coding::encodeEnumeration(value);
}

template <>
AuditCheck decodeJSON<AuditCheck>(const JSONValue& json) {
    return coding::decodeEnumeration<AuditCheck>(json);
}

JSONValue encodeJSON(ThemeDifference::Aspect value) {
    return coding::encodeEnumeration(value);
}

template <>
ThemeDifference::Aspect decodeJSON<ThemeDifference::Aspect>(const JSONValue& json) {
    return coding::decodeEnumeration<ThemeDifference::Aspect>(json);
}

JSONValue encodeJSON(const ThemeDifference& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "referenceMasterIndex", value.referenceMasterIndex);
    coding::put(json, "masterIndex", value.masterIndex);
    coding::put(json, "aspects", value.aspects);
    return json;
}

template <>
ThemeDifference decodeJSON<ThemeDifference>(const JSONValue& json) {
    return {
        coding::get<std::int64_t>(json, "referenceMasterIndex"),
        coding::get<std::int64_t>(json, "masterIndex"),
        coding::get<std::set<ThemeDifference::Aspect>>(json, "aspects"),
    };
}

JSONValue encodeJSON(const ThemeIssue& value) {
    const std::string_view caseName = issueCases[value.value.index()];
    return std::visit(
        [caseName](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, ThemeIssue::MissingFont>) {
                JSONValue payloads = singlePayload(Themes::encodeJSON(payload.font));
                coding::put(payloads, "occurrences", payload.occurrences);
                return Platform::JSON::encodeCase(caseName, std::move(payloads));
            } else {
                return Platform::JSON::encodeCase(caseName, singlePayload(encodeJSON(payload)));
            }
        },
        value.value);
}

template <>
ThemeIssue decodeJSON<ThemeIssue>(const JSONValue& json) {
    const auto [name, payload] = Platform::JSON::decodeCase(json, issueCases);
    if (name == "missingFont") {
        return ThemeIssue::missingFont(coding::get<Themes::FontName>(*payload, "_0"),
                                       coding::get<std::int64_t>(*payload, "occurrences"));
    }
    if (name == "directFont") return ThemeIssue::directFont(coding::get<FontOccurrence>(*payload, "_0"));
    if (name == "directColor") return ThemeIssue::directColor(coding::get<ColorOccurrence>(*payload, "_0"));
    if (name == "unexpectedLanguage") {
        return ThemeIssue::unexpectedLanguage(coding::get<LanguageOccurrence>(*payload, "_0"));
    }
    return ThemeIssue::inconsistentTheme(coding::get<ThemeDifference>(*payload, "_0"));
}

JSONValue encodeJSON(const ThemeAudit& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "issues", value.issues);
    coding::put(json, "unevaluated", value.unevaluated);
    return json;
}

template <>
ThemeAudit decodeJSON<ThemeAudit>(const JSONValue& json) {
    return {
        coding::get<std::vector<ThemeIssue>>(json, "issues"),
        coding::get<std::set<AuditCheck>>(json, "unevaluated"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<AuditInputs>::operator()(const AuditInputs& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<ThemeDifference>::operator()(const ThemeDifference& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<ThemeIssue>::operator()(const ThemeIssue& value) const {
    return hashOf(value.value);
}
std::size_t std::hash<ThemeAudit>::operator()(const ThemeAudit& value) const {
    return hashOfFields(value);
}
