#include "AdapterTestHelpers.hpp"

#include <OOXMLCore/OOXMLError.hpp>
#include <PPTXAdapter/OfficeAssetValidator.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using OOXMLCore::OOXMLError;
using OOXMLCore::ZipArchive;
using OOXMLTestSupport::EntrySpec;
using PPTXAdapter::OfficeAssetValidator;

namespace {

PresentationBuilder presentationTemplate() {
    PresentationBuilder deck;
    deck.mainContentType = PresentationTestSupport::templateMainType;
    deck.slides.push_back({});
    return deck;
}

// Counts every entry read. Only the two structural parts are really inflated; the rest read as
// empty, so packages that declare huge entries can pass without anyone allocating them.
struct CountingReader {
    int reads = 0;

    OfficeAssetValidator::EntryReader reader() {
        return [this](const ZipArchive& archive, const std::string& name) {
            ++reads;
            if (name == "[Content_Types].xml" || name == "_rels/.rels") return archive.read(name);
            return ZipArchive::Bytes{};
        };
    }
};

EntrySpec declaredEntry(std::string name, std::int64_t declaredSize) {
    EntrySpec entry{.name = std::move(name), .content = {'x'}, .method = 0};
    entry.uncompressedSize = static_cast<std::uint32_t>(declaredSize);
    return entry;
}

std::int64_t declaredTotal(const ZipArchive& archive) {
    std::int64_t total = 0;
    for (const auto& [name, entry] : archive.entries()) total += entry.uncompressedSize;
    return total;
}

}  // namespace

TEST(OfficeAssetValidator, AcceptsTemplatesOfTheirOwnKind) {
    EXPECT_EQ(OfficeAssetValidator::extensions(),
              (std::set<std::string>{"potx", "potm", "dotx", "dotm", "xltx", "xltm", "thmx"}));

    auto withFolder = presentationTemplate().packageBuilder();
    EntrySpec folder{.name = "ppt/media/", .content = {}, .method = 0};
    folder.localSignature = 0;  // a folder entry is never read
    withFolder.add(folder);
    for (const Bytes& bytes : {presentationTemplate().build(), withFolder.build()}) {
        EXPECT_NO_THROW(OfficeAssetValidator::validate(bytes, "potx"));
        EXPECT_NO_THROW(OfficeAssetValidator::validate(bytes, "POTX"));
    }
}

