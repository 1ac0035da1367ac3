// The standard registry: its formats in order, no keynote, and one set with
// the same codec identities however many threads ask for it first.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <Kelvara/StandardCodecs.hpp>
#include <SlideODP/Reader.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

namespace Kelvara {
namespace {

using SlideCore::PresentationFormat;

std::vector<std::string> identities(const SlideCore::CodecSet& codecs) {
    std::vector<std::string> result;
    for (const PresentationFormat format : codecs.formats()) result.push_back(codecs.codec(format).identity());
    return result;
}

// Each test runs in a process of its own, so this is the set's first use.
TEST(StandardCodecs, ConcurrentFirstUseGivesOneSetWithStableIdentities) {
    std::vector<const SlideCore::CodecSet*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < seen.size(); ++index) {
        threads.emplace_back([&seen, index] { seen[index] = &allCodecs(); });
    }
    for (std::thread& thread : threads) thread.join();
    for (const SlideCore::CodecSet* codecs : seen) EXPECT_EQ(codecs, &allCodecs());
    EXPECT_EQ(identities(allCodecs()), identities(allCodecs()));
}

TEST(StandardCodecs, RegistersPPTXThenPPTMThenODPAndNoKeynote) {
    const SlideCore::CodecSet& codecs = allCodecs();
    EXPECT_EQ(codecs.formats(), (std::vector<PresentationFormat>{PresentationFormat::pptx, PresentationFormat::pptm,
                                                                 PresentationFormat::odp}));
    for (const PresentationFormat format : codecs.formats()) {
        EXPECT_EQ(codecs.codec(format).format(), format);
    }
    EXPECT_FALSE(codecs.contains(PresentationFormat::keynote));
    const std::vector<std::string> ids = identities(codecs);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
}

TEST(StandardCodecs, HoldsTheRegisteredPPTXAndODPCodecs) {
    EXPECT_EQ(allCodecs().codec(PresentationFormat::odp).identity(), SlideODP::odpCodec().identity());
    EXPECT_EQ(allCodecs().codec(PresentationFormat::pptx).identity(), SlidePPTX::pptxCodec().identity());
    EXPECT_EQ(allCodecs().codec(PresentationFormat::pptm).identity(), SlidePPTX::pptmCodec().identity());
}

}  // namespace
}  // namespace Kelvara
