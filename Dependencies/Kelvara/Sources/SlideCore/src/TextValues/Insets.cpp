#include "SlideCore/Insets.hpp"

namespace SlideCore {

JSONValue encodeJSON(const Insets& insets) {
    return JSONValue{
        {"top", encodeJSON(insets.top)},
        {"left", encodeJSON(insets.left)},
        {"bottom", encodeJSON(insets.bottom)},
        {"right", encodeJSON(insets.right)},
    };
}

template <>
Insets decodeJSON<Insets>(const JSONValue& json) {
    return Insets{
        .top = decodeMember<double>(json, "top"),
        .left = decodeMember<double>(json, "left"),
        .bottom = decodeMember<double>(json, "bottom"),
        .right = decodeMember<double>(json, "right"),
    };
}

}  // namespace SlideCore
