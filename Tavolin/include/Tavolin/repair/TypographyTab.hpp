#pragma once
// The Typography tab of the repair page as plain logic: which fonts and
// languages it offers, the counts and captions of its rule rows, and every
// edit its controls make. Rows address their draft by id, never by position:
// an edit of a draft that is gone does nothing, so a row can never change
// another rule. Every edit that changes a draft discards the preview.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/repair/RepairModel.hpp>

namespace Tavolin {

/// An item of an "Add …" menu: its title and the font name or tag it adds.
struct TypographyMenuItem {
    std::string title;
    std::string value;

    bool operator==(const TypographyMenuItem&) const = default;
};

class TypographyTab {
public:
    static constexpr const char* addFontTitle = "Add a font to replace";
    static constexpr const char* addLanguageTitle = "Add a language to replace";
    static constexpr const char* replacementFontPlaceholder = "Replacement font";
    static constexpr const char* replacementTagPlaceholder = "Replacement tag, e.g. en-US";
    static constexpr const char* scopeLabel = "Script";
    static constexpr const char* fontPanelTip = "Choose with the Font Panel";
    static constexpr const char* themeFontTip = "Use a theme font";
    static constexpr const char* nameFontTip = "Name a font instead";
    static constexpr const char* normalizeTitle = "Point literal fonts at the theme";
    static constexpr const char* ambiguousTitle = "When a font is both heading and body";
    static constexpr std::array<std::pair<PresentationModel::AmbiguousRolePolicy, const char*>, 3> ambiguousChoices{{
        {PresentationModel::AmbiguousRolePolicy::leaveAlone, "Leave it alone"},
        {PresentationModel::AmbiguousRolePolicy::treatAsBody, "Treat as body"},
        {PresentationModel::AmbiguousRolePolicy::treatAsHeading, "Treat as heading"},
    }};

    TypographyTab(InspectorModel& inspector, RepairModel& repair) : inspector_(inspector), repair_(repair) {}

    InspectorModel& inspector() const { return inspector_; }
    RepairModel& repair() const { return repair_; }

    /// The inspected fonts with a name that the text names directly, in the inspector's order.
    std::vector<FontUsage> fontsToReplace() const;
    /// The direct uses of the first inspected font of that name; 0 when there is none.
    std::int64_t directCount(const Themes::FontName& font) const;
    /// The places of the first inspected language with that tag; 0 when there is none.
    std::int64_t placeCount(const Themes::LanguageTag& tag) const;
    /// The caption of a theme-font rule: where the role's font lands for the scope's scripts, master by master
    /// when the masters differ.
    std::string themeFontResolution(Themes::ThemeFontRole role, FontRuleScope scope) const;

    /// "Arial — 5": the fonts offered; the menu is disabled while empty.
    std::vector<TypographyMenuItem> fontMenu() const;
    /// "en-US — 3": every inspected language; the menu is disabled while empty.
    std::vector<TypographyMenuItem> languageMenu() const;

    /// "5 written in directly".
    std::string fontCountLine(const FontRuleDraft& draft) const;
    /// "3 places".
    std::string languageCountLine(const LanguageRuleDraft& draft) const;
    /// The caption under a theme-font rule; nothing for a named-font rule.
    std::optional<std::string> fontCaption(const FontRuleDraft& draft) const;
    /// "Theme headings font" or "Theme body font".
    static std::string themeFontLabel(Themes::ThemeFontRole role);
    /// "Remove the rule for " and the source.
    static std::string removeLabel(const std::string& source);

    // The controls' edits. Each discards the preview when it changed a draft.
    /// A new rule for every script, to a font still to be named; returns its id.
    std::string addFontRule(const Themes::FontName& font);
    std::string addLanguageRule(const Themes::LanguageTag& tag);
    void setScope(const std::string& id, FontRuleScope scope);
    void setReplacementFont(const std::string& id, const std::string& text);
    /// A theme role sends the font to the theme; none names a font again, with the text typed before.
    void setThemeRole(const std::string& id, std::optional<Themes::ThemeFontRole> role);
    void setReplacementTag(const std::string& id, const std::string& text);
    void removeFontRule(const std::string& id);
    void removeLanguageRule(const std::string& id);
    void setNormalizeFonts(bool normalize);
    void setAmbiguousPolicy(PresentationModel::AmbiguousRolePolicy policy);

private:
    void editFontRule(const std::string& id, const std::function<void(FontRuleDraft&)>& edit);

    InspectorModel& inspector_;
    RepairModel& repair_;
};

}  // namespace Tavolin
