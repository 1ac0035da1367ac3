#include "FontFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "FontTables.hpp"

namespace Orvessa::PresentationRendering {

namespace {

struct FaceRegistry {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> faces;
    /// Each font file once, mapped rather than read: a collection of CJK faces
    /// is tens of megabytes, of which a slide touches a few tables and glyphs.
    std::map<std::string, hb_blob_t*> files;
    /// Faces that failed to open, so a damaged file is read once.
    std::map<std::pair<std::string, int>, std::string> failures;
};

// Never destroyed: faces may be in use until the process ends.
FaceRegistry& registry() {
    static auto* shared = new FaceRegistry;
    return *shared;
}

}  // namespace

std::shared_ptr<const FontFace> FontFace::open(const FontDescription& description) {
    FaceRegistry& shared = registry();
    std::lock_guard lock(shared.mutex);
    auto key = std::pair(description.file, description.index);
    if (auto found = shared.faces.find(key); found != shared.faces.end()) return found->second;
    if (auto failed = shared.failures.find(key); failed != shared.failures.end()) {
        throw std::runtime_error(failed->second);
    }
    try {
        hb_blob_t*& file = shared.files[description.file];
        if (!file) file = hb_blob_create_from_file_or_fail(description.file.c_str());
        if (!file) throw std::runtime_error("the file cannot be read");
        auto face = std::make_shared<const FontFace>(description, file);
        shared.faces.emplace(key, face);
        return face;
    } catch (const std::exception& error) {
        if (auto file = shared.files.find(description.file); file != shared.files.end()) {
            hb_blob_destroy(file->second);
            shared.files.erase(file);
        }
        std::string message = "cannot open the font " + description.file + ": " + error.what();
        shared.failures.emplace(key, message);
        throw std::runtime_error(message);
    }
}

FontFace::FontFace(const FontDescription& description, hb_blob_t* file)
    : description_(description), blob_(hb_blob_reference(file)) {
    FaceRegistry& shared = registry();
    if (!shared.library && FT_Init_FreeType(&shared.library) != 0) {
        hb_blob_destroy(blob_);
        throw std::runtime_error("FreeType cannot start");
    }
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob_, &length);
    if (FT_New_Memory_Face(shared.library, reinterpret_cast<const FT_Byte*>(data), static_cast<FT_Long>(length),
                           description_.index, &freeType_) != 0) {
        hb_blob_destroy(blob_);
        throw std::runtime_error("not a usable font: " + description_.file);
    }
    face_ = hb_face_create(blob_, static_cast<unsigned>(description_.index));
    unitsPerEm_ = hb_face_get_upem(face_);
    font_ = hb_font_create(face_);
    hb_font_set_scale(font_, static_cast<int>(unitsPerEm_), static_cast<int>(unitsPerEm_));
    hb_font_make_immutable(font_);
    readLineMetrics();
}

FontFace::~FontFace() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
    if (freeType_) FT_Done_Face(freeType_);
}

// The horizontal header decides line heights. A face without one falls back
// to FreeType's reading of the typographic metrics.
void FontFace::readLineMetrics() {
    std::vector<std::uint8_t> hhea = FontTables::copy(face_, "hhea").value_or(std::vector<std::uint8_t>{});
    if (hhea.size() >= 10) {
        ascender_ = FontTables::int16At(hhea, 4);
        descender_ = -FontTables::int16At(hhea, 6);
        lineGap_ = FontTables::int16At(hhea, 8);
        return;
    }
    ascender_ = freeType_->ascender;
    descender_ = -freeType_->descender;
    lineGap_ = freeType_->height - freeType_->ascender + freeType_->descender;
}

}  // namespace Orvessa::PresentationRendering
