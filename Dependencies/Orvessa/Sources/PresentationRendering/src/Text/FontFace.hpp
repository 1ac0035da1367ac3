#pragma once
// An opened font face: the HarfBuzz face and font, and the FreeType face that
// draws its glyphs, both reading the font file where they need it. Faces are
// shared by every Font of any size and stay open for the process's lifetime.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationRendering/Font.hpp>

#include "CFFSubfonts.hpp"

namespace Orvessa::PresentationRendering {

class FontFile;

class FontFace {
public:
    /// The shared face of the description's file and index, opened on first use.
    /// Throws std::runtime_error when the file cannot be read or is no font.
    static std::shared_ptr<const FontFace> open(const FontDescription& description);

    /// The face of `file` the description names; `file` outlives it.
    FontFace(const FontDescription& description, FontFile& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontDescription& description() const { return description_; }
    FontFile& file() const { return file_; }
    unsigned unitsPerEm() const { return unitsPerEm_; }
    hb_font_t* shapingFont() const { return font_; }
    hb_face_t* shapingFace() const { return face_; }
    /// Loaded on first use: text is measured with the shaping face, and many faces
    /// a slide asks about (a fallback, a bold one) never draw a glyph. Null when
    /// FreeType cannot load it after all.
    FT_FaceRec_* freeTypeFace() const;
    /// For drawing these glyphs by index onto pixels: a second FreeType face, shown
    /// the file without the character map, which FreeType otherwise copies whole (a
    /// quarter megabyte in a CJK face) though it draws and measures glyphs without
    /// it. In a CID-keyed CFF font it is also shown each large set of local
    /// subroutines as empty that neither these glyphs nor those of earlier calls
    /// need: FreeType copies every set when it opens a face, over a megabyte for
    /// the ideographs of a CJK face, which Korean text never calls. A call whose
    /// glyphs need more than the last face keeps opens one keeping that much more;
    /// faces given stay open. Their glyphs and metrics are those of freeTypeFace(),
    /// which vector output keeps for the text it maps glyphs back to. Null when
    /// FreeType cannot load it.
    FT_FaceRec_* drawingFace(std::span<const std::uint32_t> glyphs) const;
    /// A drawing face for every glyph.
    FT_FaceRec_* drawingFace() const;
    /// The table's bytes, absent when the face has no table with that tag.
    std::optional<std::vector<std::uint8_t>> table(std::string_view tag) const;

    /// Horizontal header metrics in font units; the descender is positive downward.
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }
    int lineGap() const { return lineGap_; }

private:
    void readLineMetrics();
    void readAdvancesFromFile();
    static void fileAdvances(hb_font_t* font, void* face, unsigned count, const hb_codepoint_t* glyphs,
                             unsigned glyphStride, hb_position_t* advances, unsigned advanceStride, void*);
    FT_FaceRec_* openFreeType(FT_StreamRec& stream) const;
    struct DrawingFace;
    // Both with drawingMutex_ held.
    void prepareDrawing() const;
    FT_FaceRec_* drawingFaceKeeping(std::uint32_t largeSubroutines) const;
    static unsigned long readForDrawing(FT_StreamRec* stream, unsigned long offset, unsigned char* buffer,
                                        unsigned long count);

    FontDescription description_;
    FontFile& file_;
    mutable FT_StreamRec stream_{};
    mutable std::once_flag freeTypeLoaded_;
    mutable FT_FaceRec_* freeType_ = nullptr;
    mutable std::mutex drawingMutex_;
    mutable bool drawingPrepared_ = false;
    // The directory the drawing faces read in place of the stored one.
    mutable std::vector<std::uint8_t> drawingDirectory_;
    mutable std::size_t drawingDirectoryOffset_ = 0;
    mutable std::optional<CFFSubfonts> subfonts_;
    // In the order opened; each keeps at least what the one before it keeps.
    mutable std::vector<std::unique_ptr<DrawingFace>> drawingFaces_;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    // The font HarfBuzz's own functions answer for; font_ is made over it when
    // advances are read from the file, else it is font_.
    hb_font_t* ownFont_ = nullptr;
    // The horizontal metrics table's place and layout when advances are read from the file.
    std::size_t metricsOffset_ = 0;
    unsigned longMetrics_ = 0;
    unsigned glyphCount_ = 0;
    unsigned unitsPerEm_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    int lineGap_ = 0;
};

}  // namespace Orvessa::PresentationRendering
