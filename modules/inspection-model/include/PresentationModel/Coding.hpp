#pragma once
// The encoded (JSON) form of the model's values. Every encodable type X declares
// `JSONValue encodeJSON(const X&)` and a specialisation of `decodeJSON<X>` beside itself.
// Decoding failures throw Platform::JSON::DecodingError.
#include <nlohmann/json_fwd.hpp>

namespace PresentationModel {

using JSONValue = nlohmann::json;

template <class T>
T decodeJSON(const JSONValue& json);

}  // namespace PresentationModel
