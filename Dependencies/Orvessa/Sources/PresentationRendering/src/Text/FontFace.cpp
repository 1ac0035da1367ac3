#include "FontFace.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "FontFile.hpp"
#include "FontTables.hpp"

namespace Orvessa::PresentationRendering {

namespace {

struct FaceRegistry {
    std::mutex mutex;
    /// FreeType's library opens and closes one face at a time; faces load on first use,
    /// outside `mutex`.
    std::mutex libraryMutex;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> faces;
    /// Each font file opened once, for all its faces.
    std::map<std::string, std::unique_ptr<FontFile>> files;
    /// Faces that failed to open, so a damaged file is read once.
    std::map<std::pair<std::string, int>, std::string> failures;
};

// Never destroyed: faces may be in use until the process ends.
FaceRegistry& registry() {
    static auto* shared = new FaceRegistry;
    return *shared;
}

// FreeType reads the file through this; a read of nothing is a seek, which fails past the end.
unsigned long readFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    const auto* file = static_cast<const FontFile*>(stream->descriptor.pointer);
    if (count == 0) return offset <= file->size() ? 0 : 1;
    return file->read(offset, buffer, count);
}

hb_blob_t* faceTable(hb_face_t*, hb_tag_t tag, void* face) {
    const auto* opened = static_cast<const FontFace*>(face);
    return opened->file().table(static_cast<unsigned>(opened->description().index), tag);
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
        std::unique_ptr<FontFile>& file = shared.files[description.file];
        if (!file) file = std::make_unique<FontFile>(description.file);
        auto face = std::make_shared<const FontFace>(description, *file);
        shared.faces.emplace(key, face);
        return face;
    } catch (const std::exception& error) {
        std::string message = "cannot open the font " + description.file + ": " + error.what();
        shared.failures.emplace(key, message);
        throw std::runtime_error(message);
    }
}

FontFace::FontFace(const FontDescription& description, FontFile& file) : description_(description), file_(file) {
    FaceRegistry& shared = registry();
    if (!shared.library && FT_Init_FreeType(&shared.library) != 0) throw std::runtime_error("FreeType cannot start");
    stream_.size = static_cast<unsigned long>(file_.size());
    stream_.descriptor.pointer = &file_;
    stream_.read = readFontFile;
    // A negative index only asks FreeType whether it knows the file's format and
    // how many faces it holds, which costs a few reads instead of a whole face.
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &stream_;
    bool usable = false;
    {
        std::lock_guard lock(shared.libraryMutex);
        FT_Face probe = nullptr;
        usable = FT_Open_Face(shared.library, &arguments, -1, &probe) == 0 &&
                 (description_.index & 0xFFFF) < probe->num_faces;
        if (probe) FT_Done_Face(probe);
    }
    if (!usable) throw std::runtime_error("not a usable font: " + description_.file);
    face_ = hb_face_create_for_tables(faceTable, this, nullptr);
    hb_face_set_index(face_, static_cast<unsigned>(description_.index));
    unitsPerEm_ = hb_face_get_upem(face_);
    ownFont_ = hb_font_create(face_);
    hb_font_set_scale(ownFont_, static_cast<int>(unitsPerEm_), static_cast<int>(unitsPerEm_));
    hb_font_make_immutable(ownFont_);
    font_ = ownFont_;
    readLineMetrics();
    readAdvancesFromFile();
}

// HarfBuzz reads advances from a copy of the whole horizontal metrics table, a
// quarter megabyte in a CJK face of which a slide needs a few hundred entries.
// Where the table holds an entry for every glyph, as it must, and no variations
// can change them, shaping reads each advance from the file instead; HarfBuzz
// keeps answering everything else, and any glyph beyond the face's count.
void FontFace::readAdvancesFromFile() {
    const auto index = static_cast<unsigned>(description_.index);
    const std::vector<std::uint8_t> hhea = table("hhea").value_or(std::vector<std::uint8_t>{});
    const std::vector<std::uint8_t> maxp = table("maxp").value_or(std::vector<std::uint8_t>{});
    const std::optional<FontFile::TableRange> hmtx = file_.tableRange(index, HB_TAG('h', 'm', 't', 'x'));
    if (hhea.size() < 36 || maxp.size() < 6 || !hmtx || file_.hasTable(index, HB_TAG('f', 'v', 'a', 'r'))) return;
    const unsigned longMetrics = FontTables::uint16At(hhea, 34);
    const unsigned glyphs = FontTables::uint16At(maxp, 4);
    const std::size_t needed = 4 * std::size_t{longMetrics} + 2 * (std::size_t{glyphs} - longMetrics);
    if (longMetrics == 0 || longMetrics > glyphs || hmtx->length < needed) return;
    metricsOffset_ = hmtx->offset;
    longMetrics_ = longMetrics;
    glyphCount_ = glyphs;

    static hb_font_funcs_t* const functions = [] {
        hb_font_funcs_t* made = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advances_func(made, fileAdvances, nullptr, nullptr);
        hb_font_funcs_make_immutable(made);
        return made;
    }();
    font_ = hb_font_create_sub_font(ownFont_);
    hb_font_set_funcs(font_, functions, this, nullptr);
    hb_font_make_immutable(font_);
}

