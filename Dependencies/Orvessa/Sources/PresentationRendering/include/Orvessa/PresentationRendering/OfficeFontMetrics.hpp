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
//
// Those metrics say where a face's glyphs reach; they do not make the line.
// At single spacing Office gives every line 1.2 times the font size, whatever
// the face's own metrics (a tall East Asian face is not set looser than a
// Latin one), and shares what that height adds to (or takes from) the face's
// ascent + descent equally above and below: `singleSpacedLine`.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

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

/// The line `face` (a font's Office metrics at `pointSize`) takes at single
/// spacing: 1.2 × `pointSize` high, with no leading, the difference from the
/// face's ascent + descent shared equally above and below the baseline. A face
/// so tall above its baseline that its descent would go below 0 keeps a descent of 0.
OfficeLineMetrics singleSpacedLine(const OfficeLineMetrics& face, double pointSize);

/// The listed Office line metrics of `family` at `pointSize`, absent for a family not listed.
std::optional<OfficeLineMetrics> listedOfficeMetrics(std::string_view family, double pointSize);

/// The advance, in points at `pointSize`, that a listed family gives `character`
/// where its own advances are listed (Hangul syllables and the space of a Korean
/// face); absent otherwise. Text in a stand-in for that family is set on these
/// advances, so its lines are as wide as the deck's author saw them and wrap
/// where they wrapped, while the stand-in's own glyphs are drawn.
std::optional<double> listedAdvance(std::string_view family, char32_t character, double pointSize);

/// The rules over the font's raw facts: `os2` is the "OS/2" table's bytes
/// (empty when the font has none), `variable` whether it has an "fvar" table.
OfficeFontMetrics officeMetrics(std::string_view postScriptName, bool variable, std::span<const std::uint8_t> os2,
                                unsigned unitsPerEm, double pointSize);

}  // namespace Orvessa::PresentationRendering
