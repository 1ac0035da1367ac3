#include "PresentationModel/RepairRule.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

template struct Coder<FontDestination>;
template struct Coder<RepairRule>;
template struct Coder<NormalizationSkip>;

}  // namespace PresentationModel

using namespace PresentationModel;
