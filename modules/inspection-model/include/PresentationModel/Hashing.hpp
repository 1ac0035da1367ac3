#pragma once
// Structural hashing consistent with the defaulted equality of the value types:
// fields in declaration order, an optional as a presence marker then its value,
// containers with their size, a variant with its case index. A type takes part
// through std::hash when it has one, else through its table of fields
// (Fields.hpp). Every record and tagged variant of the model gets its std::hash
// from here, so equal values hash equally wherever they are used as keys.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <Platform/FieldHashing.hpp>

#include <PresentationModel/Fields.hpp>

namespace PresentationModel {

using Platform::HashBuilder;
using Platform::hashOf;
using Platform::hashOfFields;

}  // namespace PresentationModel

template <PresentationModel::Record T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const { return PresentationModel::hashOfFields(value); }
};

template <PresentationModel::TaggedVariant T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const { return PresentationModel::hashOf(value.value); }
};
