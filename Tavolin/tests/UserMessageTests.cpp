#include <Tavolin/UserMessage.hpp>

#include <Tavolin/repair/RepairFlowError.hpp>
#include <Tavolin/repair/RepairModel.hpp>

#include <OOXMLCore/OOXMLError.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <PresentationTestSupport/HostileDecks.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

using OOXMLCore::OOXMLError;
using PresentationModel::PresentationThemeError;
using PresentationTestSupport::Bytes;
using Tavolin::userMessage;

const std::string damagedAdvice =
    "). It may be damaged. If PowerPoint can still open it, saving a fresh copy from there "
    "often fixes it.";

TEST(UserMessage, WordsEveryEngineErrorCase) {
    const std::string notPowerPoint = "officeDocument part is word/document.xml \u2014 not a PowerPoint package";
    const struct {
        PresentationThemeError error;
        std::string sentence;
    } cases[] = {
        {PresentationThemeError::unsupportedFormat(notPowerPoint),
         "This file is not a PowerPoint presentation: " + notPowerPoint},
        {PresentationThemeError::invalidPackage("missing part ppt/slides/slide1.xml"),
         "This file could not be read as a presentation (missing part ppt/slides/slide1.xml" + damagedAdvice},
        {PresentationThemeError::invalidPackage(""), "This file could not be read as a presentation (" + damagedAdvice},
        {PresentationThemeError::malformedXML("ppt/slides/slide3.xml", "mismatched tag at byte 12"),
         "One part of this presentation could not be read (ppt/slides/slide3.xml" + damagedAdvice},
        {PresentationThemeError::invalidTheme("ppt/theme/theme1.xml", "no font scheme"),
         "The theme definition in this presentation could not be read (ppt/theme/theme1.xml)."},
        {PresentationThemeError::validationFailed("two rules for Arial"),
         "This would not have produced a valid file, so nothing was written: two rules for Arial"},
        {PresentationThemeError::writeFailed(
             "Tavolin does not write over the presentation it read \u2014 choose another name."),
         "This presentation could not be saved: Tavolin does not write over the presentation it read \u2014 choose "
         "another name."},
        {PresentationThemeError::unsupportedForWriting("encrypted entry ppt/slides/slide1.xml"),
         "This presentation can't be saved as a repaired copy: encrypted entry ppt/slides/slide1.xml"},
        {PresentationThemeError::legacyBinaryPresentation(),
         "This is a PowerPoint 97\u20132003 file (.ppt). Open it in PowerPoint and save it as .pptx, then bring it "
         "back here."},
        {PresentationThemeError::encryptedPresentation(),
         "This presentation is password-protected. Remove the password in PowerPoint, then open it here."},
        {PresentationThemeError::themeFolderUnavailable(),
         "Tavolin has no access to an Office theme folder yet. Choose one in Office Library first."},
        {PresentationThemeError::permissionDenied(),
         "Tavolin is not allowed to use this file or folder. Check its permissions, then choose it again."},
    };
    for (const auto& [error, sentence] : cases) {
        EXPECT_EQ(userMessage(error), sentence) << error.description();
        EXPECT_EQ(userMessage(std::make_exception_ptr(error)), sentence) << error.description();
    }
}

