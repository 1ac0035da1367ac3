#pragma once
// The words the overview and audit pages share for the audit: each check's
// name, its status ("Not evaluated", "%lld findings", "No findings"), the
// aspects of a theme difference, and a list of findings cut after 50 rows.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <PresentationModel/PresentationLocation.hpp>
#include <PresentationModel/ThemeAudit.hpp>
#include <Tavolin/AuditSummary.hpp>

namespace Tavolin {

/// The checks in the order both pages list them.
inline constexpr std::array<PresentationModel::AuditCheck, 4> auditChecks{
    PresentationModel::AuditCheck::fontAvailability, PresentationModel::AuditCheck::directFormatting,
    PresentationModel::AuditCheck::languageConformance, PresentationModel::AuditCheck::themeConsistency};

/// "Missing Fonts", "Direct Formatting", "Language", "Theme Consistency".
std::string label(PresentationModel::AuditCheck check);

struct AuditStatus {
    enum class Kind { notEvaluated, findings, noFindings };

    Kind kind = Kind::noFindings;
    std::string text;
    /// Empty for a count of findings.
    std::string symbol;

    bool operator==(const AuditStatus&) const = default;
};

/// A check the audit left unevaluated says so whatever the summary counts; without an audit only the
/// counts decide.
AuditStatus auditStatus(const std::optional<PresentationModel::ThemeAudit>& audit, const AuditSummary& summary,
                        PresentationModel::AuditCheck check);

/// One word per aspect, in the set's order: "Font scheme", "Color scheme".
std::vector<std::string> aspectLabels(const std::set<PresentationModel::ThemeDifference::Aspect>& aspects);

/// A part kind counted on the overview: "Slides", "Shape and text box defaults".
std::string pluralLabel(PresentationModel::PresentationPartKind kind);

/// The first rows of a finding list; the rest are one line.
inline constexpr std::size_t findingLimit = 50;

struct FindingRow {
    /// The occurrence-index key whose places the row opens onto.
    std::string key;
    /// From the file: fonts, RRGGBB digits, tags.
    std::string name;
    std::string countText;

    bool operator==(const FindingRow&) const = default;
};

struct FindingList {
    std::vector<FindingRow> rows;
    /// "%lld more not shown" with the entries (not occurrences) left out.
    std::optional<std::string> moreLine;

    bool operator==(const FindingList&) const = default;
};

FindingList findingList(const std::vector<NamedCount>& entries);

}  // namespace Tavolin
