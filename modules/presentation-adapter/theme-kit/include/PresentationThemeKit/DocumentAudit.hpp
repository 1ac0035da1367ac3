#pragma once
// Inspects an opened presentation and audits it in one call.
#include <PresentationModel/ThemeAudit.hpp>

namespace PPTXAdapter {
class PresentationDocument;
}  // namespace PPTXAdapter

namespace PresentationThemeKit {

// Runs the inventory and the master themes concurrently, then the audit over both. Throws what
// inspect() or themeSchemes() throw; an inventory failure wins over a theme failure.
PresentationModel::ThemeAudit audit(const PPTXAdapter::PresentationDocument& document,
                                    const PresentationModel::AuditInputs& inputs);

}  // namespace PresentationThemeKit
