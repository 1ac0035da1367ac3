/*
 * Puts audit results into words: names for checks and part kinds, the status of a check, and a
 * capped list of counted findings. Numbers pass through formatCount, so they are written alike
 * throughout. The label switches have no default branch; a value outside the listed cases ends at
 * the empty string after the switch.
 */
#include <Tavolin/presentation/AuditVocabulary.hpp>

#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/presentation/LocationLabels.hpp>
#include <Tavolin/presentation/OccurrencePlacesList.hpp>

namespace Tavolin {

using namespace PresentationModel;

std::string label(AuditCheck check) {
    switch (check) {
        case AuditCheck::fontAvailability:
            return "Missing Fonts";
        case AuditCheck::directFormatting:
            return "Direct Formatting";
        case AuditCheck::languageConformance:
            return "Language";
        case AuditCheck::themeConsistency:
            return "Theme Consistency";
    }
    return {};
}

AuditStatus auditStatus(const std::optional<ThemeAudit>& audit, const AuditSummary& summary, AuditCheck check) {
    // Tested before the count, because a check that did not run may have no count and would
    // otherwise read as "No findings". Without an audit, the summary alone decides.
    if (audit && audit->unevaluated.contains(check))
        return {AuditStatus::Kind::notEvaluated, "Not evaluated", "questionmark.circle"};
    const auto found = summary.counts.find(check);
    // A check missing from the summary counts as 0.
    const std::int64_t count = found == summary.counts.end() ? 0 : found->second;
    // One finding reads "1 finding", three read "3 findings". This status carries no symbol name,
    // unlike the other two.
    if (count != 0) return {AuditStatus::Kind::findings, formatCount(count, "finding", "findings"), ""};
    return {AuditStatus::Kind::noFindings, "No findings", "checkmark.circle"};
}

std::vector<std::string> aspectLabels(const std::set<ThemeDifference::Aspect>& aspects) {
    std::vector<std::string> labels;
    // A set iterates in sorted order, so the labels come in the same order however the aspects
    // were inserted.
    for (auto aspect : aspects)
        labels.push_back(aspect == ThemeDifference::Aspect::colorScheme ? "Color scheme" : "Font scheme");
    return labels;
}

// Two kinds are not plain plurals: the presentation and theme parts are named for the defaults
// they hold.
std::string pluralLabel(PresentationPartKind kind) {
    switch (kind) {
        case PresentationPartKind::slide:
            return "Slides";
        case PresentationPartKind::slideLayout:
            return "Layouts";
        case PresentationPartKind::slideMaster:
            return "Slide Masters";
        case PresentationPartKind::notesSlide:
            return "Notes Slides";
        case PresentationPartKind::notesMaster:
            return "Notes Masters";
        case PresentationPartKind::handoutMaster:
            return "Handout Masters";
        case PresentationPartKind::presentation:
            return "Presentation defaults";
        case PresentationPartKind::diagram:
            return "SmartArt Diagrams";
        case PresentationPartKind::chart:
            return "Charts";
        case PresentationPartKind::theme:
            return "Shape and text box defaults";
    }
    return {};
}

FindingList findingList(const std::vector<NamedCount>& entries) {
    FindingList list;
    // Entries are taken from the front in the order given, so the caller's sorting decides which
    // ones are cut off.
    const std::size_t shown = std::min(entries.size(), findingLimit);
    list.rows.reserve(shown);
    for (std::size_t entry = 0; entry < shown; ++entry)
        list.rows.push_back({entries[entry].key, entries[entry].name, formatCount(entries[entry].count)});
    // Counts the entries left out, not the findings within them: three entries over the limit give
    // a remainder of 3, whatever their own counts. At or below the limit there is no such line.
    if (entries.size() > findingLimit) list.moreLine = moreNotShown(static_cast<std::int64_t>(entries.size() - shown));
    return list;
}

}  // namespace Tavolin
