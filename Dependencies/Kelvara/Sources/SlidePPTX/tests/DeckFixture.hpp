#pragma once
// PPTX packages built in code for the reader's tests: a presentation part, its
// slides (each with its own relationships and an optional notes part), the
// core properties and any further parts, in the transitional or the Strict
// namespaces. Every field has a sound default, so a test changes only what it
// aims at.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlideCore/ZIPWriter.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "PackageFixture.hpp"

namespace SlidePPTX::Testing {

using SlideCore::Testing::bytesOf;
using SlideCore::Testing::contentTypesXML;
using SlideCore::Testing::defaultEntry;
using SlideCore::Testing::overrideEntry;
using SlideCore::Testing::relationshipEntry;
using SlideCore::Testing::relationshipsXML;

// What most reads and writes ask for: the notes read too, and a lenient, compressed write.
inline const SlideCore::ReadOptions withNotes(SlideCore::PackageLimits{}, true);
inline const SlideCore::WriteOptions plain(false, true);

inline std::string partText(const SlideCore::PackageArchive& archive, std::string_view path) {
    const SlideCore::Bytes bytes = archive.read(path);
    return std::string(bytes.begin(), bytes.end());
}

inline const std::string slideType = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
inline const std::string layoutType = "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
inline const std::string masterType = "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";
inline const std::string notesType = "application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml";
inline const std::string coreType = "application/vnd.openxmlformats-package.core-properties+xml";

/// A shape tree with its own properties and the given children.
inline std::string shapeTree(const std::string& children, const std::string& name = "") {
    return std::string("<p:cSld") + (name.empty() ? "" : R"( name=")" + name + R"(")") +
           "><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr/>" +
           children + "</p:spTree></p:cSld>";
}

/// A p:sp with the given id and optional extra markup inside p:spPr and after it.
inline std::string shape(const std::string& id, const std::string& properties = "", const std::string& rest = "",
                         const std::string& nvPr = "") {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="Shape )" + id + R"("/><p:cNvSpPr/><p:nvPr>)" + nvPr +
           "</p:nvPr></p:nvSpPr><p:spPr>" + properties + "</p:spPr>" + rest + "</p:sp>";
}

inline std::string transform(const std::string& attributes, const std::string& offset, const std::string& extent) {
    return "<a:xfrm" + attributes + "><a:off " + offset + "/><a:ext " + extent + "/></a:xfrm>";
}

struct TestSlide {
    std::string id = "256";
    std::string attributes;            // on p:sld
    std::string body = shapeTree("");  // the children of p:sld
    std::string relationships;         // Relationship elements beyond the layout's
    std::optional<std::string> notes;  // the children of p:notes
    std::string notesRelationship = "notesSlide";
};

struct TestDeck {
    bool strict = false;
    std::string mainType = SlideCore::Testing::presentationType;
    std::string presentationAttributes;
    std::string slideSize = R"(<p:sldSz cx="9144000" cy="6858000"/>)";
    std::string presentationExtra;  // further children of p:presentation
    std::vector<TestSlide> slides = {TestSlide{}};
    std::optional<std::string> core;  // the children of cp:coreProperties
    /// Further parts by path, with their content types ("" for none).
    std::map<std::string, std::pair<std::string, std::string>> parts;
    /// Further relationship parts by path.
    std::map<std::string, std::string> relationshipParts;

    std::string p() const { return std::string(strict ? SlideCore::NS::strictP : SlideCore::NS::p); }
    std::string a() const { return std::string(strict ? SlideCore::NS::strictA : SlideCore::NS::a); }
    std::string r() const { return std::string(strict ? SlideCore::NS::strictR : SlideCore::NS::r); }
    std::string relationshipType(const std::string& type) const { return r() + "/" + type; }

    /// A PresentationML root with the prefixes p, a and r declared.
    std::string root(const std::string& name, const std::string& attributes, const std::string& children) const {
        return "<p:" + name + R"( xmlns:p=")" + p() + R"(" xmlns:a=")" + a() + R"(" xmlns:r=")" + r() + R"(")" +
               attributes + ">" + children + "</p:" + name + ">";
    }

