#pragma once
// One installed font face at one point size: the renderer's handle for
// shaping, coverage checks, line metrics and raw table access. Fonts come
// from FontCatalog; copies share the face, which is opened once per process.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace Orvessa::PresentationRendering {

/// The style traits that decide which face of a family is used.
struct FontTraits {
    bool bold = false;
    bool italic = false;

    bool operator==(const FontTraits&) const = default;
};

/// The names and file of one installed face, as the font catalog lists it.
struct FontDescription {
    std::string file{};
    int index = 0;
    /// Every family name the face gives, the English (or first) one first.
    std::vector<std::string> families{};
    /// Every full name the face gives, the English (or first) one first.
    std::vector<std::string> fullNames{};
    std::string postScriptName{};
    FontTraits traits{};

    bool operator==(const FontDescription&) const = default;
};

class FontFace;

class Font {
public:
    /// Opens the face of `description` at `pointSize`. Throws std::runtime_error
    /// when the file cannot be read or is no font.
    Font(const FontDescription& description, double pointSize);

    const std::string& postScriptName() const;
    /// The face's first family name.
    const std::string& familyName() const;
    /// The face's first full name, or its PostScript name when it has none.
    const std::string& fullName() const;
    const FontDescription& description() const;
    double pointSize() const { return size_; }
    FontTraits traits() const;

    /// The same face at another size.
    Font withSize(double pointSize) const;

    /// The family this face was chosen for through a metric-compatible alias
    /// ("Malgun Gothic" for its stand-in), empty when it was found under its own name.
    const std::string& standsInFor() const { return standsInFor_; }
    /// This font marked as standing in for `family`.
    Font standingInFor(std::string family) const;

    /// True when the face maps the scalar to a glyph.
    bool hasCharacter(char32_t scalar) const;

    /// The raw bytes of the table `tag` (four letters, e.g. "OS/2"), absent
    /// when the face has no such table.
    std::optional<std::vector<std::uint8_t>> table(std::string_view tag) const;
    unsigned unitsPerEm() const;

    /// Line metrics from the face's horizontal header (as the text layout uses
    /// them), in points at this size: height above the baseline, depth below it
    /// (positive), and the gap the font asks for between lines.
    double ascent() const;
    double descent() const;
    double leading() const;

    /// For shaping: a HarfBuzz font whose scale is the face's units per em.
    hb_font_t* shapingFont() const;
    /// For drawing: the FreeType face (shared; its size is not set by this class).
    FT_FaceRec_* freeTypeFace() const;
    /// For drawing these glyphs onto pixels: a FreeType face of the same glyphs
    /// that leaves out what only mapping text to glyphs needs, and what drawing
    /// other glyphs needs, and so holds less memory.
    FT_FaceRec_* drawingFace(std::span<const std::uint32_t> glyphs) const;
    /// As above for drawing any glyph.
    FT_FaceRec_* drawingFace() const;

    /// Same face and same point size.
    bool operator==(const Font& other) const;

private:
    std::shared_ptr<const FontFace> face_;
    double size_ = 0;
    std::string standsInFor_;
};

}  // namespace Orvessa::PresentationRendering
