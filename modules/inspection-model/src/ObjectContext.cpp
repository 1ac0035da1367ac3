#include "PresentationModel/ObjectContext.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

template struct Coder<ObjectContext>;

}  // namespace PresentationModel

std::size_t std::hash<PresentationModel::ObjectContext>::operator()(
    const PresentationModel::ObjectContext& value) const {
    return PresentationModel::hashOfFields(value);
}
