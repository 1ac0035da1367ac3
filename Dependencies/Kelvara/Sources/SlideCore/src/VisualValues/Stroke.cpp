#include "SlideCore/Stroke.hpp"

namespace SlideCore {

JSONValue encodeJSON(const Stroke& stroke) {
    return JSONValue{
        {"color", encodeJSON(stroke.color)},       {"width", encodeJSON(stroke.width)},
        {"dash", encodeJSON(stroke.dash)},         {"startArrow", encodeJSON(stroke.startArrow)},
        {"endArrow", encodeJSON(stroke.endArrow)},
    };
}

template <>
Stroke decodeJSON<Stroke>(const JSONValue& json) {
    return Stroke{
        .color = decodeMember<Color>(json, "color"),
        .width = decodeMember<double>(json, "width"),
        .dash = decodeMember<Stroke::Dash>(json, "dash"),
        .startArrow = decodeMember<Arrowhead>(json, "startArrow"),
        .endArrow = decodeMember<Arrowhead>(json, "endArrow"),
    };
}

}  // namespace SlideCore
