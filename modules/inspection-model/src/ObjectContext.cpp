#include "PresentationModel/ObjectContext.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

template struct Coder<ObjectContext>;

}  // namespace PresentationModel
