/*
 * Builds small drafts from a few arguments and fills the remaining fields with fixed values, so
 * that a test spells out only what it is about. Rule, link and theme drafts get a new UUID on each
 * call, while removals and merges are told apart by their master numbers alone. Notifications
 * attaches to a model and logs its change signals; create it before the changes to be observed, as
 * earlier ones are not recorded.
 */
#pragma once
// Drafts for the repair model's tests, each with a fresh id, and a recorder of
// the model's notifications by property name.
#include <QObject>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Platform/Identity.hpp>
#include <Tavolin/repair/RepairModel.hpp>

namespace RepairSamples {

using namespace Tavolin;
using PresentationModel::ExternalLink;

// Two calls with the same arguments give different ids, so keep the returned draft to refer to the
// same rule again. The defaults apply the rule in every scope and tie it to no theme role.
inline FontRuleDraft fontRule(const char* from, const char* to, FontRuleScope scope = FontRuleScope::all,
                              std::optional<Themes::ThemeFontRole> themeRole = std::nullopt) {
    return {Platform::makeUUID(), Themes::FontName(from), to, themeRole, scope};
}

inline LanguageRuleDraft languageRule(const char* from, const char* to) {
    return {Platform::makeUUID(), Themes::LanguageTag(from), to};
}

// The part's kind and the 1 beside it stay the same whatever partPath says; links made here differ
// by path, relationship id and target.
inline ExternalLink link(const char* partPath, const char* relationshipID, const char* target) {
    return {{partPath, PresentationModel::PresentationPartKind::slide, 1},
            relationshipID,
            target,
            ExternalLink::Kind::hyperlink,
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"};
}

inline LinkChangeDraft linkChange(const ExternalLink& link, const char* to) {
    return {Platform::makeUUID(), link, to};
}

/// A design whose fonts and colors carry its name; every color slot is one grey.
inline ThemeChangeDraft themeChange(std::int64_t master, const char* designName) {
    // The colors are alike in each design, so two designs differ only by name: "Brand" gives
    // "Brand Fonts" and "Brand Colors".
    Themes::ThemeColorScheme::Colors colors;
    for (const auto slot : Themes::allThemeColorSlots) colors.emplace(slot, Themes::ThemeColor::rgb({128, 128, 128}));
    const std::string name = designName;
    return {Platform::makeUUID(), master, name, Themes::ThemeFontScheme{Themes::ThemeID(name), name + " Fonts", {}, {}},
            *Themes::ThemeColorScheme::make(Themes::ThemeID(name), name + " Colors", std::move(colors))};
}

inline MasterRemovalDraft removal(std::int64_t master) {
    return {master, "Master " + std::to_string(master)};
}

// The two names are fixed, so only the numbers tell one merge from another.
inline MasterMergeDraft merge(std::int64_t source, std::int64_t target) {
    return {source, target, "Office Theme", "Brand", {}};
}

/// The names of the properties whose change the model announced, in order.
class Notifications {
public:
    explicit Notifications(RepairModel& model) {
        const std::pair<const char*, void (RepairModel::*)()> signals[] = {
            {"documentID", &RepairModel::documentIDChanged},
            {"typography", &RepairModel::typographyChanged},
            {"excludedTypographySites", &RepairModel::excludedTypographySitesChanged},
            {"roleOverrides", &RepairModel::roleOverridesChanged},
            {"fontRules", &RepairModel::fontRulesChanged},
            {"languageRules", &RepairModel::languageRulesChanged},
            {"themeDrafts", &RepairModel::themeDraftsChanged},
            {"linkDrafts", &RepairModel::linkDraftsChanged},
            {"masterRemovals", &RepairModel::masterRemovalsChanged},
            {"masterMerges", &RepairModel::masterMergesChanged},
            {"propertyEdits", &RepairModel::propertyEditsChanged},
            {"slidesToReveal", &RepairModel::slidesToRevealChanged},
            {"normalizeFonts", &RepairModel::normalizeFontsChanged},
            {"ambiguousPolicy", &RepairModel::ambiguousPolicyChanged},
            {"previewedPlan", &RepairModel::previewedPlanChanged},
            {"preview", &RepairModel::previewChanged},
            {"previewedFingerprint", &RepairModel::previewedFingerprintChanged},
            {"report", &RepairModel::reportChanged},
            {"savedCopyURL", &RepairModel::savedCopyURLChanged},
            {"isWorking", &RepairModel::isWorkingChanged},
            {"lastError", &RepairModel::lastErrorChanged},
            {"notice", &RepairModel::noticeChanged},
        };
        // The recorder's own context object is the receiver, so the connections end with the
        // recorder and no signal reaches it afterwards.
        for (const auto& [name, signal] : signals)
            QObject::connect(&model, signal, &context_,
                             [this, property = std::string(name)] { names.push_back(property); });
    }

    // Grows with each signal, repeats included, until the test clears it.
    std::vector<std::string> names;

private:
    // Declared after names and so destroyed first, which cuts the connections while the list still
    // exists. As a QObject it also keeps the recorder from being copied, which the captured this
    // could not follow.
    QObject context_;
};

}  // namespace RepairSamples
