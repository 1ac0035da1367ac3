#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "AdvancedReaderFixture.hpp"
#include "AdvancedReading.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlidePPTX::Testing;

const std::string p14 = "http://schemas.microsoft.com/office/powerpoint/2010/main";

TEST(TransitionReading, EffectSpeedClickAndTimesAreReadAndTheRestKeptAsXML) {
    const PPTXReader reader = readerFor({});
    const auto sound = readTransition(
        reader, node(R"(<p:transition spd="slow" advClick="0"><p:sndAc><p:stSnd/></p:sndAc></p:transition>)"),
        slidePart, "256");
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->effect);
    EXPECT_FALSE(sound->effectNamespace);
    EXPECT_EQ(sound->speed, CanonicalText("slow"));
    EXPECT_EQ(sound->advanceOnClick, false);
    EXPECT_NE(sound->rawXML.str().find("stSnd"), std::string::npos);

    const auto vortex = readTransition(
        reader,
        node(R"(<p:transition advTm="3000" p14:dur="4294967295" advClick="yes"><p14:vortex dir="r"/></p:transition>)"),
        slidePart, "256");
    ASSERT_TRUE(vortex);
    EXPECT_EQ(vortex->effect, CanonicalText("vortex"));
    EXPECT_EQ(vortex->effectNamespace, CanonicalText(p14));
    EXPECT_EQ(vortex->advanceAfterMilliseconds, 3000u);
    EXPECT_EQ(vortex->durationMilliseconds, 4294967295u);
    EXPECT_EQ(vortex->advanceOnClick, true);
    EXPECT_FALSE(vortex->speed);

    EXPECT_FALSE(readTransition(reader, nullptr, slidePart, "256"));
    ASSERT_EQ(reader.warnings->result().size(), 1u);
    const SlideWarning& warning = reader.warnings->result().front();
    EXPECT_EQ(warning.count, 2);
    EXPECT_EQ(warning.element, CanonicalText("transition"));
    EXPECT_EQ(warning.feature, FeatureID("ANI-001"));
    EXPECT_EQ(warning.slideID, CanonicalText("256"));
}

TEST(TransitionReading, TimesThatAreNotUnsigned32BitDecimalsFailTheSlide) {
    const PPTXReader reader = readerFor({});
    for (const std::string bad : {"", "-5", "3.5", "4294967296", " 1", "1e3", "inf", "0x10"}) {
        SCOPED_TRACE(bad);
        for (const std::string attribute : {"advTm", "p14:dur"}) {
            const auto error = slideErrorOf([&] {
                readTransition(reader, node("<p:transition " + attribute + "=\"" + bad + "\"/>"), slidePart, "256");
            });
            EXPECT_EQ(error, SlideError::corruptedPackage("不正なtransition時刻: " + slidePart));
        }
    }
    const auto signedTime = readTransition(reader, node(R"(<p:transition advTm="+7"/>)"), slidePart, "256");
    EXPECT_EQ(signedTime->advanceAfterMilliseconds, 7u);
}

TEST(TimingReading, TargetsAreListedInDocumentOrderWithRepeatsAndNodesKeepTheirOwnText) {
    const PPTXReader reader = readerFor({});
    const auto timing = readTiming(reader,
                                   node(R"(<p:timing><p:tnLst><p:par><p:cTn id="1" x:extra="v">)"
                                        R"(<p:tgtEl><p:spTgt spid="4"/></p:tgtEl><p:tgtEl><p:spTgt spid="4"/>)"
                                        R"(</p:tgtEl><p:tgtEl><x:spTgt spid="9"/></p:tgtEl>)"
                                        R"(<p:attrName>ppt_x</p:attrName></p:cTn></p:par></p:tnLst></p:timing>)"),
                                   slidePart, "256");
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->targetElementIDs, (std::vector<CanonicalText>{"4", "4"}));
    EXPECT_EQ(timing->root.name, CanonicalText("timing"));
    EXPECT_FALSE(timing->root.text);
    const TimingNode& timeNode = timing->root.children.at(0).children.at(0).children.at(0);
    EXPECT_EQ(timeNode.name, CanonicalText("cTn"));
    EXPECT_EQ(timeNode.attributes.at("id"), CanonicalText("1"));
    EXPECT_EQ(timeNode.attributes.at("urn:example:unknown|extra"), CanonicalText("v"));
    EXPECT_FALSE(timeNode.text);
    EXPECT_EQ(timeNode.children.back().text, CanonicalText("ppt_x"));
    EXPECT_EQ(warningPairs(reader),
              (std::vector<std::pair<std::string, std::string>>{
                  {"timing", "時間構造・対象・パラメータを読みます。再生・トリガー評価は行いません"}}));
    EXPECT_FALSE(readTiming(reader, nullptr, slidePart, "256"));
}

