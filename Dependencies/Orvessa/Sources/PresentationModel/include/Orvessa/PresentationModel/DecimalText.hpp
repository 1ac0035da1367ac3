#pragma once
// Numbers as the scene's messages and keys write them: the shortest decimal
// that reads back to the same double, always with a fractional part ("720.0",
// "0.005"), in exponent notation below 1e-4 and from 2^53 on ("1e-05").
#include <string>

namespace Orvessa::PresentationModel {

/// "nan", "inf" and "-inf" for the values that have no decimal form.
std::string decimalDescription(double value);

}  // namespace Orvessa::PresentationModel
