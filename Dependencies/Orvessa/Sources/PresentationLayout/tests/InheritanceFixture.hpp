#pragma once
// PPTX packages for the inheritance resolver, built in code: parts written as
// XML text, a presentation that preserves the package, and typed layout and
// master reads given by the test instead of the PPTX reader.
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>
#include <SlideCore/Bytes.hpp>
#include <SlideCore/Metadata.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/Preservation.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideCore/ZIPWriter.hpp>

#include "PackageFixture.hpp"

// Model values print as their JSON form in test failures.
namespace SlideCore {
template <class T>
requires requires(const T& value) {
    encodeJSON(value);
}
void PrintTo(const T& value, std::ostream* out) {
    *out << encodeJSON(value).dump();
}
}  // namespace SlideCore

namespace Orvessa::PresentationLayout::Testing {

using SlideCore::Testing::bytesOf;

inline const std::string p(SlideCore::NS::p);
inline const std::string a(SlideCore::NS::a);
inline const std::string r(SlideCore::NS::r);

/// The one master and the one layout of the smallest decks.
inline const std::string masterPath = "ppt/slideMasters/slideMaster1.xml";
inline const std::string layoutPath = "ppt/slideLayouts/slideLayout1.xml";

/// The namespace declarations of a transitional PresentationML part.
inline std::string declarations() {
    return R"( xmlns:p=")" + p + R"(" xmlns:a=")" + a + R"(" xmlns:r=")" + r + R"(")";
}

inline std::string relationshipType(const std::string& type) {
    return std::string(SlideCore::NS::r) + "/" + type;
}

inline LayoutOptions testOptions(std::int64_t maxFileBytes = 128 * 1024 * 1024) {
    return LayoutOptions{.maxAssetBytes = 1 << 30,
                         .maxNodes = 1'000'000,
                         .maxFileBytes = maxFileBytes,
                         .fieldDate = 0,
                         .fieldLocaleIdentifier = "ja_JP",
                         .fieldTimeZoneIdentifier = "Asia/Tokyo"};
}

/// A package: part paths to XML texts, starting with the package relationship
/// to ppt/presentation.xml.
struct Deck {
    std::map<std::string, std::string> parts{
        {"_rels/.rels", SlideCore::Testing::relationshipsXML(SlideCore::Testing::relationshipEntry(
                            "rId1", relationshipType("officeDocument"), "ppt/presentation.xml"))}};
    std::map<std::string, SlideCore::SlideLayoutPart> layouts{};
    std::map<std::string, SlideCore::SlideMasterPart> masters{};
    /// Warnings the typed reads report, by part path.
    std::map<std::string, std::vector<SlideCore::SlideWarning>> readWarnings{};
    std::vector<SlideCore::ThemePart> themes{};
    SlideCore::PresentationFormat format = SlideCore::PresentationFormat::pptx;

    /// A presentation part listing the slides (slide ids 256, 257, ...) with relationships rId1, rId2, ...
    void presentation(const std::vector<std::string>& slidePaths) {
        std::string list;
        std::string rels;
        for (std::size_t i = 0; i < slidePaths.size(); ++i) {
            const std::string id = "rId" + std::to_string(i + 1);
            list += R"(<p:sldId id=")" + std::to_string(256 + i) + R"(" r:id=")" + id + R"("/>)";
            rels += SlideCore::Testing::relationshipEntry(id, relationshipType("slide"), "/" + slidePaths[i]);
        }
        parts["ppt/presentation.xml"] =
            "<p:presentation" + declarations() + "><p:sldIdLst>" + list + "</p:sldIdLst></p:presentation>";
        parts["ppt/_rels/presentation.xml.rels"] = SlideCore::Testing::relationshipsXML(rels);
    }

    /// The relationships of a part, each (type, target) with ids rId1, rId2, ...
    void relate(const std::string& part, const std::vector<std::pair<std::string, std::string>>& targets) {
        std::string entries;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            entries += SlideCore::Testing::relationshipEntry("rId" + std::to_string(i + 1),
                                                             relationshipType(targets[i].first), targets[i].second);
        }
        parts[SlideCore::OPCPackage::relationshipPart(part)] = SlideCore::Testing::relationshipsXML(entries);
    }

