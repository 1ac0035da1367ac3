// A whole repair round trip: find the slides through the relationships, patch
// every lang attribute through the scanner and the patcher, rewrite the package,
// and check that the result is well-formed and that nothing else moved.

#include <OOXMLCore/RelationshipSet.hpp>
#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <OOXMLCore/XMLPatcher.hpp>
#include <OOXMLCore/ZipArchive.hpp>
#include <OOXMLCore/ZipWriter.hpp>
#include <OOXMLTestSupport/PackageBuilder.hpp>

#include "ExternalTools.hpp"

#include <Platform/XML.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace OOXMLCore;

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const slideHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                              "\r\n"
                              R"(<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                              R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
                              R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">)";

std::string slide(const std::string& body) {
    return std::string(slideHead) + "<p:cSld><p:spTree><p:sp><p:txBody><a:bodyPr/><a:p>" + body +
           "</a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

Bytes buildPackage() {
    return OOXMLTestSupport::PackageBuilder()
        .add(
            "[Content_Types].xml",
            R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" )"
            R"(ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>)")
        .add(
            "_rels/.rels",
            R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
            R"(Target="ppt/presentation.xml"/></Relationships>)")
        .add(
            "ppt/presentation.xml",
            R"(<?xml version="1.0"?><p:presentation xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"/>)")
        .add(
            "ppt/_rels/presentation.xml.rels",
            R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide" )"
            R"(Target="slides/slide1.xml"/><Relationship Id="rId3" )"
            R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide" )"
            R"(Target="/ppt/slides/slide2.xml"/></Relationships>)")
        .add("ppt/slides/slide1.xml",
             slide(R"(<a:r><a:rPr lang="en-US" altLang="en-GB" dirty="0"/><a:t>Hello &amp; welcome</a:t></a:r>)"
                   R"(<!-- <a:rPr lang="xx"/> --><a:endParaRPr lang='fr-FR'/>)"))
        .addStored("ppt/slides/slide2.xml",
                   slide("<a:r><a:rPr\n  lang = \"ja-JP\" b=\"1\"/><a:t>\xE6\x97\xA5\xE6\x9C\xAC</a:t></a:r>"
                         R"(<a:fld type="slidenum"><a:rPr lang="x&amp;y"/></a:fld>)"))
        .build();
}

std::vector<std::string> slidePaths(const ZipArchive& archive) {
    const auto packageRels = RelationshipSet::parse(archive.read(RelationshipSet::relsPath("")), "");
    const Relationship* office = packageRels.first("/officeDocument");
    EXPECT_TRUE(office);
    const std::string presentation = *packageRels.resolveTarget(*office);
    const auto presentationRels =
        RelationshipSet::parse(archive.read(RelationshipSet::relsPath(presentation)), presentation);
    std::vector<std::string> slides;
    for (const Relationship& relationship : presentationRels.relationships)
        if (relationship.type.ends_with("/slide")) slides.push_back(*presentationRels.resolveTarget(relationship));
    return slides;
}

std::vector<XMLAttributeSite> langSites(const Bytes& part, const std::string& path) {
    return XMLAttributeScanner::scan(part, {}, {"lang"}, path);
}

// The bytes outside the sites' value ranges, one piece per gap.
std::vector<Bytes> bytesAround(const Bytes& part, const std::vector<XMLAttributeSite>& sites) {
    std::vector<Bytes> pieces;
    std::int64_t from = 0;
    for (const auto& site : sites) {
        pieces.emplace_back(part.begin() + from, part.begin() + site.valueRange.lower);
        from = site.valueRange.upper;
    }
    pieces.emplace_back(part.begin() + from, part.end());
    return pieces;
}

void expectXMLLintAccepts(const Bytes& part, const std::string& name) {
    if (!toolAvailable("xmllint")) return;
    const TemporaryFolder folder;
    writeFile(folder / "part.xml", part);
    EXPECT_TRUE(runCommand("xmllint --noout " + quoted(folder / "part.xml"))) << name;
}

TEST(XMLPackageRoundTrip, PatchesEveryLangAttributeAndNothingElse) {
    const ZipArchive original(buildPackage());
    const auto slides = slidePaths(original);
    ASSERT_EQ(slides, (std::vector<std::string>{"ppt/slides/slide1.xml", "ppt/slides/slide2.xml"}));

    std::map<std::string, Bytes> replacing;
    for (const std::string& path : slides) {
        const Bytes part = original.read(path);
        std::vector<XMLPatch> patches;
        for (const auto& site : langSites(part, path))
            patches.push_back({site.valueRange, XMLAttributeScanner::escape("de-DE", site.quote)});
        ASSERT_EQ(patches.size(), 2u) << path;
        replacing[path] = XMLPatcher::apply(patches, part, path);
    }
    const ZipArchive rewritten(ZipWriter::write(original, replacing, {}));

    ASSERT_EQ(rewritten.entryOrder(), original.entryOrder());
    for (const std::string& name : rewritten.entryOrder()) {
        const Bytes before = original.read(name);
        const Bytes after = rewritten.read(name);
        Platform::XMLHandler ignoring;
        EXPECT_NO_THROW(Platform::parseXML(after, ignoring)) << name;
        expectXMLLintAccepts(after, name);
        if (!replacing.contains(name)) {
            EXPECT_EQ(after, before) << name;
            continue;
        }
        const auto oldSites = langSites(before, name);
        const auto newSites = langSites(after, name);
        ASSERT_EQ(newSites.size(), oldSites.size()) << name;
        for (const auto& site : newSites) EXPECT_EQ(site.value, "de-DE") << name;
        EXPECT_EQ(bytesAround(after, newSites), bytesAround(before, oldSites)) << name;
    }
}

}  // namespace