    SlideCore::ZIPWriter::Parts build() const {
        std::string overrides = overrideEntry("/ppt/presentation.xml", mainType);
        std::string packageRelationships =
            relationshipEntry("rId1", relationshipType("officeDocument"), "ppt/presentation.xml");
        SlideCore::ZIPWriter::Parts result;
        if (core) {
            overrides += overrideEntry("/docProps/core.xml", coreType);
            packageRelationships += relationshipEntry(
                "rId2", std::string(SlideCore::NS::rels) + "/metadata/core-properties", "docProps/core.xml");
            result["docProps/core.xml"] =
                bytesOf(R"(<cp:coreProperties xmlns:cp=")" + std::string(SlideCore::NS::core) + R"(" xmlns:dc=")" +
                        std::string(SlideCore::NS::dc) + R"(">)" + *core + "</cp:coreProperties>");
        }
        std::string list;
        std::string presentationRelationships;
        for (std::size_t index = 0; index < slides.size(); ++index) {
            const TestSlide& slide = slides[index];
            const std::string number = std::to_string(index + 1);
            const std::string path = "ppt/slides/slide" + number + ".xml";
            list += R"(<p:sldId id=")" + slide.id + R"(" r:id="rIdS)" + number + R"("/>)";
            presentationRelationships +=
                relationshipEntry("rIdS" + number, relationshipType("slide"), "slides/slide" + number + ".xml");
            overrides += overrideEntry("/" + path, slideType);
            result[path] = bytesOf(root("sld", slide.attributes, slide.body));
            std::string slideRelationships =
                relationshipEntry("rIdL", relationshipType("slideLayout"), "../slideLayouts/slideLayout1.xml") +
                slide.relationships;
            if (slide.notes) {
                const std::string notesPath = "ppt/notesSlides/notesSlide" + number + ".xml";
                overrides += overrideEntry("/" + notesPath, notesType);
                slideRelationships += relationshipEntry("rIdN", relationshipType(slide.notesRelationship),
                                                        "../notesSlides/notesSlide" + number + ".xml");
                result[notesPath] = bytesOf(root("notes", "", *slide.notes));
            }
            result["ppt/slides/_rels/slide" + number + ".xml.rels"] = bytesOf(relationshipsXML(slideRelationships));
        }
        if (!parts.contains("ppt/slideLayouts/slideLayout1.xml")) {
            overrides += overrideEntry("/ppt/slideLayouts/slideLayout1.xml", layoutType);
            result["ppt/slideLayouts/slideLayout1.xml"] = bytesOf(root("sldLayout", "", shapeTree("")));
        }
        for (const auto& [path, part] : parts) {
            if (!part.second.empty()) overrides += overrideEntry("/" + path, part.second);
            result[path] = bytesOf(part.first);
        }
        for (const auto& [path, entries] : relationshipParts) result[path] = bytesOf(relationshipsXML(entries));

        result["[Content_Types].xml"] = bytesOf(
            contentTypesXML(defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
                            defaultEntry("xml", "application/xml") + defaultEntry("png", "image/png") + overrides));
        result["_rels/.rels"] = bytesOf(relationshipsXML(packageRelationships));
        result["ppt/presentation.xml"] =
            bytesOf(root("presentation", presentationAttributes,
                         "<p:sldIdLst>" + list + "</p:sldIdLst>" + slideSize + presentationExtra));
        result["ppt/_rels/presentation.xml.rels"] = bytesOf(relationshipsXML(presentationRelationships));
        return result;
    }

    SlideCore::SharedBytes bytes() const {
        return std::make_shared<const SlideCore::Bytes>(SlideCore::ZIPWriter::write(build(), true));
    }
};

/// The default deck with a signature part: saved unchanged it is kept byte
/// for byte, and any change to it is refused.
inline TestDeck signedTestDeck() {
    TestDeck deck;
    deck.parts["_xmlsignatures/sig1.xml"] = {"<x/>", ""};
    return deck;
}

/// The first slide of a deck read on its own, with that reading's warnings.
struct ReadSlide {
    SlideCore::Slide slide;
    std::vector<SlideCore::SlideWarning> warnings;
};

inline ReadSlide readFirstSlide(const TestDeck& deck, bool includeNotes = true,
                                const SlideCore::PackageLimits& limits = {}) {
    const PPTXReader reader = PPTXReader::open(deck.bytes(), SlideCore::ReadOptions(limits, includeNotes));
    SlideCore::Slide slide = reader.readSlide(deck.slides.front().id, "ppt/slides/slide1.xml");
    return {std::move(slide), reader.warnings->result()};
}

}  // namespace SlidePPTX::Testing
