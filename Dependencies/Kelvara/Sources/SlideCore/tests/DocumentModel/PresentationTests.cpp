// Presentations and slides: plain text, the state after init and after a
// reader's preserve, the slide's JSON form, asset lookup through clone
// records and the preserved package, and what copies share.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideError.hpp>

#include "../ValueCoding.hpp"
#include "../ZipFixture.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::keys;
using Testing::roundTrip;

Element textBoxShape(CanonicalText id, std::string_view text) {
    return Element{
        .id = std::move(id), .kind = Element::Kind::shape, .isTextBox = true, .text = TextBody::fromPlainText(text)};
}

Slide slide(CanonicalText id, std::vector<Element> elements = {}) {
    return Slide{.id = std::move(id), .name = "", .elements = std::move(elements)};
}

SharedBytes bytes(std::string_view text) {
    return std::make_shared<const Bytes>(text.begin(), text.end());
}

Testing::FixtureEntry entry(std::string name, std::string_view content, std::uint16_t method) {
    Testing::FixtureEntry result;
    result.name = std::move(name);
    result.content = Testing::bytesOf(content);
    result.method = method;
    return result;
}

const std::string pictureBytes = "\x89PNG" + std::string(2000, 'p');

/// A package with a stored part, a deflated part and a part whose CRC the
/// directory states wrongly.
SharedBytes fixturePackage() {
    Testing::FixtureEntry badCRC = entry("ppt/media/broken.png", pictureBytes, 8);
    badCRC.crc = Testing::crcOf(badCRC.content) ^ 1;
    return std::make_shared<const Bytes>(Testing::build({{
        entry("ppt/presentation.xml", "<p:presentation/>", 0),
        entry("ppt/media/image1.png", pictureBytes, 8),
        badCRC,
    }}));
}

Preservation preservation(SharedBytes data = fixturePackage(), std::vector<Slide> slides = {}) {
    PackageArchive archive(data);
    return Preservation(std::move(data), std::move(archive), "ppt/presentation.xml", PackageLimits{}, Size::widescreen,
                        std::move(slides), Metadata{}, Theme::defaultTheme(), {}, {}, false, std::nullopt);
}

SlideError assetFailure(const Presentation& presentation, std::string_view path) {
    try {
        (void)presentation.asset(path);
    } catch (const SlideError& error) {
        return error;
    }
    ADD_FAILURE() << "asset(at:) succeeded for " << path;
    return SlideError::missingPart("(none)");
}

TEST(Presentation, PlainTextKeepsEmptySlidesBetweenSeparators) {
    EXPECT_EQ(Presentation(Size::widescreen, {}, {}).plainText(), "");
    EXPECT_EQ(Presentation(Size::widescreen, {slide("1"), slide("2")}, {}).plainText(), "\n\n");

    const Element picture{
        .id = "p", .kind = Element::Kind::image, .image = Image::atPath("ppt/media/image1.png", std::nullopt, "")};
    const Slide mixed = slide("1", {textBoxShape("a", "Hello"), picture, textBoxShape("b", "World")});
    EXPECT_EQ(mixed.plainText(), "Hello\nWorld") << "the picture leaves no blank line";
    EXPECT_EQ(Presentation(Size::standard, {mixed, slide("2")}, {}).plainText(), "Hello\nWorld\n\n");
}

TEST(Presentation, StateAfterInitAndAfterPreserve) {
    Presentation presentation(Size::widescreen, {slide("1")}, Metadata{.title = CanonicalText("Deck")});
    EXPECT_EQ(presentation.theme, Theme::defaultTheme());
    EXPECT_EQ(presentation.sourceFormat(), std::nullopt);
    EXPECT_EQ(presentation.firstSlideNumber, std::nullopt);
    EXPECT_EQ(presentation.defaultTextStyle(), std::nullopt);
    EXPECT_TRUE(presentation.sourceThemes().empty());
    EXPECT_TRUE(presentation.readWarnings().empty());
    EXPECT_TRUE(presentation.packageParts().empty());
    EXPECT_FALSE(presentation.storage.has_value());
    EXPECT_TRUE(presentation.slideClones.empty());

    presentation.setDefaultTextStyle(TextListStyle{});
    EXPECT_EQ(presentation.defaultTextStyle(), TextListStyle{});
    presentation.setDefaultTextStyle(std::nullopt);
    EXPECT_EQ(presentation.defaultTextStyle(), std::nullopt);

    presentation.preserve(preservation(), PresentationFormat::odp, {SlideWarning{}},
                          {PackagePart{.path = "content.xml"}}, {});
    EXPECT_EQ(presentation.sourceFormat(), PresentationFormat::odp);
    EXPECT_EQ(presentation.readWarnings().size(), 1u);
    EXPECT_EQ(presentation.packageParts().size(), 1u);
    ASSERT_TRUE(presentation.storage.has_value());
    EXPECT_EQ(presentation.storage->mainPart(), "ppt/presentation.xml");
    EXPECT_EQ(presentation.theme, Theme::defaultTheme()) << "preserving never replaces the summary theme";
}

