#pragma once
// Judges an inspected presentation against four checks, in this order: fonts that are not
// installed, fonts and colours set directly instead of through the theme, proofing languages the
// user does not expect, and masters whose theme differs from the first master's. Works only on
// values already collected and reads no file. A large inventory is audited in chunks on the task
// pool; the findings are the same, in the same order, whatever the pool.
#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/ThemeAudit.hpp>

namespace AuditEngine {

// Issues come grouped by check; a check whose input is missing (no installed-font set, no
// expected language) is listed as unevaluated instead. Never fails, except with
// Platform::CancellationError when the caller's cancellation token is cancelled.
PresentationModel::ThemeAudit audit(const PresentationModel::PresentationInventory& inventory,
                                    const PresentationModel::PresentationThemes& themes,
                                    const PresentationModel::AuditInputs& inputs);

// The same on the given pool rather than the shared one.
PresentationModel::ThemeAudit audit(const PresentationModel::PresentationInventory& inventory,
                                    const PresentationModel::PresentationThemes& themes,
                                    const PresentationModel::AuditInputs& inputs, Platform::ThreadPool& pool);

}  // namespace AuditEngine
