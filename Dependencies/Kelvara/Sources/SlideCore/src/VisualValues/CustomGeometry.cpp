/*
 * Maps a custom shape to and from JSON. A CustomGeometry holds paths, guides, adjustments and raw
 * XML; a GeometryPath holds its size, fill and stroke settings and its commands; a PathCommand is
 * a variant whose case decides which fields are coded. Guide formulas and path commands are only
 * carried here, not evaluated.
 */
#include "SlideCore/CustomGeometry.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

constexpr auto caseFields(std::type_identity<PathCommand::Move>) {
    // Move and Line have the same single field, so the case itself must be coded to tell them
    // apart; the fields alone cannot.
    return std::tuple{Field{"_0", &PathCommand::Move::point}};
}

constexpr auto caseFields(std::type_identity<PathCommand::Line>) {
    return std::tuple{Field{"_0", &PathCommand::Line::point}};
}

constexpr auto caseFields(std::type_identity<PathCommand::Quadratic>) {
    // With two values in the case, both have a key that says which is the control and which the
    // end.
    return std::tuple{Field{"control", &PathCommand::Quadratic::control}, Field{"end", &PathCommand::Quadratic::end}};
}

constexpr auto caseFields(std::type_identity<PathCommand::Cubic>) {
    return std::tuple{Field{"control1", &PathCommand::Cubic::control1},
                      Field{"control2", &PathCommand::Cubic::control2}, Field{"end", &PathCommand::Cubic::end}};
}

constexpr auto caseFields(std::type_identity<PathCommand::Arc>) {
    // Two radii and two angles describe the arc and no point is among them, so its place depends
    // on where the path stands before it.
    return std::tuple{
        Field{"widthRadius", &PathCommand::Arc::widthRadius}, Field{"heightRadius", &PathCommand::Arc::heightRadius},
        Field{"startAngle", &PathCommand::Arc::startAngle}, Field{"sweepAngle", &PathCommand::Arc::sweepAngle}};
}

constexpr auto caseFields(std::type_identity<PathCommand::Close>) {
    // Closing needs no values; the case alone says it.
    return std::tuple{};
}

constexpr auto caseFields(std::type_identity<PathCommand::Unsupported>) {
    // This case carries XML text instead of points, and that text is all that is kept of the
    // command.
    return std::tuple{Field{"_0", &PathCommand::Unsupported::xml}};
}

constexpr auto recordFields(std::type_identity<GeometryPoint>) {
    return std::tuple{Field{"x", &GeometryPoint::x}, Field{"y", &GeometryPoint::y}};
}

JSONValue encodeJSON(const GeometryPoint& point) {
    return FieldCoding::encodeRecord(point);
}

JSONValue encodeJSON(const PathCommand& command) {
    return encodeCases(command.payload);
}

constexpr auto recordFields(std::type_identity<GeometryPath>) {
    return std::tuple{Field{"width", &GeometryPath::width},
                      Field{"height", &GeometryPath::height},
                      Field{"fillMode", &GeometryPath::fillMode},
                      Field{"stroke", &GeometryPath::stroke},
                      Field{"extrusionOK", &GeometryPath::extrusionOK},
                      Field{"commands", &GeometryPath::commands}};
}

JSONValue encodeJSON(const GeometryPath& path) {
    return FieldCoding::encodeRecord(path);
}

constexpr auto recordFields(std::type_identity<GeometryGuide>) {
    return std::tuple{Field{"name", &GeometryGuide::name}, Field{"formula", &GeometryGuide::formula}};
}

JSONValue encodeJSON(const GeometryGuide& guide) {
    return FieldCoding::encodeRecord(guide);
}

constexpr auto recordFields(std::type_identity<CustomGeometry>) {
    // rawXML is coded beside the other members; nothing here keeps them in step, so a change to
    // the paths does not alter it.
    return std::tuple{Field{"paths", &CustomGeometry::paths}, Field{"guides", &CustomGeometry::guides},
                      Field{"adjustments", &CustomGeometry::adjustments}, Field{"rawXML", &CustomGeometry::rawXML}};
}

JSONValue encodeJSON(const CustomGeometry& geometry) {
    return FieldCoding::encodeRecord(geometry);
}

template <>
GeometryPoint decodeJSON<GeometryPoint>(const JSONValue& json) {
    return FieldCoding::decodeRecord<GeometryPoint>(json);
}

template <>
PathCommand decodeJSON<PathCommand>(const JSONValue& json) {
    // PathCommand has no recordFields table; it goes through decodeCases, and the braces put the
    // variant back into payload.
    return {decodeCases<decltype(PathCommand::payload)>(json)};
}

template <>
GeometryPath decodeJSON<GeometryPath>(const JSONValue& json) {
    return FieldCoding::decodeRecord<GeometryPath>(json);
}

template <>
GeometryGuide decodeJSON<GeometryGuide>(const JSONValue& json) {
    return FieldCoding::decodeRecord<GeometryGuide>(json);
}

template <>
CustomGeometry decodeJSON<CustomGeometry>(const JSONValue& json) {
    return FieldCoding::decodeRecord<CustomGeometry>(json);
}

}  // namespace SlideCore
