// The codec's reading pipeline: the presentation part and its slide list, the
// core properties, every slide in order with its preserved paths, the
// package-level warnings, the format test, inspection, the lazy slide source
// and the reference inventory.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXInventory.hpp>

#include "DeckFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;

ReadResult readDeck(const TestDeck& deck, const ReadOptions& options = withNotes) {
    return pptxCodec().implementation().read(deck.bytes(), options);
}

std::optional<SlideError> readError(const TestDeck& deck) {
    return slideErrorOf([&] { (void)readDeck(deck); });
}

/// Two slides, one with notes and a picture, and document properties.
TestDeck sampleDeck() {
    TestDeck deck;
    deck.core = R"(<dc:title>Quarterly <b xmlns="urn:x">review</b></dc:title><dc:creator>Ana</dc:creator>)"
                R"(<cp:keywords>plan</cp:keywords>)";
    TestSlide first;
    first.id = "256";
    first.body =
        shapeTree(shape("2", transform("", R"(x="914400" y="12700")", R"(cx="914400" cy="12700")")) +
                      R"(<p:pic><p:nvPicPr><p:cNvPr id="3" name="Logo" descr="Our logo"/><p:cNvPicPr/><p:nvPr/>)"
                      R"(</p:nvPicPr><p:blipFill><a:blip r:embed="rIdI"/></p:blipFill><p:spPr/></p:pic>)",
                  "Title");
    first.relationships = relationshipEntry("rIdI", deck.relationshipType("image"), "../media/image1.png");
    first.notes = shapeTree("");
    TestSlide second;
    second.id = "300";
    second.attributes = R"( show="0")";
    deck.slides = {first, second};
    deck.parts["ppt/media/image1.png"] = {"PNG", ""};
    return deck;
}

TEST(PPTXCodecRead, ReadsTheSlidesInOrderWithTheirPreservedPaths) {
    const ReadResult result = readDeck(sampleDeck());
    const Presentation& presentation = result.presentation;
    EXPECT_EQ(presentation.size, Size::standard);
    ASSERT_EQ(presentation.slides.size(), 2u);
    EXPECT_EQ(presentation.slides[0].id, CanonicalText("256"));
    EXPECT_EQ(presentation.slides[0].name, CanonicalText("Title"));
    EXPECT_EQ(presentation.slides[1].id, CanonicalText("300"));
    EXPECT_TRUE(presentation.slides[1].isHidden);
    EXPECT_TRUE(presentation.slides[0].notes.has_value());
    EXPECT_FALSE(presentation.slides[1].notes.has_value());

    const std::vector<Element>& elements = presentation.slides[0].elements;
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].kind, Element::Kind::shape);
    EXPECT_EQ(elements[0].frame, (Rect{72, 1, 72, 1}));
    EXPECT_EQ(elements[1].kind, Element::Kind::image);
    EXPECT_EQ(elements[1].image, Image::atPath("ppt/media/image1.png", CanonicalText("image/png"), "Our logo"));

    EXPECT_EQ(presentation.metadata.title, CanonicalText("Quarterly review")) << "nested text is joined";
    EXPECT_EQ(presentation.metadata.creator, CanonicalText("Ana"));
    EXPECT_EQ(presentation.metadata.keywords, CanonicalText("plan"));
    EXPECT_FALSE(presentation.metadata.subject.has_value());

    EXPECT_EQ(presentation.sourceFormat(), PresentationFormat::pptx);
    EXPECT_EQ(presentation.theme, Theme::defaultTheme());
    EXPECT_EQ(presentation.packageParts().size(), OPCPackage(sampleDeck().bytes()).parts().size());
    ASSERT_TRUE(presentation.storage.has_value());
    const Preservation& storage = *presentation.storage;
    EXPECT_EQ(storage.mainPart(), CanonicalText("ppt/presentation.xml"));
    EXPECT_EQ(storage.originalSlides(), presentation.slides);
    EXPECT_EQ(storage.slidePaths(), (std::map<CanonicalText, CanonicalText>{{"256", "ppt/slides/slide1.xml"},
                                                                            {"300", "ppt/slides/slide2.xml"}}));
    EXPECT_EQ(storage.notesPaths(),
              (std::map<CanonicalText, CanonicalText>{{"256", "ppt/notesSlides/notesSlide1.xml"}}));
    EXPECT_FALSE(storage.notesOmitted());
}

