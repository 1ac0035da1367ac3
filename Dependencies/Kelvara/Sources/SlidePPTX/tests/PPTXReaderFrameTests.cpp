#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "PackageFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;

PPTXReader minimalReader() {
    auto data = std::make_shared<const Bytes>(ZIPWriter::write(minimalDeck(), true));
    return PPTXReader::open(data, ReadOptions(PackageLimits(), true));
}

TEST(PPTXReaderFrame, ExtraPartsTakePrecedenceAndMissingPartsAreRefused) {
    PPTXReader reader = minimalReader();
    EXPECT_EQ(reader.tree("ppt/slides/slide1.xml")->name(), "sld");

    reader.extraParts[CanonicalText("ppt/slides/slide1.xml")] = bytesOf(R"(<p:notes xmlns:p="urn:x"/>)");
    EXPECT_EQ(reader.tree("ppt/slides/slide1.xml")->name(), "notes");

    try {
        reader.tree("ppt/slides/slide9.xml");
        FAIL() << "a missing part was read";
    } catch (const SlideError& error) {
        EXPECT_EQ(error.kind(), SlideError::Kind::missingPart);
    }
}

TEST(PPTXReaderFrame, CopiesShareTheWarningCollectorAndTableBudget) {
    const PPTXReader reader = minimalReader();
    const PPTXReader copy = reader;
    copy.tableBudget->used += 4;
    EXPECT_EQ(reader.tableBudget->used, 4);
    EXPECT_EQ(reader.warnings.get(), copy.warnings.get());
}

}  // namespace
}  // namespace SlidePPTX
