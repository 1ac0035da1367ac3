#pragma once
// A finding made while reading or writing a presentation that is reported
// without failing: content kept without being interpreted, a part the engine
// does not support, formatting it cannot evaluate, content it rewrote. Repeats
// of one finding at one place are folded into one warning with a count by
// WarningCollector.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/FeatureID.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/SlideDiagnostic.hpp>

namespace SlideCore {

struct SlideWarning {
    enum class Code {
        unsupportedContent,       // carried through unchanged without being interpreted
        uninterpretedFormatting,  // read but not evaluated
        unsupportedPart,          // a package part the engine does not support
        notesOmitted,             // speaker notes left out
        macrosPreserved,          // macro content kept unchanged
        rewrittenContent,         // content the writer had to rewrite
        orphanedParts,            // parts nothing references any more
    };

    Code code = Code::unsupportedContent;
    CanonicalText part;     // path of the package part where the finding was made
    CanonicalText element;  // markup element or construct concerned, such as "ph"
    CanonicalText message;  // the reader's or writer's explanation for people
    std::int64_t count = 1;
    std::optional<FeatureID> feature;
    std::optional<CanonicalText> slideID;
    std::optional<CanonicalText> elementID;

    /// This warning as a diagnostic of the given stage: severity warning, the
    /// action its code stands for, the location and count taken over.
    SlideDiagnostic diagnostic(DiagnosticStage stage) const;

    friend bool operator==(const SlideWarning&, const SlideWarning&) = default;
};

constexpr std::array<std::pair<SlideWarning::Code, std::string_view>, 7> enumerationCases(SlideWarning::Code) {
    return {{
        {SlideWarning::Code::unsupportedContent, "unsupportedContent"},
        {SlideWarning::Code::uninterpretedFormatting, "uninterpretedFormatting"},
        {SlideWarning::Code::unsupportedPart, "unsupportedPart"},
        {SlideWarning::Code::notesOmitted, "notesOmitted"},
        {SlideWarning::Code::macrosPreserved, "macrosPreserved"},
        {SlideWarning::Code::rewrittenContent, "rewrittenContent"},
        {SlideWarning::Code::orphanedParts, "orphanedParts"},
    }};
}

/// Each warning converted with the same stage, in order.
std::vector<SlideDiagnostic> diagnostics(std::span<const SlideWarning> warnings, DiagnosticStage stage);

JSONValue encodeJSON(const SlideWarning& warning);
/// "feature", "slideID" and "elementID" may be missing or null; the other keys are required.
template <>
SlideWarning decodeJSON<SlideWarning>(const JSONValue& json);

}  // namespace SlideCore
