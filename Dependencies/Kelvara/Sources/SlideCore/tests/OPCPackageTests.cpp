/*
 * Builds small packages in memory and checks what OPCPackage makes of them: part types,
 * presentation format, relationships, and the error raised when something is wrong. Tests start
 * from minimalDeck, swap one part's text through with, and pass the map to opened, which zips and
 * opens it. A failing input goes through openingError or slideErrorOf, which turn the thrown
 * SlideError into a value that can be compared, detail text included. The static functions
 * resolve, relationshipPart and uri are tested directly, without a package.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/OPCPackage.hpp>

#include "PackageFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

OPCPackage opened(const ZIPWriter::Parts& parts) {
    return OPCPackage(ZIPWriter::write(parts, true));
}

// The opened package is dropped at once, so this reports errors raised during opening and none
// that a later relationships call would raise.
std::optional<SlideError> openingError(const ZIPWriter::Parts& parts) {
    return slideErrorOf([&] { opened(parts); });
}

// Takes the map by value, so the caller's deck stays as it was. The part is replaced whole, or
// added if the name is new.
ZIPWriter::Parts with(ZIPWriter::Parts parts, const std::string& name, const std::string& text) {
    parts[name] = bytesOf(text);
    return parts;
}

TEST(OPCPackage, OpensADeckWithItsTablesAndRelationships) {
    const OPCPackage package = opened(minimalDeck());
    EXPECT_EQ(package.mainPart(), "ppt/presentation.xml");
    EXPECT_EQ(package.format(), PresentationFormat::pptx);
    EXPECT_EQ(package.type("ppt/presentation.xml"), presentationType);
    EXPECT_EQ(package.type("ppt/media/image1.png"), "image/png");
    EXPECT_EQ(package.type("ppt/media/IMAGE2.PNG"), "image/png") << "extensions compare lower-cased";
    // An extension with neither a Default nor an Override gives an empty result, not an error.
    EXPECT_EQ(package.type("ppt/media/movie.mp4"), std::nullopt);
    EXPECT_EQ(package.defaults().size(), 3u);

    const auto slide = package.relationships("ppt/slides/slide1.xml");
    // ASSERT stops the test here, since at() below would throw if an Id were absent.
    ASSERT_EQ(slide.size(), 2u);
    EXPECT_EQ(slide.at("rId1"),
              (Relationship{"rId1", "image", "../media/image1.png", CanonicalText("ppt/media/image1.png")}));
    EXPECT_TRUE(slide.at("rId2").isExternal());
    EXPECT_EQ(slide.at("rId2").target, "https://example.com/?a=1") << "external targets are not examined";
    // A part with no relationships part of its own has an empty set, unlike the package itself,
    // whose _rels/.rels must exist.
    EXPECT_TRUE(package.relationships("ppt/media/image1.png").empty());

    const std::vector<PackagePart> parts = package.parts();
    // ASSERT again: parts[6] would index past a shorter vector. The positions checked fit byte
    // order, where '[' (0x5B) sorts before '_' (0x5F) and lower-case letters.
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(parts[0].path, "[Content_Types].xml");
    EXPECT_EQ(parts[0].contentType, CanonicalText("application/xml"));
    EXPECT_EQ(parts[6].path, "ppt/slides/slide1.xml");
    EXPECT_EQ(parts[6].contentType,
              CanonicalText("application/vnd.openxmlformats-officedocument.presentationml.slide+xml"));
}

TEST(OPCPackage, StrictAndMacroPackagesAndTheirFormats) {
    const OPCPackage strict = opened(minimalDeck(presentationType, true));
    EXPECT_EQ(strict.format(), PresentationFormat::pptx);
    // The empty source stands for the package itself. Strict type URIs are cut to the same short
    // names as the others, so callers need not tell the two apart.
    EXPECT_EQ(strict.relationships("").at("rId1").type, "officeDocument");
    EXPECT_EQ(strict.relationships("ppt/slides/slide1.xml").at("rId1").type, "image");
    EXPECT_EQ(opened(minimalDeck(macroPresentationType)).format(), PresentationFormat::pptm);
    // Templates and slide shows read as presentations of the same macro kind.
    for (const auto& [mainType, format] : std::vector<std::pair<std::string, PresentationFormat>>{
             {templateType, PresentationFormat::pptx},
             {"application/vnd.ms-powerpoint.template.macroEnabled.main+xml", PresentationFormat::pptm},
             {"application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
              PresentationFormat::pptx},
             {"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml", PresentationFormat::pptm}}) {
        SCOPED_TRACE(mainType);
        EXPECT_EQ(opened(minimalDeck(mainType)).format(), format);
    }
    // The package is well formed, but its main part is a word-processing document, so the error is
    // an unknown format and not a corrupted package.
    EXPECT_EQ(
        openingError(minimalDeck("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")),
        SlideError::unknownFormat());

    // A main part typed only by the Default for "xml".
    ZIPWriter::Parts byDefault = minimalDeck();
    // The new table has no Override, so the main part gets its type from its "xml" extension. With
    // the png Default alone, further down, it has no type at all, and that is reported just like a
    // wrong type.
    byDefault["[Content_Types].xml"] = bytesOf(contentTypesXML(defaultEntry("xml", presentationType)));
    EXPECT_EQ(opened(byDefault).format(), PresentationFormat::pptx);
    byDefault["[Content_Types].xml"] = bytesOf(contentTypesXML(defaultEntry("png", "image/png")));
    EXPECT_EQ(openingError(byDefault), SlideError::unknownFormat());
}

TEST(OPCPackage, ContentTypeFaults) {
    // Puts the entries under test before a valid Override for the main part, so the main part
    // stays typed and the added entry is what opening objects to.
    const auto contentTypes = [](const std::string& entries) {
        return with(minimalDeck(), "[Content_Types].xml",
                    contentTypesXML(entries + overrideEntry("/ppt/presentation.xml", presentationType)));
    };
    const auto corrupted = [](const char* text) { return SlideError::corruptedPackage(text); };
    struct Case {
        std::string what;
        ZIPWriter::Parts parts;
        SlideError expected;
    };
    // Duplicates are found after names are normalised: "/ppt/a%20b.xml" decodes to the same part
    // as "/ppt/a b.xml", and "XML" lower-cases to "xml". "/../a.xml" fails while its path is
    // resolved, which is why it gives invalidRelationship, naming the content types part, where
    // the others give corruptedPackage.
    const std::vector<Case> cases = {
        {"another root", with(minimalDeck(), "[Content_Types].xml", "<Types/>"),
         corrupted("不正なコンテンツタイプのルート")},
        {"foreign entry", contentTypes(R"(<x:Default xmlns:x="urn:x" Extension="a" ContentType="b"/>)"),
         corrupted("不正なコンテンツタイプの名前空間")},
        {"PartName without slash", contentTypes(overrideEntry("ppt/a.xml", "t")),
         corrupted("不正なコンテンツタイプの項目")},
        {"Override without ContentType", contentTypes(R"(<Override PartName="/a.xml"/>)"),
         corrupted("不正なコンテンツタイプの項目")},
        {"unknown element", contentTypes(R"(<Other/>)"), corrupted("不正なコンテンツタイプの項目")},
        {"two Overrides for one part",
         contentTypes(overrideEntry("/ppt/a%20b.xml", "t") + overrideEntry("/ppt/a b.xml", "u")),
         corrupted("重複したコンテンツタイプのOverride")},
        {"XML and xml Defaults", contentTypes(defaultEntry("XML", "t") + defaultEntry("xml", "u")),
         corrupted("重複したコンテンツタイプのDefault")},
        {"Override escaping the package", contentTypes(overrideEntry("/../a.xml", "t")),
         SlideError::invalidRelationship("[Content_Types].xml", "パッケージの外を指す参照先")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openingError(c.parts), c.expected);
    }
    ZIPWriter::Parts missing = minimalDeck();
    missing.erase("[Content_Types].xml");
    EXPECT_EQ(openingError(missing), SlideError::missingPart("[Content_Types].xml"));

    // The same helper with a valid entry opens, and the type is found under the decoded name, with
    // a real space in place of %20.
    const OPCPackage spaced = opened(contentTypes(overrideEntry("/ppt/a%20b.xml", "text/spaced")));
    EXPECT_EQ(spaced.type("ppt/a b.xml"), "text/spaced");
}

TEST(OPCPackage, RelationshipFaults) {
    const std::string rType = std::string(NS::r) + "/";
    // This replaces the package relationships whole, so a case that needs a working officeDocument
    // entry must pass main along with its own.
    const auto packageRels = [&](const std::string& entries) {
        return with(minimalDeck(), "_rels/.rels", relationshipsXML(entries));
    };
    const auto slideRels = [&](const std::string& entries) {
        return with(minimalDeck(), "ppt/slides/_rels/slide1.xml.rels", relationshipsXML(entries));
    };
    const std::string main = relationshipEntry("rId1", officeDocumentType, "ppt/presentation.xml");
    const std::string slidePart = "ppt/slides/_rels/slide1.xml.rels";
    const auto invalid = [](const std::string& part, const char* detail) {
        return SlideError::invalidRelationship(part, detail);
    };
    struct Case {
        std::string what;
        ZIPWriter::Parts parts;
        // The part whose relationships are asked for after opening; empty for the package itself.
        std::string source;
        SlideError expected;
    };
    // Strict and ordinary officeDocument entries count together and external ones do not count, so
    // two, an external one and none give the same error. A malformed entry is blamed on the
    // relationships part, a target that escapes on the part it starts from: from ppt/slides, the
    // third ".." steps above the root. For the package itself that source is shown as _rels/.rels.
    const std::vector<Case> cases = {
        {"two officeDocument relationships",
         packageRels(main + relationshipEntry("rId2", strictOfficeDocumentType, "ppt/presentation.xml")), "",
         SlideError::corruptedPackage("パッケージ内を指すofficeDocument参照が一つではありません")},
        {"only an external officeDocument",
         packageRels(relationshipEntry("rId1", officeDocumentType, "https://example.com/p.xml", "External")), "",
         SlideError::corruptedPackage("パッケージ内を指すofficeDocument参照が一つではありません")},
        {"no officeDocument", packageRels(""), "",
         SlideError::corruptedPackage("パッケージ内を指すofficeDocument参照が一つではありません")},
        {"another root", with(minimalDeck(), "_rels/.rels", "<Relationships/>"), "",
         invalid("_rels/.rels", "不正なRelationshipsのルート")},
        {"a foreign element among valid ones",
         slideRels(relationshipEntry("rId1", rType + "image", "../media/image1.png") + "<Other/>"),
         "ppt/slides/slide1.xml", invalid(slidePart, "不正または重複したRelationship")},
        {"empty Id", slideRels(relationshipEntry("", rType + "image", "../media/image1.png")), "ppt/slides/slide1.xml",
         invalid(slidePart, "不正または重複したRelationship")},
        {"empty Target", slideRels(relationshipEntry("rId1", rType + "image", "")), "ppt/slides/slide1.xml",
         invalid(slidePart, "不正または重複したRelationship")},
        {"repeated Id",
         slideRels(relationshipEntry("rId1", rType + "image", "../media/image1.png") +
                   relationshipEntry("rId1", rType + "image", "../media/image1.png")),
         "ppt/slides/slide1.xml", invalid(slidePart, "不正または重複したRelationship")},
        {"lower-case external", slideRels(relationshipEntry("rId1", rType + "hyperlink", "https://x", "external")),
         "ppt/slides/slide1.xml", invalid(slidePart, "不正なTargetMode")},
        {"package target above the root", packageRels(main + relationshipEntry("rId2", rType + "custom", "../x.xml")),
         "", invalid("_rels/.rels", "パッケージの外を指す参照先")},
        {"target three levels up", slideRels(relationshipEntry("rId1", rType + "image", "../../../image1.png")),
         "ppt/slides/slide1.xml", invalid("ppt/slides/slide1.xml", "パッケージの外を指す参照先")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening and reading share one lambda, so a case passes whichever of the two steps raises
        // the error.
        EXPECT_EQ(slideErrorOf([&] { opened(c.parts).relationships(c.source); }), c.expected);
    }
    ZIPWriter::Parts noRels = minimalDeck();
    noRels.erase("_rels/.rels");
    EXPECT_EQ(openingError(noRels), SlideError::missingPart("_rels/.rels"));
}

TEST(OPCPackage, KeepsInternalTargetsThatAreAbsentOrNameNoPart) {
    const std::string rType = std::string(NS::r) + "/";
    const OPCPackage package =
        opened(with(minimalDeck(), "ppt/slides/_rels/slide1.xml.rels",
                    relationshipsXML(relationshipEntry("rId1", rType + "image", "../media/image9.png") +
                                     relationshipEntry("rId2", rType + "hyperlink", "#_ftn1") +
                                     relationshipEntry("rId3", rType + "hyperlink", "../media/") +
                                     relationshipEntry("rId4", rType + "slide", "slide2.xml#_ftn1"))));
    const auto rels = package.relationships("ppt/slides/slide1.xml");
    EXPECT_EQ(rels.at("rId1"),
              (Relationship{"rId1", "image", "../media/image9.png", CanonicalText("ppt/media/image9.png")}))
        << "whoever reads the part meets its absence";
    // "#_ftn1" is a bare fragment and "../media/" ends at a folder. Neither raises an error: path
    // stays empty and namesNoPart is set.
    for (const char* id : {"rId2", "rId3"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(rels.at(id).path, std::nullopt);
        EXPECT_TRUE(rels.at(id).namesNoPart);
    }
    // The fragment is dropped and the rest resolved, so this one does name a part.
    EXPECT_EQ(rels.at("rId4").path, CanonicalText("ppt/slides/slide2.xml"));
    EXPECT_FALSE(rels.at("rId4").namesNoPart);
}

TEST(OPCPackage, ResolvesTargets) {
    struct Case {
        std::string target;
        std::string expected;  // a path, or the detail of the failure
    };
    // Relative targets start from the folder of the source, ppt/slides, and a leading slash starts
    // from the root. "." and empty segments vanish. "../.." ends exactly at the root with no name
    // left, an empty part URI, while one more ".." leaves the package. An escape can be complete
    // and still be refused: %3F hides a "?", %FF is not UTF-8 and %00 is a NUL.
    const std::vector<Case> cases = {
        {"../media/image1.png", "ppt/media/image1.png"},
        {"/ppt/a.xml", "ppt/a.xml"},
        {"slide2.xml#fragment", "ppt/slides/slide2.xml"},
        {"./sub//x.xml", "ppt/slides/sub/x.xml"},
        {"caf%C3%A9%20menu.xml", "ppt/slides/caf\u00E9 menu.xml"},
        {"../../../image1.png", "パッケージの外を指す参照先"},
        {"http://example.com/a.xml", "不正な内部URI"},
        {"a.xml?query", "不正な内部URI"},
        {"a\\b.xml", "不正な内部URI"},
        {"a%3Fb.xml", "不正なURIエスケープ"},
        {"a%2", "不正なURIエスケープ"},
        {"a%FF.xml", "不正なURIエスケープ"},
        {"a%00.xml", "不正なURIエスケープ"},
        {"../..", "空のパーツURI"},
        {"/", "空のパーツURI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto error = slideErrorOf([&] { OPCPackage::resolve(c.target, "ppt/slides/slide1.xml"); });
        // The outcome picks the comparison. A target that resolves when it should fail has its
        // path compared with the failure detail, and the reverse, so both mistakes show up.
        if (error) {
            EXPECT_EQ(*error, SlideError::invalidRelationship("ppt/slides/slide1.xml", c.expected));
        } else {
            EXPECT_EQ(OPCPackage::resolve(c.target, "ppt/slides/slide1.xml"), c.expected);
        }
    }
    // With an empty source the target is taken from the package root.
    EXPECT_EQ(OPCPackage::resolve("ppt/presentation.xml", ""), "ppt/presentation.xml");
}

TEST(OPCPackage, RelationshipPartsAndURIs) {
    // The name is split at its last slash, "_rels/" goes between the halves and ".rels" at the
    // end. An empty name leaves just those two pieces.
    EXPECT_EQ(OPCPackage::relationshipPart(""), "_rels/.rels");
    EXPECT_EQ(OPCPackage::relationshipPart("ppt/slides/slide3.xml"), "ppt/slides/_rels/slide3.xml.rels");
    EXPECT_EQ(OPCPackage::relationshipPart("a.xml"), "_rels/a.xml.rels");
    EXPECT_EQ(OPCPackage::uri("ppt/slides/slide1.xml"), "ppt/slides/slide1.xml");
    EXPECT_EQ(OPCPackage::uri("ppt/media/my caf\u00E9~_-.png"), "ppt/media/my%20caf%C3%A9~_-.png");
    // A literal "%" has to be escaped too: left bare, "% o" would be read back as a broken escape.
    EXPECT_EQ(OPCPackage::resolve(OPCPackage::uri("ppt/media/50% off.png"), ""), "ppt/media/50% off.png");
}

}  // namespace
}  // namespace SlideCore
