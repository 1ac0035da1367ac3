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

namespace {

// Lays `patch`, whose place in the file is `patchOffset`, over `count` bytes read into
// `buffer` from `offset`.
void layOver(unsigned char* buffer, std::size_t offset, std::size_t count, std::size_t patchOffset,
             std::span<const std::uint8_t> patch) {
    const std::size_t begin = std::max(offset, patchOffset);
    const std::size_t end = std::min(offset + count, patchOffset + patch.size());
    for (std::size_t at = begin; at < end; ++at) buffer[at - offset] = patch[at - patchOffset];
}

// An INDEX whose count is zero: a set of subroutines shown as empty.
constexpr std::array<std::uint8_t, 2> emptyIndex{0, 0};

}  // namespace

// A drawing face and the file as its stream shows it.
struct FontFace::DrawingFace {
    const FontFace* owner = nullptr;
    FT_StreamRec stream{};
    // The large sets of local subroutines it keeps (bits as CFFSubfonts counts them)
    // and where the others start, shown as empty.
    std::uint32_t largeSubroutines = 0;
    std::vector<std::size_t> emptied;
    FT_FaceRec_* face = nullptr;
};

// The file's bytes with the drawing directory laid over the stored one, and the
// subroutine sets the face leaves out shown as empty.
unsigned long FontFace::readForDrawing(FT_StreamRec* stream, unsigned long offset, unsigned char* buffer,
                                       unsigned long count) {
    const auto* drawing = static_cast<const DrawingFace*>(stream->descriptor.pointer);
    const FontFace& face = *drawing->owner;
    if (count == 0) return offset <= face.file_.size() ? 0 : 1;
    const std::size_t done = face.file_.read(offset, buffer, count);
    layOver(buffer, offset, done, face.drawingDirectoryOffset_, face.drawingDirectory_);
    for (std::size_t at : drawing->emptied) layOver(buffer, offset, done, at, emptyIndex);
    return done;
}

void FontFace::prepareDrawing() const {
    if (drawingPrepared_) return;
    drawingPrepared_ = true;
    const auto index = static_cast<unsigned>(description_.index & 0xFFFF);
    std::optional<FontFile::DirectoryBytes> directory = file_.directoryWithout(index, {HB_TAG('c', 'm', 'a', 'p')});
    if (directory) {
        drawingDirectoryOffset_ = directory->offset;
        drawingDirectory_ = std::move(directory->bytes);
    }
    subfonts_ = CFFSubfonts::read(file_, index);
}

FT_FaceRec_* FontFace::drawingFaceKeeping(std::uint32_t largeSubroutines) const {
    if (!drawingFaces_.empty() && (largeSubroutines & ~drawingFaces_.back()->largeSubroutines) == 0) {
        return drawingFaces_.back()->face;
    }
    auto drawing = std::make_unique<DrawingFace>();
    drawing->owner = this;
    drawing->largeSubroutines = largeSubroutines | (drawingFaces_.empty() ? 0 : drawingFaces_.back()->largeSubroutines);
    if (subfonts_) {
        const std::vector<CFFSubfonts::LargeSubroutines>& sets = subfonts_->largeSubroutines();
        for (std::size_t set = 0; set < sets.size(); ++set) {
            if ((drawing->largeSubroutines >> set & 1) == 0) drawing->emptied.push_back(sets[set].offset);
        }
    }
    drawing->stream.size = stream_.size;
    drawing->stream.descriptor.pointer = drawing.get();
    drawing->stream.read = readForDrawing;
    drawing->face = openFreeType(drawing->stream);
    drawingFaces_.push_back(std::move(drawing));
    return drawingFaces_.back()->face;
}

FT_FaceRec_* FontFace::drawingFace(std::span<const std::uint32_t> glyphs) const {
    std::lock_guard lock(drawingMutex_);
    prepareDrawing();
    return drawingFaceKeeping(subfonts_ ? subfonts_->largeSubroutinesFor(glyphs) : 0);
}

FT_FaceRec_* FontFace::drawingFace() const {
    std::lock_guard lock(drawingMutex_);
    prepareDrawing();
    return drawingFaceKeeping(subfonts_ ? subfonts_->allLargeSubroutines() : 0);
}

FontFace::~FontFace() {
    if (font_ != ownFont_) hb_font_destroy(font_);
    hb_font_destroy(ownFont_);
    hb_face_destroy(face_);
    std::lock_guard lock(registry().libraryMutex);
    if (freeType_) FT_Done_Face(freeType_);
    for (const std::unique_ptr<DrawingFace>& drawing : drawingFaces_) {
        if (drawing->face) FT_Done_Face(drawing->face);
    }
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