    SlideCore::Presentation build(std::vector<SlideCore::Slide> slides) const {
        SlideCore::ZIPWriter::Parts zipParts;
        std::vector<SlideCore::PackagePart> inventory;
        for (const auto& [path, xml] : parts) {
            zipParts.emplace(path, bytesOf(xml));
            inventory.push_back(SlideCore::PackagePart{.path = path,
                                                       .contentType = std::nullopt,
                                                       .compressedSize = static_cast<std::int64_t>(xml.size()),
                                                       .expandedSize = static_cast<std::int64_t>(xml.size())});
        }
        const auto data = std::make_shared<const SlideCore::Bytes>(SlideCore::ZIPWriter::write(zipParts, true));
        SlideCore::PackageArchive archive(data);
        SlideCore::Presentation presentation(SlideCore::Size::widescreen, slides, SlideCore::Metadata{});
        presentation.preserve(SlideCore::Preservation(data, archive, "ppt/presentation.xml", {},
                                                      SlideCore::Size::widescreen, slides, SlideCore::Metadata{},
                                                      SlideCore::Theme::defaultTheme(), {}, {}, false, std::nullopt),
                              format, {}, inventory, themes);
        return presentation;
    }

    TypedPartReads reads() const {
        return TypedPartReads{
            .layout =
                [*this](const SlideCore::Presentation&, const std::string& path) {
                    const auto found = layouts.find(path);
                    if (found == layouts.end()) throw SlideCore::SlideError::missingPart(path);
                    return SlideCore::SlideLayoutReadResult(found->second, warningsOf(path));
                },
            .master =
                [*this](const SlideCore::Presentation&, const std::string& path) {
                    const auto found = masters.find(path);
                    if (found == masters.end()) throw SlideCore::SlideError::missingPart(path);
                    return SlideCore::SlideMasterReadResult(found->second, warningsOf(path));
                },
        };
    }

    std::vector<SlideCore::SlideWarning> warningsOf(const std::string& path) const {
        const auto found = readWarnings.find(path);
        return found == readWarnings.end() ? std::vector<SlideCore::SlideWarning>{} : found->second;
    }
};

