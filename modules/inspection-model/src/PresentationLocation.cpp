#include "PresentationModel/PresentationLocation.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

template struct Coder<PresentationLocation>;

}  // namespace PresentationModel
