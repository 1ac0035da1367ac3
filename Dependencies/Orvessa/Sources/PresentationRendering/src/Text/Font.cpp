/*
 * A `Font` pairs a face, shared through `FontFace::open`, with a point size and an optional note
 * of the family it stands in for. Names, traits, tables and glyph lookups are passed on to the
 * face; only the line metrics depend on the size. Changing the size or the note gives a marked
 * copy and leaves the original alone, so the file is never opened again for it.
 */
#include "Orvessa/PresentationRendering/Font.hpp"

#include <algorithm>

#include "FontFace.hpp"

namespace Orvessa::PresentationRendering {

// Throws `std::runtime_error` when the face cannot be opened; the catalogue's `opened` catches
// exactly that type.
Font::Font(const FontDescription& description, double pointSize)
    : face_(FontFace::open(description)), size_(pointSize) {}

const std::string& Font::postScriptName() const {
    return face_->description().postScriptName;
}

const std::string& Font::familyName() const {
    static const std::string none;
    const auto& families = face_->description().families;
    return families.empty() ? none : families.front();
}

const std::string& Font::fullName() const {
    const auto& names = face_->description().fullNames;
    return names.empty() ? postScriptName() : names.front();
}

const FontDescription& Font::description() const {
    return face_->description();
}

FontTraits Font::traits() const {
    return face_->description().traits;
}

Font Font::withSize(double pointSize) const {
    Font resized = *this;
    resized.size_ = pointSize;
    return resized;
}

Font Font::standingInFor(std::string family) const {
    Font marked = *this;
    marked.standsInFor_ = std::move(family);
    return marked;
}

// Glyph 0 is the font's "missing" glyph, so a character mapped to it counts as absent.
bool Font::hasCharacter(char32_t scalar) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(face_->shapingFont(), scalar, &glyph) && glyph != 0;
}

std::optional<std::vector<std::uint8_t>> Font::table(std::string_view tag) const {
    return face_->table(tag);
}

unsigned Font::unitsPerEm() const {
    return face_->unitsPerEm();
}

namespace {
// Design units to points: 1536 units at size 12 in a 2048-unit em give 9. `size` is a double, so
// nothing is cut off by integer division.
double scaled(int units, double size, unsigned unitsPerEm) {
    return unitsPerEm == 0 ? 0 : units * size / unitsPerEm;
}
}  // namespace

double Font::ascent() const {
    return scaled(face_->ascender(), size_, face_->unitsPerEm());
}
double Font::descent() const {
    return scaled(face_->descender(), size_, face_->unitsPerEm());
}
// A negative line gap would pull lines into each other; it counts as none.
double Font::leading() const {
    return scaled(std::max(face_->lineGap(), 0), size_, face_->unitsPerEm());
}

hb_font_t* Font::shapingFont() const {
    return face_->shapingFont();
}

FT_FaceRec_* Font::freeTypeFace() const {
    return face_->freeTypeFace();
}

FT_FaceRec_* Font::drawingFace() const {
    return face_->drawingFace();
}

FT_FaceRec_* Font::drawingFace(std::span<const std::uint32_t> glyphs) const {
    return face_->drawingFace(glyphs);
}

bool Font::operator==(const Font& other) const {
    // Compares the face pointers, which works because `FontFace::open` returns one shared face per
    // file and index. `standsInFor_` takes no part.
    return face_ == other.face_ && size_ == other.size_;
}

}  // namespace Orvessa::PresentationRendering
