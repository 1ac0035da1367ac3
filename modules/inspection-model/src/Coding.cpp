#include "CodingSupport.hpp"

namespace PresentationModel::coding {

JSONValue encodeText(std::string_view text) {
    return JSONValue(std::string(text));
}

std::string decodeText(const JSONValue& json) {
    return Platform::JSON::decodeString(json);
}

void refuseRawValue(const std::string& text) {
    throw DecodingError("cannot initialize from invalid raw value \"" + text + "\"");
}

}  // namespace PresentationModel::coding
