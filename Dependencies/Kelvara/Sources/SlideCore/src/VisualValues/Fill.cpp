#include "SlideCore/Fill.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

JSONValue encodePayload(const Fill::None&) {
    return noPayload();
}
JSONValue encodePayload(const Fill::Solid& fill) {
    return unlabelled(encodeJSON(fill.color));
}
JSONValue encodePayload(const Fill::Gradient& fill) {
    return unlabelled(encodeJSON(fill.gradient));
}
JSONValue encodePayload(const Fill::Pattern& fill) {
    return unlabelled(encodeJSON(fill.pattern));
}
JSONValue encodePayload(const Fill::Picture& fill) {
    return unlabelled(encodeJSON(fill.picture));
}

Fill::None decodePayload(const JSONValue&, std::type_identity<Fill::None>) {
    return {};
}
Fill::Solid decodePayload(const JSONValue& json, std::type_identity<Fill::Solid>) {
    return {decodeMember<Color>(json, "_0")};
}
Fill::Gradient decodePayload(const JSONValue& json, std::type_identity<Fill::Gradient>) {
    return {decodeMember<GradientFill>(json, "_0")};
}
Fill::Pattern decodePayload(const JSONValue& json, std::type_identity<Fill::Pattern>) {
    return {decodeMember<PatternFill>(json, "_0")};
}
Fill::Picture decodePayload(const JSONValue& json, std::type_identity<Fill::Picture>) {
    return {decodeMember<PictureFill>(json, "_0")};
}

JSONValue encodeJSON(const GradientStop& stop) {
    return JSONValue{{"position", encodeJSON(stop.position)}, {"color", encodeJSON(stop.color)}};
}

JSONValue encodeJSON(const GradientFill& gradient) {
    JSONValue json{{"stops", encodeJSON(gradient.stops)}};
    encodeOptionalMember(json, "angle", gradient.angle);
    encodeOptionalMember(json, "scaled", gradient.scaled);
    encodeOptionalMember(json, "path", gradient.path);
    encodeOptionalMember(json, "flip", gradient.flip);
    encodeOptionalMember(json, "rotateWithShape", gradient.rotateWithShape);
    json["rawXML"] = encodeJSON(gradient.rawXML);
    return json;
}

JSONValue encodeJSON(const PatternFill& pattern) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "preset", pattern.preset);
    encodeOptionalMember(json, "foreground", pattern.foreground);
    encodeOptionalMember(json, "background", pattern.background);
    json["rawXML"] = encodeJSON(pattern.rawXML);
    return json;
}

JSONValue encodeJSON(const ImageCrop& crop) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "top", crop.top);
    encodeOptionalMember(json, "left", crop.left);
    encodeOptionalMember(json, "bottom", crop.bottom);
    encodeOptionalMember(json, "right", crop.right);
    return json;
}

JSONValue encodeJSON(const PictureFill& picture) {
    JSONValue json{{"part", encodeJSON(picture.part)}};
    encodeOptionalMember(json, "image", picture.image);
    encodeOptionalMember(json, "crop", picture.crop);
    json["isTiled"] = encodeJSON(picture.isTiled);
    encodeOptionalMember(json, "rotateWithShape", picture.rotateWithShape);
    json["rawXML"] = encodeJSON(picture.rawXML);
    return json;
}

JSONValue encodeJSON(const Fill& fill) {
    return encodeCases(fill.payload);
}

template <>
GradientStop decodeJSON<GradientStop>(const JSONValue& json) {
    return GradientStop{.position = decodeMember<double>(json, "position"),
                        .color = decodeMember<Color>(json, "color")};
}

template <>
GradientFill decodeJSON<GradientFill>(const JSONValue& json) {
    return GradientFill{
        .stops = decodeMember<std::vector<GradientStop>>(json, "stops"),
        .angle = decodeOptionalMember<double>(json, "angle"),
        .scaled = decodeOptionalMember<bool>(json, "scaled"),
        .path = decodeOptionalMember<CanonicalText>(json, "path"),
        .flip = decodeOptionalMember<CanonicalText>(json, "flip"),
        .rotateWithShape = decodeOptionalMember<bool>(json, "rotateWithShape"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

template <>
PatternFill decodeJSON<PatternFill>(const JSONValue& json) {
    return PatternFill{
        .preset = decodeOptionalMember<CanonicalText>(json, "preset"),
        .foreground = decodeOptionalMember<Color>(json, "foreground"),
        .background = decodeOptionalMember<Color>(json, "background"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

template <>
ImageCrop decodeJSON<ImageCrop>(const JSONValue& json) {
    return ImageCrop{
        .top = decodeOptionalMember<double>(json, "top"),
        .left = decodeOptionalMember<double>(json, "left"),
        .bottom = decodeOptionalMember<double>(json, "bottom"),
        .right = decodeOptionalMember<double>(json, "right"),
    };
}

template <>
PictureFill decodeJSON<PictureFill>(const JSONValue& json) {
    return PictureFill{
        .part = decodeMember<CanonicalText>(json, "part"),
        .image = decodeOptionalMember<PartReference>(json, "image"),
        .crop = decodeOptionalMember<ImageCrop>(json, "crop"),
        .isTiled = decodeMember<bool>(json, "isTiled"),
        .rotateWithShape = decodeOptionalMember<bool>(json, "rotateWithShape"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

template <>
Fill decodeJSON<Fill>(const JSONValue& json) {
    return {decodeCases<decltype(Fill::payload)>(json)};
}

}  // namespace SlideCore