Relationships mediaRelationships() {
    Relationships rels;
    rels.emplace("rIdVideo", Relationship{"rIdVideo", "video", "https://example.com/v.mp4", std::nullopt});
    rels.emplace("rIdMedia", Relationship{"rIdMedia", "http://schemas.microsoft.com/office/2007/relationships/media",
                                          "../media/image1.png", CanonicalText("ppt/media/image1.png")});
    rels.emplace("rIdImage",
                 Relationship{"rIdImage", "image", "../media/image1.png", CanonicalText("ppt/media/image1.png")});
    return rels;
}

TEST(MediaReading, ReferencesAreFoundAnywhereBelowAndCarryTargetOrPathWithContentType) {
    PPTXReader reader = readerFor({});
    const auto media = readMedia(reader,
                                 node(R"(<p:nvPr><a:videoFile r:link="rIdVideo"/><p:extLst><p:ext>)"
                                      R"(<p14:media r:embed="rIdMedia"><p14:extLst><a:audioFile r:link="rIdMedia"/>)"
                                      R"(</p14:extLst></p14:media></p:ext></p:extLst></p:nvPr>)"),
                                 mediaRelationships(), slidePart);
    ASSERT_TRUE(media);
    ASSERT_EQ(media->size(), 3u);
    EXPECT_EQ((*media)[0].kind, MediaReference::Kind::video);
    EXPECT_EQ((*media)[0].reference,
              (PartReference{"rIdVideo", std::nullopt, CanonicalText("https://example.com/v.mp4")}));
    EXPECT_FALSE((*media)[0].contentType);
    EXPECT_EQ((*media)[1].kind, MediaReference::Kind::media);
    EXPECT_EQ((*media)[1].reference, (PartReference{"rIdMedia", CanonicalText("ppt/media/image1.png")}));
    EXPECT_EQ((*media)[1].contentType, CanonicalText("image/png"));
    EXPECT_EQ((*media)[2].kind, MediaReference::Kind::audio);
    EXPECT_EQ(reader.warnings->result().size(), 3u);

    // Parts of installed slide clones declare their own types.
    reader.extraTypes[CanonicalText("ppt/media/image1.png")] = "video/mp4";
    const auto cloned = readMedia(reader, node(R"(<p14:media r:embed="rIdMedia"/>)"), mediaRelationships(), slidePart);
    EXPECT_EQ(cloned->front().contentType, CanonicalText("video/mp4"));

    EXPECT_FALSE(readMedia(reader, node(R"(<p:nvPr><p:ph/></p:nvPr>)"), mediaRelationships(), slidePart));
    EXPECT_FALSE(readMedia(reader, nullptr, mediaRelationships(), slidePart));
}

TEST(MediaReading, MissingUnknownOrWronglyTypedReferencesFail) {
    const PPTXReader reader = readerFor({});
    const struct {
        std::string xml;
        std::string detail;
    } cases[] = {
        {R"(<a:audioFile/>)", "メディア参照がありません"},
        {R"(<a:audioFile r:embed="rId404"/>)", "型または参照先が不正: rId404"},
        {R"(<a:audioFile r:embed="rIdImage"/>)", "メディア参照型が不正です"},
        {R"(<a:quickTimeFile r:link="rIdVideo"><a:wavAudioFile r:embed="rIdVideo"/></a:quickTimeFile>)",
         "メディア参照型が不正です"},
    };
    for (const auto& [xml, detail] : cases) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(slideErrorOf([&] { readMedia(reader, node(xml), mediaRelationships(), slidePart); }),
                  SlideError::invalidRelationship(slidePart, detail));
    }
}

// A deck whose slide has comment parts and whose presentation lists authors.
struct CommentDeck {
    std::string authors = R"(<p:cmAuthorLst><p:cmAuthor id="0" name="Ada" initials="AL"/>)"
                          R"(<x:cmAuthor id="x"/></p:cmAuthorLst>)";
    std::map<std::string, std::string> comments;

