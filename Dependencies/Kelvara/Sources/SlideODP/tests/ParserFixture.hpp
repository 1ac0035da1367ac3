#pragma once
// A page parser over a small package, for tests of single readers.
#include <memory>
#include <string>

#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/ReadOptions.hpp>

#include "ODPFixture.hpp"
#include "ODPPageParser.hpp"

namespace SlideODP::Testing {

struct ParserFixture {
    explicit ParserFixture(const std::string& automaticStyles = "", SlideCore::PackageLimits limits = {},
                           const std::string& namedStyles = "", bool includeNotes = true)
        : archive(packageWith(automaticStyles, page(""), namedStyles).set("Pictures/a b.png", "png").bytes()),
          styles(*parsed(contentXML(automaticStyles, "")), *parsed(stylesXML(namedStyles)), limits),
          parser(archive, styles, SlideCore::ReadOptions(limits, includeNotes), "s1",
                 {{"Pictures/a b.png", "image/png"}}) {}

    /// The single element of the snippet, namespaces declared.
    static SlideCore::MarkupNode::Pointer node(const std::string& snippet) {
        return parsed("<wrap" + namespaces + ">" + snippet + "</wrap>")->children().front();
    }

    SlideCore::PackageArchive archive;
    ODPStyleIndex styles;
    ODPPageParser parser;
};

}  // namespace SlideODP::Testing
