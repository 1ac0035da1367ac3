#include <Tavolin/library/FontSchemeEditor.hpp>

#include <Platform/Identity.hpp>

namespace Tavolin {

using Themes::FontName;
using Themes::ThemeFontRole;
using Themes::ThemeFontScheme;
using Themes::ThemeFontSet;
using Face = FontPlace::Face;

namespace {

ThemeFontScheme newScheme() {
    ThemeFontSet arial;
    arial.latin = FontName(FontSchemeEditor::defaultLatinFace);
    return {.id = Themes::ThemeID(Platform::makeUUID()), .name = "", .major = arial, .minor = arial};
}

const Themes::ScriptTag& japanese() {
    static const Themes::ScriptTag tag(FontSchemeEditor::japaneseScript);
    return tag;
}

// The face member of a place other than the Japanese one; null for that.
template <class Set>
auto faceMember(Set& fonts, Face which) -> decltype(&fonts.latin) {
    switch (which) {
        case Face::latin:
            return &fonts.latin;
        case Face::eastAsian:
            return &fonts.eastAsian;
        case Face::complexScript:
            return &fonts.complexScript;
        case Face::japanese:
            break;
    }
    return nullptr;
}

}  // namespace

const std::vector<FontEditorSection>& fontEditorSections() {
    constexpr auto major = ThemeFontRole::major;
    constexpr auto minor = ThemeFontRole::minor;
    static const std::vector<FontEditorSection> sections{
        {"Headings", {{"Latin", {major, Face::latin}}, {"Japanese", {major, Face::japanese}}}, ""},
        {"Body",
         {{"Latin", {minor, Face::latin}}, {"Japanese", {minor, Face::japanese}}},
         "A Latin font is required for Headings and Body \u2014 even if you mainly use Japanese.",
         true},
        {"Advanced",
         {{"Headings East Asian", {major, Face::eastAsian}},
          {"Headings Complex Script", {major, Face::complexScript}},
          {"Body East Asian", {minor, Face::eastAsian}},
          {"Body Complex Script", {minor, Face::complexScript}}},
         ""},
    };
    return sections;
}

std::string previewFace(const ThemeFontSet& fonts) {
    if (const auto found = fonts.supplemental.find(japanese()); found != fonts.supplemental.end())
        return found->second.rawValue;
    return fonts.latin ? fonts.latin->rawValue : std::string();
}

FontSchemeEditor::FontSchemeEditor(const Mode& mode, SaveAction onSave, QObject* parent)
    : SchemeEditorState(mode.initialDisplayName(), parent),
      mode_(mode),
      onSave_(std::move(onSave)),
      scheme_(mode.initialScheme(newScheme)) {}

ThemeFontSet& FontSchemeEditor::fonts(ThemeFontRole role) {
    return role == ThemeFontRole::major ? scheme_.major : scheme_.minor;
}

const ThemeFontSet& FontSchemeEditor::fonts(ThemeFontRole role) const {
    return role == ThemeFontRole::major ? scheme_.major : scheme_.minor;
}

std::string FontSchemeEditor::faceText(FontPlace place) const {
    const ThemeFontSet& set = fonts(place.role);
    if (place.face == Face::japanese) {
        const auto found = set.supplemental.find(japanese());
        return found == set.supplemental.end() ? std::string() : found->second.rawValue;
    }
    const auto& value = *faceMember(set, place.face);
    return value ? value->rawValue : std::string();
}

void FontSchemeEditor::setFaceText(FontPlace place, const std::string& text) {
    if (faceText(place) == text) return;
    ThemeFontSet& set = fonts(place.role);
    if (place.face == Face::japanese) {
        if (text.empty())
            set.supplemental.erase(japanese());
        else
            set.supplemental.insert_or_assign(japanese(), FontName(text));
    } else {
        auto& value = *faceMember(set, place.face);
        value = text.empty() ? std::nullopt : std::optional(FontName(text));
    }
    Q_EMIT schemeChanged();
}

bool FontSchemeEditor::hasLatinFonts() const {
    return scheme_.major.latin.has_value() && scheme_.minor.latin.has_value();
}

bool FontSchemeEditor::canSave() const {
    return SchemeEditorState::canSave() && hasLatinFonts();
}

std::pair<std::string, std::string> FontSchemeEditor::previewFaces() const {
    return {previewFace(scheme_.major), previewFace(scheme_.minor)};
}

void FontSchemeEditor::save() {
    runSave([this](Reply reply) {
        ThemeFontScheme handed = scheme_;
        handed.name = displayName();
        if (onSave_)
            onSave_(displayName(), handed, std::move(reply));
        else
            reply(false);
    });
}

}  // namespace Tavolin
