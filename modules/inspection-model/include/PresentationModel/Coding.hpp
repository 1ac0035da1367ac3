#pragma once
// The encoded (JSON) form of the model's values, and the tables it is derived
// from. encodeJSON(value) and decodeJSON<T>(json) take every encodable type:
// - a record states its fields once, beside itself, in `recordFields`: each
//   field's name in the encoded form and its member, in declaration order;
//   an absent optional is left out when writing and read as absent when
//   missing or null; members with other names are ignored;
// - a tagged variant (a struct whose `value` is a std::variant) states its case
//   names in `variantCases`; a case's payload is an object holding the case
//   struct's `caseFields`, or the payload itself under "_0";
// - an enumeration with stored texts is its text (Platform/Enumeration.hpp).
// Hashing of the model's values is derived from the same tables.
// Decoding failures throw Platform::JSON::DecodingError.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

using JSONValue = nlohmann::json;

/// One stored field of a record: its name in the encoded form and its member.
template <class Record, class Member>
struct Field {
    std::string_view name;
    Member Record::*member;
};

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

template <class T>
concept Record = std::tuple_size_v<std::remove_cvref_t<decltype(recordFields<T>)>>
!= 0;
template <class T>
concept CasePayload = std::tuple_size_v<std::remove_cvref_t<decltype(caseFields<T>)>>
!= 0;
template <class T>
concept TaggedVariant = variantCases<T>
.size() != 0;

/// The coding of one record or tagged variant, derived from its table and
/// instantiated once, in the type's own source file.
template <class T>
struct Coder {
    static JSONValue encode(const T& value);
    static T decode(const JSONValue& json);
};

namespace coding {
/// JSONValue, named through T so that the JSON header is needed only where a
/// value is encoded, not where this header is included.
template <class T>
struct JSONFor {
    using type = JSONValue;
};
JSONValue encodeText(std::string_view text);
/// The text of a JSON string; anything else throws DecodingError.
std::string decodeText(const JSONValue& json);
/// A string that is no stored text of the enumeration: DecodingError.
[[noreturn]] void refuseRawValue(const std::string& text);
}  // namespace coding

template <class T>
typename coding::JSONFor<T>::type encodeJSON(const T& value) {
    if constexpr (NamedEnumeration<T>) {
        return coding::encodeText(toString(value));
    } else {
        return Coder<T>::encode(value);
    }
}

template <class T>
T decodeJSON(const JSONValue& json) {
    if constexpr (NamedEnumeration<T>) {
        const std::string text = coding::decodeText(json);
        if (const auto value = fromString<T>(text)) return *value;
        coding::refuseRawValue(text);
    } else {
        return Coder<T>::decode(json);
    }
}

}  // namespace PresentationModel
