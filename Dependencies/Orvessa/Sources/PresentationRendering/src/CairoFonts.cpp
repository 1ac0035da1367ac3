/*
 * Chooses the FreeType face that glyphs are drawn with, by whether the drawing ends as pixels, and
 * wraps it in a Cairo face. The choice reads a process-wide count of living VectorOutput objects,
 * so one must exist before text goes onto a recording meant for vectors. Both cairoFace overloads
 * share one cache, which owns the faces: callers borrow them and must not destroy them.
 */
#include "CairoFonts.hpp"

#include <cairo-ft.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace Orvessa::PresentationRendering {

namespace {

// A count rather than a flag, so outputs may overlap: when one of two ends, 1 remains and
// recordings still keep the whole face.
std::atomic<int> vectorOutputs{0};

// Whether text drawn onto `target` ends as pixels.
bool drawsPixels(cairo_surface_t* target) {
    const cairo_surface_type_t type = cairo_surface_get_type(target);
    return type == CAIRO_SURFACE_TYPE_IMAGE || (type == CAIRO_SURFACE_TYPE_RECORDING && vectorOutputs == 0);
}

}  // namespace

VectorOutput::VectorOutput() {
    ++vectorOutputs;
}

VectorOutput::~VectorOutput() {
    --vectorOutputs;
}

FT_FaceRec_* freeTypeFaceFor(const Font& font, cairo_surface_t* target, std::span<const std::uint32_t> glyphs) {
    return drawsPixels(target) ? font.drawingFace(glyphs) : font.freeTypeFace();
}

namespace {

cairo_font_face_t* cairoFaceOver(const Font& font, FT_FaceRec_* freeType) {
    struct Entry {
        // Holds the FreeType face open for as long as Cairo may use it.
        Font font;
        cairo_font_face_t* face;
    };
    static std::mutex mutex;
    static std::map<FT_FaceRec_*, Entry> faces;

    // Held through creation too, so two threads cannot both make a face for one key.
    std::lock_guard lock(mutex);
    if (auto found = faces.find(freeType); found != faces.end()) return found->second.face;
    cairo_font_face_t* face = freeType ? cairo_ft_font_face_create_for_ft_face(freeType, 0) : nullptr;
    if (face && cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
    }
    // A refused face is stored as null, so later calls return at the lookup without trying again.
    faces.emplace(freeType, Entry{font, face});
    return face;
}

}  // namespace

cairo_font_face_t* cairoFace(const Font& font) {
    return cairoFaceOver(font, font.freeTypeFace());
}

cairo_font_face_t* cairoFace(const Font& font, cairo_surface_t* target, std::span<const std::uint32_t> glyphs) {
    return cairoFaceOver(font, freeTypeFaceFor(font, target, glyphs));
}

}  // namespace Orvessa::PresentationRendering
