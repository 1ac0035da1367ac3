/*
 * Assembles small ODP packages in memory from strings. The XML builders wrap fragments in a
 * complete document, ODPPackage holds the resulting parts by path, and bytes() zips them into the
 * shared buffer a reader opens. A test normally starts from the valid default package or
 * packageWith(), replaces the parts it cares about with set(), and calls bytes() last. Fragments
 * are joined as they are, without escaping, so a caller can write broken markup on purpose but has
 * to escape special characters itself. The order of the parts carries through to the archive.
 */
#pragma once
// ODP packages built in code: the parts of a small presentation as texts that
// a test changes where it aims at a fault, zipped with "mimetype" first and
// stored, as the format asks.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/MarkupNode.hpp>

#include "ZipFixture.hpp"

namespace SlideODP::Testing {

// Starts with a space so that it can follow an element name directly. The manifest prefix is not
// among these; manifestXML declares it itself.
inline const std::string namespaces = R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                                      R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
                                      R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
                                      R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
                                      R"( xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0")"
                                      R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")"
                                      R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
                                      R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
                                      R"( xmlns:xlink="http://www.w3.org/1999/xlink")"
                                      R"( xmlns:dc="http://purl.org/dc/elements/1.1/")";

// Serves both as the content of the "mimetype" part and as the type of the manifest's "/" entry,
// so the two agree by default.
inline const std::string mediaType = "application/vnd.oasis.opendocument.presentation";

/// A page layout "PL" of 720 × 540 points and a master page "Default" using it.
inline const std::string standardLayout =
    R"(<style:page-layout style:name="PL"><style:page-layout-properties fo:page-width="25.4cm" )"
    R"(fo:page-height="19.05cm"/></style:page-layout>)";
// Names the style "Mdp", which the default parts leave undeclared. Pages using this master
// therefore give a warning about an unresolved reference unless a test declares it.
inline const std::string standardMaster =
    R"(<style:master-page style:name="Default" style:page-layout-name="PL" draw:style-name="Mdp"/>)";

// With no named styles the office:styles element is left out altogether instead of being written
// empty. Empty pages give a presentation body without a page, which is how a test reaches that
// fault.
inline std::string contentXML(const std::string& automaticStyles, const std::string& pages,
                              const std::string& version = "1.3", const std::string& namedStyles = "") {
    return R"(<office:document-content)" + namespaces + R"( office:version=")" + version + R"(">)" +
           (namedStyles.empty() ? "" : "<office:styles>" + namedStyles + "</office:styles>") +
           "<office:automatic-styles>" + automaticStyles +
           R"(</office:automatic-styles><office:body><office:presentation>)" + pages +
           R"(</office:presentation></office:body></office:document-content>)";
}

// Page layouts travel in the automatic styles. A caller that passes its own value there has to
// include "PL" again if it keeps the standard master.
inline std::string stylesXML(const std::string& styles, const std::string& automaticStyles = standardLayout,
                             const std::string& masters = standardMaster, const std::string& version = "1.3") {
    return R"(<office:document-styles)" + namespaces + R"( office:version=")" + version + R"("><office:styles>)" +
           styles + "</office:styles><office:automatic-styles>" + automaticStyles +
           "</office:automatic-styles><office:master-styles>" + masters +
           "</office:master-styles></office:document-styles>";
}

inline std::string fileEntry(const std::string& path, const std::string& type) {
    return R"(<manifest:file-entry manifest:full-path=")" + path + R"(" manifest:media-type=")" + type + R"("/>)";
}

inline std::string manifestXML(const std::string& entries, const std::string& version = "1.3") {
    return R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" )"
           R"(manifest:version=")" +
           version + R"(">)" + entries + "</manifest:manifest>";
}

// Has to stay below mediaType: both are initialised at run time in the order of their definitions,
// and this one reads the other.
inline const std::string requiredEntries =
    fileEntry("/", mediaType) + fileEntry("content.xml", "text/xml") + fileEntry("styles.xml", "text/xml");

// Attributes go straight after the master's name, so a value passed in needs its own leading
// space, as in ' draw:name="A"'.
inline std::string page(const std::string& content, const std::string& attributes = "") {
    return R"(<draw:page draw:master-page-name="Default")" + attributes + ">" + content + "</draw:page>";
}

/// The parts of a package in archive order; "mimetype" first.
struct ODPPackage {
    // Archive order is the order of this list, which is why "mimetype" stands first.
    std::vector<std::pair<std::string, std::string>> parts = {
        {"mimetype", mediaType},
        {"META-INF/manifest.xml", manifestXML(requiredEntries)},
        {"content.xml", contentXML("", page("", R"( draw:name="One")"))},
        {"styles.xml", stylesXML("")},
    };

    // Replacing keeps a part's position and a new path goes to the end, so "mimetype" stays first
    // whatever a test changes. Returns the package itself so that calls can be chained.
    ODPPackage& set(const std::string& path, std::string text) {
        for (auto& [name, content] : parts) {
            if (name == path) {
                content = std::move(text);
                return *this;
            }
        }
        parts.emplace_back(path, std::move(text));
        return *this;
    }

    // An unknown path changes nothing. A part removed and then set again moves to the end of the
    // archive.
    ODPPackage& remove(const std::string& path) {
        std::erase_if(parts, [&](const auto& part) { return part.first == path; });
        return *this;
    }

    SlideCore::SharedBytes bytes() const {
        SlideCore::Testing::FixtureArchive archive;
        for (const auto& [name, content] : parts) {
            SlideCore::Testing::FixtureEntry entry;
            entry.name = name;
            entry.content = SlideCore::Testing::bytesOf(content);
            // In the ZIP format 0 means stored and 8 means deflated; only "mimetype" is stored.
            entry.method = name == "mimetype" ? 0 : 8;
            archive.entries.push_back(std::move(entry));
        }
        return std::make_shared<const SlideCore::Bytes>(SlideCore::Testing::build(archive));
    }
};

/// A package whose content holds these automatic styles and pages.
inline ODPPackage packageWith(const std::string& automaticStyles, const std::string& pages,
                              const std::string& namedStyles = "") {
    // Named styles go into styles.xml here, not into the content's own office:styles, which only
    // the fourth argument of contentXML fills. The manifest keeps its default entries, and these
    // cover both parts.
    ODPPackage package;
    package.set("content.xml", contentXML(automaticStyles, pages)).set("styles.xml", stylesXML(namedStyles));
    return package;
}

// The part name is fixed, so errors that name a part say content.xml whatever text was passed.
inline SlideCore::MarkupNode::Pointer parsed(const std::string& xml, const SlideCore::PackageLimits& limits = {}) {
    return SlideCore::MarkupNode::parse(SlideCore::Testing::bytesOf(xml), "content.xml", limits);
}

}  // namespace SlideODP::Testing