    PPTXReader reader() const {
        std::map<std::string, std::string> parts;
        parts["ppt/_rels/presentation.xml.rels"] =
            relationshipsXML(standardRelationship("rId2", "slide", "slides/slide1.xml") +
                             standardRelationship("rId9", "commentAuthors", "commentAuthors.xml"));
        parts["ppt/commentAuthors.xml"] = withNamespaces(authors);
        std::string slideRelationships;
        int number = 0;
        for (const auto& [id, xml] : comments) {
            const std::string name = "comment" + std::to_string(++number) + ".xml";
            slideRelationships += standardRelationship(id, "comments", "../comments/" + name);
            parts["ppt/comments/" + name] = withNamespaces(xml);
        }
        parts["ppt/slides/_rels/slide1.xml.rels"] = relationshipsXML(slideRelationships);
        return readerFor(parts);
    }

    static std::string withNamespaces(const std::string& xml) {
        const std::size_t end = xml.find_first_of(" />", 1);
        return xml.substr(0, end) + snippetNamespaces + xml.substr(end);
    }
};

TEST(CommentReading, CommentsCarryAuthorsAndPartsInRelationshipIdOrder) {
    CommentDeck deck;
    deck.comments["rId2"] = R"(<p:cmLst><p:cm authorId="1" dt="2024-01-01T10:00:00" idx="1"><p:text>second</p:text>)"
                            R"(</p:cm></p:cmLst>)";
    deck.comments["rId10"] = R"(<p:cmLst><p:cm authorId="0" idx="1"><p:pos x="80" y="16"/><p:text>fir<a:t>st</a:t>)"
                             R"(</p:text><p:extLst/></p:cm><p:cm authorId="1" idx="01"><p:text/></p:cm></p:cmLst>)";
    const PPTXReader reader = deck.reader();
    const auto read = readComments(reader, reader.relationships(slidePart), slidePart, "256");

    ASSERT_EQ(read.comments.size(), 3u);
    const SlideComment& first = read.comments[0];
    EXPECT_EQ(first.part, CanonicalText("ppt/comments/comment1.xml"));
    EXPECT_EQ(first.authorName, CanonicalText("Ada"));
    EXPECT_EQ(first.authorInitials, CanonicalText("AL"));
    EXPECT_EQ(first.id, CanonicalText("1"));
    EXPECT_EQ(first.text, CanonicalText("first"));
    EXPECT_NE(first.rawXML.str().find("extLst"), std::string::npos);
    EXPECT_EQ(read.comments[1].id, CanonicalText("01"));
    EXPECT_FALSE(read.comments[1].authorName);
    EXPECT_EQ(read.comments[2].part, CanonicalText("ppt/comments/comment2.xml"));
    EXPECT_EQ(read.comments[2].dateTime, CanonicalText("2024-01-01T10:00:00"));
    EXPECT_FALSE(read.comments[2].x);

    ASSERT_EQ(read.native.size(), 2u);
    EXPECT_EQ(read.native[0].name, CanonicalText("cmLst"));
    EXPECT_EQ(read.native[0].part, CanonicalText("ppt/comments/comment1.xml"));

    const auto warnings = reader.warnings->result();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].element, CanonicalText("extLst"));
    EXPECT_EQ(warnings[1].message, CanonicalText("コメント作者の参照が未解決です"));
    EXPECT_EQ(warnings[1].part, CanonicalText("ppt/comments/comment1.xml"));
    EXPECT_EQ(warnings[2].part, CanonicalText("ppt/comments/comment2.xml"));
    EXPECT_EQ(warnings[2].slideID, CanonicalText("256"));
}

