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

/// Transitional: the adapter still reads a part-kind table through the old
/// name. Remove once it calls allCases<E>() or toString.
template <NamedEnumeration E>
struct EnumerationTable {
    static constexpr auto cases = enumerationCases(E{});
};

}  // namespace PresentationModel
