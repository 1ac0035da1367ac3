#pragma once
// The presentation formats the engine knows. The raw value is the case name
// and is the JSON form; each format also has a file extension. No codec reads
// or writes keynote: it exists so a destination named ".key" is recognised as
// a different format from the one being saved.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

enum class PresentationFormat { pptx, pptm, odp, keynote };

constexpr std::array<std::pair<PresentationFormat, std::string_view>, 4> enumerationCases(PresentationFormat) {
    return {{
        {PresentationFormat::pptx, "pptx"},
        {PresentationFormat::pptm, "pptm"},
        {PresentationFormat::odp, "odp"},
        {PresentationFormat::keynote, "keynote"},
    }};
}

/// "pptx", "pptm", "odp" or "key".
std::string_view fileExtension(PresentationFormat format);

/// The format whose extension equals the lower-cased text: "PPTX" gives pptx,
/// "Key" gives keynote; an empty text or one with a leading dot gives none.
std::optional<PresentationFormat> presentationFormatForFileExtension(std::string_view extension);

}  // namespace SlideCore
