#include "FontFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <Platform/Files.hpp>

#include "FontTables.hpp"

namespace Orvessa::PresentationRendering {

namespace {

struct FaceRegistry {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> faces;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> files;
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
        auto& bytes = shared.files[description.file];
        if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>(Platform::readFile(description.file));
        auto face = std::make_shared<const FontFace>(description, bytes);
        shared.faces.emplace(key, face);
        return face;
    } catch (const std::exception& error) {
        shared.files.erase(description.file);
        std::string message = "cannot open the font " + description.file + ": " + error.what();
        shared.failures.emplace(key, message);
        throw std::runtime_error(message);
    }
}

FontFace::FontFace(const FontDescription& description, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : description_(description), bytes_(std::move(bytes)) {
    FaceRegistry& shared = registry();
    if (!shared.library && FT_Init_FreeType(&shared.library) != 0) {
        throw std::runtime_error("FreeType cannot start");
    }
    if (FT_New_Memory_Face(shared.library, bytes_->data(), static_cast<FT_Long>(bytes_->size()), description_.index,
                           &freeType_) != 0) {
        throw std::runtime_error("not a usable font: " + description_.file);
    }
    blob_ = hb_blob_create(reinterpret_cast<const char*>(bytes_->data()), static_cast<unsigned>(bytes_->size()),
                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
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
