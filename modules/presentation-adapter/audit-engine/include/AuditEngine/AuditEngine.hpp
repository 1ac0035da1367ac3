#pragma once
// Judges an inspected presentation against four checks, in this order: fonts that are not
// installed, fonts and colours set directly instead of through the theme, proofing languages the
// user does not expect, and masters whose theme differs from the first master's. Works only on
// values already collected; reads no file and never fails.
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/ThemeAudit.hpp>

namespace AuditEngine {

// Issues come grouped by check; a check whose input is missing (no installed-font set, no
// expected language) is listed as unevaluated instead.
PresentationModel::ThemeAudit audit(const PresentationModel::PresentationInventory& inventory,
                                    const PresentationModel::PresentationThemes& themes,
                                    const PresentationModel::AuditInputs& inputs);

}  // namespace AuditEngine
