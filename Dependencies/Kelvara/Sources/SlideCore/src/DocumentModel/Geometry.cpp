#include "SlideCore/Rect.hpp"
#include "SlideCore/Size.hpp"

namespace SlideCore {

JSONValue encodeJSON(const Size& size) {
    JSONValue json = JSONValue::object();
    json["width"] = encodeJSON(size.width);
    json["height"] = encodeJSON(size.height);
    return json;
}

template <>
Size decodeJSON<Size>(const JSONValue& json) {
    return Size{
        .width = decodeMember<double>(json, "width"),
        .height = decodeMember<double>(json, "height"),
    };
}

JSONValue encodeJSON(const Rect& rect) {
    JSONValue json = JSONValue::object();
    json["x"] = encodeJSON(rect.x);
    json["y"] = encodeJSON(rect.y);
    json["width"] = encodeJSON(rect.width);
    json["height"] = encodeJSON(rect.height);
    return json;
}

template <>
Rect decodeJSON<Rect>(const JSONValue& json) {
    return Rect{
        .x = decodeMember<double>(json, "x"),
        .y = decodeMember<double>(json, "y"),
        .width = decodeMember<double>(json, "width"),
        .height = decodeMember<double>(json, "height"),
    };
}

}  // namespace SlideCore
