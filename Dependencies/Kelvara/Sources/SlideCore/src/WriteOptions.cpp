#include "SlideCore/WriteOptions.hpp"

namespace SlideCore {

JSONValue encodeJSON(const WriteOptions& options) {
    return JSONValue{{"strict", options.strict}, {"compress", options.compress}};
}

template <>
WriteOptions decodeJSON<WriteOptions>(const JSONValue& json) {
    return WriteOptions(Platform::JSON::decodeBool(Platform::JSON::member(json, "strict")),
                        Platform::JSON::decodeBool(Platform::JSON::member(json, "compress")));
}

}  // namespace SlideCore
