#include "PresentationModel/RepairPlan.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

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

std::size_t std::hash<ThemeChange>::operator()(const ThemeChange& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<TypographySite>::operator()(const TypographySite& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<RepairPlan>::operator()(const RepairPlan& value) const {
    return hashOfFields(value);
}
