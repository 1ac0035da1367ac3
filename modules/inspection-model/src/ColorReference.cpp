#include "PresentationModel/ColorReference.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

template struct Coder<ColorReference>;

}  // namespace PresentationModel
