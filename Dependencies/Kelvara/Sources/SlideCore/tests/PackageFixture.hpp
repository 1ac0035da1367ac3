/*
 * Assembles the parts of a presentation package by joining strings. The entry helpers each give
 * one element, contentTypesXML and relationshipsXML wrap a run of such elements in their root, and
 * minimalDeck combines them into the parts list that ZIPWriter takes. Nothing is escaped on the
 * way, so arguments must already be fit for a double-quoted attribute. A test can thus also pass
 * odd or broken values and get them into the XML unchanged.
 */
#pragma once
// Presentation packages built in code: content types, relationship parts and
// a minimal deck, written with the engine's own ZIP writer.
#include <string>
#include <utility>
#include <vector>

#include <SlideCore/NS.hpp>
#include <SlideCore/ZIPWriter.hpp>

#include "ZipFixture.hpp"

namespace SlideCore::Testing {

inline const std::string presentationType =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
inline const std::string macroPresentationType = "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml";
inline const std::string templateType =
    "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml";
inline const std::string officeDocumentType = std::string(NS::r) + "/officeDocument";
inline const std::string strictOfficeDocumentType = std::string(NS::strictR) + "/officeDocument";

/// "<Types>" with the entries given as raw elements.
inline std::string contentTypesXML(const std::string& entries) {
    // The quote just before the closing parenthesis of a raw string belongs to the XML. It opens
    // the attribute value, and the next raw string begins with the quote that closes it.
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns=")" + std::string(NS::types) +
           R"(">)" + entries + "</Types>";
}

// The extension is given without a dot, as in png.
inline std::string defaultEntry(const std::string& extension, const std::string& type) {
    return R"(<Default Extension=")" + extension + R"(" ContentType=")" + type + R"("/>)";
}

// The part name starts with a slash, as in /ppt/presentation.xml, although the same part is listed
// in the package without one.
inline std::string overrideEntry(const std::string& part, const std::string& type) {
    return R"(<Override PartName=")" + part + R"(" ContentType=")" + type + R"("/>)";
}

inline std::string relationshipEntry(const std::string& id, const std::string& type, const std::string& target,
                                     const std::string& mode = "") {
    std::string entry = R"(<Relationship Id=")" + id + R"(" Type=")" + type + R"(" Target=")" + target + R"(")";
    // With an empty mode the attribute is left out altogether, and the target then counts as a
    // part inside the package. External marks a target outside it.
    if (!mode.empty()) entry += R"( TargetMode=")" + mode + R"(")";
    return entry + "/>";
}

inline std::string relationshipsXML(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns=")" + std::string(NS::rels) +
           R"(">)" + entries + "</Relationships>";
}

/// A deck with one slide and one image, shaped as presentation programs write it.
inline ZIPWriter::Parts minimalDeck(const std::string& mainType = presentationType, bool strict = false) {
    // strict changes the namespaces of the p and r prefixes and, through rType, the relationship
    // types. The main content type does not follow it and has to be passed separately.
    const std::string p(strict ? NS::strictP : NS::p);
    const std::string r(strict ? NS::strictR : NS::r);
    const std::string rType = r + "/";
    // The parts hang together by id and path, so change them together: the slide list names rId2,
    // the presentation's relationships map rId2 to slides/slide1.xml, and that is resolved from
    // ppt/ to ppt/slides/slide1.xml. From there ../media/image1.png leads to ppt/media/image1.png.
    // Ids count per source part, which is why rId1 and rId2 can occur in more than one
    // relationship part.
    return {
        {"[Content_Types].xml",
         bytesOf(
             contentTypesXML(defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
                             defaultEntry("xml", "application/xml") + defaultEntry("png", "image/png") +
                             overrideEntry("/ppt/presentation.xml", mainType) +
                             overrideEntry("/ppt/slides/slide1.xml",
                                           "application/vnd.openxmlformats-officedocument.presentationml.slide+xml")))},
        {"_rels/.rels",
         bytesOf(relationshipsXML(relationshipEntry("rId1", rType + "officeDocument", "ppt/presentation.xml")))},
        {"ppt/presentation.xml",
         bytesOf(R"(<p:presentation xmlns:p=")" + p + R"(" xmlns:r=")" + r +
                 R"("><p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst></p:presentation>)")},
        {"ppt/_rels/presentation.xml.rels",
         bytesOf(relationshipsXML(relationshipEntry("rId2", rType + "slide", "slides/slide1.xml")))},
        {"ppt/slides/slide1.xml", bytesOf(R"(<p:sld xmlns:p=")" + p + R"("><p:cSld/></p:sld>)")},
        {"ppt/slides/_rels/slide1.xml.rels",
         bytesOf(
             relationshipsXML(relationshipEntry("rId1", rType + "image", "../media/image1.png") +
                              relationshipEntry("rId2", rType + "hyperlink", "https://example.com/?a=1", "External")))},
        {"ppt/media/image1.png", bytesOf("\x89PNG")},
    };
}

}  // namespace SlideCore::Testing
