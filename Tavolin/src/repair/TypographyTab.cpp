/*
 * Supplies the menus, counts and captions for font and language rules, and applies edits to those
 * rules in the repair model. The reading methods scan the inspector's usage lists and themes anew
 * on each call and hold no results. The editing methods find a rule by the id it got when it was
 * added, and an edit that changes nothing returns early. Additions and real changes are followed
 * by `discardPreview`, after the repair model has been updated; the two removals only pass the id
 * on.
 */
#include <Tavolin/repair/TypographyTab.hpp>

#include <Tavolin/presentation/CountFormat.hpp>

#include <Platform/Identity.hpp>

#include <algorithm>

namespace Tavolin {

namespace {

using Themes::FontScript;

// A caption names the scripts a rule can be limited to: its own one, or each of them for `all`.
std::vector<FontScript> scriptsShown(FontRuleScope scope) {
    // The fixed list sets the order of the caption: Latin, East Asian, complex script. With `all`
    // each of the three passes the test; with `eastAsian` only the second does.
    std::vector<FontScript> shown;
    for (const auto single : {FontRuleScope::latin, FontRuleScope::eastAsian, FontRuleScope::complexScript})
        if (scope == FontRuleScope::all || scope == single)
            for (const auto script : scripts(single)) shown.push_back(script);
    return shown;
}

// Returns a reference into `set`, so the set must outlive the result. Scripts without a case of
// their own fall back to the Latin face.
const std::optional<Themes::FontName>& face(const Themes::ThemeFontSet& set, FontScript script) {
    switch (script) {
        case FontScript::eastAsian:
            return set.eastAsian;
        case FontScript::complexScript:
            return set.complexScript;
        default:
            return set.latin;
    }
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    // The separator goes in only once there is text before it, so an empty first part adds none:
    // "" and "b" give "b".
    for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

}  // namespace

std::vector<FontUsage> TypographyTab::fontsToReplace() const {
    std::vector<FontUsage> fonts;
    for (const auto& usage : inspector_.fonts())
        if (usage.font && usage.direct > 0) fonts.push_back(usage);
    return fonts;
}

// Compares raw values and returns the first match. A font the inspector does not list counts as 0,
// so a rule for it still gets a count line.
std::int64_t TypographyTab::directCount(const Themes::FontName& font) const {
    for (const auto& usage : inspector_.fonts())
        if (usage.font && usage.font->rawValue == font.rawValue) return usage.direct;
    return 0;
}

std::int64_t TypographyTab::placeCount(const Themes::LanguageTag& tag) const {
    for (const auto& usage : inspector_.languages())
        if (usage.tag.rawValue == tag.rawValue) return usage.occurrences;
    return 0;
}

// Builds one text per master, then shows a single line if they are all equal. Two masters that
// both use Arial give one "Resolves to" line; Arial in one and Calibri in the other give two
// lines, each headed by its master's index.
std::string TypographyTab::themeFontResolution(Themes::ThemeFontRole role, FontRuleScope scope) const {
    const auto& themes = inspector_.themes();
    std::vector<std::pair<std::int64_t, std::string>> resolutions;
    // Without themes the loop runs over an empty vector. The conditional yields a temporary that
    // lasts for the whole loop, and the references taken from it below must not leave the loop.
    for (const auto& master : themes ? themes->masters : std::vector<PresentationModel::MasterThemes>{}) {
        const auto& set = role == Themes::ThemeFontRole::minor ? master.fonts.minor : master.fonts.major;
        std::vector<std::string> parts;
        for (auto script : scriptsShown(scope)) {
            const auto& name = face(set, script);
            parts.push_back(label(fontRuleScope({script})) + ": " + (name ? name->rawValue : "not set"));
        }
        resolutions.emplace_back(master.masterIndex, joined(parts, " \u00B7 "));
    }
    // For an empty range `all_of` is true without calling the predicate, so `front()` is not
    // reached here when there are no masters.
    const bool allAlike = std::all_of(resolutions.begin(), resolutions.end(),
                                      [&](const auto& entry) { return entry.second == resolutions.front().second; });
    if (!allAlike) {
        std::vector<std::string> lines;
        for (const auto& [index, resolution] : resolutions)
            lines.push_back("Master " + std::to_string(index) + ": " + resolution);
        return joined(lines, "\n");
    }
    return "Resolves to " + (resolutions.empty() ? std::string("no theme found") : resolutions.front().second);
}

std::vector<TypographyMenuItem> TypographyTab::fontMenu() const {
    std::vector<TypographyMenuItem> items;
    // The font can be dereferenced because `fontsToReplace` drops usages without one. Three direct
    // uses of Arial give the text "Arial — 3" beside the plain name "Arial".
    for (const auto& usage : fontsToReplace())
        items.push_back({usage.font->rawValue + " \u2014 " + std::to_string(usage.direct), usage.font->rawValue});
    return items;
}

std::vector<TypographyMenuItem> TypographyTab::languageMenu() const {
    std::vector<TypographyMenuItem> items;
    for (const auto& usage : inspector_.languages())
        items.push_back({usage.tag.rawValue + " \u2014 " + std::to_string(usage.occurrences), usage.tag.rawValue});
    return items;
}

std::string TypographyTab::fontCountLine(const FontRuleDraft& draft) const {
    return std::to_string(directCount(draft.from)) + " written in directly";
}

std::string TypographyTab::languageCountLine(const LanguageRuleDraft& draft) const {
    return formatCount(placeCount(draft.from), "place", "places");
}

std::optional<std::string> TypographyTab::fontCaption(const FontRuleDraft& draft) const {
    // Only a rule that points to a theme font has something to resolve, so the others get no
    // caption.
    if (!draft.themeRole) return std::nullopt;
    return themeFontResolution(*draft.themeRole, draft.scope);
}

std::string TypographyTab::themeFontLabel(Themes::ThemeFontRole role) {
    return role == Themes::ThemeFontRole::major ? "Theme headings font" : "Theme body font";
}

std::string TypographyTab::removeLabel(const std::string& source) {
    return "Remove the rule for " + source;
}

std::string TypographyTab::addFontRule(const Themes::FontName& font) {
    FontRuleDraft draft{
        .id = Platform::makeUUID(), .from = font, .to = {}, .themeRole = {}, .scope = FontRuleScope::all};
    // Copied before the lambda moves `draft` away; reading the id from the draft afterwards would
    // read a moved-from string.
    const auto id = draft.id;
    repair_.editFontRules([&](auto& rules) { rules.push_back(std::move(draft)); });
    repair_.discardPreview();
    return id;
}

std::string TypographyTab::addLanguageRule(const Themes::LanguageTag& tag) {
    LanguageRuleDraft draft{.id = Platform::makeUUID(), .from = tag, .to = {}};
    const auto id = draft.id;
    repair_.editLanguageRules([&](auto& rules) { rules.push_back(std::move(draft)); });
    repair_.discardPreview();
    return id;
}

// The draft binding: the list is written back whole, and only when the draft is still there and changed.
void TypographyTab::editFontRule(const std::string& id, const std::function<void(FontRuleDraft&)>& edit) {
    // This is a copy of the list, so the edit does not touch the repair model until `setFontRules`
    // hands the whole list back.
    auto rules = repair_.fontRules();
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const auto& rule) { return rule.id == id; });
    if (found == rules.end()) return;
    const FontRuleDraft before = *found;
    edit(*found);
    if (*found == before) return;
    repair_.setFontRules(std::move(rules));
    repair_.discardPreview();
}

