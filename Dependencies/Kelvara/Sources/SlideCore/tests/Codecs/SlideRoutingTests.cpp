// The registry's routes to a codec's reference inventory and slide copying:
// which codec is asked, and the refusals when it cannot do the job.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/CodecSet.hpp>
#include <SlideCore/SlideError.hpp>

#include "../SlideErrorMatching.hpp"
#include "CodecFixtures.hpp"
#include "FakeCodec.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

// Answers the inventory with one uninspected part naming the codec, and
// copies slides by appending an empty slide whose id records the call.
class CopyingCodec final : public FakeCodec, public SlideImportingCodec, public PreservationInspectingCodec {
public:
    CopyingCodec(PresentationFormat format, std::string name) : FakeCodec(format, name), name_(std::move(name)) {}

    PackageGraph inspectPreservation(const Presentation&) const override {
        return PackageGraph{.uninspectedParts = {CanonicalText(name_)}};
    }
    CanonicalText duplicateSlide(std::string_view id, Presentation& presentation,
                                 std::optional<std::int64_t>) const override {
        return append(presentation, name_ + ":duplicate:" + std::string(id));
    }
    CanonicalText importSlide(std::string_view id, const Presentation&, Presentation& destination,
                              std::optional<std::int64_t>, const SlideImportOptions&) const override {
        return append(destination, name_ + ":import:" + std::string(id));
    }

private:
    static CanonicalText append(Presentation& presentation, std::string id) {
        Slide slide;
        slide.id = CanonicalText(id);
        presentation.slides.push_back(slide);
        return slide.id;
    }
    std::string name_;
};

Codec copyingCodec(PresentationFormat format, std::string name) {
    return Codec(std::make_shared<CopyingCodec>(format, std::move(name)));
}

const Presentation inMemory(Size::widescreen, {}, Metadata{});

TEST(PreservationRoute, APresentationNoCodecReadHasTheEmptyGraph) {
    EXPECT_EQ(CodecSet({}).inspectPreservation(inMemory), PackageGraph{});
}

TEST(PreservationRoute, TheCodecOfTheSourceFormatBuildsTheGraph) {
    const CodecSet codecs(
        {copyingCodec(PresentationFormat::pptx, "pptx"), copyingCodec(PresentationFormat::odp, "odp")});
    EXPECT_EQ(codecs.inspectPreservation(presentationReadAs(PresentationFormat::odp)).uninspectedParts,
              std::vector<CanonicalText>{"odp"});

    const CodecSet plain({fakeCodec(PresentationFormat::odp, "odp")});
    EXPECT_EQ(slideErrorOf([&] { plain.inspectPreservation(presentationReadAs(PresentationFormat::odp)); }),
              SlideError::unsafeEdit("このコーデックは参照inventoryを提供しません"));
    EXPECT_EQ(slideErrorOf([&] { plain.inspectPreservation(presentationReadAs(PresentationFormat::pptm)); }),
              SlideError::noCodec(PresentationFormat::pptm));
}

TEST(SlideCopyRoute, TheDestinationsFormatChoosesTheCodec) {
    const CodecSet codecs(
        {copyingCodec(PresentationFormat::pptx, "pptx"), copyingCodec(PresentationFormat::odp, "odp")});

    Presentation built = inMemory;
    EXPECT_EQ(codecs.duplicateSlide("s1", built, std::nullopt), "pptx:duplicate:s1");
    Presentation fromODP = presentationReadAs(PresentationFormat::odp);
    EXPECT_EQ(codecs.importSlide("s1", inMemory, fromODP, 0, {}), "odp:import:s1");
    EXPECT_EQ(fromODP.slides.size(), 1U);
}

TEST(SlideCopyRoute, ACodecThatCannotCopyOrNoCodecRefusesAndLeavesTheDestination) {
    const CodecSet plain({fakeCodec(PresentationFormat::pptx, "pptx"), fakeCodec(PresentationFormat::odp, "odp")});
    Presentation destination = presentationReadAs(PresentationFormat::odp);
    const Presentation pptxSource = presentationReadAs(PresentationFormat::pptx);

    EXPECT_EQ(slideErrorOf([&] { plain.duplicateSlide("s1", destination, std::nullopt); }),
              SlideError::unsafeEdit("このコーデックはスライドの複製を提供しません"));
    EXPECT_EQ(slideErrorOf([&] { plain.importSlide("s1", pptxSource, destination, std::nullopt, {}); }),
              SlideError::unsafeEdit("このコーデックはスライドの取り込みを提供しません"));
    const CodecSet onlyPPTX({copyingCodec(PresentationFormat::pptx, "pptx")});
    EXPECT_EQ(slideErrorOf([&] { onlyPPTX.importSlide("s1", pptxSource, destination, std::nullopt, {}); }),
              SlideError::noCodec(PresentationFormat::odp));
    EXPECT_TRUE(destination.slides.empty());
}

}  // namespace
}  // namespace SlideCore
