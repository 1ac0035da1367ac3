#pragma once
// The encoded (JSON) form of the model's values, derived from the tables of
// Fields.hpp. encodeJSON(value) and decodeJSON<T>(json) take every encodable
// type:
// - a record is an object with one member per field of `recordFields`; an
//   absent optional is left out when writing and read as absent when missing
//   or null; members with other names are ignored;
// - a tagged variant is an object with exactly one member, named after the
//   case (`variantCases`), holding the case struct's `caseFields`, or the
//   payload itself under "_0";
// - an enumeration with stored texts is its text (Platform/Enumeration.hpp).
// Decoding failures throw Platform::JSON::DecodingError.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include <PresentationModel/Enumeration.hpp>
#include <PresentationModel/Fields.hpp>
#include <PresentationModel/Hashing.hpp>

namespace PresentationModel {

using JSONValue = nlohmann::json;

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
