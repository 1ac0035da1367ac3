#pragma once
// A resolver over a presentation not read from a package, for tests of single
// inheritance steps: the per-slide state the steps read is set by the test.
#include "InheritanceFixture.hpp"
#include "InheritanceResolver.hpp"

namespace Orvessa::PresentationLayout::Testing {

struct ResolverHarness {
    SlideCore::Presentation presentation{SlideCore::Size::widescreen, {}, SlideCore::Metadata{}};
    InheritanceResolver resolver{presentation, testOptions(), TypedPartReads{}};
    Snippets xml;

    void clearNotices() { resolver.notices.startSlide({}); }
};

}  // namespace Orvessa::PresentationLayout::Testing