TEST(CommentReading, RepeatedOrMissingIdentitiesFailTheSlide) {
    const std::string identityError = "commentの必須値・identityが不正";
    const struct {
        std::map<std::string, std::string> comments;
        std::string authors;
        std::string error;
    } cases[] = {
        {{{"rId1", R"(<p:cmLst><p:cm authorId="0" idx="1"><p:text/></p:cm><p:cm authorId="0" idx="1"><p:text/>)"
                   R"(</p:cm></p:cmLst>)"}},
         "",
         identityError},
        {{{"rId1", R"(<p:cmLst><p:cm authorId="0"><p:text/></p:cm></p:cmLst>)"}}, "", identityError},
        {{{"rId1", R"(<p:cmLst><p:cm authorId="0" idx="4294967296"><p:text/></p:cm></p:cmLst>)"}}, "", identityError},
        {{{"rId1", R"(<p:cmLst><p:cm authorId="-1" idx="1"><p:text/></p:cm></p:cmLst>)"}}, "", identityError},
        {{{"rId1", R"(<p:cmLst><p:cm authorId="0" idx="1"><a:text/></p:cm></p:cmLst>)"}}, "", identityError},
        {{{"rId1", R"(<p:cmLst/>)"}},
         R"(<p:cmAuthorLst><p:cmAuthor id="3"/><p:cmAuthor id="3"/></p:cmAuthorLst>)",
         "comment作者ID不正または重複"},
        {{{"rId1", R"(<p:cmLst/>)"}},
         R"(<p:cmAuthorLst><p:cmAuthor name="n"/></p:cmAuthorLst>)",
         "comment作者ID不正または重複"},
    };
    for (const auto& [comments, authors, error] : cases) {
        SCOPED_TRACE(comments.begin()->second + authors);
        CommentDeck deck;
        deck.comments = comments;
        if (!authors.empty()) deck.authors = authors;
        const PPTXReader reader = deck.reader();
        EXPECT_EQ(slideErrorOf([&] { readComments(reader, reader.relationships(slidePart), slidePart, "256"); }),
                  SlideError::corruptedPackage(error));
    }

    // The same pair in two comment parts is two comments.
    CommentDeck twoParts;
    twoParts.comments["rId1"] = R"(<p:cmLst><p:cm authorId="0" idx="1"><p:text/></p:cm></p:cmLst>)";
    twoParts.comments["rId2"] = twoParts.comments["rId1"];
    const PPTXReader reader = twoParts.reader();
    EXPECT_EQ(readComments(reader, reader.relationships(slidePart), slidePart, "256").comments.size(), 2u);
}

TEST(CommentReading, ThreadedCommentsAndExternalPartsAreKeptOrRefused) {
    CommentDeck threaded;
    threaded.comments["rId1"] = R"(<x:cmList><x:cm id="{A}" r:id="rId404"/></x:cmList>)";
    const PPTXReader reader = threaded.reader();
    const auto read = readComments(reader, reader.relationships(slidePart), slidePart, "256");
    EXPECT_TRUE(read.comments.empty());
    ASSERT_EQ(read.native.size(), 1u);
    EXPECT_EQ(read.native[0].name, CanonicalText("cmList"));
    EXPECT_EQ(read.native[0].references, (std::vector<PartReference>{PartReference{"rId404"}}));
    EXPECT_EQ(warningPairs(reader), (std::vector<std::pair<std::string, std::string>>{
                                        {"cm", "未知内容の参照先が未解決です。参照IDを保持します"},
                                        {"cmList", "このコメント形式の意味は未解釈です。XMLと参照を保持します"}}));

    const PPTXReader external = readerFor(
        {{"ppt/slides/_rels/slide1.xml.rels",
          relationshipsXML(standardRelationship("rId1", "comments", "https://example.com/c.xml", "External"))}});
    EXPECT_EQ(slideErrorOf([&] { readComments(external, external.relationships(slidePart), slidePart, "256"); }),
              SlideError::invalidRelationship(slidePart, "外部comments"));

    const PPTXReader none = readerFor({});
    const auto nothing = readComments(none, none.relationships(slidePart), slidePart, "256");
    EXPECT_TRUE(nothing.comments.empty());
    EXPECT_TRUE(nothing.native.empty());
}

TEST(NativeFeatureReading, EachRelationshipIdIsReferencedOnceInKeyThenDocumentOrder) {
    const PPTXReader reader = readerFor({});
    const Relationships rels = reader.relationships(slidePart);
    const NativeFeatureDescriptor descriptor =
        readNativeFeature(reader,
                          node(R"(<x:feature r:pict="rId2" r:embed="rId1" id="rId9"><x:item r:id="rId1"/>)"
                               R"(<x:item r:id="rId7"/></x:feature>)"),
                          rels, slidePart);
    EXPECT_EQ(descriptor.name, CanonicalText("feature"));
    EXPECT_EQ(descriptor.namespaceURI, CanonicalText("urn:example:unknown"));
    EXPECT_EQ(descriptor.part, CanonicalText(slidePart));
    EXPECT_EQ(descriptor.references, (std::vector<PartReference>{
                                         PartReference{"rId1", CanonicalText("ppt/media/image1.png")},
                                         PartReference{"rId2", std::nullopt, CanonicalText("https://example.com/?a=1")},
                                         PartReference{"rId7"},
                                     }));
    EXPECT_EQ(warningPairs(reader), (std::vector<std::pair<std::string, std::string>>{
                                        {"item", "未知内容の参照先が未解決です。参照IDを保持します"}}));
}

}  // namespace
}  // namespace SlidePPTX
