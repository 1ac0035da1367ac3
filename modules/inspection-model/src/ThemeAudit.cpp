#include "PresentationModel/ThemeAudit.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

AuditCheck ThemeIssue::check() const {
    static constexpr std::array<AuditCheck, 5> checks{AuditCheck::fontAvailability, AuditCheck::directFormatting,
                                                      AuditCheck::directFormatting, AuditCheck::languageConformance,
                                                      AuditCheck::themeConsistency};
    return checks[value.index()];
}

std::vector<ThemeIssue> ThemeAudit::issuesOf(AuditCheck check) const {
    std::vector<ThemeIssue> result;
    for (const ThemeIssue& issue : issues) {
        if (issue.check() == check) result.push_back(issue);
    }
    return result;
}

template struct Coder<ThemeDifference>;
template struct Coder<ThemeIssue>;
template struct Coder<ThemeAudit>;

}  // namespace PresentationModel

using namespace PresentationModel;
