#include "PresentationModel/RepairRule.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

template struct Coder<FontDestination>;
template struct Coder<RepairRule>;
template struct Coder<NormalizationSkip>;

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<FontDestination>::operator()(const FontDestination& value) const {
    return hashOf(value.value);
}
std::size_t std::hash<RepairRule>::operator()(const RepairRule& value) const {
    return hashOf(value.value);
}
std::size_t std::hash<NormalizationSkip>::operator()(const NormalizationSkip& value) const {
    return hashOfFields(value);
}
