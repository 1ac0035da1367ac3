#include "PresentationModel/RepairPlan.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

bool RepairPlan::isEmpty() const {
    return rules.empty() && themeChanges.empty() && linkChanges.empty() && propertyChanges.empty() &&
           masterRemovals.empty() && masterMerges.empty() && slidesToReveal.empty();
}

template struct Coder<ThemeChange>;
template struct Coder<TypographySite>;
template struct Coder<RepairPlan>;

}  // namespace PresentationModel

using namespace PresentationModel;
