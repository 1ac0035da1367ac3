// What the model keeps for saving back without interpreting it: transitions,
// timing trees, media references, comments and native features.
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/MediaReference.hpp>
#include <SlideCore/NativeFeatureDescriptor.hpp>
#include <SlideCore/SlideComment.hpp>
#include <SlideCore/SlideTiming.hpp>
#include <SlideCore/SlideTransition.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::roundTrip;

TEST(SlideTransition, BareTransitionWritesOnlyItsMarkup) {
    const SlideTransition bare{.rawXML = "<p:transition/>"};
    EXPECT_EQ(encodeJSON(bare), json(R"({"rawXML":"<p:transition/>"})"));
    EXPECT_EQ(roundTrip(bare), bare);

    SlideTransition stated = bare;
    stated.advanceAfterMilliseconds = 0;
    stated.advanceOnClick = false;
    EXPECT_NE(stated, bare) << "0 and false are stated values, not absence";
    EXPECT_EQ(roundTrip(stated), stated);
}

TEST(SlideTransition, MillisecondsMustFitUnsigned32Bits) {
    struct Case {
        const char* duration;
        bool decodes;
    };
    const Case cases[] = {
        {"0", true}, {"4294967295", true}, {"4294967296", false}, {"-1", false}, {"1.5", false}, {"\"10\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        const std::string text = std::string(R"({"rawXML":"x","durationMilliseconds":)") + c.duration + "}";
        EXPECT_EQ(decodingFailure<SlideTransition>(json(text)) == "decoded", c.decodes);
        const std::string advance = std::string(R"({"rawXML":"x","advanceAfterMilliseconds":)") + c.duration + "}";
        EXPECT_EQ(decodingFailure<SlideTransition>(json(advance)) == "decoded", c.decodes);
    }
    EXPECT_EQ(decodeJSON<SlideTransition>(json(R"({"rawXML":"x"})")).durationMilliseconds, std::nullopt);
    EXPECT_EQ(
        decodeJSON<SlideTransition>(json(R"({"rawXML":"x","durationMilliseconds":4294967295})")).durationMilliseconds,
        4294967295u);
}

TEST(SlideTiming, NodesKeepAttributesAsAMapAndChildrenInOrder) {
    const TimingNode target{.name = "spTgt", .namespaceURI = "p", .attributes = {{"spid", "4"}}};
    TimingNode root{.name = "timing",
                    .namespaceURI = "p",
                    .attributes = {{"a", "1"}, {"http://ns|b", "2"}},
                    .children = {target, TimingNode{.name = "par", .namespaceURI = "p"}}};
    TimingNode sameAttributesOtherOrder = root;
    sameAttributesOtherOrder.attributes = {{"http://ns|b", "2"}, {"a", "1"}};
    EXPECT_EQ(root, sameAttributesOtherOrder);
    TimingNode swappedChildren = root;
    std::swap(swappedChildren.children[0], swappedChildren.children[1]);
    EXPECT_NE(root, swappedChildren);

    EXPECT_EQ(encodeJSON(TimingNode{.name = "par", .namespaceURI = "p"}),
              json(R"({"name":"par","namespace":"p","attributes":{},"children":[]})"));
    const SlideTiming timing{.root = root, .targetElementIDs = {"4", "4"}, .rawXML = "<p:timing/>"};
    EXPECT_EQ(roundTrip(timing), timing);
    SlideTiming oneTarget = timing;
    oneTarget.targetElementIDs.pop_back();
    EXPECT_NE(oneTarget, timing);
    EXPECT_EQ(decodingFailure<SlideTiming>(json(R"({"root":{"name":"timing","namespace":"p","attributes":{},
        "children":[]},"rawXML":"x"})")),
              "missing member \"targetElementIDs\"");
}

TEST(MediaReference, ExternalTargetHasNoContentTypeAndKindsAreExact) {
    const MediaReference media{.kind = MediaReference::Kind::video,
                               .reference = {"rId3", std::nullopt, CanonicalText("https://example.com/v.mp4")},
                               .contentType = std::nullopt,
                               .rawXML = "<a:videoFile/>"};
    EXPECT_EQ(encodeJSON(media), json(R"({"kind":"video","reference":{"relationshipID":"rId3",
        "externalTarget":"https://example.com/v.mp4"},"rawXML":"<a:videoFile/>"})"));
    EXPECT_EQ(roundTrip(media), media);
    EXPECT_NE(
        decodingFailure<MediaReference>(json(R"({"kind":"Video","reference":{"relationshipID":"r"},"rawXML":""})")),
        "decoded");
}

TEST(SlideComment, PositionZeroDiffersFromAbsentAndRoundTrips) {
    SlideComment comment{.authorID = CanonicalText("7"), .x = 100, .text = "Check", .part = "c.xml", .rawXML = "<cm/>"};
    EXPECT_EQ(roundTrip(comment), comment);
    SlideComment atZero = comment;
    atZero.x = 0;
    SlideComment unplaced = comment;
    unplaced.x = std::nullopt;
    EXPECT_NE(atZero, unplaced);
    EXPECT_EQ(encodeJSON(unplaced), json(R"({"authorID":"7","text":"Check","part":"c.xml","rawXML":"<cm/>"})"));
}

TEST(NativeFeatureDescriptor, ReferencesAreAlwaysWrittenAndOrderMatters) {
    const NativeFeatureDescriptor plain{.part = "s.xml", .name = "ext", .namespaceURI = "urn:x", .xml = "<ext/>"};
    EXPECT_EQ(encodeJSON(plain),
              json(R"({"part":"s.xml","name":"ext","namespace":"urn:x","xml":"<ext/>","references":[]})"));
    EXPECT_EQ(decodingFailure<NativeFeatureDescriptor>(
                  json(R"({"part":"s.xml","name":"ext","namespace":"urn:x","xml":"<ext/>"})")),
              "missing member \"references\"");
    NativeFeatureDescriptor other = plain;
    other.name = "other";
    EXPECT_NE((std::vector{plain, other}), (std::vector{other, plain}));
}

}  // namespace
}  // namespace SlideCore
