#pragma once
// A reference from a shape to an audio or video file, kept with its source
// element (rawXML) so that a writer can put it back. Nothing decodes or plays it.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include <SlideCore/CanonicalText.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PartReference.hpp>

namespace SlideCore {

struct MediaReference {
    /// Which reference element it came from: audioFile or wavAudioFile,
    /// videoFile or quickTimeFile, or the 2010 extension's media.
    enum class Kind { audio, video, media };

    Kind kind = Kind::audio;
    PartReference reference;                     // the embed (else link) relationship
    std::optional<CanonicalText> contentType{};  // of an internal target, when declared
    CanonicalText rawXML;

    friend bool operator==(const MediaReference&, const MediaReference&) = default;
};

constexpr std::array<std::pair<MediaReference::Kind, std::string_view>, 3> enumerationCases(MediaReference::Kind) {
    return {{
        {MediaReference::Kind::audio, "audio"},
        {MediaReference::Kind::video, "video"},
        {MediaReference::Kind::media, "media"},
    }};
}

JSONValue encodeJSON(const MediaReference& media);

/// "kind", "reference" and "rawXML" are required; an unknown kind fails.
template <>
MediaReference decodeJSON<MediaReference>(const JSONValue& json);

}  // namespace SlideCore
