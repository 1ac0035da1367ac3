#include "PresentationModel/ColorReference.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

template struct Coder<ColorReference>;

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::ColorReference>::operator()(
    const PresentationModel::ColorReference& value) const {
    return PresentationModel::hashOf(value.value);
}
