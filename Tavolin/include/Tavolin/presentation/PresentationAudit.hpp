#pragma once
// The audit page ("Audit") as values: one section per check, in the checks'
// order, holding either the check's status or its findings. Findings of a
// list stop after 50 rows; theme differences are never cut. It reads the
// audit as last rerun and writes nothing.
#include <optional>
#include <string>
#include <vector>

#include <Tavolin/presentation/AuditVocabulary.hpp>

namespace Tavolin {

struct FindingGroup {
    /// "Fonts" or "Text colors" under direct formatting; empty elsewhere.
    std::string caption;
    FindingList list;

    bool operator==(const FindingGroup&) const = default;
};

struct ThemeDifferenceRow {
    /// "Master %lld differs from Master %lld".
    std::string label;
    /// The aspects' words sorted and joined with ", ".
    std::string value;

    bool operator==(const ThemeDifferenceRow&) const = default;
};

struct AuditSection {
    PresentationModel::AuditCheck check{};
    std::string header;
    /// Shown instead of findings when the check was not evaluated or found nothing.
    std::optional<AuditStatus> status;
    std::vector<FindingGroup> groups;
    std::vector<ThemeDifferenceRow> differences;

    bool operator==(const AuditSection&) const = default;
};

class PresentationAudit {
public:
    static constexpr const char* navigationTitle = "Audit";

    /// The four sections for an audit and its summary.
    static std::vector<AuditSection> sections(const std::optional<PresentationModel::ThemeAudit>& audit,
                                              const AuditSummary& summary);
    static ThemeDifferenceRow differenceRow(const PresentationModel::ThemeDifference& difference);
};

}  // namespace Tavolin