TEST(PPTXCodecRead, AStrictDeckReadsLikeItsTransitionalTwin) {
    TestDeck strict = sampleDeck();
    strict.strict = true;
    strict.slides[0].relationships = relationshipEntry("rIdI", strict.relationshipType("image"), "../media/image1.png");
    const Presentation fromStrict = readDeck(strict).presentation;
    const Presentation fromTransitional = readDeck(sampleDeck()).presentation;
    EXPECT_EQ(fromStrict.slides, fromTransitional.slides);
    EXPECT_EQ(fromStrict.size, fromTransitional.size);
    EXPECT_EQ(fromStrict.metadata, fromTransitional.metadata);
    EXPECT_EQ(fromStrict.readWarnings(), fromTransitional.readWarnings());
}

TEST(PPTXCodecRead, SlideIdentifiersOutsideTheRangeOrRepeatedAreRefused) {
    const SlideError refused = SlideError::corruptedPackage("スライドID・参照が不正または重複しています");
    struct Case {
        std::vector<std::string> ids;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {{"256"}, true},         {{"2147483647"}, true},  {{"+300"}, true},        {{"255"}, false},
        {{"2147483648"}, false}, {{"4294967296"}, false}, {{"-256"}, false},       {{" 256"}, false},
        {{"abc"}, false},        {{"256", "256"}, false}, {{"256", "0256"}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.ids.front() + (test.ids.size() > 1 ? " then " + test.ids.back() : ""));
        TestDeck deck;
        deck.slides.clear();
        for (const std::string& id : test.ids) {
            TestSlide slide;
            slide.id = id;
            deck.slides.push_back(slide);
        }
        if (test.accepted) {
            EXPECT_EQ(readError(deck), std::nullopt);
        } else {
            EXPECT_EQ(readError(deck), refused);
        }
    }
}

TEST(PPTXCodecRead, SlideListEntriesMustLeadToDistinctSlideParts) {
    const SlideError refused = SlideError::corruptedPackage("スライドID・参照が不正または重複しています");
    const auto withList = [](const std::string& list, const std::string& relationships) {
        TestDeck deck;
        deck.presentationExtra.clear();
        ZIPWriter::Parts parts = deck.build();
        parts["ppt/presentation.xml"] =
            bytesOf(deck.root("presentation", "", "<p:sldIdLst>" + list + "</p:sldIdLst>" + deck.slideSize));
        parts["ppt/_rels/presentation.xml.rels"] = bytesOf(relationshipsXML(relationships));
        return std::make_shared<const Bytes>(ZIPWriter::write(parts, true));
    };
    const std::string slide = relationshipEntry("rId1", std::string(NS::r) + "/slide", "slides/slide1.xml");
    const std::string notes = relationshipEntry("rId2", std::string(NS::r) + "/notesSlide", "slides/slide1.xml");
    const std::string external =
        relationshipEntry("rId3", std::string(NS::r) + "/slide", "https://example.com/s.xml", "External");
    const std::string again = relationshipEntry("rId4", std::string(NS::r) + "/slide", "slides/slide1.xml");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<p:sldId id="256" r:id="rId2"/>)", "a relationship of another type"},
        {R"(<p:sldId id="256" r:id="rId3"/>)", "an external slide"},
        {R"(<p:sldId id="256" r:id="rId9"/>)", "an unknown relationship"},
        {R"(<p:sldId id="256"/>)", "no relationship"},
        {R"(<p:sldId id="256" r:id="rId1"/><p:sldId id="257" r:id="rId4"/>)", "one slide part twice"},
    };
    for (const auto& [list, what] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(slideErrorOf([&] {
                      (void)pptxCodec().implementation().read(withList(list, slide + notes + external + again),
                                                              withNotes);
                  }),
                  refused);
    }
    const Presentation none = pptxCodec().implementation().read(withList("", slide), withNotes).presentation;
    EXPECT_TRUE(none.slides.empty());
}

