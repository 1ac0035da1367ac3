/*
 * Works out the text of a slide number or date field, or keeps the field's cached text with one
 * warning when it cannot. The evaluator checks the field ID first, then the type, and only for
 * dates the context's locale, date and time zone, so a slide number does not depend on those. Date
 * types map to patterns in a table that also feeds the list of supported types. The remaining
 * functions are the JSON mappings of the field, its context and the evaluation result.
 */
#include "SlideCore/TextField.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include <Platform/Dates.hpp>

namespace SlideCore {

using Platform::Field;

namespace {

// The date and time formats, as Unicode date patterns, by field type.
// "datetime" has none: the locale's short date and time styles stand for it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> datePatterns = {{
    {"datetime1", "MM/dd/yyyy"},
    {"datetime2", "EEEE, MMMM dd, yyyy"},
    {"datetime3", "dd MMMM yyyy"},
    {"datetime4", "MMMM dd, yyyy"},
    {"datetime5", "dd-MMM-yy"},
    {"datetime6", "MMMM yy"},
    {"datetime7", "MMM-yy"},
    {"datetime8", "MM/dd/yyyy h:mm a"},
    {"datetime9", "MM/dd/yyyy h:mm:ss a"},
    {"datetime10", "HH:mm"},
    {"datetime11", "HH:mm:ss"},
    {"datetime12", "h:mm a"},
    {"datetime13", "h:mm:ss a"},
    {"datetimeFigureOut", "MM/dd/yyyy"},
}};

constexpr std::string_view slideNumberType = "slidenum";
constexpr std::string_view localeDateType = "datetime";

constexpr std::string_view invalidFieldMessage = "不正なフィールドのキャッシュを使用します";
constexpr std::string_view unknownTypeMessage = "未知のフィールド種別のキャッシュを使用します: ";
constexpr std::string_view dateUnavailableMessage = "日時・言語・暦・タイムゾーンを評価できません";

// The cached text stands in for the result, and the single diagnostic marks it as unresolved, so a
// caller can tell it from an evaluated text, whose diagnostics are empty.
TextFieldEvaluation fallBack(const TextField& field, std::string message) {
    return TextFieldEvaluation{
        .text = field.cachedText,
        .diagnostics = {SlideDiagnostic{
            .code = DiagnosticCode("fieldNotEvaluated"),
            .feature = FeatureID("TXT-020"),
            .severity = DiagnosticSeverity::warning,
            .stage = DiagnosticStage::read,
            .action = DiagnosticAction::unresolved,
            .location = DiagnosticLocation{.part = "", .sourceElement = "fld", .slideID = {}, .elementID = {}},
            .count = 1,
            .message = CanonicalText(std::move(message)),
        }},
    };
}

// 8-4-4-4-12 hex digits separated by hyphens, either letter case, after
// every brace at either end is taken away.
bool isUUID(std::string_view id) {
    while (!id.empty() && (id.front() == '{' || id.front() == '}')) id.remove_prefix(1);
    while (!id.empty() && (id.back() == '{' || id.back() == '}')) id.remove_suffix(1);
    // That is 32 digits and 4 hyphens. Because the braces are gone by now, an ID in braces and the
    // bare ID are treated alike.
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool isHyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const bool isHexDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        // A hyphen in any other place fails too, since it is no hex digit.
        if (isHyphenPlace ? c != '-' : !isHexDigit) return false;
    }
    return true;
}

std::optional<std::string_view> datePattern(std::string_view type) {
    // Compares the whole name, letter case included, so "datetime1" does not catch "datetime10".
    const auto found = std::find_if(datePatterns.begin(), datePatterns.end(),
                                    [type](const auto& entry) { return entry.first == type; });
    if (found == datePatterns.end()) return std::nullopt;
    return found->second;
}

}  // namespace

const std::set<std::string>& TextFieldEvaluator::supportedTypes() {
    // Built on the first call and shared after that, so the returned reference stays valid. The
    // two names added after the loop are not in the pattern table and bring the set to 16.
    static const std::set<std::string> types = [] {
        std::set<std::string> names;
        for (const auto& [type, pattern] : datePatterns) names.emplace(type);
        names.emplace(slideNumberType);
        names.emplace(localeDateType);
        return names;
    }();
    return types;
}

TextFieldEvaluation TextFieldEvaluator::evaluate(const TextField& field, const TextFieldContext& context) {
    // Applies to slide number fields as well: a malformed ID falls back even though the number is
    // at hand.
    if (!isUUID(field.id)) return fallBack(field, std::string(invalidFieldMessage));
    const std::string_view type = field.type;
    if (type.empty()) return fallBack(field, std::string(invalidFieldMessage));
    if (type == slideNumberType) return TextFieldEvaluation{std::to_string(context.slideNumber), {}};

    const std::optional<std::string_view> pattern = datePattern(type);
    // "datetime" has no pattern yet is a known type, so it must be let through here; it then
    // reaches the formatter with an empty pattern.
    if (!pattern && type != localeDateType) return fallBack(field, std::string(unknownTypeMessage) + field.type.str());

    const std::string_view locale = context.localeIdentifier;
    const std::string_view zone = context.timeZoneIdentifier;
    // Asked before formatting, since the formatter below works in the Gregorian calendar: a locale
    // with another calendar falls back. An infinite or NaN date and an unknown time zone stop here
    // as well.
    if (locale.empty() || Platform::calendarType(locale) != "gregorian" || !std::isfinite(context.date) ||
        !Platform::isKnownTimeZone(zone)) {
        return fallBack(field, std::string(dateUnavailableMessage));
    }
    const std::optional<std::string> text = Platform::formatGregorianDate(context.date, locale, zone, pattern);
    // The formatter can still refuse, and an absent text must not be dereferenced below.
    if (!text) return fallBack(field, std::string(dateUnavailableMessage));
    return TextFieldEvaluation{*text, {}};
}

constexpr auto recordFields(std::type_identity<TextField>) {
    return std::tuple{Field{"id", &TextField::id}, Field{"type", &TextField::type},
                      Field{"cachedText", &TextField::cachedText}, Field{"paragraphStyle", &TextField::paragraphStyle}};
}

JSONValue encodeJSON(const TextField& field) {
    return FieldCoding::encodeRecord(field);
}

constexpr auto recordFields(std::type_identity<TextFieldContext>) {
    return std::tuple{Field{"slideNumber", &TextFieldContext::slideNumber}, Field{"date", &TextFieldContext::date},
                      Field{"localeIdentifier", &TextFieldContext::localeIdentifier},
                      Field{"timeZoneIdentifier", &TextFieldContext::timeZoneIdentifier}};
}

JSONValue encodeJSON(const TextFieldContext& context) {
    return FieldCoding::encodeRecord(context);
}

constexpr auto recordFields(std::type_identity<TextFieldEvaluation>) {
    // The diagnostics are listed beside the text, so the JSON form also shows whether the text
    // came from the cache.
    return std::tuple{Field{"text", &TextFieldEvaluation::text},
                      Field{"diagnostics", &TextFieldEvaluation::diagnostics}};
}

JSONValue encodeJSON(const TextFieldEvaluation& evaluation) {
    return FieldCoding::encodeRecord(evaluation);
}

template <>
TextField decodeJSON<TextField>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextField>(json);
}

template <>
TextFieldContext decodeJSON<TextFieldContext>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextFieldContext>(json);
}

template <>
TextFieldEvaluation decodeJSON<TextFieldEvaluation>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextFieldEvaluation>(json);
}

}  // namespace SlideCore
