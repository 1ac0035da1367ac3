#pragma once
// The sub-fonts of a CID-keyed CFF font: which one draws each glyph, and where
// the large ones keep their local subroutines. FreeType copies the subroutines
// of every sub-font when it opens such a face, a megabyte and more in a CJK font
// (its ideographs alone), though the glyphs of a slide come from a few of them:
// a drawing face can be shown the font with the large sets its glyphs never call
// left empty.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FontFile.hpp"

namespace Orvessa::PresentationRendering {

class CFFSubfonts {
public:
    /// Sub-fonts whose local subroutines hold at least this many bytes are worth
    /// leaving out; the others are kept whatever is drawn.
    static constexpr std::size_t largeSubroutineBytes = 64 * 1024;
    /// At most this many large sets are told apart; any further are always kept.
    static constexpr std::size_t mostLargeSets = 32;

    /// Read in place from the `CFF ` table of the face at `index`; absent for a
    /// face without one, one that is not CID-keyed, or one whose structures do
    /// not read soundly (a drawing face then keeps everything).
    static std::optional<CFFSubfonts> read(FontFile& file, unsigned index);

    /// A large set of local subroutines: the sub-fonts that call it (they may
    /// share one) and where its INDEX starts in the file.
    struct LargeSubroutines {
        std::vector<unsigned> subfonts;
        std::size_t offset = 0;
    };
    const std::vector<LargeSubroutines>& largeSubroutines() const { return large_; }
    /// The large sets (bit i for largeSubroutines()[i]) that the sub-fonts of
    /// these glyphs call; every bit for a glyph the font does not have.
    std::uint32_t largeSubroutinesFor(std::span<const std::uint32_t> glyphs) const;
    /// Every large set's bit.
    std::uint32_t allLargeSubroutines() const;

    /// The sub-font that draws `glyph`; absent past the font's glyphs.
    std::optional<unsigned> subfontOf(std::uint32_t glyph) const;

private:
    struct Range {
        std::uint32_t firstGlyph = 0;
        unsigned subfont = 0;
    };
    std::uint32_t glyphCount_ = 0;
    // Ranges of glyphs sharing a sub-font, by first glyph; the last runs to glyphCount_.
    std::vector<Range> ranges_;
    std::vector<LargeSubroutines> large_;
    // Each sub-font's bits of the large sets it calls.
    std::vector<std::uint32_t> setsOfSubfont_;
};

}  // namespace Orvessa::PresentationRendering
