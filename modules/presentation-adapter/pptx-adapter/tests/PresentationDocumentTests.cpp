#include "AdapterTestHelpers.hpp"

#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/ZipArchive.hpp>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace AdapterTests;
using PPTXAdapter::PresentationDocument;
using ErrorKind = PresentationThemeError::Kind;

namespace {

const std::string officeDocumentType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

std::string packageRels(const std::string& target, bool external = false) {
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           officeDocumentType + "\" Target=\"" + target + "\"" + (external ? " TargetMode=\"External\"" : "") +
           "/></Relationships>";
}

Bytes compoundFile(bool encrypted) {
    Bytes bytes = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    bytes.resize(512, 0);
    if (encrypted) {
        for (char c : std::string("EncryptedPackage")) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            bytes.push_back(0);
        }
    }
    return bytes;
}

std::string zipReaderDetail(const Bytes& bytes) {
    try {
        OOXMLCore::ZipArchive archive{Bytes(bytes)};
    } catch (const OOXMLCore::OOXMLError& error) {
        return error.detail();
    }
    return "the reader accepted the bytes";
}

Bytes deckWith(const std::function<void(PresentationBuilder&)>& change) {
    PresentationBuilder deck;
    change(deck);
    return deck.build();
}

}  // namespace

TEST(PresentationDocumentOpen, OpensAValidDeckFromAFile) {
    PresentationBuilder deck;
    deck.slides.push_back({});
    const auto folder = std::filesystem::temp_directory_path() / ("adapter-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = deck.writeTo(folder / "deck.pptx");

    const PresentationDocument document = PresentationDocument::open(path);
    EXPECT_EQ(document.url(), path);
    EXPECT_EQ(document.presentationPartPath(), "ppt/presentation.xml");
    EXPECT_TRUE(document.archive().contains("ppt/slides/slide1.xml"));

    const PresentationDocument copy = document;  // copies share the bytes
    EXPECT_EQ(copy.archive().source().get(), document.archive().source().get());

    const auto missing = themeErrorOf([&] { PresentationDocument::open(folder / "absent.pptx"); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, PresentationThemeError::invalidPackage("cannot read absent.pptx: No such file or directory"));

    // A folder given with a trailing separator is still named by its last component.
    const auto folderError = themeErrorOf([&] { PresentationDocument::open(folder / ""); });
    ASSERT_TRUE(folderError);
    EXPECT_EQ(*folderError,
              PresentationThemeError::invalidPackage("cannot read " + folder.filename().string() + ": Is a directory"));
    std::filesystem::remove_all(folder);
}

TEST(PresentationDocumentOpen, RefusesWhatIsNoPresentationPackage) {
    const Bytes text =
        PresentationTestSupport::Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', ' ', 'i', 'n', ' ', 'a', ' ', 'f',
                                       'i', 'l', 'e', ' ', 'n', 'a', 'm', 'e', 'd', ' ', '.', 'p', 'p', 't', 'x'};
    const Bytes tiny = {'P', 'K'};
    // An end record's signature far inside text: the search of a file read in place, a piece at
    // a time, must find it where two pieces meet.
    Bytes buried(std::size_t{3} << 20, 'a');
    const std::string endSignature("PK\x05\x06", 4);
    std::copy(endSignature.begin(), endSignature.end(), buried.begin() + (std::ptrdiff_t{1} << 20) - 2);
    const auto notZip = PresentationThemeError::unsupportedFormat(
        "it is not a ZIP package, which every .pptx, .pptm, .potx and .potm file is");
    struct Case {
        const char* what;
        Bytes bytes;
        PresentationThemeError expected;
    };
    const Case cases[] = {
        {"legacy compound file", compoundFile(false), PresentationThemeError::legacyBinaryPresentation()},
        {"encrypted package", compoundFile(true), PresentationThemeError::encryptedPresentation()},
        // Bytes that show no ZIP structure at all are no damaged presentation, and are told so.
        {"text named .pptx", text, notZip},
        {"a web page", bytesOf("<!DOCTYPE html><html><body>Sign in</body></html>"), notZip},
        {"shorter than a signature", tiny, PresentationThemeError::invalidPackage(zipReaderDetail(tiny))},
        {"an end record's signature inside text", buried,
         PresentationThemeError::invalidPackage(zipReaderDetail(buried))},
        {"no content types", deckWith([](auto& d) { d.removed.insert("[Content_Types].xml"); }),
         PresentationThemeError::invalidPackage("[Content_Types].xml not found — not an OOXML package")},
        {"no content types nor package rels", deckWith([](auto& d) {
             d.removed = {"[Content_Types].xml", "_rels/.rels"};
         }),
         PresentationThemeError::invalidPackage("[Content_Types].xml not found — not an OOXML package")},
        {"no package rels", deckWith([](auto& d) { d.removed.insert("_rels/.rels"); }),
         PresentationThemeError::invalidPackage("_rels/.rels not found")},
        {"malformed package rels", deckWith([](auto& d) { d.overrides["_rels/.rels"] = "<Relationships"; }),
         PresentationThemeError::malformedXML("_rels/.rels", "")},
        {"external officeDocument only",
         deckWith([](auto& d) { d.overrides["_rels/.rels"] = packageRels("ppt/presentation.xml", true); }),
         PresentationThemeError::invalidPackage("officeDocument relationship not found")},
        {"dangling officeDocument", deckWith([](auto& d) { d.overrides["_rels/.rels"] = packageRels("ppt/gone.xml"); }),
         PresentationThemeError::invalidPackage("officeDocument relationship not found")},
        {"main part in an upper-case folder", deckWith([](auto& d) { d.mainPartPath = "PPT/presentation.xml"; }),
         PresentationThemeError::unsupportedFormat(
             "officeDocument part is PPT/presentation.xml — not a PowerPoint package")},
        {"word-processing document", deckWith([](auto& d) {
             d.mainPartPath = "word/document.xml";
             d.mainContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
         }),
         PresentationThemeError::unsupportedFormat(
             "officeDocument part is word/document.xml — not a PowerPoint package")},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("adapter-refuse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto error = themeErrorOf([&] { openBytes(c.bytes); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.expected.kind()) << error->description();
        EXPECT_EQ(error->part(), c.expected.part());
        if (c.expected.kind() != ErrorKind::malformedXML)  // the parser's own wording is not ours
            EXPECT_EQ(error->detail(), c.expected.detail());
        else
            EXPECT_FALSE(error->detail().empty());

        // The same file saved a while ago is read in place, and refused alike.
        const auto path = folder / "deck.pptx";
        Platform::writeFileAtomically(path, c.bytes, Platform::Durability::unsynced);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        EXPECT_EQ(themeErrorOf([&] { PresentationDocument::open(path); }), error);
    }
    std::filesystem::remove_all(folder);
}

TEST(PresentationDocumentParts, ReadFailuresBecomePackageErrors) {
    PresentationBuilder deck;
    deck.slides.push_back({});
    auto package = deck.packageBuilder();
    for (auto& entry : package.entries()) {
        if (entry.name == "ppt/slides/slide1.xml") entry.crc = 0x12345678;
        if (entry.name == "ppt/slideLayouts/slideLayout1.xml")  // declares more than the per-part cap
            entry.uncompressedSize = static_cast<std::uint32_t>(OOXMLCore::ZipArchive::defaultMaxEntryBytes + 1);
    }
    const PresentationDocument document = openBytes(package.build());

    EXPECT_EQ(themeErrorOf([&] { document.readPart("ppt/none.xml"); }),
              PresentationThemeError::invalidPackage("missing part ppt/none.xml"));
    EXPECT_EQ(themeErrorOf([&] { document.readPart("ppt/slides/slide1.xml"); }),
              PresentationThemeError::invalidPackage("corrupt entry (CRC mismatch): ppt/slides/slide1.xml"));
    const auto tooLarge = themeErrorOf([&] { document.readPart("ppt/slideLayouts/slideLayout1.xml"); });
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->kind(), ErrorKind::invalidPackage);
    EXPECT_NE(tooLarge->detail().find("ppt/slideLayouts/slideLayout1.xml"), std::string::npos) << tooLarge->detail();
    EXPECT_NE(tooLarge->detail().find("too large"), std::string::npos) << tooLarge->detail();
}

TEST(PresentationDocumentParts, RelationshipsOfPartsAndOfThePackage) {
    PresentationBuilder deck;
    deck.slides.push_back({});
    deck.overrides["ppt/slideLayouts/_rels/slideLayout2.xml.rels"] = "<Relationships><Relationship";
    const PresentationDocument document = openDeck(deck);

    const auto package = document.relationships("");
    EXPECT_EQ(package.sourcePartPath, "");
    ASSERT_NE(package.first("/officeDocument"), nullptr);

    EXPECT_EQ(document.relationshipsIfPresent("ppt/presProps.xml"), std::nullopt);
    EXPECT_EQ(themeErrorOf([&] { document.relationships("ppt/presProps.xml"); }),
              PresentationThemeError::invalidPackage("ppt/_rels/presProps.xml.rels not found"));
    // Relationship parts are read once per document and shared by its copies; a failure is not
    // kept as an absence, so every call (on any copy) fails alike.
    const PresentationDocument copy = document;
    for (const PresentationDocument* reader : {&document, &copy, &document}) {
        const auto malformed =
            themeErrorOf([&] { reader->relationshipsIfPresent("ppt/slideLayouts/slideLayout2.xml"); });
        ASSERT_TRUE(malformed);
        EXPECT_EQ(malformed->kind(), ErrorKind::malformedXML);
        EXPECT_EQ(malformed->part(), "ppt/slideLayouts/_rels/slideLayout2.xml.rels");
    }
    EXPECT_EQ(copy.relationships(""), package);
    EXPECT_EQ(copy.relationshipsIfPresent("ppt/presProps.xml"), std::nullopt);
}

TEST(PresentationDocumentParts, RelationshipIDsByLocalName) {
    const std::string xml =
        "<p:presentation xmlns:p=\"p\" xmlns:r=\"r\" xmlns:x=\"x\"><p:sldIdLst>"
        "<p:sldId id=\"256\" r:id=\"rId3\"/>"
        "<sldId x:id=\"rId4\"/>"                  // unprefixed, any ":id"
        "<p:sldId x:id=\"rId9\" r:id=\"rId5\"/>"  // r:id wins
        "<p:sldId id=\"259\"/>"                   // skipped
        "<p:sldIdX r:id=\"rId6\"/>"
        "</p:sldIdLst><other><p:sldId r:id=\"rId3\"/></other></p:presentation>";
    const Bytes bytes(xml.begin(), xml.end());
    EXPECT_EQ(PresentationDocument::relationshipIDs(bytes, "ppt/presentation.xml", "sldId"),
              (std::vector<std::string>{"rId3", "rId4", "rId5", "rId3"}));

    const std::string broken = "<p:presentation><p:sldId r:id=\"rId1\">";
    const auto error = themeErrorOf([&] {
        PresentationDocument::relationshipIDs(Bytes(broken.begin(), broken.end()), "ppt/presentation.xml", "sldId");
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ErrorKind::malformedXML);
    EXPECT_EQ(error->part(), "ppt/presentation.xml");
    EXPECT_FALSE(error->detail().empty());

    // The document's own lists, parsed once and shared by copies, give what the parse of the part
    // gives, and a broken part fails every call alike.
    PresentationBuilder deck;
    deck.overrides["ppt/presentation.xml"] = xml;
    const PresentationDocument document = openDeck(deck);
    const PresentationDocument copy = document;
    for (const char* list : {"sldId", "sldMasterId", "notesMasterId", "sldIdX"}) {
        SCOPED_TRACE(list);
        const auto expected = PresentationDocument::relationshipIDs(bytes, "ppt/presentation.xml", list);
        EXPECT_EQ(document.presentationListIDs(list), expected);
        EXPECT_EQ(copy.presentationListIDs(list), expected);
    }
    deck.overrides["ppt/presentation.xml"] = broken;
    const PresentationDocument brokenDocument = openDeck(deck);
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(themeErrorOf([&] { brokenDocument.presentationListIDs("sldId"); }), error);
}

// Lists no package could hold are refused with their count before any work grows with them; a
// list at the limit is read.
TEST(PresentationDocumentParts, ListsLongerThanAnyPackageHoldsAreRefused) {
    auto ids = [](std::size_t count) {
        std::string xml = "<p:presentation xmlns:p=\"p\" xmlns:r=\"r\"><p:sldMasterIdLst>";
        for (std::size_t i = 0; i < count; ++i) xml += "<p:sldMasterId r:id=\"rId1\"/>";
        return bytesOf(xml + "</p:sldMasterIdLst></p:presentation>");
    };
    EXPECT_EQ(PresentationDocument::relationshipIDs(ids(65'535), "ppt/presentation.xml", "sldMasterId").size(),
              65'535u);
    EXPECT_EQ(
        themeErrorOf([&] { PresentationDocument::relationshipIDs(ids(65'536), "ppt/p.xml", "sldMasterId"); }),
        PresentationThemeError::invalidPackage("ppt/p.xml lists 65536 slide masters; Tavolin reads at most 65535"));

    // The presentation part's lists are parsed together, yet each list keeps its own limit.
    PresentationBuilder longList;
    const Bytes longMasterList = ids(65'536);
    longList.overrides["ppt/presentation.xml"] = std::string(longMasterList.begin(), longMasterList.end());
    const PresentationDocument listed = openDeck(longList);
    EXPECT_EQ(listed.presentationListIDs("sldId"), std::vector<std::string>{});
    EXPECT_EQ(themeErrorOf([&] { listed.presentationListIDs("sldMasterId"); }),
              PresentationThemeError::invalidPackage(
                  "ppt/presentation.xml lists 65536 slide masters; Tavolin reads at most 65535"));

    PresentationBuilder deck;
    std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < 65'536; ++i)
        rels += "<Relationship Id=\"rId" + std::to_string(i) + "\" Type=\"t\" Target=\"x.xml\"/>";
    deck.overrides["ppt/slides/_rels/slide9.xml.rels"] = rels + "</Relationships>";
    EXPECT_EQ(themeErrorOf([&] { openDeck(deck).relationshipsIfPresent("ppt/slides/slide9.xml"); }),
              PresentationThemeError::invalidPackage(
                  "ppt/slides/_rels/slide9.xml.rels lists 65536 relationships; Tavolin reads at most 65535"));
}
