#include "RepairSteps.hpp"

#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/RepairPlan.hpp>

namespace PPTXAdapter {

StepPatches<PresentationModel::ThemeEffect> themeChangeStep(const PresentationDocument&,
                                                            const PresentationModel::RepairPlan&)
{
    return {};
}

StepPatches<PresentationModel::ThemeEffect> themeFontStep(const PresentationDocument&,
                                                          const PresentationModel::RepairPlan&)
{
    return {};
}

StepPatches<PresentationModel::LinkEffect> linkStep(const PresentationDocument&, const PresentationModel::RepairPlan&)
{
    return {};
}

} // namespace PPTXAdapter
