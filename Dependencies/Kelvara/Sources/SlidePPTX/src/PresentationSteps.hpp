#pragma once
// The steps of a whole read that come after the header and the core
// properties, shared by the read that builds the presentation and the one that
// only gathers its warnings, so that both make the same findings in the same
// order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/PackagePart.hpp>
#include <SlideCore/Slide.hpp>
#include <SlideCore/TextListStyle.hpp>
#include <SlideCore/ThemePart.hpp>
#include <SlidePPTX/PPTXReader.hpp>

namespace SlidePPTX {

/// One entry of the slide list as read: the slide and its notes part.
struct ListedSlide {
    SlideCore::Slide slide;
    /// Of the slide's first notes relationship; none when it is external.
    std::optional<SlideCore::CanonicalText> notesPath;
};

ListedSlide readListedSlide(const PPTXReader& reader, const std::string& id, std::string_view path);

/// What the presentation part and the package give after the slides.
struct PresentationRest {
    std::vector<SlideCore::PackagePart> parts;
    std::vector<SlideCore::ThemePart> themes;
    std::optional<std::int64_t> firstSlideNumber;
    std::optional<SlideCore::TextListStyle> defaultTextStyle;
};

/// Reports the presentation part's unread children and the parts kept
/// without reading, then reads the themes, the first slide number and the
/// default text style. Throws corruptedPackage for a first slide number that
/// is no integer, and the errors of the readers it calls.
PresentationRest readPresentationRest(const PPTXReader& reader, const PPTXReader::Header& head);

}  // namespace SlidePPTX