TEST(PPTXCodecRead, TheSlideSizeMustBePositiveAndFinite) {
    const SlideError refused = SlideError::corruptedPackage("不正なpresentationまたはスライド寸法");
    const std::vector<std::string> sizes = {
        "",
        R"(<p:sldSz cx="0" cy="6858000"/>)",
        R"(<p:sldSz cx="9144000" cy="-1"/>)",
        R"(<p:sldSz cx="9144000"/>)",
        R"(<p:sldSz cx="wide" cy="6858000"/>)",
        R"(<p:sldSz cx="inf" cy="6858000"/>)",
        R"(<p:sldSz cx="nan" cy="6858000"/>)",
        R"(<p:sldSz cx="1e999" cy="6858000"/>)",
        R"(<p:sldSz cx="0x10" cy="6858000"/>)",
        R"(<p:sldSz cx=" 9144000" cy="6858000"/>)",
    };
    for (const std::string& size : sizes) {
        SCOPED_TRACE(size);
        TestDeck deck;
        deck.slideSize = size;
        EXPECT_EQ(readError(deck), refused);
    }
    TestDeck wide;
    wide.slideSize = R"(<p:sldSz cx="12192000" cy="6858000.0"/>)";
    EXPECT_EQ(readDeck(wide).presentation.size, Size::widescreen);
}

TEST(PPTXCodecRead, FirstSlideNumberIsASignedIntegerWhenPresent) {
    TestDeck deck;
    EXPECT_FALSE(readDeck(deck).presentation.firstSlideNumber.has_value());
    deck.presentationAttributes = R"( firstSlideNum="+5")";
    EXPECT_EQ(readDeck(deck).presentation.firstSlideNumber, 5);
    EXPECT_EQ(readDeck(deck).presentation.storage->originalFirstSlideNumber(), 5);
    for (const std::string bad : {"five", "5.0", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        deck.presentationAttributes = R"( firstSlideNum=")" + bad + R"(")";
        EXPECT_EQ(readError(deck), SlideError::corruptedPackage("最初のスライド番号が不正です"));
    }
}

TEST(PPTXCodecRead, TheSourceKeepsTheDefaultTextStyleAndThemesAsRead) {
    TestDeck deck;
    deck.presentationExtra = R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:defaultTextStyle>)";
    const Presentation presentation = readDeck(deck).presentation;
    ASSERT_TRUE(presentation.defaultTextStyle().has_value());
    EXPECT_EQ(presentation.storage->originalDefaultTextStyle(), presentation.defaultTextStyle());
    EXPECT_EQ(presentation.storage->originalSourceThemes(), presentation.sourceThemes());
}

TEST(PPTXCodecRead, CorePropertiesOfTheWrongKindAreRefusedAndMissingOnesLeaveNothing) {
    TestDeck deck;
    EXPECT_EQ(readDeck(deck).presentation.metadata, Metadata{});
    EXPECT_TRUE(readDeck(deck).warnings().empty());

    ZIPWriter::Parts parts = sampleDeck().build();
    parts["docProps/core.xml"] = bytesOf(R"(<coreProperties xmlns="urn:other"/>)");
    EXPECT_EQ(slideErrorOf([&] {
                  (void)pptxCodec().implementation().read(std::make_shared<const Bytes>(ZIPWriter::write(parts, true)),
                                                          withNotes);
              }),
              SlideError::corruptedPackage("不正なcore metadata"));
}

