#include <PresentationModel/PresentationThemeError.hpp>

#include <OOXMLCore/OOXMLError.hpp>

#include <gtest/gtest.h>

#include <new>
#include <system_error>

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using PresentationModel::PresentationThemeError;
using Kind = PresentationThemeError::Kind;

TEST(PresentationThemeError, TextFormOfEveryCase) {
    struct Case {
        PresentationThemeError error;
        std::string text;
    };
    const std::vector<Case> cases = {
        {PresentationThemeError::unsupportedFormat("no ppt"), R"(unsupportedFormat("no ppt"))"},
        {PresentationThemeError::legacyBinaryPresentation(), "legacyBinaryPresentation"},
        {PresentationThemeError::encryptedPresentation(), "encryptedPresentation"},
        {PresentationThemeError::invalidPackage("missing part ppt/a.xml"),
         R"(invalidPackage("missing part ppt/a.xml"))"},
        {PresentationThemeError::malformedXML("ppt/theme/theme1.xml", "unclosed token"),
         R"(malformedXML(part: "ppt/theme/theme1.xml", detail: "unclosed token"))"},
        {PresentationThemeError::invalidTheme("Office.xml", "clrScheme root not found"),
         R"(invalidTheme(part: "Office.xml", detail: "clrScheme root not found"))"},
        {PresentationThemeError::themeFolderUnavailable(), "themeFolderUnavailable"},
        {PresentationThemeError::permissionDenied(), "permissionDenied"},
        {PresentationThemeError::validationFailed("say \"hi\"\\now\n"), R"(validationFailed("say \"hi\"\\now\n"))"},
        {PresentationThemeError::writeFailed(""), R"(writeFailed(""))"},
        {PresentationThemeError::unsupportedForWriting("ZIP64 package"), R"(unsupportedForWriting("ZIP64 package"))"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.description(), text);
        EXPECT_STREQ(error.what(), text.c_str());
    }
}

TEST(PresentationThemeError, EqualityComparesCaseThenPayloads) {
    const std::vector<PresentationThemeError> distinct = {
        PresentationThemeError::unsupportedFormat("x"),  PresentationThemeError::legacyBinaryPresentation(),
        PresentationThemeError::encryptedPresentation(), PresentationThemeError::invalidPackage("x"),
        PresentationThemeError::malformedXML("p", "x"),  PresentationThemeError::malformedXML("x", "p"),
        PresentationThemeError::invalidTheme("p", "x"),  PresentationThemeError::themeFolderUnavailable(),
        PresentationThemeError::permissionDenied(),      PresentationThemeError::validationFailed("x"),
        PresentationThemeError::writeFailed("x"),        PresentationThemeError::writeFailed("y"),
    };
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (std::size_t j = 0; j < distinct.size(); ++j) {
            EXPECT_EQ(distinct[i] == distinct[j], i == j) << distinct[i].what() << " vs " << distinct[j].what();
        }
    }
    // Canonically equivalent payloads are equal and hash equal.
    const auto precomposed = PresentationThemeError::invalidPackage("Caf\u00e9");
    const auto decomposed = PresentationThemeError::invalidPackage("Cafe\u0301");
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_EQ(std::hash<PresentationThemeError>{}(precomposed), std::hash<PresentationThemeError>{}(decomposed));
}

TEST(PresentationThemeError, WrapsPackageCoreErrors) {
    using OOXMLCore::OOXMLError;
    struct Case {
        OOXMLError incoming;
        PresentationThemeError expected;
    };
    const std::vector<Case> cases = {
        {OOXMLError::corruptedContainer("bad end record"), PresentationThemeError::invalidPackage("bad end record")},
        {OOXMLError::missingEntry("ppt/slides/slide1.xml"),
         PresentationThemeError::invalidPackage("missing part ppt/slides/slide1.xml")},
        {OOXMLError::missingEntry(""), PresentationThemeError::invalidPackage("missing part ")},
        {OOXMLError::crcMismatch("ppt/presentation.xml"),
         PresentationThemeError::invalidPackage("corrupt entry (CRC mismatch): ppt/presentation.xml")},
        {OOXMLError::malformedXML("ppt/theme/theme1.xml", "unexpected end at byte 12"),
         PresentationThemeError::malformedXML("ppt/theme/theme1.xml", "unexpected end at byte 12")},
        {OOXMLError::unsupportedForWriting("ZIP64 archive"),
         PresentationThemeError::unsupportedForWriting("ZIP64 archive")},
    };
    for (const auto& [incoming, expected] : cases) {
        EXPECT_EQ(PresentationThemeError::wrapping(incoming), expected) << incoming.what();
        // The same conversion when caught as any error.
        const std::exception& caught = incoming;
        EXPECT_EQ(PresentationThemeError::wrapping(caught), expected) << incoming.what();
    }
}

TEST(PresentationThemeError, WrapsOtherErrors) {
    const auto own = PresentationThemeError::invalidTheme("ppt/theme/theme2.xml", "no fontScheme");
    EXPECT_EQ(PresentationThemeError::wrapping(static_cast<const std::exception&>(own)), own);
    // Another error's own text never becomes the detail users read.
    EXPECT_EQ(PresentationThemeError::wrapping(std::runtime_error("disk on fire")),
              PresentationThemeError::invalidPackage("its contents could not be understood"));
    EXPECT_EQ(PresentationThemeError::wrapping(std::bad_alloc()),
              PresentationThemeError::invalidPackage("it needs more memory than is free"));
    EXPECT_EQ(PresentationThemeError::wrapping(std::system_error(EIO, std::generic_category(), "read deck.pptx")),
              PresentationThemeError::invalidPackage("the system could not read it"));
}

}  // namespace
