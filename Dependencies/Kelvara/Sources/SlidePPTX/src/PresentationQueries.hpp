#pragma once
// Questions the writer and the cloner both ask of a presentation before they
// change its package.
#include <algorithm>
#include <string>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Presentation.hpp>

namespace SlidePPTX {

/// Whether a slide with this id is in the presentation.
inline bool holdsSlide(const SlideCore::Presentation& presentation, const SlideCore::CanonicalText& id) {
    return std::any_of(presentation.slides.begin(), presentation.slides.end(),
                       [&](const SlideCore::Slide& slide) { return slide.id == id; });
}

/// Whether the package read carries a digital signature, which any edit would break.
inline bool isSigned(const SlideCore::Preservation& storage) {
    const auto& paths = storage.archive().paths();
    return std::any_of(paths.begin(), paths.end(),
                       [](const std::string& path) { return path.starts_with("_xmlsignatures/"); });
}

}  // namespace SlidePPTX