// Glyphs past the last long metric share its advance.
void FontFace::fileAdvances(hb_font_t*, void* face, unsigned count, const hb_codepoint_t* glyphs, unsigned glyphStride,
                            hb_position_t* advances, unsigned advanceStride, void*) {
    const auto* opened = static_cast<const FontFace*>(face);
    for (unsigned i = 0; i < count; ++i) {
        const hb_codepoint_t glyph = *glyphs;
        if (glyph < opened->glyphCount_) {
            const std::size_t entry = std::min<std::size_t>(glyph, opened->longMetrics_ - 1);
            std::array<std::uint8_t, 2> advance{};
            const bool read = opened->file_.read(opened->metricsOffset_ + 4 * entry, advance.data(), 2) == 2;
            *advances = read ? FontTables::uint16At(advance, 0) : 0;
        } else {
            *advances = hb_font_get_glyph_h_advance(opened->ownFont_, glyph);
        }
        glyphs = reinterpret_cast<const hb_codepoint_t*>(reinterpret_cast<const char*>(glyphs) + glyphStride);
        advances = reinterpret_cast<hb_position_t*>(reinterpret_cast<char*>(advances) + advanceStride);
    }
}

FT_FaceRec_* FontFace::openFreeType(FT_StreamRec& stream) const {
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &stream;
    FaceRegistry& shared = registry();
    std::lock_guard lock(shared.libraryMutex);
    FT_Face face = nullptr;
    if (FT_Open_Face(shared.library, &arguments, description_.index, &face) != 0) return nullptr;
    return face;
}

FT_FaceRec_* FontFace::freeTypeFace() const {
    std::call_once(freeTypeLoaded_, [this] { freeType_ = openFreeType(stream_); });
    return freeType_;
}

// The file's bytes with the drawing directory laid over the stored one.
unsigned long FontFace::readForDrawing(FT_StreamRec* stream, unsigned long offset, unsigned char* buffer,
                                       unsigned long count) {
    const auto* face = static_cast<const FontFace*>(stream->descriptor.pointer);
    if (count == 0) return offset <= face->file_.size() ? 0 : 1;
    const std::size_t done = face->file_.read(offset, buffer, count);
    const std::size_t begin = std::max<std::size_t>(offset, face->drawingDirectoryOffset_);
    const std::size_t end =
        std::min<std::size_t>(offset + done, face->drawingDirectoryOffset_ + face->drawingDirectory_.size());
    for (std::size_t at = begin; at < end; ++at)
        buffer[at - offset] = face->drawingDirectory_[at - face->drawingDirectoryOffset_];
    return done;
}

FT_FaceRec_* FontFace::drawingFace() const {
    std::call_once(drawingLoaded_, [this] {
        const auto index = static_cast<unsigned>(description_.index & 0xFFFF);
        std::optional<FontFile::DirectoryBytes> directory = file_.directoryWithout(index, {HB_TAG('c', 'm', 'a', 'p')});
        if (directory) {
            drawingDirectoryOffset_ = directory->offset;
            drawingDirectory_ = std::move(directory->bytes);
        }
        drawingStream_.size = stream_.size;
        drawingStream_.descriptor.pointer = const_cast<FontFace*>(this);
        drawingStream_.read = readForDrawing;
        drawing_ = openFreeType(drawingStream_);
    });
    return drawing_;
}

FontFace::~FontFace() {
    if (font_ != ownFont_) hb_font_destroy(font_);
    hb_font_destroy(ownFont_);
    hb_face_destroy(face_);
    std::lock_guard lock(registry().libraryMutex);
    if (freeType_) FT_Done_Face(freeType_);
    if (drawing_) FT_Done_Face(drawing_);
}

std::optional<std::vector<std::uint8_t>> FontFace::table(std::string_view tag) const {
    if (tag.size() != 4) return std::nullopt;
    const hb_tag_t wanted = HB_TAG(tag[0], tag[1], tag[2], tag[3]);
    const auto index = static_cast<unsigned>(description_.index);
    if (!file_.hasTable(index, wanted)) return std::nullopt;
    hb_blob_t* blob = file_.table(index, wanted);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::vector<std::uint8_t> bytes(data, data + length);
    hb_blob_destroy(blob);
    return bytes;
}

// The horizontal header decides line heights. A face without one falls back
// to FreeType's reading of the typographic metrics.
void FontFace::readLineMetrics() {
    std::vector<std::uint8_t> hhea = table("hhea").value_or(std::vector<std::uint8_t>{});
    if (hhea.size() >= 10) {
        ascender_ = FontTables::int16At(hhea, 4);
        descender_ = -FontTables::int16At(hhea, 6);
        lineGap_ = FontTables::int16At(hhea, 8);
        return;
    }
    const FT_FaceRec_* freeType = freeTypeFace();
    if (!freeType) return;
    ascender_ = freeType->ascender;
    descender_ = -freeType->descender;
    lineGap_ = freeType->height - freeType->ascender + freeType->descender;
}

}  // namespace Orvessa::PresentationRendering
