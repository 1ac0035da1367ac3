#include "SlideCore/CustomGeometry.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

JSONValue encodePayload(const PathCommand::Move& command) {
    return unlabelled(encodeJSON(command.point));
}
JSONValue encodePayload(const PathCommand::Line& command) {
    return unlabelled(encodeJSON(command.point));
}
JSONValue encodePayload(const PathCommand::Quadratic& command) {
    return JSONValue{{"control", encodeJSON(command.control)}, {"end", encodeJSON(command.end)}};
}
JSONValue encodePayload(const PathCommand::Cubic& command) {
    return JSONValue{{"control1", encodeJSON(command.control1)},
                     {"control2", encodeJSON(command.control2)},
                     {"end", encodeJSON(command.end)}};
}
JSONValue encodePayload(const PathCommand::Arc& command) {
    return JSONValue{{"widthRadius", encodeJSON(command.widthRadius)},
                     {"heightRadius", encodeJSON(command.heightRadius)},
                     {"startAngle", encodeJSON(command.startAngle)},
                     {"sweepAngle", encodeJSON(command.sweepAngle)}};
}
JSONValue encodePayload(const PathCommand::Close&) {
    return noPayload();
}
JSONValue encodePayload(const PathCommand::Unsupported& command) {
    return unlabelled(encodeJSON(command.xml));
}

PathCommand::Move decodePayload(const JSONValue& json, std::type_identity<PathCommand::Move>) {
    return {decodeMember<GeometryPoint>(json, "_0")};
}
PathCommand::Line decodePayload(const JSONValue& json, std::type_identity<PathCommand::Line>) {
    return {decodeMember<GeometryPoint>(json, "_0")};
}
PathCommand::Quadratic decodePayload(const JSONValue& json, std::type_identity<PathCommand::Quadratic>) {
    return {decodeMember<GeometryPoint>(json, "control"), decodeMember<GeometryPoint>(json, "end")};
}
PathCommand::Cubic decodePayload(const JSONValue& json, std::type_identity<PathCommand::Cubic>) {
    return {decodeMember<GeometryPoint>(json, "control1"), decodeMember<GeometryPoint>(json, "control2"),
            decodeMember<GeometryPoint>(json, "end")};
}
PathCommand::Arc decodePayload(const JSONValue& json, std::type_identity<PathCommand::Arc>) {
    return {decodeMember<CanonicalText>(json, "widthRadius"), decodeMember<CanonicalText>(json, "heightRadius"),
            decodeMember<CanonicalText>(json, "startAngle"), decodeMember<CanonicalText>(json, "sweepAngle")};
}
PathCommand::Close decodePayload(const JSONValue&, std::type_identity<PathCommand::Close>) {
    return {};
}
PathCommand::Unsupported decodePayload(const JSONValue& json, std::type_identity<PathCommand::Unsupported>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}

JSONValue encodeJSON(const GeometryPoint& point) {
    return JSONValue{{"x", encodeJSON(point.x)}, {"y", encodeJSON(point.y)}};
}

JSONValue encodeJSON(const PathCommand& command) {
    return encodeCases(command.payload);
}

JSONValue encodeJSON(const GeometryPath& path) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "width", path.width);
    encodeOptionalMember(json, "height", path.height);
    encodeOptionalMember(json, "fillMode", path.fillMode);
    encodeOptionalMember(json, "stroke", path.stroke);
    encodeOptionalMember(json, "extrusionOK", path.extrusionOK);
    json["commands"] = encodeJSON(path.commands);
    return json;
}

JSONValue encodeJSON(const GeometryGuide& guide) {
    return JSONValue{{"name", encodeJSON(guide.name)}, {"formula", encodeJSON(guide.formula)}};
}

JSONValue encodeJSON(const CustomGeometry& geometry) {
    return JSONValue{
        {"paths", encodeJSON(geometry.paths)},
        {"guides", encodeJSON(geometry.guides)},
        {"adjustments", encodeJSON(geometry.adjustments)},
        {"rawXML", encodeJSON(geometry.rawXML)},
    };
}

template <>
GeometryPoint decodeJSON<GeometryPoint>(const JSONValue& json) {
    return GeometryPoint{.x = decodeMember<CanonicalText>(json, "x"), .y = decodeMember<CanonicalText>(json, "y")};
}

template <>
PathCommand decodeJSON<PathCommand>(const JSONValue& json) {
    return {decodeCases<decltype(PathCommand::payload)>(json)};
}

template <>
GeometryPath decodeJSON<GeometryPath>(const JSONValue& json) {
    return GeometryPath{
        .width = decodeOptionalMember<double>(json, "width"),
        .height = decodeOptionalMember<double>(json, "height"),
        .fillMode = decodeOptionalMember<CanonicalText>(json, "fillMode"),
        .stroke = decodeOptionalMember<bool>(json, "stroke"),
        .extrusionOK = decodeOptionalMember<bool>(json, "extrusionOK"),
        .commands = decodeMember<std::vector<PathCommand>>(json, "commands"),
    };
}

template <>
GeometryGuide decodeJSON<GeometryGuide>(const JSONValue& json) {
    return GeometryGuide{.name = decodeMember<CanonicalText>(json, "name"),
                         .formula = decodeMember<CanonicalText>(json, "formula")};
}

template <>
CustomGeometry decodeJSON<CustomGeometry>(const JSONValue& json) {
    return CustomGeometry{
        .paths = decodeMember<std::vector<GeometryPath>>(json, "paths"),
        .guides = decodeMember<std::vector<GeometryGuide>>(json, "guides"),
        .adjustments = decodeMember<std::vector<GeometryGuide>>(json, "adjustments"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

}  // namespace SlideCore
