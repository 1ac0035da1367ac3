#include "PresentationModel/ThemeAudit.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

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

std::size_t std::hash<AuditInputs>::operator()(const AuditInputs& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<ThemeDifference>::operator()(const ThemeDifference& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<ThemeIssue>::operator()(const ThemeIssue& value) const {
    return hashOf(value.value);
}
std::size_t std::hash<ThemeAudit>::operator()(const ThemeAudit& value) const {
    return hashOfFields(value);
}
