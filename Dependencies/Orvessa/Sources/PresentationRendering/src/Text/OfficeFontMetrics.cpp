/*
 * Works out line heights, and a few glyph widths, in points the way Office does. Lookup by font
 * first tries a short built-in list when the font stands in for another family; otherwise it reads
 * the raw OS/2 table and scales its vertical metrics by point size over units per em. Fonts whose
 * table can't serve come back as Unavailable with a message instead of numbers. Nothing is cached,
 * so calls may come in any order.
 */
#include "Orvessa/PresentationRendering/OfficeFontMetrics.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "Orvessa/PresentationRendering/FontResolver.hpp"

#include "FontTables.hpp"

namespace Orvessa::PresentationRendering {

namespace {

// Offsets into the "OS/2" table.
constexpr std::size_t versionOffset = 0;
// fsSelection is a big-endian 16-bit field starting at byte 62, so its low eight bits sit in byte
// 63.
constexpr std::size_t fsSelectionLowByte = 63;
constexpr std::size_t typoAscenderOffset = 68;
constexpr std::size_t typoDescenderOffset = 70;
constexpr std::size_t typoLineGapOffset = 72;
constexpr std::size_t winAscentOffset = 74;
constexpr std::size_t winDescentOffset = 76;
// Version 0 ends with usWinDescent: the shortest table that holds every field read.
constexpr std::size_t shortestTable = 78;
// Bit 7 of fsSelection, defined from table version 4 on, which is why the version is tested along
// with it.
constexpr std::uint8_t useTypoMetrics = 0x80;

OfficeFontMetrics unavailable(std::string message) {
    return {OfficeFontMetrics::Unavailable{std::move(message)}};
}

// Line metrics and advances, in font units, of the families whose stand-ins
// measure differently, under every name a deck may use for them: the Windows
// ascent and descent and the horizontal metrics their own font files carry
// (the horizontal header and the font programs Office embeds in its PDFs give
// the same values). Every Hangul syllable of a Korean face is one advance wide.
struct ListedFace {
    std::string_view family;
    unsigned unitsPerEm;
    int ascent;
    // Positive below the baseline, like usWinDescent and unlike the typographic descender, which
    // is normally negative.
    int descent;
    int gap;
    int hangulAdvance;
    int spaceAdvance;
};
// Both names belong to one face, so their numbers must stay equal.
constexpr std::array<ListedFace, 2> listedFaces{{
    {"Malgun Gothic", 2048, 2229, 495, 0, 2048, 720},
    {"맑은 고딕", 2048, 2229, 495, 0, 2048, 720},
}};

constexpr char32_t firstHangulSyllable = 0xAC00;
constexpr char32_t lastHangulSyllable = 0xD7A3;

// The result points into the constant array, so it stays valid for the whole run; null means the
// family isn't listed.
const ListedFace* listedFace(std::string_view family) {
    const std::string wanted = FontResolver::normalized(family);
    for (const ListedFace& face : listedFaces) {
        if (FontResolver::normalized(face.family) == wanted) return &face;
    }
    return nullptr;
}

}  // namespace

OfficeFontMetrics officeMetrics(std::string_view postScriptName, bool variable, std::span<const std::uint8_t> os2,
                                unsigned unitsPerEm, double pointSize) {
    std::string name(postScriptName);
    if (variable)
        return unavailable("可変フォント " + name + " の行高指標は未対応のため、Core Textの行送りで近似します。");
    // Must come before the reads below, which don't check their offsets.
    if (os2.size() < shortestTable) {
        return unavailable("フォント " + name + " のOS/2行高指標を取得できないため、Core Textの行送りで近似します。");
    }
    double ascent = 0;
    double descent = 0;
    double gap = 0;
    if (FontTables::uint16At(os2, versionOffset) >= 4 && (os2[fsSelectionLowByte] & useTypoMetrics) != 0) {
        ascent = FontTables::int16At(os2, typoAscenderOffset);
        // The stored descender is normally negative; negating it gives a distance. A positive one
        // turns negative here and is turned down below.
        descent = -FontTables::int16At(os2, typoDescenderOffset);
        gap = FontTables::int16At(os2, typoLineGapOffset);
    } else {
        // These fields are unsigned distances already, and this branch leaves the gap at 0.
        ascent = FontTables::uint16At(os2, winAscentOffset);
        descent = FontTables::uint16At(os2, winDescentOffset);
    }
    // Also keeps the division below from dividing by zero.
    bool valid = unitsPerEm != 0 && std::isfinite(pointSize) && pointSize > 0 && ascent > 0 && descent >= 0 && gap >= 0;
    if (!valid) return unavailable("フォント " + name + " のOS/2行高指標が不正なため、Core Textの行送りで近似します。");
    double scale = pointSize / unitsPerEm;
    return {OfficeLineMetrics{.ascent = ascent * scale, .descent = descent * scale, .leading = gap * scale}};
}

// Uses pointSize unchecked. At 12 points the listed face gives 2229 * 12 / 2048 = 13.06 up and
// 2.90 down.
std::optional<OfficeLineMetrics> listedOfficeMetrics(std::string_view family, double pointSize) {
    const ListedFace* face = listedFace(family);
    if (!face) return std::nullopt;
    const double scale = pointSize / face->unitsPerEm;
    return OfficeLineMetrics{
        .ascent = face->ascent * scale, .descent = face->descent * scale, .leading = face->gap * scale};
}

// Covers just the precomposed Hangul syllables and the space; for anything else the caller falls
// back on the font's own advance. At 12 points a syllable is 12 wide and a space 4.22.
std::optional<double> listedAdvance(std::string_view family, char32_t character, double pointSize) {
    if (family.empty()) return std::nullopt;
    const ListedFace* face = listedFace(family);
    if (!face) return std::nullopt;
    const double scale = pointSize / face->unitsPerEm;
    if (character >= firstHangulSyllable && character <= lastHangulSyllable) return face->hangulAdvance * scale;
    if (character == U' ') return face->spaceAdvance * scale;
    return std::nullopt;
}

OfficeLineMetrics singleSpacedLine(const OfficeLineMetrics& face, double pointSize) {
    constexpr double singleLine = 1.2;
    const double height = singleLine * pointSize;
    // Half of what the line has over the face goes to either side, and it's negative for a tall
    // face. With 13.06 and 2.90 at 12 points, the line is 14.4, the share -0.78, the descent 2.12
    // and the ascent 12.28.
    const double share = (height - face.ascent - face.descent) / 2;
    // Ascent is taken as the rest, so the two add up to the line height even when clamped. The
    // clamp needs a height of at least 0, hence a non-negative pointSize.
    const double descent = std::clamp(face.descent + share, 0.0, height);
    return {.ascent = height - descent, .descent = descent, .leading = 0};
}

OfficeFontMetrics officeMetrics(const Font& font) {
    if (!font.standsInFor().empty() && std::isfinite(font.pointSize()) && font.pointSize() > 0) {
        if (auto listed = listedOfficeMetrics(font.standsInFor(), font.pointSize())) return {*listed};
    }
    bool variable = font.table("fvar").has_value();
    // A missing table becomes an empty one, which fails the length check and yields the message
    // there.
    std::vector<std::uint8_t> os2 = font.table("OS/2").value_or(std::vector<std::uint8_t>{});
    return officeMetrics(font.postScriptName(), variable, os2, font.unitsPerEm(), font.pointSize());
}

}  // namespace Orvessa::PresentationRendering
