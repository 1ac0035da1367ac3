#pragma once
// Presentations as a reader leaves them, for the registry's tests.
#include <memory>
#include <utility>
#include <vector>

#include <SlideCore/Presentation.hpp>

#include "../ZipFixture.hpp"

namespace SlideCore::Testing {

/// A package of the given parts (stored), each holding its own name.
inline SharedBytes packageOf(const std::vector<std::string>& paths) {
    FixtureArchive archive;
    for (const std::string& path : paths) {
        FixtureEntry entry;
        entry.name = path;
        entry.content = bytesOf(path);
        entry.method = 0;
        archive.entries.push_back(entry);
    }
    return std::make_shared<const Bytes>(build(archive));
}

/// A presentation read from `format`, preserving a small package.
inline Presentation presentationReadAs(PresentationFormat format, std::vector<Slide> slides = {},
                                       std::vector<SlideWarning> warnings = {}) {
    SharedBytes data = packageOf({"content.xml", "META-INF/manifest.xml"});
    PackageArchive archive(data);
    Presentation presentation(Size::widescreen, slides, Metadata{});
    presentation.preserve(Preservation(data, std::move(archive), "content.xml", PackageLimits{}, Size::widescreen,
                                       slides, Metadata{}, Theme::defaultTheme(), {}, {}, false, std::nullopt),
                          format, std::move(warnings), {}, {});
    return presentation;
}

}  // namespace SlideCore::Testing
