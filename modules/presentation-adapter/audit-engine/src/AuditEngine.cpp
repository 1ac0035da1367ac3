#include <AuditEngine/AuditEngine.hpp>

#include <map>

namespace AuditEngine {

using PresentationModel::AuditCheck;
using PresentationModel::AuditInputs;
using PresentationModel::MasterThemes;
using PresentationModel::PresentationInventory;
using PresentationModel::PresentationThemes;
using PresentationModel::ThemeAudit;
using PresentationModel::ThemeDifference;
using PresentationModel::ThemeIssue;

namespace {

void checkFontAvailability(const PresentationInventory& inventory, const AuditInputs& inputs, ThemeAudit& audit) {
    if (!inputs.installedFonts) {
        audit.unevaluated.insert(AuditCheck::fontAvailability);
        return;
    }
    // Keyed by name, so the missing fonts come out in code-point order of their canonical forms.
    std::map<Themes::FontName, std::int64_t> missing;
    for (const auto& font : inventory.fonts) {
        if (font.resolvedFont && !inputs.installedFonts->contains(*font.resolvedFont)) ++missing[*font.resolvedFont];
    }
    for (const auto& [name, count] : missing) audit.issues.push_back(ThemeIssue::missingFont(name, count));
}

void checkDirectFormatting(const PresentationInventory& inventory, ThemeAudit& audit) {
    for (const auto& font : inventory.fonts) {
        if (font.reference.namedValue()) audit.issues.push_back(ThemeIssue::directFont(font));
    }
    for (const auto& color : inventory.colors) {
        if (color.color.rgbValue()) audit.issues.push_back(ThemeIssue::directColor(color));
    }
}

void checkLanguageConformance(const PresentationInventory& inventory, const AuditInputs& inputs, ThemeAudit& audit) {
    if (inputs.expectedLanguages.empty()) {
        audit.unevaluated.insert(AuditCheck::languageConformance);
        return;
    }
    for (const auto& language : inventory.languages) {
        if (!inputs.expectedLanguages.contains(language.tag))
            audit.issues.push_back(ThemeIssue::unexpectedLanguage(language));
    }
}

// Scheme ids and names, and the theme's own name, are not compared: only the faces and colours.
std::set<ThemeDifference::Aspect> differences(const MasterThemes& reference, const MasterThemes& master) {
    std::set<ThemeDifference::Aspect> aspects;
    if (reference.fonts.major != master.fonts.major || reference.fonts.minor != master.fonts.minor)
        aspects.insert(ThemeDifference::Aspect::fontScheme);
    for (const Themes::ThemeColorSlot slot : Themes::allThemeColorSlots) {
        if (!(reference.colors[slot] == master.colors[slot])) {
            aspects.insert(ThemeDifference::Aspect::colorScheme);
            break;
        }
    }
    return aspects;
}

void checkThemeConsistency(const PresentationThemes& themes, ThemeAudit& audit) {
    if (themes.masters.size() < 2) return;
    const MasterThemes& reference = themes.masters.front();
    for (auto master = themes.masters.begin() + 1; master != themes.masters.end(); ++master) {
        auto aspects = differences(reference, *master);
        if (!aspects.empty())
            audit.issues.push_back(ThemeIssue::inconsistentTheme(
                ThemeDifference{reference.masterIndex, master->masterIndex, std::move(aspects)}));
    }
}

}  // namespace

ThemeAudit audit(const PresentationInventory& inventory, const PresentationThemes& themes, const AuditInputs& inputs) {
    ThemeAudit result;
    checkFontAvailability(inventory, inputs, result);
    checkDirectFormatting(inventory, result);
    checkLanguageConformance(inventory, inputs, result);
    checkThemeConsistency(themes, result);
    return result;
}

}  // namespace AuditEngine