void TypographyTab::setScope(const std::string& id, FontRuleScope scope) {
    editFontRule(id, [&](FontRuleDraft& draft) { draft.scope = scope; });
}

void TypographyTab::setReplacementFont(const std::string& id, const std::string& text) {
    editFontRule(id, [&](FontRuleDraft& draft) { draft.to = CanonicalText(text); });
}

// An empty `role` clears the theme font from the rule; the replacement text in `to` is left as it
// is.
void TypographyTab::setThemeRole(const std::string& id, std::optional<Themes::ThemeFontRole> role) {
    editFontRule(id, [&](FontRuleDraft& draft) { draft.themeRole = role; });
}

void TypographyTab::setReplacementTag(const std::string& id, const std::string& text) {
    auto rules = repair_.languageRules();
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const auto& rule) { return rule.id == id; });
    // Both sides are compared as `CanonicalText`, so an entry equal in that form is no change and
    // keeps the preview.
    if (found == rules.end() || found->to == CanonicalText(text)) return;
    found->to = CanonicalText(text);
    repair_.setLanguageRules(std::move(rules));
    repair_.discardPreview();
}

void TypographyTab::removeFontRule(const std::string& id) {
    repair_.removeFontRule(id);
}

void TypographyTab::removeLanguageRule(const std::string& id) {
    repair_.removeLanguageRule(id);
}

void TypographyTab::setNormalizeFonts(bool normalize) {
    // Setting the value it already has must not cost the user the preview, so it returns first.
    if (repair_.normalizeFonts() == normalize) return;
    repair_.setNormalizeFonts(normalize);
    repair_.discardPreview();
}

void TypographyTab::setAmbiguousPolicy(PresentationModel::AmbiguousRolePolicy policy) {
    if (repair_.ambiguousPolicy() == policy) return;
    repair_.setAmbiguousPolicy(policy);
    repair_.discardPreview();
}

}  // namespace Tavolin
