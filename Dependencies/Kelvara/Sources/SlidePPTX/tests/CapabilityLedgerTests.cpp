// The codec's capability ledger, and the project's own fixtures it names: their
// digests, and that each reads in its format and saves back unchanged.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <Platform/Identity.hpp>
#include <SlideCore/NS.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXFeatureCapabilities.hpp>

namespace SlidePPTX {
namespace {

using namespace SlideCore;
namespace fs = std::filesystem;

fs::path fixturePath(const std::string& name) {
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    return fs::path(source ? source : ".") / "Dependencies/Kelvara/Sources/SlidePPTX/tests/fixtures" / name;
}

const std::set<std::string> strictFixtures = {"strict-deck.pptx"};

TEST(PPTXFeatureCapabilities, EachFormatHasItsRowsAndEveryRowCitesEvidenceOfItsProfile) {
    const std::vector<FeatureCapability> pptx = pptxCodec().implementation().capabilities().features;
    EXPECT_EQ(pptx, PPTXFeatureCapabilities::features(PresentationFormat::pptx));
    ASSERT_EQ(pptx.size(), 100u);
    EXPECT_TRUE(PPTXFeatureCapabilities::features(PresentationFormat::odp).empty());
    EXPECT_TRUE(PPTXFeatureCapabilities::features(PresentationFormat::keynote).empty());
    const std::vector<FeatureCapability> pptm = pptmCodec().implementation().capabilities().features;
    ASSERT_EQ(pptm.size(), 4u);

    std::set<std::string> cited;
    std::set<std::tuple<std::string, CapabilityOperation, std::string>> keys;
    std::size_t strictRows = 0;
    for (const auto* ledger : {&pptx, &pptm}) {
        keys.clear();
        for (const FeatureCapability& row : *ledger) {
            SCOPED_TRACE(row.feature.rawValue.str());
            EXPECT_TRUE(keys.insert({row.feature.rawValue.str(), row.operation, row.profile.rawValue.str()}).second);
            const bool strict = row.profile == CapabilityProfile::ooxmlStrict;
            if (ledger == &pptx) strictRows += strict ? 1 : 0;
            EXPECT_TRUE(strict || row.profile == CapabilityProfile::ooxmlTransitional);
            EXPECT_GE(row.evidence.size(), 1u);
            EXPECT_LE(row.evidence.size(), 3u);
            EXPECT_FALSE(row.notes.str().empty());
            for (const CapabilityEvidence& evidence : row.evidence) {
                if (ledger == &pptx) cited.insert(evidence.id.str());
                EXPECT_EQ(strictFixtures.contains(evidence.fixture.str()), strict) << evidence.id.str();
            }
        }
    }
    EXPECT_EQ(strictRows, 40u);
    EXPECT_EQ(cited.size(), PPTXFeatureCapabilities::evidence().size() - 3);  // E07, E12 and E23 serve pptm
    for (const FeatureCapability& row : pptm) EXPECT_EQ(row.profile, CapabilityProfile::ooxmlTransitional);

    const CodecCapabilities capabilities = pptxCodec().implementation().capabilities();
    const auto preserved = [&](const CapabilityProfile& profile) {
        return capabilities.capability(FeatureID("IO-008"), CapabilityOperation::preserve, profile);
    };
    EXPECT_EQ(preserved(CapabilityProfile::ooxmlTransitional).evidence.at(0).id, CanonicalText("E05"));
    EXPECT_EQ(preserved(CapabilityProfile::ooxmlStrict).evidence.at(0).fixture, CanonicalText("strict-deck.pptx"));
    EXPECT_EQ(preserved(CapabilityProfile::ooxmlStrict).notes, preserved(CapabilityProfile::ooxmlTransitional).notes);
    EXPECT_EQ(
        capabilities.capability(FeatureID("TXT-002"), CapabilityOperation::read, CapabilityProfile::ooxmlTransitional)
            .status,
        CapabilityStatus::unverified);
}

TEST(PPTXFeatureCapabilities, EvidenceIdsAreUniqueAndDigestsAreThoseOfTheCommittedFixtures) {
    std::set<std::string> ids;
    for (const CapabilityEvidence& evidence : PPTXFeatureCapabilities::evidence()) {
        SCOPED_TRACE(evidence.id.str());
        EXPECT_TRUE(ids.insert(evidence.id.str()).second);
        EXPECT_EQ(evidence.fixtureSHA256.str(),
                  Platform::SHA256::hex(Platform::SHA256::digestOfFile(fixturePath(evidence.fixture.str()))));
    }
    EXPECT_EQ(ids.size(), 41u);
}

TEST(LedgerFixtures, ReadAndSaveUnchangedInTheirFormats) {
    struct Case {
        std::string name;
        const Codec& codec;
        std::string firstText;
    };
    for (const Case& fixture :
         {Case{"libreoffice-deck.pptx", pptxCodec(), ""}, Case{"strict-deck.pptx", pptxCodec(), "Strict"},
          Case{"macro-deck.pptm", pptmCodec(), "Macro"}}) {
        SCOPED_TRACE(fixture.name);
        const SharedBytes bytes = std::make_shared<const Bytes>(Platform::readFile(fixturePath(fixture.name)));
        const ReadResult read = fixture.codec.implementation().read(bytes, ReadOptions(PackageLimits{}, true));
        ASSERT_FALSE(read.presentation.slides.empty());
        if (!fixture.firstText.empty()) {
            EXPECT_EQ(read.presentation.slides[0].plainText(), fixture.firstText);
        }
        const WriteResult written = fixture.codec.implementation().write(read.presentation, WriteOptions(true, true));
        EXPECT_EQ(*written.data, *bytes);
    }
}

}  // namespace
}  // namespace SlidePPTX
