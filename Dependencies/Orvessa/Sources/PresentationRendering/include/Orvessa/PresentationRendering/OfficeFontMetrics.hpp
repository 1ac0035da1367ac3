#pragma once
// A font's line metrics as Office applications use them: read from the
// font's "OS/2" table rather than its horizontal header, so lines are spaced
// the way the deck's author saw them.
//
// The typographic metrics (sTypoAscender, −sTypoDescender, sTypoLineGap) apply
// when the table is version 4 or later and sets USE_TYPO_METRICS (bit 7 of
// fsSelection); otherwise the Windows metrics apply (usWinAscent,
// usWinDescent) with no gap. Variable fonts, a missing or short table and
// impossible values give `unavailable` with the notice that says so.
//
// A face standing in for an Office family whose metrics differ from its own
// (a CJK stand-in for a Korean Office face) takes that family's published
// line metrics where they are listed here, so lines advance as the deck's
// author saw them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering::SlideRenderer {

/// In points at the font's size.
struct OfficeLineMetrics {
    double ascent = 0;
    /// Positive downward.
    double descent = 0;
    double leading = 0;

    bool operator==(const OfficeLineMetrics&) const = default;
};

struct OfficeFontMetrics {
    struct Unavailable {
        /// The notice message that says why.
        std::string message;
        bool operator==(const Unavailable&) const = default;
    };
    std::variant<OfficeLineMetrics, Unavailable> value;

    const OfficeLineMetrics* known() const { return std::get_if<OfficeLineMetrics>(&value); }
    const Unavailable* unavailable() const { return std::get_if<Unavailable>(&value); }

    bool operator==(const OfficeFontMetrics&) const = default;
};

OfficeFontMetrics officeMetrics(const Font& font);

/// The listed Office line metrics of `family` at `pointSize`, absent for a family not listed.
std::optional<OfficeLineMetrics> listedOfficeMetrics(std::string_view family, double pointSize);

/// The rules over the font's raw facts: `os2` is the "OS/2" table's bytes
/// (empty when the font has none), `variable` whether it has an "fvar" table.
OfficeFontMetrics officeMetrics(std::string_view postScriptName, bool variable, std::span<const std::uint8_t> os2,
                                unsigned unitsPerEm, double pointSize);

}  // namespace Orvessa::PresentationRendering::SlideRenderer
