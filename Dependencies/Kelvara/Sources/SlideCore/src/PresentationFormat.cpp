#include "SlideCore/PresentationFormat.hpp"

#include <Platform/Text.hpp>

namespace SlideCore {

std::string_view fileExtension(PresentationFormat format) {
    return format == PresentationFormat::keynote ? "key" : toString(format);
}

std::optional<PresentationFormat> presentationFormatForFileExtension(std::string_view extension) {
    // Unicode lower-casing, not only ASCII: the Kelvin sign lower-cases to "k".
    const std::string lowered = Platform::caseFold(extension);
    for (const PresentationFormat format : allCases<PresentationFormat>()) {
        if (fileExtension(format) == lowered) return format;
    }
    return std::nullopt;
}

}  // namespace SlideCore