inline SlideCore::SlideLayoutPart layoutPart(const std::string& path, std::optional<std::string> master,
                                             std::vector<SlideCore::Element> elements = {}) {
    return SlideCore::SlideLayoutPart(
        path, "", master ? std::optional<SlideCore::CanonicalText>(*master) : std::nullopt, std::nullopt,
        std::move(elements), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

inline SlideCore::SlideMasterPart masterPart(const std::string& path, std::vector<SlideCore::Element> elements = {},
                                             std::map<SlideCore::CanonicalText, SlideCore::TextListStyle> styles = {}) {
    return SlideCore::SlideMasterPart(path, "", std::nullopt, std::move(elements), std::nullopt, std::nullopt,
                                      std::nullopt, std::move(styles), {});
}

/// The XML inside the roots of a one-slide chain: slide, layout, master, theme.
struct ChainXML {
    std::string slideTree{};   // inside the slide's spTree
    std::string slideExtra{};  // after the slide's cSld
    std::string slideAttributes{};
    std::string slideBackground{};  // inside the slide's cSld, before spTree
    std::string layoutTree{};
    std::string layoutExtra{};
    std::string layoutBackground{};
    std::string masterTree{};
    std::string masterExtra = R"(<p:clrMap bg1="lt1" tx1="dk1"/>)";
    std::string masterBackground{};
    std::string formatScheme{};  // inside a:fmtScheme
    bool strict = false;
};

inline std::string shapeTree(const std::string& shapes) {
    return "<p:spTree><p:nvGrpSpPr/><p:grpSpPr/>" + shapes + "</p:spTree>";
}

/// A deck with slide 256 on ppt/slides/slide1.xml, its layout, master and theme.
inline Deck chainDeck(const ChainXML& xml) {
    Deck deck;
    const std::string pNS(xml.strict ? SlideCore::NS::strictP : SlideCore::NS::p);
    const std::string aNS(xml.strict ? SlideCore::NS::strictA : SlideCore::NS::a);
    const std::string rNS(xml.strict ? SlideCore::NS::strictR : SlideCore::NS::r);
    const std::string ns = R"( xmlns:p=")" + pNS + R"(" xmlns:a=")" + aNS + R"(" xmlns:r=")" + rNS + R"(")";
    const auto relate = [&](const std::string& part, const std::string& type, const std::string& target) {
        const auto slash = part.rfind('/');
        deck.parts[part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels"] =
            SlideCore::Testing::relationshipsXML(
                SlideCore::Testing::relationshipEntry("rId1", rNS + "/" + type, target));
    };
    deck.parts["_rels/.rels"] = SlideCore::Testing::relationshipsXML(
        SlideCore::Testing::relationshipEntry("rId1", rNS + "/officeDocument", "ppt/presentation.xml"));
    deck.parts["ppt/presentation.xml"] =
        "<p:presentation" + ns + R"(><p:sldIdLst><p:sldId id="256" r:id="rId1"/></p:sldIdLst></p:presentation>)";
    relate("ppt/presentation.xml", "slide", "slides/slide1.xml");
    deck.parts["ppt/slides/slide1.xml"] = "<p:sld" + ns + xml.slideAttributes + "><p:cSld>" + xml.slideBackground +
                                          shapeTree(xml.slideTree) + "</p:cSld>" + xml.slideExtra + "</p:sld>";
    relate("ppt/slides/slide1.xml", "slideLayout", "../slideLayouts/slideLayout1.xml");
    deck.parts["ppt/slideLayouts/slideLayout1.xml"] = "<p:sldLayout" + ns + "><p:cSld>" + xml.layoutBackground +
                                                      shapeTree(xml.layoutTree) + "</p:cSld>" + xml.layoutExtra +
                                                      "</p:sldLayout>";
    relate("ppt/slideLayouts/slideLayout1.xml", "slideMaster", "../slideMasters/slideMaster1.xml");
    deck.parts["ppt/slideMasters/slideMaster1.xml"] = "<p:sldMaster" + ns + "><p:cSld>" + xml.masterBackground +
                                                      shapeTree(xml.masterTree) + "</p:cSld>" + xml.masterExtra +
                                                      "</p:sldMaster>";
    relate("ppt/slideMasters/slideMaster1.xml", "theme", "../theme/theme1.xml");
    deck.parts["ppt/theme/theme1.xml"] = R"(<a:theme xmlns:a=")" + aNS + R"("><a:themeElements><a:clrScheme/>)" +
                                         "<a:fmtScheme>" + xml.formatScheme +
                                         "</a:fmtScheme></a:themeElements></a:theme>";
    deck.layouts.emplace("ppt/slideLayouts/slideLayout1.xml",
                         layoutPart("ppt/slideLayouts/slideLayout1.xml", "ppt/slideMasters/slideMaster1.xml"));
    deck.masters.emplace("ppt/slideMasters/slideMaster1.xml", masterPart("ppt/slideMasters/slideMaster1.xml"));
    deck.themes.push_back(SlideCore::ThemePart{.path = "ppt/theme/theme1.xml", .name = "Office"});
    return deck;
}

inline SlideCore::Slide slide(const std::string& id, std::vector<SlideCore::Element> elements = {}) {
    SlideCore::Slide result;
    result.id = id;
    result.elements = std::move(elements);
    return result;
}

/// XML snippets in DrawingML and PresentationML, parsed and kept alive for the test.
struct Snippets {
    std::vector<std::shared_ptr<const InheritanceXML>> roots{};

    /// The first element of `xml`, which may use the prefixes p, a and r.
    const InheritanceXML& operator()(const std::string& xml) {
        const std::string text = "<w" + declarations() + ">" + xml + "</w>";
        roots.push_back(InheritanceXML::parse(text, "t.xml"));
        return roots.back()->children.front();
    }
};

}  // namespace Orvessa::PresentationLayout::Testing
