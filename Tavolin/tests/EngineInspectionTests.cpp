// The inspector over the real presentation adapter and audit engine.
#include <Tavolin/InspectorModel.hpp>

#include "TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <gtest/gtest.h>

#include <PPTXAdapter/PresentationDocument.hpp>
#include <Tavolin/UserMessage.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using namespace PresentationTestSupport;
using Tavolin::InspectorModel;
using TavolinTesting::waitUntil;

// Tests that open through a model assert the wait's result before they look at it, because until
// loading ends its getters may still show the state before the open.
class EngineInspection : public TavolinTesting::TemporaryFolderTest {
protected:
    // Waits for the end of loading, not for success: an open that fails also ends it. True
    // therefore says nothing about the outcome, and callers must look at lastError or url as well.
    bool openAndWait(InspectorModel& model, const std::filesystem::path& url) {
        model.open(url);
        return waitUntil([&] { return !model.isLoading(); });
    }
};

TEST_F(EngineInspection, OpensABuiltDeckWithURLAndInventoryInOneUpdate) {
    PresentationBuilder deck;
    deck.slides.push_back(
        {.shapes = {ShapeSpec::placeholder(
             "title", {RunSpec{.text = "\u3053\u3093\u306B\u3061\u306F", .latin = "IPAGothic", .lang = "ja-JP"}})}});
    deck.slides.push_back(
        {.shapes = {ShapeSpec::textBox({RunSpec{.text = "Hi", .latin = "Arial", .hyperlink = "https://example.com/"}})},
         .hidden = true});
    const auto url = deck.writeTo(folder / "deck.pptx");

    InspectorModel model;
    int urlUpdates = 0;
    // Runs inside the signal, so it sees the model exactly as a listener would. A url published
    // before its inventory would fail here, even if both were in place by the time loading ends.
    QObject::connect(&model, &InspectorModel::urlChanged, [&] {
        ++urlUpdates;
        EXPECT_EQ(model.url().has_value(), model.inventory().has_value());
    });
    ASSERT_TRUE(openAndWait(model, url));

    EXPECT_FALSE(model.lastError()) << *model.lastError();
    EXPECT_EQ(model.url(), url);
    EXPECT_EQ(urlUpdates, 1);
    ASSERT_TRUE(model.inventory() && model.themes() && model.audit());
    // These two lines depend on the machine: IPAGothic must be installed and Arial must not be.
    // With Arial installed, the summary would have no missing font to list.
    EXPECT_TRUE(model.installedFonts().contains(Themes::FontName("IPAGothic")));
    EXPECT_FALSE(model.installedFonts().contains(Themes::FontName("Arial")));
    ASSERT_EQ(model.summary().missingFonts.size(), 1u);
    EXPECT_EQ(model.summary().missingFonts[0].key, "font:Arial");
    // Slide numbers count from one, and the second slide pushed is the hidden one.
    EXPECT_EQ(model.hiddenSlides(), std::vector<std::int64_t>{2});
    EXPECT_EQ(model.masters().size(), 1u);
    EXPECT_EQ(model.externalLinks().size(), 1u);
    EXPECT_NE(model.index().places("lang:ja-JP"), nullptr);
}

TEST_F(EngineInspection, AFailedOpenLeavesTheSentenceForItsError) {
    PresentationBuilder wordDocument;
    wordDocument.mainPartPath = "word/document.xml";
    PresentationBuilder noContentTypes;
    noContentTypes.removed = {"[Content_Types].xml"};
    // Starts with a closing parenthesis because the case below ends its own text inside the one it
    // opened, just before this is appended.
    const std::string advice =
        "). It may be damaged. If PowerPoint can still open it, saving a fresh copy from "
        "there often fixes it.";
    const struct {
        std::filesystem::path url;
        std::string sentence;
    } cases[] = {
        {folder / "absent.pptx",
         "Tavolin cannot find \u201Cabsent.pptx\u201D. It may have been moved, renamed or deleted; open it from "
         "where it is now."},
        {wordDocument.writeTo(folder / "word.pptx"),
         "This file is not a PowerPoint presentation: officeDocument part is word/document.xml \u2014 not a "
         "PowerPoint package"},
        {noContentTypes.writeTo(folder / "bare.pptx"),
         "This file could not be read as a presentation ([Content_Types].xml not found \u2014 not an OOXML package" +
             advice},
    };
    // A fresh model for each case keeps a message from the case before out of lastError.
    for (const auto& [url, sentence] : cases) {
        InspectorModel model;
        ASSERT_TRUE(openAndWait(model, url));
        EXPECT_EQ(model.lastError(), sentence);
        EXPECT_FALSE(model.url() || model.inventory());
    }
}

// A file the user may not read is refused as such, not as a damaged package. Root reads any
// file, so under root the open runs in a child that has become "nobody".
TEST_F(EngineInspection, AFileTheUserMayNotReadGivesThePermissionSentence) {
    PresentationBuilder deck;
    deck.slides.push_back({});
    const auto url = deck.writeTo(folder / "locked.pptx");
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // only the file itself is closed
    // Must come after writeTo, which needs to write the file. Mode 0 refuses its owner too, but
    // not root.
    ASSERT_EQ(::chmod(url.c_str(), 0), 0);
    const std::string sentence =
        "Tavolin is not allowed to use this file or folder. Check its permissions, then choose it again.";
    // Returns the message for whatever the open throws, or "opened" when nothing is thrown, so an
    // open that wrongly succeeds shows up as a sentence that does not match.
    auto openedMessage = [&]() -> std::string {
        try {
            PPTXAdapter::PresentationDocument::open(url);
        } catch (const std::exception& error) {
            return Tavolin::userMessage(error);
        }
        return "opened";
    };
    // An ordinary user is refused in this very process, so both the adapter alone and the whole
    // path through the model can be checked here.
    if (::geteuid() != 0) {
        EXPECT_EQ(openedMessage(), sentence);
        InspectorModel model;
        ASSERT_TRUE(openAndWait(model, url));
        EXPECT_EQ(model.lastError(), sentence);
        return;
    }
    // The child calls only the adapter, not the model: fork copies just the calling thread, so
    // worker threads already running in the parent would not exist there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group goes first, since a process that has given up root may no longer change it.
        // Leaving by _exit keeps the child from returning into gtest or running the fixture's
        // teardown on the parent's folder.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
        ::_exit(openedMessage() == sentence ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit. A child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another sentence, 2: could not become nobody";
}

}  // namespace