TEST(Slide, NewSlideWritesItsFourRequiredKeys) {
    const Slide fresh = slide("S1", {textBoxShape("1", "x")});
    EXPECT_EQ(keys(encodeJSON(fresh)), (std::set<std::string>{"id", "name", "isHidden", "elements"}));
    EXPECT_EQ(roundTrip(fresh), fresh);
    EXPECT_EQ(decodingFailure<Slide>(json(R"({"id":"1","name":"","elements":[]})")), "missing member \"isHidden\"");
    EXPECT_EQ(
        decodeJSON<Slide>(json(R"({"id":"1","name":"","isHidden":true,"elements":[],"layoutPath":null})")).layoutPath,
        std::nullopt);
}

TEST(Slide, EveryOptionalFieldRoundTripsAndAbsentDiffersFromEmpty) {
    Slide full = slide("S1", {textBoxShape("1", "x")});
    full.transition = SlideTransition{.speed = CanonicalText("fast"), .rawXML = "<p:transition/>"};
    full.timing = SlideTiming{.root = TimingNode{.name = "timing", .namespaceURI = "p"}, .rawXML = "<p:timing/>"};
    full.comments =
        std::vector<SlideComment>{{.text = "Fix", .part = "ppt/comments/comment1.xml", .rawXML = "<p:cm/>"}};
    full.nativeFeatures = std::vector<NativeFeatureDescriptor>{};
    full.isHidden = true;
    full.background = Fill::solid(Color::white);
    full.notes = TextBody::fromPlainText("Say hello");
    full.layoutPath = CanonicalText("ppt/slideLayouts/slideLayout2.xml");
    full.showMasterShapes = false;
    full.colorMapOverride = ColorMap{{"bg1", "dk1"}};
    full.usesMasterColorMapping = false;
    full.backgroundReference = StyleReference{.index = 1001};
    full.themeOverridePath = CanonicalText("ppt/theme/themeOverride1.xml");
    EXPECT_EQ(roundTrip(full), full);

    Slide emptyOverride = slide("S");
    emptyOverride.colorMapOverride = ColorMap{};
    EXPECT_NE(emptyOverride, slide("S"));
}

TEST(Presentation, AssetWithoutPackageOrCloneIsAMissingPart) {
    const Presentation presentation(Size::widescreen, {}, {});
    const SlideError error = assetFailure(presentation, "ppt/media/image1.png");
    EXPECT_EQ(error.kind(), SlideError::Kind::missingPart);
    EXPECT_EQ(error.detail(), "ppt/media/image1.png");
    EXPECT_EQ(error.description(), "パーツがありません: ppt/media/image1.png");
}

TEST(Presentation, AssetReadsStoredAndDeflatedPartsOfThePreservedPackage) {
    Presentation presentation(Size::widescreen, {slide("1")}, {});
    presentation.preserve(preservation(), PresentationFormat::pptx, {}, {}, {});
    EXPECT_EQ(Testing::textOf(*presentation.asset("ppt/presentation.xml")), "<p:presentation/>");
    EXPECT_EQ(Testing::textOf(*presentation.asset("ppt/media/image1.png")), pictureBytes);
    EXPECT_EQ(Testing::textOf(*presentation.assetAsync("ppt/media/image1.png").get()), pictureBytes);

    const SlideError badCRC = assetFailure(presentation, "ppt/media/broken.png");
    EXPECT_EQ(badCRC.kind(), SlideError::Kind::corruptedPackage);
    EXPECT_EQ(badCRC.description(), "破損したパッケージ: CRCの不一致: ppt/media/broken.png");
    const SlideError missing = assetFailure(presentation, "ppt/media/image2.png");
    EXPECT_EQ(missing.kind(), SlideError::Kind::missingPart);
    EXPECT_EQ(missing.detail(), "ppt/media/image2.png");
    auto failing = presentation.assetAsync("ppt/media/broken.png");
    EXPECT_THROW((void)failing.get(), SlideError);
}

TEST(Presentation, CloneRecordsAnswerBeforeThePreservedPackage) {
    Presentation presentation(Size::widescreen, {slide("1")}, {});
    presentation.preserve(preservation(), PresentationFormat::pptx, {}, {}, {});
    presentation.slideClones.emplace("EMPTY", SlideClone{});
    SlideClone clone;
    clone.parts.emplace("ppt/media/image1.png", bytes("cloned"));
    presentation.slideClones.emplace("NEW", std::move(clone));

    const SharedBytes found = presentation.asset("ppt/media/image1.png");
    EXPECT_EQ(Testing::textOf(*found), "cloned") << "the clone wins over the package's part of the same name";
    EXPECT_EQ(found.get(), presentation.slideClones.at("NEW").parts.at("ppt/media/image1.png").get())
        << "the clone's bytes are shared, not copied";
    EXPECT_EQ(*presentation.assetAsync("ppt/media/image1.png").get(), *found);
    EXPECT_EQ(Testing::textOf(*presentation.asset("ppt/presentation.xml")), "<p:presentation/>");
}

