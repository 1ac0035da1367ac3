#pragma once
// An opened font face: the file mapped once, the FreeType face and the
// HarfBuzz face and font made over them. Faces are shared by every Font of
// any size and stay open for the process's lifetime.
#include <hb.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

class FontFace {
public:
    /// The shared face of the description's file and index, opened on first use.
    /// Throws std::runtime_error when the file cannot be read or is no font.
    static std::shared_ptr<const FontFace> open(const FontDescription& description);

    /// Takes a reference to `file`, the whole font file's bytes.
    FontFace(const FontDescription& description, hb_blob_t* file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontDescription& description() const { return description_; }
    unsigned unitsPerEm() const { return unitsPerEm_; }
    hb_font_t* shapingFont() const { return font_; }
    hb_face_t* shapingFace() const { return face_; }
    FT_FaceRec_* freeTypeFace() const { return freeType_; }

    /// Horizontal header metrics in font units; the descender is positive downward.
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }
    int lineGap() const { return lineGap_; }

private:
    void readLineMetrics();

    FontDescription description_;
    FT_FaceRec_* freeType_ = nullptr;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    unsigned unitsPerEm_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    int lineGap_ = 0;
};

}  // namespace Orvessa::PresentationRendering
