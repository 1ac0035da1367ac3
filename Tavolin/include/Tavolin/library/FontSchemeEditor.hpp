#pragma once
// The font scheme editor's state: the name, the Latin and Japanese faces of
// the headings and of the body, and their East Asian and complex-script faces.
// A row's empty text means that its place holds no font; any other text is
// stored exactly as typed. The "Japanese" rows edit the supplemental font of
// the script "Jpan"; supplemental fonts of other scripts pass through
// untouched. Save needs a name and a Latin face for both roles, which the
// theme library requires of every font scheme. Headless: the sheet
// (TavolinWidgets) draws it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <Tavolin/library/SchemeEditorState.hpp>

#include <Themes/ThemeFontRole.hpp>
#include <Themes/ThemeFontScheme.hpp>

namespace Tavolin {

/// One place of a font scheme that a row edits.
struct FontPlace {
    enum class Face { latin, japanese, eastAsian, complexScript };

    Themes::ThemeFontRole role;
    Face face;

    bool operator==(const FontPlace&) const = default;
};

struct FontEditorRow {
    const char* label;
    FontPlace place;
};

/// One section of the editor's form after the name's: header, rows, footer.
struct FontEditorSection {
    const char* header;
    std::vector<FontEditorRow> rows;
    const char* footer;
    /// The section whose footer warns while a Latin face is missing.
    bool explainsLatinFaces = false;
};
/// Headings, Body and Advanced; the preview follows them.
const std::vector<FontEditorSection>& fontEditorSections();

/// The face a role's sample is shown in: its "Jpan" font, else its Latin face,
/// else the empty text (the system font).
std::string previewFace(const Themes::ThemeFontSet& fonts);

class FontSchemeEditor : public SchemeEditorState {
    Q_OBJECT

public:
    using Mode = SchemeEditorMode<Themes::ThemeFontScheme>;
    using SaveAction =
        std::function<void(const std::string& displayName, const Themes::ThemeFontScheme& scheme, Reply reply)>;

    static constexpr const char* nameFooter = "The name is shown in PowerPoint's font menu.";
    static constexpr const char* japaneseScript = "Jpan";
    /// The face of both roles of a new scheme.
    static constexpr const char* defaultLatinFace = "Arial";

    FontSchemeEditor(const Mode& mode, SaveAction onSave, QObject* parent = nullptr);

    const Mode& mode() const { return mode_; }
    const Themes::ThemeFontScheme& scheme() const { return scheme_; }

    /// The text a row shows: the face's name, or the empty text.
    std::string faceText(FontPlace place) const;
    /// The empty text removes the face; any other text becomes its name.
    void setFaceText(FontPlace place, const std::string& text);

    /// Both roles have a Latin face.
    bool hasLatinFonts() const;
    bool canSave() const override;
    /// The headings' and the body's sample faces.
    std::pair<std::string, std::string> previewFaces() const;

    void save() override;

private:
    Themes::ThemeFontSet& fonts(Themes::ThemeFontRole role);
    const Themes::ThemeFontSet& fonts(Themes::ThemeFontRole role) const;

    Mode mode_;
    SaveAction onSave_;
    Themes::ThemeFontScheme scheme_;
};

}  // namespace Tavolin