TEST(Presentation, AssetHonoursCancellationAndTheAsyncFormCarriesFailures) {
    Presentation presentation(Size::widescreen, {}, {});
    SlideClone clone;
    clone.parts.emplace("a.png", bytes("a"));
    presentation.slideClones.emplace("NEW", std::move(clone));

    const Platform::CancellationToken token;
    token.cancel();
    {
        const Platform::CancellationScope scope(token);
        EXPECT_THROW((void)presentation.asset("a.png"), Platform::CancellationError);
        auto pending = presentation.assetAsync("a.png");
        EXPECT_THROW((void)pending.get(), Platform::CancellationError);
    }
    auto missing = presentation.assetAsync("b.png");
    EXPECT_THROW((void)missing.get(), SlideError);
}

TEST(Presentation, CopiesShareThePreservedPackage) {
    Presentation original(Size::widescreen, {slide("1", {textBoxShape("a", "A")})}, {});
    original.preserve(preservation(fixturePackage(), original.slides), PresentationFormat::pptx, {}, {}, {});
    Presentation copy = original;
    EXPECT_EQ(copy.storage->data().get(), original.storage->data().get());
    EXPECT_EQ(copy.storage->archive().data().get(), original.storage->data().get());
    EXPECT_EQ(&copy.storage->originalSlides(), &original.storage->originalSlides())
        << "the record as read is one record, however often the document is copied";

    copy.slides[0].elements[0].name = "edited";
    EXPECT_EQ(original.slides[0].elements[0].name, "") << "the document itself is copied";
    EXPECT_EQ(copy.storage->originalSlides()[0], original.slides[0]) << "the baseline stays as read";
}

TEST(SlideClone, JSONFormAndLinks) {
    SlideClone clone{.baseline = slide("NEW"), .slidePath = "ppt/slides/slide9.xml"};
    clone.parts.emplace("ppt/slides/slide9.xml", bytes("<p:sld/>"));
    clone.links.push_back(CloneSlideLink{.part = "ppt/slides/slide9.xml", .relationshipID = "rId4", .slideID = "S2"});
    clone.graph.references.push_back(
        PackageReference::make(PackageReference::Kind::timing, PackageReference::Knowledge::known,
                               ReferenceLocation{.part = "ppt/slides/slide9.xml", .path = "/"}, "4"));
    const JSONValue written = encodeJSON(clone);
    EXPECT_FALSE(written.contains("notesPath"));
    EXPECT_EQ(written["parts"], json(R"({"ppt/slides/slide9.xml":"PHA6c2xkLz4="})"));
    EXPECT_EQ(written["links"][0]["fragment"], json(R"("")"));
    EXPECT_EQ(clone.graph.references[0].sourcePart, "ppt/slides/slide9.xml");

    const SlideClone decoded = decodeJSON<SlideClone>(written);
    EXPECT_EQ(*decoded.parts.at("ppt/slides/slide9.xml"), *clone.parts.at("ppt/slides/slide9.xml"));
    EXPECT_EQ(decoded.graph, clone.graph);
    EXPECT_EQ(decoded.links, clone.links);
    EXPECT_EQ(decodingFailure<CloneSlideLink>(json(R"({"part":"p","relationshipID":"r","slideID":"s"})")),
              "missing member \"fragment\"");
    EXPECT_EQ(encodeJSON(ReferenceLocation{.part = "a", .path = "/x"}), json(R"({"part":"a","path":"/x"})"));
    EXPECT_NE(decodingFailure<PackageReference::Kind>(json(R"("Relationship")")), "decoded");
}

// Counts, byte buffers and keyed objects each refuse what they cannot hold in their own words.
TEST(ModelValues, DecodingSaysWhatEachStoredShapeExpected) {
    using Failure = std::string (*)(const JSONValue&);
    struct Case {
        Failure failure;
        const char* input;
        std::string expected;
    };
    const Case cases[] = {
        {decodingFailure<SlideTransition>, R"({"rawXML":"","durationMilliseconds":4294967295})", "decoded"},
        {decodingFailure<SlideTransition>, R"({"rawXML":"","durationMilliseconds":-1})",
         "expected milliseconds from 0 through 4294967295, found -1"},
        {decodingFailure<SlideTransition>, R"({"rawXML":"","advanceAfterMilliseconds":4294967296})",
         "expected milliseconds from 0 through 4294967295, found 4294967296"},
        {decodingFailure<Image>, R"({"data":"@@","alternativeText":""})", "expected bytes as Base64 text"},
        {decodingFailure<Font>, R"({"supplementalFamilies":[]})", "expected an object of typefaces, found array"},
        {decodingFailure<Theme>,
         R"({"name":"","titleFont":{"supplementalFamilies":{}},"bodyFont":{"supplementalFamilies":{}},"colors":"x"})",
         "expected an object, found string"},
        {decodingFailure<Metadata>, "[]", "expected an object, found array"},
        {decodingFailure<SlideClone>,
         R"({"baseline":{"id":"","name":"","isHidden":false,"elements":[]},"slidePath":"","notesOmitted":false,
             "parts":null})",
         "expected an object of parts, found null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(c.failure(json(c.input)), c.expected);
    }
}

}  // namespace
}  // namespace SlideCore
