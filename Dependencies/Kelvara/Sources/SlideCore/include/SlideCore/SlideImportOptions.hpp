#pragma once
// How a slide is imported from another presentation: `slideLinks` maps the id
// of a source slide to the id of a destination slide, so a link in the
// imported slide to that source slide points at the mapped one. Duplicating a
// slide passes no links.
#include <map>

#include <SlideCore/CanonicalText.hpp>

namespace SlideCore {

struct SlideImportOptions {
    std::map<CanonicalText, CanonicalText> slideLinks{};
};

}  // namespace SlideCore
