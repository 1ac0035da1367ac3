// The small values an element carries: preset geometry, picture, placeholder.
#include "SlideCore/Image.hpp"
#include "SlideCore/Placeholder.hpp"
#include "SlideCore/ShapeGeometry.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

using Platform::Field;

const ShapeGeometry ShapeGeometry::rectangle{"rect"};
const ShapeGeometry ShapeGeometry::roundedRectangle{"roundRect"};
const ShapeGeometry ShapeGeometry::ellipse{"ellipse"};
const ShapeGeometry ShapeGeometry::triangle{"triangle"};
const ShapeGeometry ShapeGeometry::diamond{"diamond"};
const ShapeGeometry ShapeGeometry::chevron{"chevron"};
const ShapeGeometry ShapeGeometry::rightArrow{"rightArrow"};
const ShapeGeometry ShapeGeometry::line{"line"};
const ShapeGeometry ShapeGeometry::straightConnector{"straightConnector1"};
const ShapeGeometry ShapeGeometry::elbowConnector{"bentConnector3"};

constexpr auto recordFields(std::type_identity<ShapeGeometry>) {
    return std::tuple{Field{"preset", &ShapeGeometry::preset}};
}

JSONValue encodeJSON(const ShapeGeometry& geometry) {
    return FieldCoding::encodeRecord(geometry);
}

template <>
ShapeGeometry decodeJSON<ShapeGeometry>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ShapeGeometry>(json);
}

Image Image::fromData(Bytes data, CanonicalText contentType, CanonicalText alternativeText) {
    return fromData(std::make_shared<const Bytes>(std::move(data)), std::move(contentType), std::move(alternativeText));
}

Image Image::fromData(SharedBytes data, CanonicalText contentType, CanonicalText alternativeText) {
    // A null buffer would read as "no bytes"; the caller gave bytes, even if none.
    if (!data) data = std::make_shared<const Bytes>();
    return Image{
        .data = std::move(data),
        .contentType = std::move(contentType),
        .alternativeText = std::move(alternativeText),
    };
}

Image Image::atPath(CanonicalText path, std::optional<CanonicalText> contentType, CanonicalText alternativeText) {
    return Image{
        .path = std::move(path),
        .contentType = std::move(contentType),
        .alternativeText = std::move(alternativeText),
    };
}

bool operator==(const Image& a, const Image& b) {
    return a.crop == b.crop && a.path == b.path && (a.data == nullptr) == (b.data == nullptr) &&
           sameBytes(a.data, b.data) && a.contentType == b.contentType && a.alternativeText == b.alternativeText;
}

JSONValue encodeJSON(const Image& image) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "crop", image.crop);
    encodeOptionalMember(json, "path", image.path);
    if (image.data) json["data"] = encodeBytes(image.data);
    encodeOptionalMember(json, "contentType", image.contentType);
    json["alternativeText"] = encodeJSON(image.alternativeText);
    return json;
}

template <>
Image decodeJSON<Image>(const JSONValue& json) {
    const JSONValue* data = Platform::JSON::optionalMember(json, "data");
    return Image{
        .crop = decodeOptionalMember<ImageCrop>(json, "crop"),
        .path = decodeOptionalMember<CanonicalText>(json, "path"),
        .data = data ? decodeBytes(*data) : nullptr,
        .contentType = decodeOptionalMember<CanonicalText>(json, "contentType"),
        .alternativeText = decodeMember<CanonicalText>(json, "alternativeText"),
    };
}

constexpr auto recordFields(std::type_identity<Placeholder>) {
    return std::tuple{Field{"kind", &Placeholder::kind}, Field{"index", &Placeholder::index}};
}

JSONValue encodeJSON(const Placeholder& placeholder) {
    return FieldCoding::encodeRecord(placeholder);
}

template <>
Placeholder decodeJSON<Placeholder>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Placeholder>(json);
}

}  // namespace SlideCore