// No error type's or library's own text reaches the user; the technical description stays for logs.
TEST(UserMessage, OtherErrorsGiveOneSentenceOfOurOwn) {
    const std::string unexpected = "Something unexpected went wrong, and Tavolin could not finish.";
    const struct {
        std::exception_ptr error;
        std::string description;
    } cases[] = {
        {std::make_exception_ptr(OOXMLError::malformedXML("ppt/slides/slide1.xml", "unclosed \"a:r\" at byte 9")),
         R"(malformedXML(part: "ppt/slides/slide1.xml", detail: "unclosed \"a:r\" at byte 9"))"},
        {std::make_exception_ptr(OOXMLError::corruptedContainer("no end record")),
         R"(corruptedContainer(detail: "no end record"))"},
        {std::make_exception_ptr(OOXMLError::missingEntry("a")), R"(missingEntry("a"))"},
        {std::make_exception_ptr(OOXMLError::crcMismatch("a")), R"(crcMismatch(entry: "a"))"},
        {std::make_exception_ptr(OOXMLError::unsupportedForWriting("zip64")),
         R"(unsupportedForWriting(detail: "zip64"))"},
        {std::make_exception_ptr(Platform::CancellationError()), "the operation was cancelled"},
        {std::make_exception_ptr(std::runtime_error("disk on fire")), "disk on fire"},
        {std::make_exception_ptr(42), "unknown error"},
    };
    for (const auto& [error, description] : cases) {
        EXPECT_EQ(userMessage(error), unexpected);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            EXPECT_EQ(Tavolin::errorDescription(caught), description);
        } catch (...) {
        }
    }
}

// The repair flows add one sentence of their own; elsewhere the same error gets the general sentence.
TEST(UserMessage, RepairFlowFailures) {
    using Tavolin::RepairFlowError;
    using Tavolin::RepairModel;
    const auto changed = RepairFlowError::fileChangedSincePreview();
    const std::string sentence =
        "This presentation changed after the preview. Preview the changes again before saving.";
    EXPECT_EQ(RepairModel::failureMessage(changed), sentence);
    EXPECT_EQ(RepairModel::failureMessage(std::make_exception_ptr(changed)), sentence);
    EXPECT_EQ(userMessage(changed), "Something unexpected went wrong, and Tavolin could not finish.");

    const auto refused = PresentationThemeError::writeFailed("disk full");
    EXPECT_EQ(RepairModel::failureMessage(refused), userMessage(refused));
    EXPECT_EQ(RepairModel::failureMessage(std::make_exception_ptr(42)), userMessage(std::make_exception_ptr(42)));
}

// Every failure that a deck from elsewhere causes anywhere in the engine is worded by the app: open,
// each of the inspector's reads, a preview and a repaired copy of every hostile deck.
TEST(UserMessage, HostileDecksAreAlwaysWorded) {
    PresentationModel::RepairPlan plan;
    plan.rules = {{PresentationModel::RepairRule::ReplaceFont{
        Themes::FontName("Arial"),
        PresentationModel::FontDestination::named(Themes::FontName("Inter")),
        {Themes::FontScript::latin}}}};
    const auto copy = std::filesystem::temp_directory_path() / ("hostile-" + std::to_string(getpid()) + ".pptx");
    for (const auto& deck : PresentationTestSupport::hostileDecks()) {
        SCOPED_TRACE(deck.name);
        auto expectWorded = [&](const char* step, const std::function<void()>& call) {
            try {
                call();
            } catch (...) {
                EXPECT_FALSE(userMessage(std::current_exception()).starts_with("Something unexpected went wrong"))
                    << step << ": " << userMessage(std::current_exception());
            }
        };
        std::optional<PPTXAdapter::PresentationDocument> document;
        expectWorded("open", [&] {
            document = PPTXAdapter::PresentationDocument::open("deck.pptx", std::make_shared<const Bytes>(deck.bytes));
        });
        if (!document) continue;
        expectWorded("inspect", [&] { document->inspect(); });
        expectWorded("themeSchemes", [&] { document->themeSchemes(); });
        expectWorded("externalLinks", [&] { document->externalLinks(); });
        expectWorded("weight", [&] { document->weight(10); });
        expectWorded("embeddedFonts", [&] { document->embeddedFonts(); });
        expectWorded("documentProperties", [&] { document->documentProperties(); });
        expectWorded("sharingFacts", [&] { document->sharingFacts(); });
        expectWorded("hiddenSlideNumbers", [&] { document->hiddenSlideNumbers(); });
        expectWorded("masterOutline", [&] { document->masterOutline(); });
        expectWorded("preview", [&] { document->preview(plan); });
        expectWorded("write", [&] { document->write(plan, copy); });
    }
    std::filesystem::remove(copy);
}

}  // namespace
