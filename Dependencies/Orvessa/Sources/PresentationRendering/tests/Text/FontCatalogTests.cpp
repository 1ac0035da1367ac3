// The font catalog over the tests' own font configuration: system fonts per
// language, fallback by character, faces by traits, faces that cannot open, and
// the tables each face of a collection reads, and the face glyphs are drawn with.
#include <cairo.h>
#include <gtest/gtest.h>
#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <Orvessa/PresentationRendering/FontCatalog.hpp>

#include "CairoFonts.hpp"
#include "Text/CFFSubfonts.hpp"
#include "Text/FontFace.hpp"
#include "Text/FontFile.hpp"
#include "TestFonts.hpp"

namespace Orvessa::PresentationRendering {
namespace {

class FontCatalogTest : public testing::Test {
protected:
    void SetUp() override { TestFonts::run("", {}, 0); }
};

TEST(FontCatalogNames, KeepOnlyLettersMarksAndNumbersLowerCased) {
    const struct {
        const char* name;
        const char* normalized;
    } cases[] = {
        {"SF Pro-Text", "sfprotext"},
        {"Times New Roman", "timesnewroman"},
        {"Arial_Bold.2 (Web)", "arialbold2web"},
        {"", ""},
        {"--- ", ""},
        {"Caf\u00E9 \u00DCber", "caf\u00E9\u00FCber"},
        {"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", "\uFF4D\uFF53\u30B4\u30B7\u30C3\u30AF"},
        {"Noto Sans CJK JP \u65E5\u672C", "notosanscjkjp\u65E5\u672C"},
    };
    for (const auto& [name, normalized] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FontCatalog::normalizedName(name), normalized);
    }
}

TEST_F(FontCatalogTest, GivesTheSansSerifFontForALanguage) {
    EXPECT_EQ(FontCatalog::systemFont(std::nullopt, 12).postScriptName(), "DejaVuSans");
    EXPECT_EQ(FontCatalog::systemFont(std::string("en-US"), 12).postScriptName(), "DejaVuSans");
    Font japanese = FontCatalog::systemFont(std::string("ja-JP"), 14);
    EXPECT_TRUE(japanese.hasCharacter(U'\u65E5')) << japanese.postScriptName();
    EXPECT_EQ(japanese.pointSize(), 14);
}

TEST_F(FontCatalogTest, FallsBackToAFaceThatCoversTheCharacter) {
    Font base = FontCatalog::systemFont(std::nullopt, 12);
    Font ideograph = FontCatalog::fontForCharacter(U"\u65E5", std::string("ja"), base);
    EXPECT_TRUE(ideograph.hasCharacter(U'\u65E5')) << ideograph.postScriptName();
    EXPECT_EQ(ideograph.pointSize(), 12);
    // The base family comes first when it has the glyph.
    EXPECT_EQ(FontCatalog::fontForCharacter(U"\u0628", std::string("ar"), base).postScriptName(), "DejaVuSans");
    // No face has a private-use character: the base font stays.
    EXPECT_EQ(FontCatalog::fontForCharacter(U"\U0010FFFD", std::nullopt, base), base);
}

TEST_F(FontCatalogTest, FindsFacesOfAFamilyByTraits) {
    Font carlito = *FontCatalog::fontNamed("Carlito", 12);
    EXPECT_EQ(FontCatalog::withTraits(carlito, {.bold = true, .italic = true})->postScriptName(), "Carlito-BoldItalic");
    EXPECT_EQ(FontCatalog::withTraits(carlito, {})->postScriptName(), "Carlito");
    Font probe = *FontCatalog::fontNamed(TestFonts::probeFamily, 12);
    EXPECT_FALSE(FontCatalog::withTraits(probe, {.bold = true}));
    EXPECT_EQ(FontCatalog::withTraits(probe, {.italic = true})->postScriptName(), "TavolinProbe-Italic");
}

TEST_F(FontCatalogTest, RefusesAFaceItCannotOpenEveryTime) {
    const std::filesystem::path notAFont = testing::TempDir() + "not-a-font.ttf";
    std::ofstream(notAFont) << "plain text, no font tables";
    const Font dejaVu = FontCatalog::systemFont(std::nullopt, 12);
    const std::vector<FontDescription> unusable{
        {.file = "/nonexistent/font.ttf", .postScriptName = "Missing"},
        {.file = notAFont.string(), .postScriptName = "NotAFont"},
        {.file = dejaVu.description().file, .index = 3, .postScriptName = "NoSuchFace"},
    };
    for (const FontDescription& description : unusable) {
        SCOPED_TRACE(description.postScriptName);
        EXPECT_THROW(Font(description, 12), std::runtime_error);
        EXPECT_THROW(Font(description, 12), std::runtime_error);
    }
}

// Each face of a collection has its own table directory, some tables shared and
// some not: every face must read the bytes HarfBuzz finds for it in the whole file.
TEST_F(FontCatalogTest, ReadsEachFaceOfACollectionFromItsOwnTables) {
    const std::string collection = FontCatalog::systemFont(std::string("ko"), 12).description().file;
    ASSERT_TRUE(collection.ends_with(".ttc")) << collection;
    hb_blob_t* file = hb_blob_create_from_file_or_fail(collection.c_str());
    ASSERT_NE(file, nullptr);
    const unsigned faces = hb_face_count(file);
    ASSERT_GT(faces, 1u);
    for (unsigned index = 0; index < faces; ++index) {
        hb_face_t* whole = hb_face_create(file, index);
        const Font font(FontDescription{.file = collection, .index = static_cast<int>(index)}, 12);
        for (const char* tag : {"name", "OS/2", "cmap", "hhea", "GSUB"}) {
            SCOPED_TRACE(std::to_string(index) + " " + tag);
            hb_blob_t* expected = hb_face_reference_table(whole, hb_tag_from_string(tag, 4));
            unsigned length = 0;
            const char* data = hb_blob_get_data(expected, &length);
            EXPECT_EQ(font.table(tag), std::vector<std::uint8_t>(data, data + length));
            hb_blob_destroy(expected);
        }
        // A CFF face has no glyf table.
        EXPECT_FALSE(font.table("glyf"));
        hb_face_destroy(whole);
    }
    hb_blob_destroy(file);
}

// A TrueType font, the first and a later face of a CFF collection, and the built probe font.
std::vector<Font> fontsOfEveryKind() {
    const Font collection = FontCatalog::systemFont(std::string("ko"), 12);
    return {
        FontCatalog::systemFont(std::nullopt, 12), collection,
        Font(FontDescription{.file = collection.description().file, .index = collection.description().index + 1}, 12),
        *FontCatalog::fontNamed(TestFonts::probeFamily, 12)};
}

// What FreeType reads of a glyph in font units: its metrics and its outline.
struct GlyphShape {
    FT_Glyph_Metrics metrics{};
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contourEnds;

