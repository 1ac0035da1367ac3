#pragma once
// The tables the model's values are described by, written once beside each
// type: a record's fields (name in the encoded form and member, in declaration
// order), a tagged variant's case names and each case's labelled payloads.
// The encoded form (Coding.hpp) and hashing (Hashing.hpp) are derived from them.
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace PresentationModel {

/// One stored field of a record: its name in the encoded form and its member.
template <class Record, class Member>
struct Field {
    std::string_view name;
    Member Record::*member;
};

// Written out because clang before 17 deduces no aggregate's template arguments (the fuzz build).
template <class Record, class Member>
Field(std::string_view, Member Record::*) -> Field<Record, Member>;

/// A record's fields in declaration order; each record specialises it.
template <class T>
inline constexpr auto recordFields = std::tuple<>{};

/// The labelled payloads of one case of a tagged variant ("_0", "_1", ... for
/// unlabelled ones); each case struct specialises it.
template <class T>
inline constexpr auto caseFields = std::tuple<>{};

/// The case names of a tagged variant, in the order of its alternatives.
template <class T>
inline constexpr auto variantCases = std::array<std::string_view, 0>{};

/// A type whose fields are stated in recordFields.
template <class T>
concept Record = (std::tuple_size_v<std::remove_cvref_t<decltype(recordFields<T>)>> > 0);
/// A case struct of a tagged variant, whose payloads are stated in caseFields.
template <class T>
concept CasePayload = (std::tuple_size_v<std::remove_cvref_t<decltype(caseFields<T>)>> > 0);
/// A struct whose `value` is a std::variant, with its case names in variantCases.
template <class T>
concept TaggedVariant = (variantCases<T>.size() > 0);

}  // namespace PresentationModel
