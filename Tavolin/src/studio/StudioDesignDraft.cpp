/*
 * Holds one theme design while it is being edited and announces its changes through `changed`. The
 * edits here copy the design, alter the copy and pass it to `replace`, which stores it and emits
 * only if it differs. Library signals are forwarded to the same `changed`, so one connection
 * covers both sources. Fonts and colours come either from a library entry, whose name is then kept
 * for the caption, or from a scheme editor, which clears that name.
 */
#include <Tavolin/studio/StudioDesignDraft.hpp>

#include <QPointer>

namespace Tavolin {

using Themes::ThemeDesign;

namespace {

std::optional<std::string> fromLibrary(const std::optional<std::string>& sourceName) {
    if (!sourceName) return std::nullopt;
    return "From library: " + *sourceName;
}

}  // namespace

// The library is kept by reference and must outlive the draft.
StudioDesignDraft::StudioDesignDraft(ThemeDesign design, LibraryModel& library, QObject* parent)
    : QObject(parent), design_(std::move(design)), library_(library) {
    connect(&library_, &LibraryModel::libraryChanged, this, &StudioDesignDraft::changed);
    connect(&library_, &LibraryModel::fontSchemesChanged, this, &StudioDesignDraft::changed);
    connect(&library_, &LibraryModel::colorSchemesChanged, this, &StudioDesignDraft::changed);
}

void StudioDesignDraft::replace(ThemeDesign design) {
    if (design == design_) return;
    design_ = std::move(design);
    Q_EMIT changed();
}

void StudioDesignDraft::setName(std::string name) {
    auto design = design_;
    design.name = std::move(name);
    replace(std::move(design));
}

std::string StudioDesignDraft::previewFace(const Themes::ThemeFontSet& set) {
    // A Japanese face wins over the Latin one; with neither, the result is an empty string.
    const auto japanese = set.supplemental.find(Themes::ScriptTag(FontSchemeEditor::japaneseScript));
    if (japanese != set.supplemental.end()) return japanese->second.rawValue;
    return set.latin ? set.latin->rawValue : std::string();
}

std::optional<std::string> StudioDesignDraft::fontsCaption() const {
    return fromLibrary(design_.fontsSourceName);
}

std::optional<std::string> StudioDesignDraft::colorsCaption() const {
    return fromLibrary(design_.colorsSourceName);
}

void StudioDesignDraft::chooseFonts(std::size_t index) {
    // The index counts into the library's present list, so one at or past its end is ignored.
    if (!canChooseFonts() || index >= library_.fontSchemes().size()) return;
    const auto& entry = library_.fontSchemes()[index];
    auto design = design_;
    design.fonts = entry.value;
    // Only the content comes from the library. The draft's own scheme id is put back, so choosing
    // another entry does not change the identity of the scheme inside this design.
    design.fonts.id = design_.fonts.id;
    design.fontsSourceName = entry.displayName;
    replace(std::move(design));
}

void StudioDesignDraft::chooseColors(std::size_t index) {
    if (!canChooseColors() || index >= library_.colorSchemes().size()) return;
    const auto& entry = library_.colorSchemes()[index];
    auto design = design_;
    design.colors = entry.value;
    // As with the fonts, the colours are replaced but their id in this design stays.
    design.colors.setID(design_.colors.id());
    design.colorsSourceName = entry.displayName;
    replace(std::move(design));
}

FontSchemeEditor::Mode StudioDesignDraft::fontEditorMode() const {
    return FontSchemeEditor::Mode::forValue(design_.name, design_.fonts);
}

ColorSchemeEditor::Mode StudioDesignDraft::colorEditorMode() const {
    return ColorSchemeEditor::Mode::forValue(design_.name, design_.colors);
}

// The name the editor returns is ignored: the design's name is edited here.
FontSchemeEditor::SaveAction StudioDesignDraft::fontEditorSave() {
    // The callback can outlive the draft. `QPointer` turns null when the draft is destroyed, and
    // the scheme is then dropped.
    return [draft = QPointer(this)](const std::string&, const Themes::ThemeFontScheme& scheme,
                                    SchemeEditorState::Reply reply) {
        if (draft) {
            auto design = draft->design_;
            design.fonts = scheme;
            // An edited scheme is no longer the library entry, so the caption goes with the name.
            design.fontsSourceName.reset();
            draft->replace(std::move(design));
        }
        // Answered even if the draft is gone, so the editor is not left waiting.
        reply(true);
    };
}

ColorSchemeEditor::SaveAction StudioDesignDraft::colorEditorSave() {
    return [draft = QPointer(this)](const std::string&, const Themes::ThemeColorScheme& scheme,
                                    SchemeEditorState::Reply reply) {
        if (draft) {
            auto design = draft->design_;
            design.colors = scheme;
            design.colorsSourceName.reset();
            draft->replace(std::move(design));
        }
        reply(true);
    };
}

bool StudioDesignDraft::canSave() const {
    return isSavableSchemeName(design_.name);
}

}  // namespace Tavolin