TEST(PPTXCodecRead, WarnsOfPresentationChildrenAndPartsItKeepsUnread) {
    TestDeck deck;
    deck.presentationExtra = R"(<p:notesSz cx="1" cy="1"/><p:custShowLst/><p:extLst/><x:sldSz xmlns:x="urn:x"/>)";
    deck.parts["_xmlsignatures/sig1.xml"] = {"<sig/>", "application/xml"};
    deck.parts["ppt/charts/chart1.xml"] = {"<c/>", "application/vnd.openxmlformats-officedocument.drawingml.CHART+xml"};
    deck.parts["ppt/embeddings/thing.bin"] = {"?", ""};
    const std::vector<SlideWarning> warnings = readDeck(deck).warnings();

    const auto warning = [](SlideWarning::Code code, std::string part, std::string element, std::string message,
                            std::optional<FeatureID> feature) {
        return SlideWarning{code, part, element, message, 1, feature, std::nullopt, std::nullopt};
    };
    const std::vector<SlideWarning> expected = {
        warning(SlideWarning::Code::unsupportedContent, "ppt/presentation.xml", "custShowLst",
                "未対応の要素を原本に保持します", std::nullopt),
        warning(SlideWarning::Code::unsupportedContent, "ppt/presentation.xml", "extLst",
                "未対応の要素を原本に保持します", std::nullopt),
        warning(SlideWarning::Code::unsupportedPart, "_xmlsignatures/sig1.xml", "signature",
                "署名は検証しません。編集保存は拒否します", FeatureID("SEC-006")),
        warning(SlideWarning::Code::unsupportedPart, "ppt/charts/chart1.xml", "part", "未解釈パーツを保持します",
                std::nullopt),
    };
    EXPECT_EQ(warnings, expected);
}

TEST(PPTXCodecRead, AMacroDeckKeepsItsMacrosWithAWarning) {
    TestDeck deck;
    deck.mainType = macroPresentationType;
    deck.parts["ppt/vbaProject.bin"] = {"VBA", "application/vnd.ms-office.vbaProject"};
    const ReadResult result = pptmCodec().implementation().read(deck.bytes(), withNotes);
    EXPECT_EQ(result.presentation.sourceFormat(), PresentationFormat::pptm);
    ASSERT_EQ(result.warnings().size(), 1u);
    EXPECT_EQ(result.warnings()[0].code, SlideWarning::Code::macrosPreserved);
    EXPECT_EQ(result.warnings()[0].feature, FeatureID("SEC-005"));
    EXPECT_EQ(result.warnings()[0].part, CanonicalText("ppt/vbaProject.bin"));
}

TEST(PPTXCodecRead, EachCodecRefusesThePackageOfTheOtherFormat) {
    TestDeck macro;
    macro.mainType = macroPresentationType;
    for (const auto& [codec, deck] : {std::pair{&pptmCodec(), TestDeck{}}, std::pair{&pptxCodec(), macro}}) {
        const PresentationCodec& implementation = codec->implementation();
        SCOPED_TRACE(toString(implementation.format()));
        EXPECT_EQ(slideErrorOf([&] { (void)implementation.read(deck.bytes(), withNotes); }),
                  SlideError::unknownFormat());
        EXPECT_EQ(slideErrorOf([&] { (void)implementation.inspect(deck.bytes(), {}); }), SlideError::unknownFormat());
        const auto& slides = dynamic_cast<const SlideReadingCodec&>(implementation);
        EXPECT_EQ(slideErrorOf([&] { (void)slides.openSlides(deck.bytes(), withNotes); }), SlideError::unknownFormat());
    }
}

TEST(PPTXCodecRead, ACancelledReadEndsWithoutAResult) {
    const Platform::CancellationToken token;
    token.cancel();
    const Platform::CancellationScope scope(token);
    EXPECT_THROW((void)readDeck(sampleDeck()), Platform::CancellationError);
}

TEST(PPTXCodecInspect, SummarisesWithoutReadingSlides) {
    TestDeck deck = sampleDeck();
    deck.slides[1].body = "<p:broken/>";
    EXPECT_NE(readError(deck), std::nullopt);
    const PresentationSummary summary = pptxCodec().implementation().inspect(deck.bytes(), {});
    EXPECT_EQ(summary.format, PresentationFormat::pptx);
    EXPECT_EQ(summary.size, Size::standard);
    EXPECT_EQ(summary.slideCount, 2);
    EXPECT_EQ(summary.metadata.creator, CanonicalText("Ana"));
    EXPECT_EQ(summary.parts.size(), OPCPackage(deck.bytes()).parts().size());
}

