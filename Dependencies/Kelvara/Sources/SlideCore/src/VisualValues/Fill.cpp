/*
 * Converts fills to and from JSON on two levels. A Fill is coded as one of its cases, whose
 * caseFields table names the single value it carries, if it has one. The gradient, pattern,
 * picture, crop and stop records are coded by FieldCoding from their recordFields tables. The
 * encoder and decoder of a type share its table, so the two stay in step.
 */
#include "SlideCore/Fill.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

// The empty tuple is still needed: it gives this case a table like the others, with no fields to
// write or read.
constexpr auto caseFields(std::type_identity<Fill::None>) {
    return std::tuple{};
}

constexpr auto caseFields(std::type_identity<Fill::Solid>) {
    return std::tuple{Field{"_0", &Fill::Solid::color}};
}

// Only the wrapper's one member is listed, under the positional key "_0". Renaming the C++ member
// leaves that key as it is.
constexpr auto caseFields(std::type_identity<Fill::Gradient>) {
    return std::tuple{Field{"_0", &Fill::Gradient::gradient}};
}

constexpr auto caseFields(std::type_identity<Fill::Pattern>) {
    return std::tuple{Field{"_0", &Fill::Pattern::pattern}};
}

constexpr auto caseFields(std::type_identity<Fill::Picture>) {
    return std::tuple{Field{"_0", &Fill::Picture::picture}};
}

// The keys are separate strings, so renaming a member does not change the JSON, but editing a
// string does, and values saved under the old key no longer match.
constexpr auto recordFields(std::type_identity<GradientStop>) {
    return std::tuple{Field{"position", &GradientStop::position}, Field{"color", &GradientStop::color}};
}

JSONValue encodeJSON(const GradientStop& stop) {
    return FieldCoding::encodeRecord(stop);
}

constexpr auto recordFields(std::type_identity<GradientFill>) {
    return std::tuple{Field{"stops", &GradientFill::stops},   Field{"angle", &GradientFill::angle},
                      Field{"scaled", &GradientFill::scaled}, Field{"path", &GradientFill::path},
                      Field{"flip", &GradientFill::flip},     Field{"rotateWithShape", &GradientFill::rotateWithShape},
                      Field{"rawXML", &GradientFill::rawXML}};
}

JSONValue encodeJSON(const GradientFill& gradient) {
    return FieldCoding::encodeRecord(gradient);
}

constexpr auto recordFields(std::type_identity<PatternFill>) {
    return std::tuple{Field{"preset", &PatternFill::preset}, Field{"foreground", &PatternFill::foreground},
                      Field{"background", &PatternFill::background}, Field{"rawXML", &PatternFill::rawXML}};
}

JSONValue encodeJSON(const PatternFill& pattern) {
    return FieldCoding::encodeRecord(pattern);
}

constexpr auto recordFields(std::type_identity<ImageCrop>) {
    return std::tuple{Field{"top", &ImageCrop::top}, Field{"left", &ImageCrop::left},
                      Field{"bottom", &ImageCrop::bottom}, Field{"right", &ImageCrop::right}};
}

JSONValue encodeJSON(const ImageCrop& crop) {
    return FieldCoding::encodeRecord(crop);
}

constexpr auto recordFields(std::type_identity<PictureFill>) {
    return std::tuple{Field{"part", &PictureFill::part},
                      Field{"image", &PictureFill::image},
                      Field{"crop", &PictureFill::crop},
                      Field{"isTiled", &PictureFill::isTiled},
                      Field{"rotateWithShape", &PictureFill::rotateWithShape},
                      Field{"rawXML", &PictureFill::rawXML}};
}

JSONValue encodeJSON(const PictureFill& picture) {
    return FieldCoding::encodeRecord(picture);
}

// Only the payload is coded, so anything added to Fill outside it would be lost in a round trip
// unless this function and its decoder change too.
JSONValue encodeJSON(const Fill& fill) {
    return encodeCases(fill.payload);
}

template <>
GradientStop decodeJSON<GradientStop>(const JSONValue& json) {
    return FieldCoding::decodeRecord<GradientStop>(json);
}

template <>
GradientFill decodeJSON<GradientFill>(const JSONValue& json) {
    return FieldCoding::decodeRecord<GradientFill>(json);
}

template <>
PatternFill decodeJSON<PatternFill>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PatternFill>(json);
}

template <>
ImageCrop decodeJSON<ImageCrop>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ImageCrop>(json);
}

template <>
PictureFill decodeJSON<PictureFill>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PictureFill>(json);
}

template <>
Fill decodeJSON<Fill>(const JSONValue& json) {
    // The payload type is read from Fill itself, so the cases are not listed a second time here.
    return {decodeCases<decltype(Fill::payload)>(json)};
}

}  // namespace SlideCore
