// The small values an element carries: preset geometry, picture, placeholder.
#include "SlideCore/Image.hpp"
#include "SlideCore/Placeholder.hpp"
#include "SlideCore/ShapeGeometry.hpp"

namespace SlideCore {

using Platform::Field;

namespace {

/// Equal when both hold the same bytes; a null buffer holds none.
bool sameBytes(const SharedBytes& a, const SharedBytes& b) {
    // Covers a shared buffer without comparing its bytes, and also the case of two null pointers.
    if (a == b) return true;
    const std::size_t sizeA = a ? a->size() : 0;
    const std::size_t sizeB = b ? b->size() : 0;
    // Equal sizes above zero prove that neither pointer is null, so the dereference is reached
    // only with two real buffers. Null against an empty buffer stops at the size test and counts
    // as equal.
    return sizeA == sizeB && (sizeA == 0 || *a == *b);
}

}  // namespace

// The strings are DrawingML preset names and must keep their exact spelling and case; they differ
// in places from the member names, as with roundRect.
const ShapeGeometry ShapeGeometry::rectangle{"rect"};
const ShapeGeometry ShapeGeometry::roundedRectangle{"roundRect"};
const ShapeGeometry ShapeGeometry::ellipse{"ellipse"};
const ShapeGeometry ShapeGeometry::triangle{"triangle"};
const ShapeGeometry ShapeGeometry::diamond{"diamond"};
const ShapeGeometry ShapeGeometry::chevron{"chevron"};
const ShapeGeometry ShapeGeometry::rightArrow{"rightArrow"};
const ShapeGeometry ShapeGeometry::line{"line"};
// The digit belongs to the preset name, here and in the elbow connector below.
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

// Moves the bytes into a shared buffer and leaves the rest to the overload below, so both ways of
// giving data build the image alike.
Image Image::fromData(Bytes data, CanonicalText contentType, CanonicalText alternativeText) {
    return fromData(std::make_shared<const Bytes>(std::move(data)), std::move(contentType), std::move(alternativeText));
}

Image Image::fromData(SharedBytes data, CanonicalText contentType, CanonicalText alternativeText) {
    // A null buffer would read as "no bytes"; the caller gave bytes, even if none.
    if (!data) data = std::make_shared<const Bytes>();
    // path is not named and so keeps its default. Designated initialisers must follow the order in
    // which the members are declared.
    return Image{
        .data = std::move(data),
        .contentType = std::move(contentType),
        .alternativeText = std::move(alternativeText),
    };
}

// The counterpart of fromData: data is not set here, and the content type may stay unknown.
Image Image::atPath(CanonicalText path, std::optional<CanonicalText> contentType, CanonicalText alternativeText) {
    return Image{
        .path = std::move(path),
        .contentType = std::move(contentType),
        .alternativeText = std::move(alternativeText),
    };
}

// Whether data is null is compared on its own because sameBytes treats null and an empty buffer as
// equal. An image at a path without data thus differs from one that was given zero bytes. The
// bytes come after the cheaper crop and path tests, which can end the comparison early.
bool operator==(const Image& a, const Image& b) {
    return a.crop == b.crop && a.path == b.path && (a.data == nullptr) == (b.data == nullptr) &&
           sameBytes(a.data, b.data) && a.contentType == b.contentType && a.alternativeText == b.alternativeText;
}

// path and data are both written, so the record can express either way of making an image.
constexpr auto recordFields(std::type_identity<Image>) {
    return std::tuple{Field{"crop", &Image::crop}, Field{"path", &Image::path}, Field{"data", &Image::data},
                      Field{"contentType", &Image::contentType}, Field{"alternativeText", &Image::alternativeText}};
}

JSONValue encodeJSON(const Image& image) {
    return FieldCoding::encodeRecord(image);
}

template <>
Image decodeJSON<Image>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Image>(json);
}

// Only the kind and index are recorded; the placeholder's frame and text belong to the element
// that carries it.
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
