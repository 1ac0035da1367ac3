#include <AuditEngine/AuditEngine.hpp>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The fonts the inventory resolves to that are not installed, with how often each occurs; none
// when the installed fonts are unknown.
std::map<Themes::FontName, std::int64_t> missingFonts(const PresentationInventory& inventory,
                                                      const AuditInputs& inputs) {
    std::map<Themes::FontName, std::int64_t> missing;
    if (!inputs.installedFonts) return missing;
    // Counted per name as written first (equal texts are canonically equal), in first-seen order,
    // so the canonical comparisons run once per distinct name rather than once per occurrence.
    std::vector<std::pair<const Themes::FontName*, std::int64_t>> names;
    std::unordered_map<std::string_view, std::size_t> slot;
    for (const auto& font : inventory.fonts) {
        if (!font.resolvedFont) continue;
        const auto [found, isNew] = slot.try_emplace(font.resolvedFont->rawValue, names.size());
        if (isNew) names.emplace_back(&*font.resolvedFont, 0);
        ++names[found->second].second;
    }
    // Keyed by name, so the missing fonts come out in code-point order of their canonical forms.
    for (const auto& [font, count] : names) {
        if (!inputs.installedFonts->contains(*font)) missing[*font] += count;
    }
    return missing;
}

void checkFontAvailability(const std::map<Themes::FontName, std::int64_t>& missing, const AuditInputs& inputs,
                           ThemeAudit& audit) {
    if (!inputs.installedFonts) {
        audit.unevaluated.insert(AuditCheck::fontAvailability);
        return;
    }
    for (const auto& [name, count] : missing) audit.issues.push_back(ThemeIssue::missingFont(name, count));
}

// A finding that holds an occurrence copies it straight into the finding, which moves once into
// the list (a deck can hold hundreds of thousands).
template <class Occurrence>
void addFinding(ThemeAudit& audit, const Occurrence& occurrence) {
    audit.issues.push_back(ThemeIssue{occurrence});
}

void checkDirectFormatting(const PresentationInventory& inventory, ThemeAudit& audit) {
    for (const auto& font : inventory.fonts) {
        if (font.reference.namedValue()) addFinding(audit, font);
    }
    for (const auto& color : inventory.colors) {
        if (color.color.rgbValue()) addFinding(audit, color);
    }
}

// Which language occurrences are not among the expected ones, in inventory order; none when no
// languages are expected. Decided once per tag as written (equal texts are canonically equal), so the
// canonical comparisons run once per distinct tag rather than once per occurrence.
std::vector<bool> unexpectedLanguages(const PresentationInventory& inventory, const AuditInputs& inputs) {
    std::vector<bool> unexpected;
    if (inputs.expectedLanguages.empty()) return unexpected;
    unexpected.reserve(inventory.languages.size());
    std::unordered_map<std::string_view, bool> expected;
    for (const auto& language : inventory.languages) {
        const auto [known, isNew] = expected.try_emplace(language.tag.rawValue, false);
        if (isNew) known->second = inputs.expectedLanguages.contains(language.tag);
        unexpected.push_back(!known->second);
    }
    return unexpected;
}

void checkLanguageConformance(const PresentationInventory& inventory, const AuditInputs& inputs,
                              const std::vector<bool>& unexpected, ThemeAudit& audit) {
    if (inputs.expectedLanguages.empty()) {
        audit.unevaluated.insert(AuditCheck::languageConformance);
        return;
    }
    for (std::size_t i = 0; i < unexpected.size(); ++i) {
        if (unexpected[i]) addFinding(audit, inventory.languages[i]);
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

// An upper bound of the findings, so the list is allocated once and never moves its
// occurrences while it fills. Only the unexpected languages count: a deck's language occurrences run to tens
// of thousands, and room for all of them would be most of the audit's memory.
std::size_t findingsBound(const PresentationInventory& inventory, const PresentationThemes& themes,
                          std::size_t missingFonts, const std::vector<bool>& unexpected) {
    const auto count = [](const auto& list, auto isCounted) {
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), isCounted));
    };
    return missingFonts + count(inventory.fonts, [](const auto& f) { return f.reference.namedValue(); }) +
           count(inventory.colors, [](const auto& c) { return c.color.rgbValue(); }) +
           count(unexpected, [](bool isUnexpected) { return isUnexpected; }) + themes.masters.size();
}

}  // namespace

ThemeAudit audit(const PresentationInventory& inventory, const PresentationThemes& themes, const AuditInputs& inputs) {
    ThemeAudit result;
    const std::vector<bool> unexpected = unexpectedLanguages(inventory, inputs);
    const auto missing = missingFonts(inventory, inputs);
    result.issues.reserve(findingsBound(inventory, themes, missing.size(), unexpected));
    checkFontAvailability(missing, inputs, result);
    checkDirectFormatting(inventory, result);
    checkLanguageConformance(inventory, inputs, unexpected, result);
    checkThemeConsistency(themes, result);
    return result;
}

}  // namespace AuditEngine
