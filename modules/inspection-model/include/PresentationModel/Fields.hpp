#pragma once
// The tables the model's values are described by, written once beside each
// type (Platform/FieldTable.hpp): a record's fields, a tagged variant's case
// names and each case's labelled payloads. The encoded form (Coding.hpp) and
// hashing (Hashing.hpp) are derived from them.
#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <Platform/FieldTable.hpp>

namespace PresentationModel {

using Platform::CasePayload;
using Platform::Field;
using Platform::Record;
using Platform::TaggedVariant;

}  // namespace PresentationModel
