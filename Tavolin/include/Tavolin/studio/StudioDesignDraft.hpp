#pragma once
// The design editor's working copy: the name, the fonts and the colours of one
// brand theme. Each half is taken from Office's theme library (keeping the
// design's own scheme identifier and noting the library scheme's name) or
// edited in its scheme editor (which drops that note). The caller hears of the
// copy only when the user saves it.
#include <QObject>

#include <optional>
#include <string>

#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/library/ColorSchemeEditor.hpp>
#include <Tavolin/library/FontSchemeEditor.hpp>
#include <Themes/ThemeDesign.hpp>

namespace Tavolin {

class StudioDesignDraft : public QObject {
    Q_OBJECT

public:
    static constexpr const char* nameLabel = "Name";
    static constexpr const char* fontsHeader = "Fonts";
    static constexpr const char* colorsHeader = "Colors";
    static constexpr const char* chooseFromLibrary = "Choose from Library\u2026";
    static constexpr const char* editFonts = "Edit Fonts\u2026";
    static constexpr const char* editColors = "Edit Colors\u2026";
    static constexpr const char* fontsFooter =
        "A Latin font is required for Headings and Body \u2014 even if you mainly use Japanese.";
    static constexpr const char* cancelAction = "Cancel";
    static constexpr const char* saveAction = "Save";
    static constexpr int minimumWidth = 500;
    static constexpr int minimumHeight = 560;

    StudioDesignDraft(Themes::ThemeDesign design, LibraryModel& library, QObject* parent = nullptr);

    const Themes::ThemeDesign& design() const { return design_; }
    LibraryModel& library() const { return library_; }
    void setName(std::string name);

    /// The face a preview line shows for a set: its "Jpan" face, else its Latin face, else none.
    static std::string previewFace(const Themes::ThemeFontSet& set);
    /// "From library: <name>" while a half is as taken from the library.
    std::optional<std::string> fontsCaption() const;
    std::optional<std::string> colorsCaption() const;

    /// The library menus: available while the library is connected and lists schemes of the kind.
    bool canChooseFonts() const { return library_.isConnected() && !library_.fontSchemes().empty(); }
    bool canChooseColors() const { return library_.isConnected() && !library_.colorSchemes().empty(); }
    /// Takes a listed scheme by its place in the library's list; the design keeps its scheme identifier.
    void chooseFonts(std::size_t index);
    void chooseColors(std::size_t index);

    /// The scheme editors open on the design's name and scheme; saving one takes
    /// the scheme as returned (its identifier and name included) and closes it.
    FontSchemeEditor::Mode fontEditorMode() const;
    ColorSchemeEditor::Mode colorEditorMode() const;
    FontSchemeEditor::SaveAction fontEditorSave();
    ColorSchemeEditor::SaveAction colorEditorSave();

    /// Save is available while the name holds more than tabs and spaces; the name is saved as typed.
    bool canSave() const;

Q_SIGNALS:
    void changed();

private:
    void replace(Themes::ThemeDesign design);

    Themes::ThemeDesign design_;
    LibraryModel& library_;
};

}  // namespace Tavolin
