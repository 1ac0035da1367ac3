/*
 * Holds the logic of a typography draft: fonts and languages chosen per cell, a cell being a role
 * paired with a script. rules() turns the filled cells into repair rules, the label functions name
 * the choices, and the JSON functions store a draft and read it back. Encoder and decoder must
 * keep the same member names.
 */
#include <Tavolin/repair/TypographyDraft.hpp>

#include <Platform/JSON.hpp>
#include <Themes/ThemeJSON.hpp>

namespace JSON = Platform::JSON;

namespace Tavolin {

using namespace PresentationModel;

// Built once, on first use, with roles outermost and scripts within them. The size 9 is three
// roles times three scripts; a case added to either enum needs a larger array, or the loop writes
// past its end.
const std::array<TypographyCell, 9>& TypographyCell::allCells() {
    static const std::array<TypographyCell, 9> cells = [] {
        std::array<TypographyCell, 9> all{};
        std::size_t index = 0;
        for (const auto cellRole : allCases<TypographyRole>())
            for (const auto cellScript : allCases<TypographyScript>()) all[index++] = {cellRole, cellScript};
        return all;
    }();
    return cells;
}

// Follows the fixed cell order, and within a cell the font comes before the language, so equal
// drafts give equal rule lists. Cells with no entry add nothing. The source font restricts the
// font rules only; language rules do not carry it.
std::vector<RepairRule> TypographyDraft::rules() const {
    std::vector<RepairRule> rules;
    for (const auto& cell : TypographyCell::allCells()) {
        if (const auto font = fonts.find(cell); font != fonts.end())
            rules.push_back({RepairRule::BulkFont{cell.role, cell.script, source, font->second}});
        if (const auto language = languages.find(cell); language != languages.end())
            rules.push_back({RepairRule::BulkLanguage{cell.role, cell.script, language->second}});
    }
    return rules;
}

std::string label(TypographyRole role) {
    switch (role) {
        case TypographyRole::heading:
            return "Headings";
        case TypographyRole::body:
            return "Body";
        case TypographyRole::other:
            return "Unclassified text";
    }
    return {};
}

// The editor matters only for the western script, which reads "English" when choosing languages
// and "Latin" otherwise.
std::string label(TypographyScript script, TypographyEditor editor) {
    switch (script) {
        case TypographyScript::western:
            return editor == TypographyEditor::languages ? "English" : "Latin";
        case TypographyScript::japanese:
            return "Japanese";
        case TypographyScript::other:
            return "Other scripts";
    }
    return {};
}

std::string label(const FontDestination& destination) {
    if (const auto* font = destination.namedValue()) return font->rawValue;
    // A destination without a named font must hold a theme role, so the dereference relies on one
    // of the two being set.
    return *destination.themeValue() == Themes::ThemeFontRole::major ? "Theme headings font" : "Theme body font";
}

JSONValue encodeJSON(const TypographyCell& cell) {
    return {{"role", PresentationModel::encodeJSON(cell.role)}, {"script", PresentationModel::encodeJSON(cell.script)}};
}

JSONValue encodeJSON(const TypographyDraft& draft) {
    const auto cell = [](const TypographyCell& key) { return encodeJSON(key); };
    // The maps are keyed by cells, which are objects and cannot serve as JSON member names, so
    // they are written as pairs.
    JSONValue json = {
        {"fonts", JSON::encodePairs(draft.fonts, cell,
                                    [](const FontDestination& to) { return PresentationModel::encodeJSON(to); })},
        {"languages", JSON::encodePairs(draft.languages, cell,
                                        [](const Themes::LanguageTag& to) { return Themes::encodeJSON(to); })},
    };
    // Left out when unset, which the decoder reads back as no source.
    if (draft.source) json["source"] = PresentationModel::encodeJSON(*draft.source);
    return json;
}

}  // namespace Tavolin

namespace PresentationModel {

// This specialization and the next stand in PresentationModel because the decodeJSON template
// belongs to that namespace.
template <>
Tavolin::TypographyCell decodeJSON<Tavolin::TypographyCell>(const JSONValue& json) {
    return {decodeJSON<TypographyRole>(JSON::member(json, "role")),
            decodeJSON<TypographyScript>(JSON::member(json, "script"))};
}

template <>
Tavolin::TypographyDraft decodeJSON<Tavolin::TypographyDraft>(const JSONValue& json) {
    using Tavolin::TypographyCell;
    const auto cell = [](const JSONValue& key) { return decodeJSON<TypographyCell>(key); };
    Tavolin::TypographyDraft draft;
    // The encoder writes "fonts" and "languages" even when they are empty, so both are read as
    // regular members; only "source" is optional.
    draft.fonts = JSON::decodePairs<std::map<TypographyCell, FontDestination>>(
        JSON::member(json, "fonts"), cell, [](const JSONValue& to) { return decodeJSON<FontDestination>(to); });
    draft.languages = JSON::decodePairs<std::map<TypographyCell, Themes::LanguageTag>>(
        JSON::member(json, "languages"), cell,
        [](const JSONValue& to) { return Themes::decodeJSON<Themes::LanguageTag>(to); });
    if (const JSONValue* source = JSON::optionalMember(json, "source"))
        draft.source = decodeJSON<FontDestination>(*source);
    return draft;
}

}  // namespace PresentationModel