    bool operator==(const GlyphShape& other) const {
        const auto samePoint = [](const FT_Vector& a, const FT_Vector& b) { return a.x == b.x && a.y == b.y; };
        return metrics.width == other.metrics.width && metrics.height == other.metrics.height &&
               metrics.horiBearingX == other.metrics.horiBearingX &&
               metrics.horiBearingY == other.metrics.horiBearingY && metrics.horiAdvance == other.metrics.horiAdvance &&
               std::ranges::equal(points, other.points, samePoint) && tags == other.tags &&
               contourEnds == other.contourEnds;
    }
};

GlyphShape shapeOf(FT_Face face, unsigned glyph) {
    GlyphShape shape;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return shape;
    const FT_Outline& outline = face->glyph->outline;
    shape.metrics = face->glyph->metrics;
    shape.points.assign(outline.points, outline.points + outline.n_points);
    shape.tags.assign(outline.tags, outline.tags + outline.n_points);
    shape.contourEnds.assign(outline.contours, outline.contours + outline.n_contours);
    return shape;
}

// Pixels are drawn with a face shown the file without its character map; every
// glyph must come out as the whole face draws it, while a PDF, which maps glyphs
// back to their text, keeps the whole face.
TEST_F(FontCatalogTest, DrawsImagesWithoutTheCharacterMapAndTheSameGlyphs) {
    const std::vector<Font> fonts = fontsOfEveryKind();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    for (const Font& font : fonts) {
        SCOPED_TRACE(font.postScriptName());
        FT_Face whole = font.freeTypeFace();
        FT_Face drawing = font.drawingFace();
        ASSERT_TRUE(whole && drawing);
        ASSERT_NE(whole, drawing);
        FT_ULong mapBytes = 0;
        EXPECT_EQ(FT_Load_Sfnt_Table(whole, FT_MAKE_TAG('c', 'm', 'a', 'p'), 0, nullptr, &mapBytes), 0);
        EXPECT_NE(FT_Load_Sfnt_Table(drawing, FT_MAKE_TAG('c', 'm', 'a', 'p'), 0, nullptr, &mapBytes), 0);
        EXPECT_EQ(drawing->num_glyphs, whole->num_glyphs);
        EXPECT_EQ(drawing->units_per_EM, whole->units_per_EM);
        EXPECT_EQ(drawing->underline_position, whole->underline_position);
        EXPECT_EQ(drawing->underline_thickness, whole->underline_thickness);
        // Glyphs spread over the whole font, its last one among them.
        const auto count = static_cast<unsigned>(whole->num_glyphs);
        std::vector<unsigned> glyphs{count - 1};
        for (unsigned glyph = 0; glyph < count; glyph += std::max(1u, count / 97)) glyphs.push_back(glyph);
        for (unsigned glyph : glyphs) {
            SCOPED_TRACE(glyph);
            EXPECT_TRUE(shapeOf(drawing, glyph) == shapeOf(whole, glyph));
        }
        // A recording, as a shadow is drawn, is pixels unless a PDF is being drawn, which may replay it as vectors.
        const std::vector<std::uint32_t> first{0};
        EXPECT_EQ(freeTypeFaceFor(font, image, first), drawing);
        EXPECT_EQ(freeTypeFaceFor(font, recording, first), drawing);
        {
            const VectorOutput pdf;
            EXPECT_EQ(freeTypeFaceFor(font, image, first), drawing);
            EXPECT_EQ(freeTypeFaceFor(font, recording, first), whole);
        }
        EXPECT_EQ(freeTypeFaceFor(font, recording, first), drawing);
    }
    cairo_surface_destroy(recording);
    cairo_surface_destroy(image);
}

// In a CID-keyed CFF font a drawing face shows the large subroutine sets that its
// glyphs do not call as empty. Every glyph a face is given for, those either side of
// each change of sub-font included, must come out as the whole face draws it; a face
// is only ever replaced by one keeping more.
TEST_F(FontCatalogTest, DrawsEachGlyphWithAFaceKeepingTheSubroutinesItCalls) {
    const Font collection = FontCatalog::systemFont(std::string("ko"), 12);
    const FontDescription& description = collection.description();
    FontFile file(description.file);
    const std::optional<CFFSubfonts> subfonts = CFFSubfonts::read(file, static_cast<unsigned>(description.index));
    ASSERT_TRUE(subfonts);
    // Its Hangul and its ideographs.
    ASSERT_EQ(subfonts->largeSubroutines().size(), 2u);
    FT_Face whole = collection.freeTypeFace();
    const auto count = static_cast<std::uint32_t>(whole->num_glyphs);
    std::vector<std::uint32_t> glyphs{count - 1};
    for (std::uint32_t glyph = 1; glyph < count; ++glyph) {
        if (subfonts->subfontOf(glyph) != subfonts->subfontOf(glyph - 1))
            glyphs.insert(glyphs.end(), {glyph - 1, glyph});
    }
    for (std::uint32_t glyph = 0; glyph < count; glyph += count / 97) glyphs.push_back(glyph);
    EXPECT_EQ(subfonts->subfontOf(count), std::nullopt);
    EXPECT_EQ(subfonts->largeSubroutinesFor(std::vector<std::uint32_t>{count}), subfonts->allLargeSubroutines());

    for (std::uint32_t kept = 0; kept <= subfonts->allLargeSubroutines(); ++kept) {
        SCOPED_TRACE(kept);
        // A face of its own, first given glyphs needing just these sets.
        const FontFace face(description, file);
        std::vector<std::uint32_t> needing;
        for (std::uint32_t glyph : glyphs) {
            const std::uint32_t sets = subfonts->largeSubroutinesFor(std::vector<std::uint32_t>{glyph});
            if ((sets & ~kept) == 0 && (sets != 0 || kept == 0)) needing.push_back(glyph);
        }
        ASSERT_EQ(subfonts->largeSubroutinesFor(needing), kept);
        FT_Face drawing = face.drawingFace(needing);
        ASSERT_NE(drawing, nullptr);
        for (std::uint32_t glyph : glyphs) {
            const std::vector<std::uint32_t> one{glyph};
            if ((subfonts->largeSubroutinesFor(one) & ~kept) != 0) continue;
            SCOPED_TRACE(glyph);
            EXPECT_EQ(face.drawingFace(one), drawing);
            EXPECT_TRUE(shapeOf(drawing, glyph) == shapeOf(whole, glyph));
        }
        // A glyph needing more gets a face keeping more, which then serves every glyph it covers.
        if (kept != subfonts->allLargeSubroutines()) {
            FT_Face more = face.drawingFace(std::vector<std::uint32_t>{count});
            EXPECT_NE(more, drawing);
            EXPECT_EQ(face.drawingFace(needing), more);
            EXPECT_EQ(face.drawingFace(), more);
        }
    }
}

// Shaping reads advances from the file glyph by glyph; every glyph's, and those
// of glyph ids past the last, must be what HarfBuzz reads from the whole file.
TEST_F(FontCatalogTest, GivesEveryGlyphTheAdvanceHarfBuzzReadsInTheWholeFile) {
    const std::vector<Font> fonts = fontsOfEveryKind();
    for (const Font& font : fonts) {
        SCOPED_TRACE(font.postScriptName());
        hb_blob_t* file = hb_blob_create_from_file_or_fail(font.description().file.c_str());
        ASSERT_NE(file, nullptr);
        hb_face_t* face = hb_face_create(file, static_cast<unsigned>(font.description().index));
        hb_font_t* whole = hb_font_create(face);
        const auto unitsPerEm = static_cast<int>(hb_face_get_upem(face));
        hb_font_set_scale(whole, unitsPerEm, unitsPerEm);
        const unsigned count = hb_face_get_glyph_count(face);
        ASSERT_GT(count, 1u);
        unsigned differing = 0;
        for (hb_codepoint_t glyph = 0; glyph < count + 3; ++glyph) {
            differing +=
                hb_font_get_glyph_h_advance(font.shapingFont(), glyph) != hb_font_get_glyph_h_advance(whole, glyph);
        }
        EXPECT_EQ(differing, 0u);
        hb_font_destroy(whole);
        hb_face_destroy(face);
        hb_blob_destroy(file);
    }
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
