/*
 * Resolves a colour to red, green, blue and alpha between 0 and 1, or to no colour and one
 * warning. An Evaluation is made for each call and follows theme names through the colour map to
 * the theme, or to the placeholder colour, until it reaches hex digits. On the way back, a level
 * with transforms applies them to the colour from below. A set of visited names and a depth limit
 * end circular or overlong chains. The two result types also get their JSON mappings here.
 */
#include "SlideCore/ColorResolver.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include <Platform/Numbers.hpp>

namespace SlideCore {

using Platform::Field;

namespace {

// The DrawingML main namespace in its transitional and Strict forms; only its
// transforms are evaluated.
constexpr std::string_view drawingMLMain = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view drawingMLMainStrict = "http://purl.oclc.org/ooxml/drawingml/main";

// Evaluation enters at most this depth: a chain of 31 names resolves.
constexpr int deepestLevel = 31;

constexpr std::string_view placeholderName = "phClr";

// Every failing step records the call's one diagnostic and answers no colour;
// the levels above pass that absence on without a diagnostic of their own.
class Evaluation {
public:
    Evaluation(const ThemeColors& theme, const ColorMap& colorMap, const std::optional<Color>& placeholder)
        : theme_(theme), colorMap_(colorMap), placeholder_(placeholder) {}

    std::optional<ResolvedColor> evaluate(const Color& color) { return evaluate(color, {}, 0); }

    std::vector<SlideDiagnostic> takeDiagnostics() { return std::move(diagnostics_); }

private:
    using Visited = std::set<CanonicalText>;
    using Outcome = std::optional<ResolvedColor>;

    // Held by reference, so the theme, map and placeholder must outlive the Evaluation; resolve
    // keeps it local to one call.
    const ThemeColors& theme_;
    const ColorMap& colorMap_;
    const std::optional<Color>& placeholder_;
    std::vector<SlideDiagnostic> diagnostics_;

    // Returns the empty outcome so a failing step can record and leave in one statement. A caller
    // that gets an empty outcome must not call this again, or the evaluation would end with two
    // diagnostics.
    Outcome fail(std::string message) {
        diagnostics_.push_back(SlideDiagnostic{
            .code = DiagnosticCode("colorUnresolved"),
            .feature = FeatureID("PNT-002"),
            .severity = DiagnosticSeverity::warning,
            .stage = DiagnosticStage::read,
            .action = DiagnosticAction::unresolved,
            .location = DiagnosticLocation{.part = "", .sourceElement = "color", .slideID = {}, .elementID = {}},
            .count = 1,
            .message = CanonicalText(std::move(message)),
        });
        return std::nullopt;
    }

    Outcome evaluate(const Color& color, const Visited& visited, int depth) {
        // The first call has depth 0 and every name followed adds 1, so the target of the 31st
        // name is at depth 31 and passes, while that of a 32nd fails.
        if (depth > deepestLevel) return fail("色参照が深すぎます");
        if (const auto* rgb = std::get_if<Color::RGB>(&color.payload)) return parseHex(rgb->hex);
        if (const auto* theme = std::get_if<Color::Theme>(&color.payload)) return lookUp(theme->name, visited, depth);

        // RGB and Theme are handled above, so Value is what remains; a further case added to Color
        // would make std::get throw here.
        const ColorValue& value = std::get<Color::Value>(color.payload).value;
        Outcome base;
        if (const auto* sRGB = std::get_if<ColorBase::SRGB>(&value.base.payload)) {
            base = parseHex(sRGB->hex);
        } else if (const auto* scheme = std::get_if<ColorBase::Scheme>(&value.base.payload)) {
            base = lookUp(scheme->name, visited, depth);
        } else if (std::holds_alternative<ColorBase::System>(value.base.payload)) {
            // A system colour fails even when it has a fallback.
            return fail("システム色はOS側で解決が必要です。fallbackは原本値として保持します");
        } else {
            return fail("この基本色の解決は未対応です");
        }
        if (!base) return std::nullopt;
        return applyTransforms(*base, value.transforms);
    }

    // The colour map is consulted once per level; names inside the target go
    // through it again at their own level.
    Outcome lookUp(const CanonicalText& written, const Visited& visited, int depth) {
        const auto mapped = colorMap_.find(written);
        // A name missing from the map stands for itself: with "tx1" mapped to "dk1", "tx1" looks
        // up "dk1", while an unmapped "accent1" is looked up as written.
        const CanonicalText& name = mapped == colorMap_.end() ? written : mapped->second;
        // Checked on the mapped name, so two written names with one target count as the same. If
        // the theme's accent1 names accent1 again, the second visit fails.
        if (visited.contains(name)) return fail("循環したテーマ色参照");
        const Color* target = nullptr;
        if (name == CanonicalText(placeholderName)) {
            // The placeholder name does not look in the theme: without a placeholder it fails,
            // even if the theme has an entry of that name.
            if (placeholder_) target = &*placeholder_;
        } else if (const auto entry = theme_.find(name); entry != theme_.end()) {
            target = &entry->second;
        }
        if (!target) return fail("未解決のテーマ色: " + name.str());
        // Copied because visited belongs to the caller. The name must be in the set before its
        // target is entered, or a cycle would run on to the depth limit.
        Visited deeper = visited;
        deeper.insert(name);
        return evaluate(*target, deeper, depth + 1);
    }

