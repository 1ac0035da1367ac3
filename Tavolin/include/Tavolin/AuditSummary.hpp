#pragma once
// The audit condensed for the pages: issues per check, and which fonts,
// colours and languages the findings concern, most frequent first.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <PresentationModel/ThemeAudit.hpp>

namespace Tavolin {

struct NamedCount {
    /// An occurrence-index key: "font:", "direct-font:", "direct-color:" or "lang:" + name.
    std::string key;
    std::string name;
    std::int64_t count = 0;

    bool operator==(const NamedCount&) const = default;
};

struct AuditSummary {
    /// A check without issues has no entry.
    std::map<PresentationModel::AuditCheck, std::int64_t> counts;
    std::vector<NamedCount> missingFonts;
    std::vector<NamedCount> directFonts;
    std::vector<NamedCount> directColors;
    std::vector<NamedCount> unexpectedLanguages;
    /// In the audit's order.
    std::vector<PresentationModel::ThemeDifference> themeDifferences;
};

AuditSummary makeSummary(const PresentationModel::ThemeAudit& audit);

/// The order of names in every list: code points of the canonical forms,
/// case-sensitive, no locale.
bool namePrecedes(const std::string& a, const std::string& b);

}  // namespace Tavolin
