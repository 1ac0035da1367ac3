#include "PresentationModel/PresentationLocation.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

template struct Coder<PresentationLocation>;

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::PresentationLocation>::operator()(
    const PresentationModel::PresentationLocation& value) const {
    return PresentationModel::hashOfFields(value);
}
