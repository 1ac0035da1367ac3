/*
 * Feeds whole files, built in memory, to detectPresentationFormat and checks the format or the
 * exact error that comes back. Helpers vary a minimal deck or assemble an archive entry by entry,
 * so that a sample differs from a plain deck in the feature under test. One test lists what must
 * be recognised and the other what must be refused. Together they fix the precedence between the
 * leading bytes, the "mimetype" entry and the declared content type.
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

const std::string odpMimeType = "application/vnd.oasis.opendocument.presentation";

// Shaped as an office suite's export writes it: docProps, an application/xml
// Default with every part overridden, and targets written from the root.
ZIPWriter::Parts suiteExport() {
    ZIPWriter::Parts parts = minimalDeck();
    // The xml Default says just application/xml, so the presentation's real type can be learned
    // from its Override alone.
    parts["[Content_Types].xml"] = bytesOf(contentTypesXML(
        defaultEntry("xml", "application/xml") +
        defaultEntry("rels", "application/vnd.openxmlformats-package.relationships+xml") +
        defaultEntry("png", "image/png") + overrideEntry("/ppt/presentation.xml", presentationType) +
        overrideEntry("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml") +
        overrideEntry("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml") +
        overrideEntry("/ppt/slides/slide1.xml",
                      "application/vnd.openxmlformats-officedocument.presentationml.slide+xml")));
    // The officeDocument relationship comes third, so code that took the first relationship would
    // land on docProps/core.xml.
    parts["_rels/.rels"] = bytesOf(relationshipsXML(
        relationshipEntry("rId1", std::string(NS::rels) + "/metadata/core-properties", "docProps/core.xml") +
        relationshipEntry("rId2", std::string(NS::r) + "/extended-properties", "docProps/app.xml") +
        relationshipEntry("rId3", officeDocumentType, "ppt/presentation.xml")));
    parts["docProps/core.xml"] = bytesOf(R"(<cp:coreProperties xmlns:cp=")" + std::string(NS::core) + R"("/>)");
    parts["docProps/app.xml"] = bytesOf("<Properties/>");
    return parts;
}

ZIPWriter::Parts macroDeck() {
    ZIPWriter::Parts parts = minimalDeck(macroPresentationType);
    // The first eight bytes are the compound-file signature. At the start of a whole file they
    // cause a refusal, as the refusal test shows, but here they sit inside a part and must not
    // matter.
    parts["ppt/vbaProject.bin"] = Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 1};
    return parts;
}

// An OpenDocument presentation: "mimetype" stored first, then the manifest and content.
Bytes odp(bool withContentTypes) {
    FixtureArchive archive;
    FixtureEntry mimeType;
    mimeType.name = "mimetype";
    mimeType.content = bytesOf(odpMimeType);
    // ZIP method 0 stores the bytes uncompressed, so the media type is readable as plain text near
    // the start of the archive, as OpenDocument asks.
    mimeType.method = 0;
    archive.entries.push_back(mimeType);
    for (const char* name : {"content.xml", "META-INF/manifest.xml"}) {
        FixtureEntry part;
        part.name = name;
        part.content = bytesOf("<office:document-content/>");
        archive.entries.push_back(part);
    }
    if (withContentTypes) {
        FixtureEntry types;
        types.name = "[Content_Types].xml";
        // Unparsable on purpose: the "mimetype" entry has to settle the format before this part
        // can cause an error.
        types.content = bytesOf("not even XML");
        archive.entries.push_back(types);
    }
    return build(archive);
}

TEST(FormatDetection, RecognisesEachFormat) {
    struct Case {
        std::string what;
        Bytes bytes;
        PresentationFormat format;
    };
    // The declared type of the main part decides between pptx and pptm. The macro-enabled slide
    // show has no vbaProject.bin and still counts as pptm, while a template and a Strict deck both
    // count as pptx.
    const std::vector<Case> cases = {
        {"suite export", ZIPWriter::write(suiteExport(), true), PresentationFormat::pptx},
        {"Strict deck", ZIPWriter::write(minimalDeck(presentationType, true), true), PresentationFormat::pptx},
        {"hand-made pptm", ZIPWriter::write(macroDeck(), false), PresentationFormat::pptm},
        {"odp", odp(false), PresentationFormat::odp},
        {"odp that also holds content types", odp(true), PresentationFormat::odp},
        {"template", ZIPWriter::write(minimalDeck(templateType), true), PresentationFormat::pptx},
        {"macro-enabled slide show",
         ZIPWriter::write(minimalDeck("application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml"), true),
         PresentationFormat::pptm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each sample has to be recognised from its bytes alone, since no file name or extension
        // is passed in.
        EXPECT_EQ(detectPresentationFormat(c.bytes), c.format);
    }
}

TEST(FormatDetection, RefusesWhatIsNoPresentation) {
    Bytes legacy{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // 512 bytes is the size of a compound file's header, so the sample is more than a bare
    // signature.
    legacy.resize(512, 0);
    Bytes legacyWithZipTail = legacy;
    const Bytes zipTail = ZIPWriter::write(minimalDeck(), false);
    // ZIP readers locate the archive from its end record, so this file could be opened as a ZIP
    // too. The signature at the front has to win.
    legacyWithZipTail.insert(legacyWithZipTail.end(), zipTail.begin(), zipTail.end());
    FixtureArchive wrongMime;
    FixtureEntry mimeType;
    mimeType.name = "mimetype";
    mimeType.content = bytesOf("application/vnd.oasis.opendocument.text");
    // The entry has the right name but announces a text document, so the value must be compared
    // and not just the entry's presence.
    wrongMime.entries.push_back(mimeType);

    struct Case {
        std::string what;
        Bytes bytes;
        SlideError expected;
    };
    // Three outcomes are kept apart: a compound file is an unsupported container, data that opens
    // or reads well but is no presentation is an unknown format, and data that begins like a ZIP
    // but lacks an end record is a corrupted package. Empty input belongs to the unknown formats
    // and is no special error.
    const std::vector<Case> cases = {
        {"legacy .ppt", legacy, SlideError::unsupportedContainer("OLE: 旧PPTまたは暗号化Office")},
        {"compound file, whatever follows", legacyWithZipTail,
         SlideError::unsupportedContainer("OLE: 旧PPTまたは暗号化Office")},
        {"word-processing document",
         ZIPWriter::write(
             minimalDeck("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"), true),
         SlideError::unknownFormat()},
        {"text file", bytesOf("Quarterly review\n"), SlideError::unknownFormat()},
        {"empty file", {}, SlideError::unknownFormat()},
        {"ZIP with neither entry", ZIPWriter::write({{"word/document.xml", bytesOf("<w/>")}}, true),
         SlideError::unknownFormat()},
        {"OpenDocument text", build(wrongMime), SlideError::unknownFormat()},
        {"broken ZIP", bytesOf("PK\x03\x04 and nothing else"),
         SlideError::corruptedPackage("ZIP終端レコードがありません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing the whole error checks its message as well as its kind, so a case cannot pass
        // by failing for a different reason.
        EXPECT_EQ(slideErrorOf([&] { detectPresentationFormat(c.bytes); }), c.expected);
    }
}

}  // namespace
}  // namespace SlideCore
