#pragma once
// The tables value types are described by, written once beside each type: a
// record's fields (name in the encoded form and member, in declaration order),
// a tagged variant's case names and each case's labelled payloads. The JSON
// form (FieldCoding.hpp), hashing (FieldHashing.hpp) and member-wise equality
// derive from them. A type takes part by declaring, in its own namespace
// (argument-dependent lookup finds them through std::type_identity<T>):
//
//     constexpr auto recordFields(std::type_identity<T>) { return std::tuple{Field{"x", &T::x}, ...}; }
//     constexpr auto caseFields(std::type_identity<Case>) { ... }   // a case struct's payloads
//     constexpr std::array<std::string_view, N> variantCases(std::type_identity<V>) { ... }
//
// A tagged variant is a struct whose `value` is a std::variant; its case names
// follow the order of the variant's alternatives. A case without caseFields is
// its one unlabelled payload, stored under "_0".
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Platform {

/// One stored field of a record: its name in the encoded form and its member.
template <class Record, class Member>
struct Field {
    std::string_view name;
    Member Record::*member;
};

// Written out because clang before 17 deduces no aggregate's template arguments (the fuzz build).
template <class Record, class Member>
Field(std::string_view, Member Record::*) -> Field<Record, Member>;

/// A required field that reads as `whenMissing` when its member is missing or null.
template <class Record, class Member>
struct DefaultedField {
    std::string_view name;
    Member Record::*member;
    Member whenMissing;
};

template <class Record, class Member>
DefaultedField(std::string_view, Member Record::*, Member) -> DefaultedField<Record, Member>;

/// A field whose value is coded by `coding` instead of by its type's own form,
/// for a member of a common type stored in a shape of its own (a count with a
/// narrower range, a map keyed otherwise). The coding is an object with
/// `encode(value)` and `decode<Value>(encoded)`; for a member that may be
/// absent it codes the value held.
template <class Record, class Member, class Coding>
struct CodedField {
    std::string_view name;
    Member Record::*member;
    Coding coding;
};

template <class Record, class Member, class Coding>
CodedField(std::string_view, Member Record::*, Coding) -> CodedField<Record, Member, Coding>;

/// A type whose fields are stated by recordFields.
template <class T>
concept Record = requires {
    recordFields(std::type_identity<T>{});
};
/// A case struct of a tagged variant, whose payloads are stated by caseFields.
template <class T>
concept CasePayload = requires {
    caseFields(std::type_identity<T>{});
};
/// A struct whose `value` is a std::variant, with its case names stated by variantCases.
template <class T>
concept TaggedVariant = requires {
    variantCases(std::type_identity<T>{});
};

/// The fields of a record or of a case struct.
template <class T>
requires Record<T> || CasePayload<T>
constexpr auto fieldsOf() {
    if constexpr (Record<T>) {
        return recordFields(std::type_identity<T>{});
    } else {
        return caseFields(std::type_identity<T>{});
    }
}

/// The case names of a tagged variant, in the order of its alternatives.
template <TaggedVariant T>
constexpr auto casesOf() {
    return variantCases(std::type_identity<T>{});
}

/// True when every field of `a` and `b` is the same by `same(memberA, memberB)`.
template <class T, class Same>
bool sameFields(const T& a, const T& b, Same same) {
    return std::apply([&](const auto&... field) { return (same(a.*field.member, b.*field.member) && ...); },
                      fieldsOf<T>());
}

}  // namespace Platform
