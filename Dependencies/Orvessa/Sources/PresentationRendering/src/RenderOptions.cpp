/*
 * Writes a text layout policy to JSON as its string name and reads it back, throwing
 * JSONDecodingError for anything else.
 */
#include "Orvessa/PresentationRendering/RenderOptions.hpp"

#include <string>

namespace Orvessa::PresentationRendering {

using PresentationModel::JSONDecodingError;

PresentationModel::JSONValue encodeJSON(TextLayoutPolicy policy) {
    return std::string(Platform::toString(policy));
}

TextLayoutPolicy decodeTextLayoutPolicy(const PresentationModel::JSONValue& json) {
    // Checked before the string is taken, so a number or null is reported as typeMismatch and only
    // an unknown name as dataCorrupted.
    if (!json.is_string()) {
        throw JSONDecodingError(JSONDecodingError::Kind::typeMismatch, "Expected to decode String.");
    }
    const std::string text = json.get<std::string>();
    if (const auto policy = Platform::fromString<TextLayoutPolicy>(text)) return *policy;
    throw JSONDecodingError(JSONDecodingError::Kind::dataCorrupted,
                            "Cannot initialize TextLayoutPolicy from invalid String value " + text);
}

}  // namespace Orvessa::PresentationRendering
