#pragma once
// The steps of the repair pass that the document does not offer as one call of its own.
#include <PPTXAdapter/StepPatches.hpp>
#include <PresentationModel/RepairEffect.hpp>

namespace PresentationModel {
struct RepairPlan;
struct LinkEffect;
}

namespace PPTXAdapter {

class PresentationDocument;

StepPatches<PresentationModel::ThemeEffect> themeChangeStep(const PresentationDocument& document,
                                                            const PresentationModel::RepairPlan& plan);
StepPatches<PresentationModel::ThemeEffect> themeFontStep(const PresentationDocument& document,
                                                          const PresentationModel::RepairPlan& plan);
StepPatches<PresentationModel::LinkEffect> linkStep(const PresentationDocument& document,
                                                    const PresentationModel::RepairPlan& plan);

} // namespace PPTXAdapter
