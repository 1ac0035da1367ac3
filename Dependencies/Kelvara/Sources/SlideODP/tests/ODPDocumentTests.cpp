// Opening an ODP package: container, manifest, versions, pages, metadata and
// parts; reading every page under shared budgets or one page on its own.
#include <gtest/gtest.h>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideODP/Reader.hpp>

#include "ODPFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlideODP {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using namespace SlideODP::Testing;

// The second argument switches notes on: the last test here passes false in its place and then
// finds notesOmitted() set. The limits are the library's default ones, so a refusal under these
// options comes from the package's form and not from a tightened budget.
const ReadOptions defaults(PackageLimits{}, true);

// Runs only the constructor, never read() or slide(), so an error found here is one that opening
// itself raises. The result is empty when the constructor throws nothing.
std::optional<SlideError> openingError(const ODPPackage& package) {
    return slideErrorOf([&] { (void)ODPDocument(package.bytes(), defaults); });
}

std::vector<std::string> descriptorIDs(const ODPDocument& document) {
    std::vector<std::string> result;
    for (const SlideDescriptor& descriptor : document.slideDescriptors()) result.push_back(descriptor.id);
    return result;
}

// Rows whose package has two faults pin the order of the checks. Manifest 1.1 with an entry
// lacking its attributes must report the version, and a manifest holding only an encrypted entry
// must report the encryption, not the absent required entries. Moving a check in the reader can
// therefore break a row although the package is still refused.
TEST(ODPDocument, ChecksContainerManifestAndVersionsInOrder) {
    // Used alone and after an entry for a picture the archive lacks. In the second use the missing
    // picture wins, which shows that entries are judged in the order the manifest lists them.
    const std::string encrypted =
        R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"><manifest:encryption-data/></manifest:file-entry>)";
    // set() returns a reference to the temporary package, so each row copies the package into its
    // member before that temporary ends.
    const struct {
        std::string name;
        ODPPackage package;
        SlideError error;
    } cases[] = {
        {"mimetype with a line break", ODPPackage().set("mimetype", mediaType + "\n"), SlideError::unknownFormat()},
        {"mimetype of a text document", ODPPackage().set("mimetype", "application/vnd.oasis.opendocument.text"),
         SlideError::unknownFormat()},
        {"manifest 1.1 with a broken entry",
         ODPPackage().set("META-INF/manifest.xml", manifestXML("<manifest:file-entry/>", "1.1")),
         SlideError::unsupportedContainer("ODFマニフェストのバージョン")},
        {"manifest root in no namespace", ODPPackage().set("META-INF/manifest.xml", "<manifest/>"),
         SlideError::corruptedPackage("不正なODF manifest")},
        {"repeated entry",
         ODPPackage().set("META-INF/manifest.xml", manifestXML(requiredEntries + fileEntry("content.xml", "text/xml"))),
         SlideError::corruptedPackage("不正または重複ODF manifest entry")},
        {"encrypted entry before the required ones are checked",
         ODPPackage().set("META-INF/manifest.xml", manifestXML(encrypted)),
         SlideError::unsupportedContainer("暗号化ODP")},
        {"missing part listed before the encrypted one",
         ODPPackage().set("META-INF/manifest.xml", manifestXML(fileEntry("Pictures/x.png", "image/png") + encrypted)),
         SlideError::missingPart("Pictures/x.png")},
        {"no styles entry",
         ODPPackage().set("META-INF/manifest.xml",
                          manifestXML(fileEntry("/", mediaType) + fileEntry("content.xml", "text/xml"))),
         SlideError::corruptedPackage("必須ODP manifest entryがありません")},
        {"content of another version", ODPPackage().set("content.xml", contentXML("", page(""), "1.2")),
         SlideError::corruptedPackage("ODF version不一致")},
        {"content of an unknown version", ODPPackage().set("content.xml", contentXML("", page(""), "1.1")),
         SlideError::unsupportedContainer("ODPのルートまたはバージョン: content.xml")},
        {"styles with the wrong root",
         ODPPackage().set("styles.xml", "<office:document-content" + namespaces + R"( office:version="1.3"/>)"),
         SlideError::unsupportedContainer("ODPのルートまたはバージョン: styles.xml")},
        {"no presentation body",
         ODPPackage().set("content.xml", "<office:document-content" + namespaces + R"( office:version="1.3"/>)"),
         SlideError::corruptedPackage("ODP presentation本体がありません")},
        {"no page", ODPPackage().set("content.xml", contentXML("", "")),
         SlideError::corruptedPackage("ODPページがありません")},
        {"two pages with one id",
         ODPPackage().set("content.xml", contentXML("", page("", R"( xml:id="p")") + page("", R"( xml:id="p")"))),
         SlideError::corruptedPackage("重複ODP page ID")},
        {"a page without master", ODPPackage().set("content.xml", contentXML("", "<draw:page/>")),
         SlideError::corruptedPackage("ODPのmaster/page-layout寸法が解決できません")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A package that opens without an error fails here too, because an empty optional never
        // equals an error.
        EXPECT_EQ(openingError(test.package), test.error);
    }
    // The trailing slash makes the difference: "Pictures/x.png" above is refused as a missing
    // part, while "Empty/" is equally absent from the archive and passes.
    EXPECT_EQ(openingError(ODPPackage().set("META-INF/manifest.xml",
                                            manifestXML(requiredEntries + fileEntry("Empty/", "application/x")))),
              std::nullopt)
        << "a folder entry needs no archive entry";
}

TEST(ODPDocument, GivesPagesIdentifiersNamesAndOneSize) {
    // The first page has a name but no ID, the second claims the very ID that the first would be
    // given, and the third carries both ID attributes.
    const ODPDocument document(packageWith("", page("", R"( draw:name="A")") + page("", R"( draw:id="odf-page-1")") +
                                                   page("", R"( xml:id="x" draw:id="y")"))
                                   .bytes(),
                               defaults);
    // The generated ID counts from one, so page one would be "odf-page-1". The second page owns
    // that ID explicitly, so the generated one gives way and takes a suffix, although its page
    // comes first. On the third page xml:id wins over draw:id.
    EXPECT_EQ(descriptorIDs(document), (std::vector<std::string>{"odf-page-1-generated", "odf-page-1", "x"}));
    EXPECT_EQ(document.slideDescriptors()[0], (SlideDescriptor{"odf-page-1-generated", "A", 0}));
    // The index counts from zero, unlike the number inside a generated ID.
    EXPECT_EQ(document.slideDescriptors()[2].index, 2);
    // The layout says 25.4cm, which is 10 inches or 720 points; the small tolerance absorbs
    // rounding in the conversion.
    EXPECT_NEAR(document.summary().size.width, 720, 1e-9);

    // Gives the second page its own master and layout. The height of 540pt equals the first
    // layout's 19.05cm, so only the width under test can make the two sizes differ.
    const auto withSecondWidth = [](const std::string& width) {
        const std::string layouts =
            standardLayout + R"(<style:page-layout style:name="PL2"><style:page-layout-properties fo:page-width=")" +
            width + R"(" fo:page-height="540pt"/></style:page-layout>)";
        // This text replaces the fixture's standard masters, so "Default", which the first page
        // names, has to be declared again beside "Other".
        const std::string masters = R"(<style:master-page style:name="Default" style:page-layout-name="PL"/>)"
                                    R"(<style:master-page style:name="Other" style:page-layout-name="PL2"/>)";
        ODPPackage package;
        package.set("content.xml", contentXML("", page("") + R"(<draw:page draw:master-page-name="Other"/>)"))
            .set("styles.xml", stylesXML("", layouts, masters));
        return openingError(package);
    };
    // A difference of 0.000005pt counts as the same size and one of 0.0001pt does not, so the
    // reader's tolerance lies between the two.
    EXPECT_EQ(withSecondWidth("720.000005pt"), std::nullopt);
    EXPECT_EQ(withSecondWidth("720.0001pt"), SlideError::unsupportedContainer("異なるODPページ寸法"));
}

