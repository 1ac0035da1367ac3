#pragma once
// The picture of an image element and where its bytes come from: a package
// part (`path`) or bytes held in the model (`data`). Normally one of the two;
// the type stores both or neither just as well. Copies share the bytes.
#include <optional>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct Image {
    std::optional<ImageCrop> crop{};
    std::optional<CanonicalText> path{};
    SharedBytes data{};  // null when absent; present bytes may be empty
    std::optional<CanonicalText> contentType{};
    CanonicalText alternativeText{};  // empty when the source has none

    /// A picture held as bytes.
    static Image fromData(Bytes data, CanonicalText contentType, CanonicalText alternativeText);
    static Image fromData(SharedBytes data, CanonicalText contentType, CanonicalText alternativeText);
    /// A picture in a package part.
    static Image atPath(CanonicalText path, std::optional<CanonicalText> contentType, CanonicalText alternativeText);

    /// Memberwise; the bytes compare by content.
    friend bool operator==(const Image& a, const Image& b);
};

/// "data" is the bytes as Base64 text.
JSONValue encodeJSON(const Image& image);

/// "alternativeText" is required.
template <>
Image decodeJSON<Image>(const JSONValue& json);

}  // namespace SlideCore
