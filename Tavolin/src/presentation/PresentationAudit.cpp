/*
 * Turns the results of an audit into display sections, one for each entry of auditChecks and in
 * that order. The status of a check is worked out first, and the summary's findings are read only
 * when that status says there are some; otherwise the section carries the status alone. Theme
 * consistency fills rows of differences, while the other checks fill groups of findings.
 */
#include <Tavolin/presentation/PresentationAudit.hpp>

#include <Tavolin/presentation/LocationLabels.hpp>

#include <algorithm>

namespace Tavolin {

using namespace PresentationModel;

namespace {

// A check with a single list gets one group with an empty title. Direct formatting titles its
// groups and drops an empty one, so a deck with only direct colors yields just "Text colors".
std::vector<FindingGroup> findings(AuditCheck check, const AuditSummary& summary) {
    switch (check) {
        case AuditCheck::fontAvailability:
            return {{"", findingList(summary.missingFonts)}};
        case AuditCheck::directFormatting: {
            std::vector<FindingGroup> groups;
            if (!summary.directFonts.empty()) groups.push_back({"Fonts", findingList(summary.directFonts)});
            if (!summary.directColors.empty()) groups.push_back({"Text colors", findingList(summary.directColors)});
            return groups;
        }
        case AuditCheck::languageConformance:
            return {{"", findingList(summary.unexpectedLanguages)}};
        case AuditCheck::themeConsistency:
            return {};
    }
    return {};
}

}  // namespace

ThemeDifferenceRow PresentationAudit::differenceRow(const ThemeDifference& difference) {
    // Sorting by label text makes the row independent of the order aspectLabels returns: "b" and
    // "a" join as "a, b".
    auto words = aspectLabels(difference.aspects);
    std::sort(words.begin(), words.end());
    std::string joined;
    for (const auto& word : words) joined += (joined.empty() ? "" : ", ") + word;
    return {fillIn("Master %lld differs from Master %lld",
                   {std::to_string(difference.masterIndex), std::to_string(difference.referenceMasterIndex)}),
            joined};
}

std::vector<AuditSection> PresentationAudit::sections(const std::optional<ThemeAudit>& audit,
                                                      const AuditSummary& summary) {
    std::vector<AuditSection> sections;
    for (auto check : auditChecks) {
        AuditSection section{check, label(check), std::nullopt, {}, {}};
        const AuditStatus status = auditStatus(audit, summary, check);
        // A section's status stays empty exactly when there are findings to show.
        if (status.kind != AuditStatus::Kind::findings) {
            section.status = status;
        } else if (check == AuditCheck::themeConsistency) {
            for (const auto& difference : summary.themeDifferences)
                section.differences.push_back(differenceRow(difference));
        } else {
            section.groups = findings(check, summary);
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

}  // namespace Tavolin
