/*
 * Turns warnings into diagnostics and moves warnings to and from JSON. A warning does not store an
 * action; actionFor derives it from the code and, for one code, from the feature as well. The list
 * conversion calls the single one for each warning, passing the same stage to all of them.
 */
#include "SlideCore/SlideWarning.hpp"

namespace SlideCore {
namespace {

DiagnosticAction actionFor(const SlideWarning& warning) {
    using Code = SlideWarning::Code;
    switch (warning.code) {
        case Code::unsupportedContent:
            return DiagnosticAction::preserved;
        case Code::uninterpretedFormatting:
            return DiagnosticAction::unresolved;
        // The only code whose action also depends on the feature: with "SEC-006" it gives
        // unverified, with any other feature preserved.
        case Code::unsupportedPart:
            // A part kept under the signature feature is kept, but nothing vouches for it.
            return warning.feature == FeatureID("SEC-006") ? DiagnosticAction::unverified : DiagnosticAction::preserved;
        case Code::notesOmitted:
            return DiagnosticAction::omitted;
        case Code::macrosPreserved:
            return DiagnosticAction::preserved;
        case Code::rewrittenContent:
            return DiagnosticAction::rewritten;
        case Code::orphanedParts:
            return DiagnosticAction::retainedUnreferenced;
    }
    // Reached only if code holds a value outside the cases above, since each of them returns.
    return DiagnosticAction::preserved;
}

}  // namespace

SlideDiagnostic SlideWarning::diagnostic(DiagnosticStage stage) const {
    // Designated initializers must follow the order in which the members are declared, so
    // reordering SlideDiagnostic means reordering this list. The severity is fixed to warning, and
    // the warning's element becomes sourceElement in the location.
    return SlideDiagnostic{
        .code = DiagnosticCode(std::string(toString(code))),
        .feature = feature,
        .severity = DiagnosticSeverity::warning,
        .stage = stage,
        .action = actionFor(*this),
        .location =
            DiagnosticLocation{.part = part, .sourceElement = element, .slideID = slideID, .elementID = elementID},
        .count = count,
        .message = message,
    };
}

// Keeps order and duplicates: three warnings give three diagnostics at the same indexes, and an
// empty span gives an empty vector.
std::vector<SlideDiagnostic> diagnostics(std::span<const SlideWarning> warnings, DiagnosticStage stage) {
    std::vector<SlideDiagnostic> result;
    result.reserve(warnings.size());
    for (const SlideWarning& warning : warnings) result.push_back(warning.diagnostic(stage));
    return result;
}

constexpr auto recordFields(std::type_identity<SlideWarning>) {
    using Platform::Field;
    // The name here is "element", while the location table of a diagnostic uses "sourceElement",
    // so the two JSON field lists are not interchangeable.
    return std::tuple{Field{"code", &SlideWarning::code},       Field{"part", &SlideWarning::part},
                      Field{"element", &SlideWarning::element}, Field{"message", &SlideWarning::message},
                      Field{"count", &SlideWarning::count},     Field{"feature", &SlideWarning::feature},
                      Field{"slideID", &SlideWarning::slideID}, Field{"elementID", &SlideWarning::elementID}};
}

JSONValue encodeJSON(const SlideWarning& warning) {
    return FieldCoding::encodeRecord(warning);
}

template <>
SlideWarning decodeJSON<SlideWarning>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideWarning>(json);
}

}  // namespace SlideCore