TEST(PPTXSlideSource, ReadsEachSlideOnDemandWithItsOwnWarnings) {
    TestDeck deck = sampleDeck();
    deck.presentationExtra = "<p:extLst/>";
    deck.slides[1].body = shapeTree(shape("2", "", "", "<p:ph/>") + shape("3", "", "", "<p:ph/>"));
    const auto& codec = dynamic_cast<const SlideReadingCodec&>(pptxCodec().implementation());
    const auto source = codec.openSlides(deck.bytes(), withNotes);

    EXPECT_EQ(source->summary().slideCount, 2);
    EXPECT_EQ(source->slideDescriptors(), (std::vector<SlideDescriptor>{{"256", "", 0}, {"300", "", 1}}));
    const SlideReadResult second = source->slide(1);
    EXPECT_EQ(second.slide.id, CanonicalText("300"));
    ASSERT_EQ(second.warnings.size(), 1u) << "no presentation-level warning, the two placeholders merged";
    EXPECT_EQ(second.warnings[0].element, CanonicalText("ph"));
    EXPECT_EQ(second.warnings[0].count, 2);
    EXPECT_EQ(source->slide(1).warnings, second.warnings) << "each call has its own collector";
    EXPECT_TRUE(source->slide(0).warnings.empty());

    for (const std::int64_t outside : {std::int64_t{-1}, std::int64_t{2}}) {
        EXPECT_EQ(slideErrorOf([&] { (void)source->slide(outside); }), SlideError::invalidModel("reader index範囲外"));
    }
    EXPECT_EQ(textOf(*source->asset("ppt/media/image1.png")), "PNG");
    EXPECT_EQ(slideErrorOf([&] { (void)source->asset("ppt/media/none.png"); }),
              SlideError::missingPart("ppt/media/none.png"));
}

TEST(PPTXCodec, InventoriesThePreservedPackageOfItsOwnFormat) {
    const Presentation presentation = readDeck(sampleDeck()).presentation;
    const auto& pptx = dynamic_cast<const PreservationInspectingCodec&>(pptxCodec().implementation());
    const auto& pptm = dynamic_cast<const PreservationInspectingCodec&>(pptmCodec().implementation());

    const PackageGraph graph = pptx.inspectPreservation(presentation);
    EXPECT_EQ(graph, PPTXInventory::build(*presentation.storage));
    EXPECT_TRUE(std::any_of(graph.references.begin(), graph.references.end(), [](const PackageReference& reference) {
        return reference.targetPart == CanonicalText("ppt/media/image1.png");
    }));
    EXPECT_EQ(slideErrorOf([&] { (void)pptm.inspectPreservation(presentation); }), SlideError::unknownFormat());
    EXPECT_EQ(pptm.inspectPreservation(Presentation(Size::widescreen, {}, Metadata{})), PackageGraph{});
}

TEST(PPTXCodec, DeclaresItsOperationsPerFormat) {
    const CodecCapabilities pptx = pptxCodec().implementation().capabilities();
    const CodecCapabilities pptm = pptmCodec().implementation().capabilities();
    EXPECT_EQ(pptx.format, PresentationFormat::pptx);
    EXPECT_EQ(pptm.format, PresentationFormat::pptm);
    EXPECT_EQ(pptx[CapabilityOperation::create], CapabilityStatus::partial);
    EXPECT_EQ(pptm[CapabilityOperation::create], CapabilityStatus::unsupported);
    for (const CodecCapabilities& capabilities : {pptx, pptm}) {
        EXPECT_EQ(capabilities.operations.size(), 8u);
        EXPECT_EQ(capabilities[CapabilityOperation::read], CapabilityStatus::partial);
        EXPECT_EQ(capabilities[CapabilityOperation::render], CapabilityStatus::unsupported);
        EXPECT_EQ(capabilities.notes,
                  CanonicalText("直接指定の基本要素と部分編集。継承外観・再生は未解釈。未知内容は原本保持"
                                "、危険編集は拒否。新規作成はPPTXのみ。詳細は対応台帳を参照。"));
    }
    EXPECT_EQ(pptxCodec().identity(), pptxCodec().identity());
    EXPECT_NE(pptxCodec().identity(), pptmCodec().identity());
}

}  // namespace
}  // namespace SlidePPTX