TEST(OfficeAssetValidator, RefusesContentThatDoesNotMatch) {
    const std::string mismatch = "file extension does not match its Office content";
    auto deckWith = [](auto change) {
        PresentationBuilder deck = presentationTemplate();
        change(deck);
        return deck.build();
    };
    auto typesWith = [](const std::string& overrides) {
        return "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" + overrides +
               "</Types>";
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::string extension;
        std::string detail;
    };
    const Case cases[] = {
        {"a presentation extension", presentationTemplate().build(), "pptx", "unsupported template extension"},
        {"not even a package", {'x'}, "ppsx", "unsupported template extension"},
        {"a presentation template as potm", deckWith([](auto&) {}), "potm", mismatch},
        {"a word-processing document as potx", deckWith([](auto& d) {
             d.mainPartPath = "word/document.xml";
             d.mainContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
         }),
         "potx", mismatch},
        {"main part declared a presentation",
         deckWith([](auto& d) { d.mainContentType = PresentationTestSupport::presentationMainType; }), "potx",
         mismatch},
        {"only defaults", deckWith([&](auto& d) {
             d.overrides["[Content_Types].xml"] =
                 typesWith("<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
         }),
         "potx", mismatch},
        {"override name in another case", deckWith([&](auto& d) {
             d.overrides["[Content_Types].xml"] =
                 typesWith(std::string("<Override PartName=\"/PPT/presentation.xml\" ContentType=\"") +
                           PresentationTestSupport::templateMainType + "\"/>");
         }),
         "potx", mismatch},
        {"override in no namespace", deckWith([&](auto& d) {
             d.overrides["[Content_Types].xml"] =
                 std::string("<Types><Override PartName=\"/ppt/presentation.xml\" ContentType=\"") +
                 PresentationTestSupport::templateMainType + "\"/></Types>";
         }),
         "potx", mismatch},
        {"malformed content types", deckWith([](auto& d) { d.overrides["[Content_Types].xml"] = "<Types"; }), "potx",
         "invalid content types"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(themeErrorOf([&] { OfficeAssetValidator::validate(c.bytes, c.extension); }),
                  PresentationThemeError::invalidPackage(c.detail));
    }
}

TEST(OfficeAssetValidator, LetsPackageErrorsThroughUnchanged) {
    PresentationBuilder noTypes = presentationTemplate();
    noTypes.removed.insert("[Content_Types].xml");
    auto damaged = presentationTemplate().packageBuilder();
    damaged.add("unreferenced.bin", "data");
    damaged.entries().back().crc = 1;

    auto thrown = [](const Bytes& bytes) -> std::optional<OOXMLError> {
        try {
            OfficeAssetValidator::validate(bytes, "potx");
        } catch (const OOXMLError& error) {
            return error;
        }
        return std::nullopt;
    };
    EXPECT_EQ(thrown(noTypes.build()), OOXMLError::missingEntry("[Content_Types].xml"));
    EXPECT_EQ(thrown(damaged.build()), OOXMLError::crcMismatch("unreferenced.bin"));
    const auto notZip = thrown({'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
    ASSERT_TRUE(notZip);
    EXPECT_EQ(notZip->kind(), OOXMLError::Kind::corruptedContainer);
}

TEST(OfficeAssetValidator, JudgesLimitsFromTheCentralDirectoryAlone) {
    const auto base = presentationTemplate().packageBuilder();
    const ZipArchive baseArchive(base.build());
    const auto baseCount = static_cast<int>(baseArchive.entryOrder().size());
    const std::int64_t baseTotal = declaredTotal(baseArchive);
    const std::int64_t mib128 = OfficeAssetValidator::maxEntryBytes;

    auto withEntries = [&](int totalCount) {
        auto package = base;
        for (int i = baseCount; i < totalCount; ++i)
            package.add(EntrySpec{.name = "filler/" + std::to_string(i), .content = {}, .method = 0});
        return package.build();
    };
    auto withDeclared = [&](std::vector<std::int64_t> sizes) {
        auto package = base;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            package.add(declaredEntry("ppt/embeddings/big" + std::to_string(i) + ".bin", sizes[i]));
        return package.build();
    };
    auto withDuplicate = [&] {
        auto package = base;
        package.add("ppt/slides/slide1.xml", "<p:sld/>");
        return package.build();
    };
    const std::int64_t lastShare = mib128 - baseTotal;  // four entries bringing the total to exactly 512 MiB

    struct Case {
        const char* what;
        Bytes bytes;
        bool passes;
    };
    const Case cases[] = {
        {"20000 entries", withEntries(20000), true},
        {"20001 entries", withEntries(20001), false},
        {"an entry of exactly 128 MiB", withDeclared({mib128}), true},
        {"an entry of 128 MiB and one byte", withDeclared({mib128 + 1}), false},
        {"exactly 512 MiB in all", withDeclared({mib128, mib128, mib128, lastShare}), true},
        {"512 MiB and one byte in all", withDeclared({mib128, mib128, mib128, lastShare + 1}), false},
        {"a name listed twice", withDuplicate(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountingReader counter;
        const auto error = themeErrorOf([&] { OfficeAssetValidator::validate(c.bytes, "potx", counter.reader()); });
        if (c.passes) {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_GT(counter.reads, 0);
        } else {
            EXPECT_EQ(error, PresentationThemeError::invalidPackage("template exceeds library limits"));
            EXPECT_EQ(counter.reads, 0) << "nothing is inflated before the limits are judged";
        }
    }
}
