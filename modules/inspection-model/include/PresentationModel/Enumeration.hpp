#pragma once
// Enumerations with stored texts. Each one declares its table beside itself
// (`enumerationCases`, see Platform/Enumeration.hpp); toString, fromString and
// allCases derive the text of a case, the case of a text (exact,
// case-sensitive) and the list of all cases in declaration order.
#include <Platform/Enumeration.hpp>

namespace PresentationModel {

using Platform::allCases;
using Platform::fromString;
using Platform::NamedEnumeration;
using Platform::toString;

}  // namespace PresentationModel