TEST(ODPDocument, ReadsMetadataInventoriesPartsAndWarnsAboutWhatItKeeps) {
    // New paths are appended after the four standard parts in the order of these calls. That puts
    // meta.xml at index 4, settings.xml at 5, the thumbnail at 6 and the unlisted picture at 7,
    // which the indexes below rely on.
    ODPPackage package;
    package
        .set("META-INF/manifest.xml", manifestXML(requiredEntries + fileEntry("settings.xml", "text/xml") +
                                                  fileEntry("Thumbnails/thumbnail.png", "image/png")))
        .set("content.xml",
             "<office:document-content" + namespaces +
                 R"( office:version="1.3"><office:scripts/><office:body><office:presentation>)" + page("") +
                 "<presentation:settings/></office:presentation></office:body></office:document-content>")
        .set(
            "meta.xml",
            "<office:document-meta" + namespaces +
                R"( office:version="1.3"><office:meta><dc:title>T</dc:title><dc:creator>C</dc:creator></office:meta></office:document-meta>)")
        .set("settings.xml", "<x/>")
        .set("Thumbnails/thumbnail.png", "png")
        .set("Pictures/unlisted.png", "png");
    const ODPDocument document(package.bytes(), defaults);
    EXPECT_EQ(document.summary().metadata, (Metadata{.title = CanonicalText("T"), .creator = CanonicalText("C")}));
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(document.summary().parts.size(), 8u);
    EXPECT_EQ(document.summary().parts[0].path, CanonicalText("mimetype"));
    // The content type comes from the manifest, which has no entry for "mimetype"; the thumbnail
    // at index 6 is listed there and gets its type.
    EXPECT_EQ(document.summary().parts[0].contentType, std::nullopt);
    EXPECT_EQ(document.summary().parts[6].contentType, CanonicalText("image/png"));
    // Part, element and message are flattened into pairs so that one comparison covers both the
    // wording and the order of the warnings.
    std::vector<std::pair<std::string, std::string>> warnings;
    for (const SlideWarning& warning : document.initialWarnings()) {
        warnings.emplace_back(warning.part.str() + " " + warning.element.str(), warning.message.str());
    }
    // The presentation settings are reported before the scripts, although the scripts come first
    // in content.xml. Uninterpreted parts follow in archive order. Neither meta.xml nor the
    // thumbnail gets a part warning, so adding one for them would fail here.
    EXPECT_EQ(
        warnings,
        (std::vector<std::pair<std::string, std::string>>{
            {"content.xml settings", "ページ以外のpresentation内容を原本に保持します"},
            {"content.xml scripts", "未解釈のODP文書内容を原本に保持します"},
            {"styles.xml master-styles", "master上の図形・継承外観はモデルへ投影しません。style索引は限定解決です"},
            {"settings.xml part", "未解釈ODPパーツを原本に保持します"},
            {"Pictures/unlisted.png part", "未解釈ODPパーツを原本に保持します"},
        }));
}

