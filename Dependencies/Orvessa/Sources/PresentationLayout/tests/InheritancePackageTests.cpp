#include <gtest/gtest.h>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Tasks.hpp>

#include "InheritanceFixture.hpp"
#include "InheritanceResolver.hpp"

namespace Orvessa::PresentationLayout {
namespace {

using PresentationModel::LayoutError;
using PresentationModel::LayoutNotice;
using SlideCore::SlideError;
using Testing::chainDeck;
using Testing::ChainXML;
using Testing::Deck;
using Testing::relationshipType;
using Testing::slide;
using Testing::testOptions;

template <class F>
std::string failure(F&& run) {
    try {
        run();
    } catch (const SlideError& error) {
        return error.description();
    } catch (const LayoutError& error) {
        return error.description();
    }
    return "";
}

InheritedSlide resolveOnly(const Deck& deck, const SlideCore::Slide& model = slide("256")) {
    PPTXInheritance inheritance(deck.build({model}), testOptions(), deck.reads());
    return inheritance.resolve(model);
}

TEST(InheritanceRelationshipTarget, NormalisesInternalTargetsAndRefusesTheRest) {
    const std::string from = "ppt/slides/slide3.xml";
    const std::string badPath = SlideError::invalidRelationship(from, "継承参照のパスが不正です").description();
    const struct {
        std::string target;
        std::string expected;  // the path, or the error's description
    } cases[] = {
        {"../slideLayouts/slideLayout2.xml", "ppt/slideLayouts/slideLayout2.xml"},
        {"/ppt/theme/theme1.xml", "ppt/theme/theme1.xml"},
        {"./a//b.xml", "ppt/slides/a/b.xml"},
        {"my%20slide.xml", "ppt/slides/my slide.xml"},
        {"../../../x.xml", SlideError::invalidRelationship(from, "継承参照がパッケージ外です").description()},
        {"%3A.xml", badPath},
        {"http://example.com/x.xml", badPath},
        {"..\\x.xml", badPath},
        {std::string("a\0b", 3), badPath},
        {"a.xml#frag", badPath},
        {"a.xml?q", badPath},
        {"%zz", badPath},
        {"%C3", badPath},
        {"", "ppt/slides"},
        {"../..", SlideError::invalidRelationship(from, "継承参照が空です").description()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        std::string result;
        try {
            result = resolveRelationshipTarget(c.target, from);
        } catch (const SlideError& error) {
            result = error.description();
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST(PPTXInheritance, StrictAndTransitionalTwinsResolveAlike) {
    const auto shapes = R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="t"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
                        R"(<p:spPr><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></p:spPr></p:sp>)";
    ChainXML transitional{.masterTree = shapes};
    ChainXML strict = transitional;
    strict.strict = true;
    const auto a = resolveOnly(chainDeck(transitional));
    const auto b = resolveOnly(chainDeck(strict));
    EXPECT_EQ(a.slide, b.slide);
    EXPECT_EQ(a.notices, b.notices);
    EXPECT_EQ(a.colorMap, b.colorMap);
    EXPECT_EQ(a.theme, b.theme);
    EXPECT_TRUE(a.notices.empty());
    ASSERT_EQ(a.slide.elements.size(), 0u);  // the typed master holds no elements
}

TEST(PPTXInheritance, EveryPartIsParsedOnceWhateverTheNumberOfSlides) {
    Deck deck = chainDeck({});
    deck.parts["ppt/presentation.xml"] =
        "<p:presentation" + Testing::declarations() +
        R"(><p:sldIdLst><p:sldId id="256" r:id="rId1"/><p:sldId id="257" r:id="rId2"/></p:sldIdLst></p:presentation>)";
    deck.relate("ppt/presentation.xml", {{"slide", "slides/slide1.xml"}, {"slide", "slides/slide2.xml"}});
    deck.parts["ppt/slides/slide2.xml"] = deck.parts["ppt/slides/slide1.xml"];
    deck.parts["ppt/slides/_rels/slide2.xml.rels"] = deck.parts["ppt/slides/_rels/slide1.xml.rels"];
    int layoutReads = 0;
    TypedPartReads reads = deck.reads();
    reads.layout = [inner = reads.layout, &layoutReads](const auto& presentation, const std::string& path) {
        ++layoutReads;
        return inner(presentation, path);
    };
    PPTXInheritance inheritance(deck.build({slide("256"), slide("257")}), testOptions(), reads);
    // .rels, presentation and its relationships
    EXPECT_EQ(inheritance.parsedPartCount(), 3u);
    inheritance.resolve(slide("256"));
    // slide, its rels, layout, its rels, master, its rels, theme (which has no rels part)
    EXPECT_EQ(inheritance.parsedPartCount(), 10u);
    inheritance.resolve(slide("257"));
    inheritance.resolve(slide("256"));
    EXPECT_EQ(inheritance.parsedPartCount(), 12u);
    EXPECT_EQ(layoutReads, 1);
}

TEST(PPTXInheritance, BrokenPackagesFailAtCreation) {
    const auto create = [](const Deck& deck, std::int64_t maxFileBytes = 128 * 1024 * 1024) {
        return failure([&] { PPTXInheritance(deck.build({}), testOptions(maxFileBytes), deck.reads()); });
    };
    Deck noMain = chainDeck({});
    noMain.parts["_rels/.rels"] = SlideCore::Testing::relationshipsXML("");
    EXPECT_EQ(create(noMain), SlideError::corruptedPackage("プレゼンテーションの参照がありません").description());

    Deck wrongRoot = chainDeck({});
    wrongRoot.parts["ppt/presentation.xml"] = "<p:sld" + Testing::declarations() + "/>";
    EXPECT_EQ(create(wrongRoot),
              SlideError::invalidXML("ppt/presentation.xml", "継承パーツの種類が不正です").description());

    Deck repeatedID = chainDeck({});
    repeatedID.parts["ppt/_rels/presentation.xml.rels"] = SlideCore::Testing::relationshipsXML(
        SlideCore::Testing::relationshipEntry("rId1", relationshipType("slide"), "slides/slide1.xml") +
        SlideCore::Testing::relationshipEntry("rId1", "urn:vendor/other", "x"));
    EXPECT_EQ(
        create(repeatedID),
        SlideError::invalidRelationship("ppt/presentation.xml", "継承参照のID・種類・対象が不正です").description());

    Deck twoMains = chainDeck({});
    twoMains.relate("", {{"officeDocument", "ppt/presentation.xml"}, {"officeDocument", "ppt/presentation.xml"}});
    EXPECT_EQ(create(twoMains),
              SlideError::invalidRelationship("", "officeDocument の参照が複数あります").description());

    Deck notRelationships = chainDeck({});
    notRelationships.parts["ppt/_rels/presentation.xml.rels"] = "<Types/>";
    EXPECT_EQ(create(notRelationships),
              SlideError::invalidRelationship("ppt/presentation.xml", "参照パーツの種類が不正です").description());

    const std::string totalSize = LayoutError::limitExceeded("継承XMLの合計サイズ").description();
    EXPECT_EQ(create(chainDeck({}), 100), totalSize);

    Deck huge = chainDeck({});
    huge.parts["ppt/presentation.xml"] += std::string(64 * 1024 * 1024, ' ');
    EXPECT_EQ(create(huge), totalSize);
}

TEST(PPTXInheritance, PresentationsNotReadFromPPTXHaveNoSlideParts) {
    Deck deck = chainDeck({});
    deck.format = SlideCore::PresentationFormat::odp;
    auto model = slide("256");
    model.layoutPath = "ppt/slideLayouts/slideLayout1.xml";
    PPTXInheritance inheritance(deck.build({model}), testOptions(), deck.reads());
    const InheritedSlide result = inheritance.resolve(model);
    EXPECT_EQ(result.slide, model);
    EXPECT_EQ(result.notices, (std::vector<LayoutNotice>{{"layout.inheritanceReference",
                                                          "スライドの原本参照がないため、継承を解決できません。", "256",
                                                          std::nullopt}}));
    EXPECT_EQ(inheritance.parsedPartCount(), 0u);
}

TEST(PPTXInheritance, ExternalAndDuplicateChainReferences) {
    Deck external = chainDeck({});
    external.parts["ppt/slides/_rels/slide1.xml.rels"] = SlideCore::Testing::relationshipsXML(
        SlideCore::Testing::relationshipEntry("rId1", relationshipType("slideLayout"), "http://x/y.xml", "External"));
    const auto result = resolveOnly(external);
    EXPECT_EQ(result.notices[0].message, "外部の slideLayout は取得せず、継承を未解決として扱います。");
    EXPECT_EQ(result.notices[1].message, "レイアウトまたはマスターの参照がないため、継承の一部は未解決です。");
    EXPECT_EQ(result.theme, std::nullopt);

    Deck twoMasters = chainDeck({});
    twoMasters.relate("ppt/slideLayouts/slideLayout1.xml",
                      {{"slideMaster", "../slideMasters/slideMaster1.xml"}, {"slideMaster", "../slideMasters/m2.xml"}});
    EXPECT_EQ(failure([&] { resolveOnly(twoMasters); }),
              SlideError::invalidRelationship("ppt/slideLayouts/slideLayout1.xml", "slideMaster の参照が複数あります")
                  .description());

    Deck disagreeing = chainDeck({});
    disagreeing.layouts.insert_or_assign(
        "ppt/slideLayouts/slideLayout1.xml",
        Testing::layoutPart("ppt/slideLayouts/slideLayout1.xml", "ppt/slideMasters/slideMaster2.xml"));
    EXPECT_EQ(
        failure([&] { resolveOnly(disagreeing); }),
        SlideError::invalidRelationship("ppt/slideLayouts/slideLayout1.xml", "型付き読取とマスター参照が一致しません")
            .description());
}

TEST(PPTXInheritance, CancellationBeforeCreationAndResolution) {
    const Deck deck = chainDeck({});
    const auto presentation = deck.build({slide("256")});
    Platform::CancellationToken token;
    {
        Platform::CancellationScope scope(token);
        token.cancel();
        EXPECT_THROW(PPTXInheritance(presentation, testOptions(), deck.reads()), Platform::CancellationError);
    }
    PPTXInheritance inheritance(presentation, testOptions(), deck.reads());
    Platform::CancellationToken later;
    Platform::CancellationScope scope(later);
    later.cancel();
    EXPECT_THROW(inheritance.resolve(slide("256")), Platform::CancellationError);
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
