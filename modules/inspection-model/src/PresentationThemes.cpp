#include "PresentationModel/PresentationThemes.hpp"

#include "Hashing.hpp"

using namespace PresentationModel;

std::size_t std::hash<MasterThemes>::operator()(const MasterThemes& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<PresentationThemes>::operator()(const PresentationThemes& value) const {
    return hashOf(value.masters);
}