TEST(ODPDocument, ReadSharesTheBudgetsAcrossPagesWhileOnePageHasThemWhole) {
    // One cell element that stands for three: the budget has to count the repeated cells, not the
    // elements in the markup.
    const std::string table =
        R"(<draw:frame><table:table><table:table-row><table:table-cell table:number-columns-repeated="3"/></table:table-row></table:table></draw:frame>)";
    PackageLimits limits;
    // Four cells cover one page's three but not the six of both pages.
    limits.maxTableCells = 4;
    const ODPDocument document(packageWith("", page(table) + page(table)).bytes(), ReadOptions(limits, true));
    EXPECT_EQ(slideErrorOf([&] { (void)document.read(); }), SlideError::limitExceeded("ODP table反復"))
        << "one cell is left for the second page's three";
    // Runs after the failed read() on the same document, so what that call consumed must not carry
    // over. Position 1 is the second page, the one read() could not afford.
    EXPECT_EQ(document.slide(1).slide.elements.at(0).table->rows.at(0).size(), 3u);
    // With two pages the valid positions are 0 and 1, so these are the nearest values outside on
    // either side.
    for (const std::int64_t position : {-1, 2}) {
        EXPECT_EQ(slideErrorOf([&] { (void)document.slide(position); }),
                  SlideError::invalidModel("reader index範囲外"));
    }

    // The archive's own bytes count against the same limit, so the pages'
    // text comes from expanded spaces.
    PackageLimits text;
    // One page expands to 4000 spaces and two to 8000, so 6000 admits a single page and refuses
    // both together.
    text.maxExpandedBytes = 6000;
    const std::string spaces = R"(<draw:rect><text:p><text:s text:c="4000"/></text:p></draw:rect>)";
    const ODPDocument shortText(packageWith("", page(spaces) + page(spaces)).bytes(), ReadOptions(text, true));
    EXPECT_EQ(shortText.slide(1).slide.elements.at(0).text->plainText().size(), 4000u);
    EXPECT_EQ(slideErrorOf([&] { (void)shortText.read(); }), SlideError::limitExceeded("ODP表示文字の展開予算"));
}

TEST(ODPDocument, ReadMakesThePresentationWithItsPreservedSource) {
    // Notes are switched off although neither page has any, so notesOmitted() below records the
    // option and not something found in the pages.
    const ODPDocument document(packageWith("", page("<draw:rect/>") + page("")).bytes(), ReadOptions({}, false));
    const ReadResult result = document.read();
    const Presentation& presentation = result.presentation;
    EXPECT_EQ(presentation.sourceFormat(), PresentationFormat::odp);
    EXPECT_EQ(presentation.slides.size(), 2u);
    EXPECT_EQ(presentation.packageParts(), document.summary().parts);
    // Warnings from opening come first and those of the pages follow. The empty second page still
    // has one, because the fixture's master names the style "Mdp", which this package does not
    // declare.
    EXPECT_EQ(presentation.readWarnings().front(), document.initialWarnings().front());
    EXPECT_EQ(presentation.readWarnings().back().slideID, CanonicalText("odf-page-2"));
    // Must hold before the lines below go through the pointer.
    ASSERT_TRUE(presentation.storage);
    EXPECT_EQ(presentation.storage->mainPart(), CanonicalText("content.xml"));
    EXPECT_TRUE(presentation.storage->notesOmitted());
    // ODP keeps its pages together in one part, so a page's path is content.xml and only the ID
    // tells pages apart.
    EXPECT_EQ(presentation.storage->slidePaths().at("odf-page-2"), CanonicalText("content.xml"));
    EXPECT_EQ(presentation.firstSlideNumber, std::nullopt);
    // The asset is the unpacked part byte for byte, equal to the text the fixture put in and not a
    // new serialisation of the parsed tree.
    EXPECT_EQ(*document.asset("styles.xml"), SlideCore::Testing::bytesOf(stylesXML("")));
}

}  // namespace
}  // namespace SlideODP
