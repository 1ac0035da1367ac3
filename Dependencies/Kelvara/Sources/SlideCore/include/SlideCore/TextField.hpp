#pragma once
// Text fields: text inside a run that is computed when the slide is shown (the
// slide number, the date and time in one of a fixed set of formats), kept with
// the text last shown for it. Evaluation never fails: a field that cannot be
// evaluated faithfully shows its cached text, and one diagnostic says why.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/SlideDiagnostic.hpp>
#include <SlideCore/TextListStyle.hpp>

namespace SlideCore {

struct TextField {
    CanonicalText id;          // a UUID, optionally in braces
    CanonicalText type;        // "slidenum", "datetime3" ...
    CanonicalText cachedText;  // the text the document last showed
    std::optional<TextStyleLevel> paragraphStyle{};

    friend bool operator==(const TextField&, const TextField&) = default;
};

/// What a field is evaluated with.
struct TextFieldContext {
    std::int64_t slideNumber = 1;
    double date = 0;                   // the moment to show, in seconds since 1970-01-01T00:00:00Z
    CanonicalText localeIdentifier;    // "ja_JP"
    CanonicalText timeZoneIdentifier;  // "Asia/Tokyo"

    friend bool operator==(const TextFieldContext&, const TextFieldContext&) = default;
};

struct TextFieldEvaluation {
    CanonicalText text;
    std::vector<SlideDiagnostic> diagnostics;  // empty on success, one on fallback

    friend bool operator==(const TextFieldEvaluation&, const TextFieldEvaluation&) = default;
};

struct TextFieldEvaluator {
    TextFieldEvaluator() = delete;

    /// "datetime1" ... "datetime13", "slidenum", "datetime", "datetimeFigureOut".
    static const std::set<std::string>& supportedTypes();

    /// Dates are written in the Gregorian calendar with the context's locale
    /// and time zone; a locale asking for another calendar, an unknown time
    /// zone or a non-finite date falls back to the cached text.
    static TextFieldEvaluation evaluate(const TextField& field, const TextFieldContext& context);
};

JSONValue encodeJSON(const TextField& field);
/// "date" is a number of seconds since 1970-01-01T00:00:00Z.
JSONValue encodeJSON(const TextFieldContext& context);
JSONValue encodeJSON(const TextFieldEvaluation& evaluation);

template <>
TextField decodeJSON<TextField>(const JSONValue& json);
template <>
TextFieldContext decodeJSON<TextFieldContext>(const JSONValue& json);
template <>
TextFieldEvaluation decodeJSON<TextFieldEvaluation>(const JSONValue& json);

}  // namespace SlideCore
