#pragma once
// A reader over a small deck whose slide links to an image, a web address and
// a second slide, and the warnings it collected written one to a line, so
// tests compare the readers' findings, and their order, at a glance.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Enumeration.hpp>
#include <SlideCore/NS.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "PackageFixture.hpp"
#include "ReaderFixture.hpp"

namespace SlidePPTX::Testing {

/// The slide holds `shapes` in its shape tree; its relationships are rId1
/// (image), rId2 (external hyperlink), rId3 (the second slide) and rId4 (an
/// internal hyperlink that is only a fragment, as word processors write).
inline PPTXReader linkedDeckReader(bool strict = false, SlideCore::PackageLimits limits = {},
                                   const std::string& shapes = "") {
    using namespace SlideCore::Testing;
    const std::string p(strict ? SlideCore::NS::strictP : SlideCore::NS::p);
    const std::string a(strict ? SlideCore::NS::strictA : SlideCore::NS::a);
    const std::string r(strict ? SlideCore::NS::strictR : SlideCore::NS::r);
    SlideCore::ZIPWriter::Parts parts = minimalDeck(presentationType, strict);
    parts["ppt/slides/_rels/slide1.xml.rels"] = bytesOf(relationshipsXML(
        relationshipEntry("rId1", r + "/image", "../media/image1.png") +
        relationshipEntry("rId2", r + "/hyperlink", "https://example.com/?a=1", "External") +
        relationshipEntry("rId3", r + "/slide", "slide2.xml") + relationshipEntry("rId4", r + "/hyperlink", "#_ftn1")));
    parts["ppt/slides/slide1.xml"] = bytesOf(R"(<p:sld xmlns:p=")" + p + R"(" xmlns:a=")" + a + R"(" xmlns:r=")" + r +
                                             R"("><p:cSld><p:spTree>)" + shapes + "</p:spTree></p:cSld></p:sld>");
    parts["ppt/slides/slide2.xml"] = bytesOf(R"(<p:sld xmlns:p=")" + p + R"("><p:cSld/></p:sld>)");
    auto data = std::make_shared<const SlideCore::Bytes>(SlideCore::ZIPWriter::write(parts, true));
    return PPTXReader::open(data, SlideCore::ReadOptions(limits, true));
}

/// "code element message", then " feature" and " ×count" where there are.
inline std::vector<std::string> warningLines(const PPTXReader& reader) {
    std::vector<std::string> lines;
    for (const SlideCore::SlideWarning& warning : reader.warnings->result()) {
        std::string line =
            std::string(Platform::toString(warning.code)) + " " + warning.element.str() + " " + warning.message.str();
        if (warning.feature) line += " " + warning.feature->rawValue.str();
        if (warning.count > 1) line += " ×" + std::to_string(warning.count);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace SlidePPTX::Testing
