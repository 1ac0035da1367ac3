// The two read-only steps between the drafts and the engine: building the plan,
// and finding drafts that cannot be carried out together.
#include <Tavolin/repair/RepairModel.hpp>

#include <Platform/Text.hpp>

#include <algorithm>
#include <string_view>
#include <tuple>

namespace Tavolin {

using namespace PresentationModel;

namespace {

/// A typed text as the plan uses it: without blanks at either end. Absent when nothing is left.
std::optional<std::string_view> entered(const CanonicalText& text) {
    const std::string_view trimmed = Platform::trimmingBlanks(text.str());
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

/// Where a font rule sends its font; absent when the rule would change nothing.
std::optional<FontDestination> destinationOf(const FontRuleDraft& draft) {
    if (draft.themeRole) return FontDestination::theme(*draft.themeRole);
    const auto to = entered(draft.to);
    if (!to || Platform::canonicallyEqual(*to, draft.from.rawValue)) return std::nullopt;
    return FontDestination::named(Themes::FontName(std::string(*to)));
}

/// The new tag of a language rule; absent when the rule would change nothing.
std::optional<Themes::LanguageTag> destinationOf(const LanguageRuleDraft& draft) {
    const auto to = entered(draft.to);
    if (!to || Platform::canonicallyEqual(*to, draft.from.rawValue)) return std::nullopt;
    return Themes::LanguageTag(std::string(*to));
}

std::optional<LinkChange> changeOf(const LinkChangeDraft& draft) {
    const auto to = entered(draft.to);
    if (!to || Platform::canonicallyEqual(*to, draft.link.target.str())) return std::nullopt;
    return LinkChange{draft.link.source.partPath, draft.link.relationshipID, std::string(*to)};
}

std::string masterText(std::int64_t master) {
    return "Master " + std::to_string(master);
}

/// The values drafts start from, met so far. A key is the kind of draft, a text
/// in canonical form (empty for masters) and a number (the font slot, or the
/// master number), so keys of different kinds never meet.
class ConflictKeys {
public:
    enum class Kind { font, language, link, master };

    /// Adds `text` to `conflicts` when the key was met before.
    void record(Kind kind, std::string_view value, std::int64_t number, const std::string& text,
                std::set<CanonicalText>& conflicts) {
        if (!met_.emplace(kind, Platform::toNFC(value), number).second) conflicts.insert(text);
    }

private:
    std::set<std::tuple<Kind, std::string, std::int64_t>> met_;
};

}  // namespace

RepairPlan RepairModel::buildPlan() const {
    std::vector<RepairRule> rules = typography_.rules();
    for (const auto& draft : fontRules_) {
        if (auto to = destinationOf(draft))
            rules.push_back({RepairRule::ReplaceFont{draft.from, std::move(*to), scripts(draft.scope)}});
    }
    for (const auto& draft : languageRules_) {
        if (auto to = destinationOf(draft)) rules.push_back({RepairRule::ReplaceLanguage{draft.from, std::move(*to)}});
    }
    if (normalizeFonts_) rules.push_back({RepairRule::NormalizeFontsToTheme{ambiguousPolicy_}});

    std::vector<ThemeChange> themeChanges;
    for (const auto& draft : themeDrafts_) themeChanges.push_back({draft.masterIndex, draft.fonts, draft.colors});

    std::vector<LinkChange> linkChanges;
    for (const auto& draft : linkDrafts_) {
        if (auto change = changeOf(draft)) linkChanges.push_back(std::move(*change));
    }

    // Ordered by the fields' stored names, compared as text.
    std::vector<DocumentPropertyChange> propertyChanges;
    for (const auto& [field, value] : propertyEdits_) propertyChanges.push_back({field, value});
    std::sort(propertyChanges.begin(), propertyChanges.end(),
              [](const auto& a, const auto& b) { return toString(a.field) < toString(b.field); });

    std::vector<std::int64_t> masterRemovals;
    for (const auto& draft : masterRemovals_) masterRemovals.push_back(draft.masterIndex);
    std::sort(masterRemovals.begin(), masterRemovals.end());

    std::vector<MasterMergeDraft> merges = masterMerges_;
    std::stable_sort(merges.begin(), merges.end(),
                     [](const auto& a, const auto& b) { return a.sourceMasterIndex < b.sourceMasterIndex; });
    std::vector<MasterMerge> masterMerges;
    for (const auto& draft : merges)
        masterMerges.push_back({draft.sourceMasterIndex, draft.targetMasterIndex, draft.slideDestinations});

    RepairPlan plan{.rules = std::move(rules),
                    .themeChanges = std::move(themeChanges),
                    .linkChanges = std::move(linkChanges),
                    .propertyChanges = std::move(propertyChanges),
                    .masterRemovals = std::move(masterRemovals),
                    .masterMerges = std::move(masterMerges),
                    .slidesToReveal = {slidesToReveal_.begin(), slidesToReveal_.end()}};
    if (!excludedTypographySites_.empty()) plan.excludedTypographySites = excludedTypographySites_;
    if (!roleOverrides_.empty()) plan.roleOverrides = roleOverrides_;
    return plan;
}

bool RepairModel::holdsUnsavedChanges() const {
    return !savedCopyURL_ && !buildPlan().isEmpty();
}

std::set<CanonicalText> RepairModel::conflicts() const {
    using Kind = ConflictKeys::Kind;
    ConflictKeys keys;
    std::set<CanonicalText> conflicts;

    // Rules that start from one font conflict when their slots meet.
    for (const auto& draft : fontRules_) {
        if (!destinationOf(draft)) continue;
        for (const auto slot : scripts(draft.scope))
            keys.record(Kind::font, draft.from.rawValue, static_cast<std::int64_t>(slot), draft.from.rawValue,
                        conflicts);
    }
    // A language or link draft counts once something is typed, even what is already there.
    for (const auto& draft : languageRules_) {
        if (entered(draft.to)) keys.record(Kind::language, draft.from.rawValue, 0, draft.from.rawValue, conflicts);
    }
    for (const auto& draft : linkDrafts_) {
        if (entered(draft.to)) keys.record(Kind::link, draft.link.id(), 0, draft.link.relationshipID, conflicts);
    }
    for (const auto& draft : themeDrafts_)
        keys.record(Kind::master, {}, draft.masterIndex, masterText(draft.masterIndex), conflicts);

    // Masters that leave cannot take a theme, be removed and merged at once, or receive a merge.
    std::set<std::int64_t> themed;
    for (const auto& draft : themeDrafts_) themed.insert(draft.masterIndex);
    std::set<std::int64_t> mergeSources;
    for (const auto& draft : masterMerges_) mergeSources.insert(draft.sourceMasterIndex);
    const auto leaving = leavingMasterIndexes();
    for (const auto master : leaving) {
        if (themed.contains(master)) conflicts.insert(masterText(master));
    }
    for (const auto& draft : masterRemovals_) {
        if (mergeSources.contains(draft.masterIndex)) conflicts.insert(masterText(draft.masterIndex));
    }
    for (const auto& draft : masterMerges_) {
        if (leaving.contains(draft.targetMasterIndex)) conflicts.insert(masterText(draft.targetMasterIndex));
    }
    return conflicts;
}

}  // namespace Tavolin