    // Exactly six hex digits. A sign is refused although an unsigned parse
    // would take "+12345" or "-00000".
    Outcome parseHex(const CanonicalText& text) {
        const std::string& hex = text.str();
        const auto isHexDigit = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        };
        if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), isHexDigit)) return fail("不正なsRGB色");
        // After the check above stoul meets exactly six hex digits, so it neither throws nor
        // overflows. "2364AA" gives the bytes 35, 100 and 170, or about 0.137, 0.392 and 0.667.
        const unsigned long v = std::stoul(hex, nullptr, 16);
        return ResolvedColor{
            .red = static_cast<double>((v >> 16) & 255) / 255,
            .green = static_cast<double>((v >> 8) & 255) / 255,
            .blue = static_cast<double>(v & 255) / 255,
            .alpha = 1,
        };
    }

    // The first failing transform ends the evaluation.
    Outcome applyTransforms(ResolvedColor color, const std::vector<ColorTransform>& transforms) {
        for (const ColorTransform& transform : transforms) {
            const std::string_view name = transform.name;
            const std::string_view space = transform.namespaceURI;
            const bool isAlphaTransform = name == "alpha" || name == "alphaMod" || name == "alphaOff";
            // Any other transform refuses the whole colour; none is skipped.
            if ((space != drawingMLMain && space != drawingMLMainStrict) || !transform.value || !isAlphaTransform) {
                return fail("未対応または不正な色変換: " + transform.name.str());
            }
            const std::optional<double> number = transformNumber(*transform.value);
            // alphaMod has no upper limit here and alphaOff may be negative; a value that is no
            // number counts as out of range.
            const bool inRange = number && (name == "alphaOff" ? (*number >= -1 && *number <= 1)
                                            : name == "alpha"  ? (*number >= 0 && *number <= 1)
                                                               : *number >= 0);
            if (!inRange) return fail("色変換が範囲外です");
            const double alpha = name == "alpha"      ? *number
                                 : name == "alphaMod" ? color.alpha * *number
                                                      : color.alpha + *number;
            // Clamped after each step, so order matters: from alpha 0.6, alphaMod "200%" gives
            // 1.2, kept as 1, and alphaOff "-50%" then gives 0.5, not 0.7.
            color.alpha = std::clamp(alpha, 0.0, 1.0);
        }
        return color;
    }

    // Thousandths of a percent, or a percentage with a trailing "%". The
    // platform parse refuses text that is no number and non-finite results.
    static std::optional<double> transformNumber(std::string_view text) {
        const bool isPercentage = text.ends_with('%');
        if (isPercentage) text.remove_suffix(1);
        const std::optional<double> number = Platform::parseDouble(text);
        if (!number) return std::nullopt;
        // "50%" and "50000" both give 0.5.
        return isPercentage ? *number / 100 : *number / 100000;
    }
};

}  // namespace

ColorResolution ColorResolver::resolve(const Color& color, const ThemeColors& theme, const ColorMap& colorMap,
                                       const std::optional<Color>& placeholder) {
    Evaluation evaluation(theme, colorMap, placeholder);
    // Must come before takeDiagnostics, which moves the list out and leaves the Evaluation without
    // it.
    const std::optional<ResolvedColor> resolved = evaluation.evaluate(color);
    return ColorResolution{resolved, evaluation.takeDiagnostics()};
}

constexpr auto recordFields(std::type_identity<ResolvedColor>) {
    return std::tuple{Field{"red", &ResolvedColor::red}, Field{"green", &ResolvedColor::green},
                      Field{"blue", &ResolvedColor::blue}, Field{"alpha", &ResolvedColor::alpha}};
}

JSONValue encodeJSON(const ResolvedColor& color) {
    return FieldCoding::encodeRecord(color);
}

constexpr auto recordFields(std::type_identity<ColorResolution>) {
    return std::tuple{Field{"color", &ColorResolution::color}, Field{"diagnostics", &ColorResolution::diagnostics}};
}

JSONValue encodeJSON(const ColorResolution& resolution) {
    return FieldCoding::encodeRecord(resolution);
}

template <>
ResolvedColor decodeJSON<ResolvedColor>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ResolvedColor>(json);
}

template <>
ColorResolution decodeJSON<ColorResolution>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ColorResolution>(json);
}

}  // namespace SlideCore
