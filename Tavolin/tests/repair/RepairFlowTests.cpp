// The preview and save flows over a fake engine whose steps can be held at a
// gate, so that drafts, the document or the file change while a step runs.
#include <gtest/gtest.h>

#include <PresentationModel/PresentationThemeError.hpp>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>

#include "../TestEnvironment.hpp"
#include "RepairDraftSamples.hpp"

namespace {

using namespace RepairSamples;
using namespace PresentationModel;
using TavolinTesting::waitUntil;

// Expected both when a running preview is outrun by a change and when a save is refused because
// the plan or the file differs from what was previewed.
const std::string changedSentence =
    "This presentation changed after the preview. Preview the changes again before saving.";
// As long as a SHA-256 digest in hex, the form in which RepairModel::fingerprint answers.
const std::string fingerprintA(64, 'a');
const std::string fingerprintB(64, 'b');

/// Holds a step until the test opens it; a step that reaches it says so.
class Gate {
public:
    // Runs on the thread doing the model's work, which must not be the test's thread, or a closed
    // gate would never be opened. With the gate open, the wait returns at once.
    void pass() {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Nobody needs waking, since closing only affects steps that arrive later.
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    // Stays true once any step has passed, even through an open gate. Hold a step before its first
    // run on this engine, or the wait for it ends too early.
    bool reached() {
        std::lock_guard lock(mutex_);
        return reached_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Open from the start, so steps that a test does not hold run straight through.
    bool open_ = true;
    bool reached_ = false;
};

/// The file's bytes and the engine's answers, shared with the services the model holds.
class FakeEngine {
public:
    // The values index the array of gates, so a new step needs a gate there too.
    enum class Step { open, preview, fingerprint, write };

    /// The fingerprint of the bytes an open reads, and of the file read afterwards.
    std::string openedFingerprint = fingerprintA;
    // Empty stands for a file that cannot be read.
    std::optional<std::string> fileFingerprint = fingerprintA;
    RepairPreview preview{.revealedSlides = {2}};
    std::exception_ptr openError;
    std::exception_ptr writeError;
    // Destinations in the order written; a write that throws adds none.
    std::vector<std::filesystem::path> written;

    /// Makes the next run wait at `step` until gate(step).open().
    Gate& hold(Step step) {
        Gate& held = gates_[static_cast<int>(step)];
        held.close();
        return held;
    }

    // The functions capture this engine, so it must outlive the model that holds them. Each one
    // passes its gate before it reads its answer, so what a test changes while a step is held
    // takes effect in that step, and the gate's mutex makes the change visible to the working
    // thread.
    RepairServices services() {
        return {[this](const std::filesystem::path&) {
                    gates_[static_cast<int>(Step::open)].pass();
                    if (openError) std::rethrow_exception(openError);
                    // The fingerprint is copied when the file is opened; later changes to
                    // openedFingerprint reach only the next open.
                    return RepairServices::Source{openedFingerprint,
                                                  [this](const RepairPlan&) {
                                                      gates_[static_cast<int>(Step::preview)].pass();
                                                      return preview;
                                                  },
                                                  [this](const RepairPlan&, const std::filesystem::path& destination) {
                                                      gates_[static_cast<int>(Step::write)].pass();
                                                      if (writeError) std::rethrow_exception(writeError);
                                                      written.push_back(destination);
                                                      return RepairReport{.preview = preview, .wasCopy = false};
                                                  }};
                },
                [this](const std::filesystem::path&) {
                    gates_[static_cast<int>(Step::fingerprint)].pass();
                    return fileFingerprint;
                }};
    }

private:
    Gate gates_[4];
};

class RepairFlowTest : public testing::Test {
protected:
    // One revealed slide gives the tests a known choice to start from, which they later change to
    // {2, 3} or {3}.
    RepairFlowTest() : model(engine.services()) { model.setSlidesToReveal({2}); }

    bool previewAndWait() {
        // True means only that the work ended in time. A preview that failed also returns true, so
        // tests look at lastError for the outcome.
        model.previewChanges(source);
        return waitUntil([&] { return !model.isWorking(); });
    }
    bool saveAndWait(const std::filesystem::path& destination) {
        model.save(source, destination);
        return waitUntil([&] { return !model.isWorking(); });
    }

    // No such file has to exist, because the fake ignores the path it is given.
    const std::filesystem::path source = "/decks/Deck.pptx";
    // Declared before the model, so it is built first and destroyed last, as the model's services
    // point into it.
    FakeEngine engine;
    RepairModel model;
};

TEST_F(RepairFlowTest, APreviewStoresPlanEffectsAndFingerprint) {
    // Left over from an earlier save, so the checks below show that a successful preview clears
    // the report and the copy's path but leaves the notice alone.
    model.setReport(RepairReport{});
    model.setSavedCopyURL("/decks/old copy.pptx");
    model.setNotice("Showed the preview first. Check it, then save again.");
    Gate& held = engine.hold(FakeEngine::Step::preview);
    model.previewChanges(source);
    // Work is reported as soon as the call returns, before the held step is known to have been
    // reached.
    EXPECT_TRUE(model.isWorking());
    ASSERT_TRUE(waitUntil([&] { return held.reached(); }));
    held.open();
    ASSERT_TRUE(waitUntil([&] { return !model.isWorking(); }));

    EXPECT_EQ(model.lastError(), std::nullopt);
    EXPECT_EQ(model.previewedPlan(), model.buildPlan());
    EXPECT_EQ(model.preview(), engine.preview);
    EXPECT_EQ(model.previewedFingerprint(), fingerprintA);
    EXPECT_EQ(model.report(), std::nullopt);
    EXPECT_EQ(model.savedCopyURL(), std::nullopt);
    EXPECT_EQ(model.notice(), "Showed the preview first. Check it, then save again.");
}

// Each case stops the preview at one step, makes a change there and lets it go on. The result no
// longer fits the drafts or the file, so the model stores none of it.
TEST_F(RepairFlowTest, APreviewOutrunByChangesStoresNothing) {
    const struct {
        const char* name;
        FakeEngine::Step step;
        std::function<void(RepairModel&, FakeEngine&)> change;
    } cases[] = {
        {"a draft edited during the engine's work", FakeEngine::Step::preview,
         [](auto& m, auto&) {
             // The plan was made from slide 2 alone, so the finished preview no longer matches the
             // drafts.
             m.setSlidesToReveal({2, 3});
         }},
        {"another document during the engine's work", FakeEngine::Step::open, [](auto& m, auto&) { m.reset(); }},
        {"a draft edited while the file is fingerprinted again", FakeEngine::Step::fingerprint,
         [](auto& m, auto&) { m.setNormalizeFonts(true); }},
        {"the file changed during the engine's work", FakeEngine::Step::preview,
         [](auto&, auto& e) { e.fileFingerprint = fingerprintB; }},
        {"the file became unreadable", FakeEngine::Step::preview, [](auto&, auto& e) { e.fileFingerprint.reset(); }},
    };
    // A fresh engine and model per case, so that neither gates, answers nor drafts carry over.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FakeEngine fake;
        RepairModel subject(fake.services());
        subject.setSlidesToReveal({2});
        Gate& held = fake.hold(test.step);
        subject.previewChanges(source);
        ASSERT_TRUE(waitUntil([&] { return held.reached(); }));
        // Made after the step was reached and before it is let go, so the change falls inside the
        // step in every run.
        test.change(subject, fake);
        held.open();
        ASSERT_TRUE(waitUntil([&] { return !subject.isWorking(); }));
        EXPECT_EQ(subject.lastError(), changedSentence);
        EXPECT_EQ(subject.preview(), std::nullopt);
        EXPECT_EQ(subject.previewedFingerprint(), std::nullopt);
        EXPECT_EQ(subject.previewedPlan(), std::nullopt);
    }
}

TEST_F(RepairFlowTest, AnEngineFailureIsWordedAsItsOwnAndKeepsTheEarlierSave) {
    // A completed save comes first, so that there is an earlier result for the failing preview to
    // leave in place.
    ASSERT_TRUE(previewAndWait());
    ASSERT_TRUE(saveAndWait("/decks/copy.pptx"));
    const auto previewedPlan = model.previewedPlan();

    engine.openError = std::make_exception_ptr(PresentationThemeError::validationFailed("Master 2 is named twice"));
    ASSERT_TRUE(previewAndWait());
    EXPECT_EQ(model.lastError(),
              "This would not have produced a valid file, so nothing was written: Master 2 is named twice");
    EXPECT_EQ(model.preview(), std::nullopt);
    EXPECT_EQ(model.previewedFingerprint(), std::nullopt);
    // The failure drops the preview and its fingerprint but keeps the plan, so a remaining plan
    // alone does not mean that a save is possible.
    EXPECT_EQ(model.previewedPlan(), previewedPlan);
    EXPECT_EQ(model.savedCopyURL(), "/decks/copy.pptx");

    // Without a previewed fingerprint, nothing can be saved.
    engine.openError = nullptr;
    // The file opens again and the plan is unchanged, yet the save is refused and the list of
    // written files stays at one.
    ASSERT_TRUE(saveAndWait("/decks/second.pptx"));
    EXPECT_EQ(model.lastError(), changedSentence);
    EXPECT_EQ(engine.written, std::vector<std::filesystem::path>{"/decks/copy.pptx"});
}

TEST_F(RepairFlowTest, ASaveStoresTheReportAndCanBeRepeatedToAnotherFile) {
    ASSERT_TRUE(previewAndWait());
    model.setNotice("Showed the preview first. Check it, then save again.");
    engine.preview = RepairPreview{.revealedSlides = {2, 7}};  // what the write reports
    ASSERT_TRUE(saveAndWait("/decks/Deck (repaired).pptx"));
    EXPECT_EQ(model.lastError(), std::nullopt);
    EXPECT_EQ(model.report(), (RepairReport{.preview = engine.preview}));
    // The preview from the write, {2, 7}, replaces the one shown before the save, {2}.
    EXPECT_EQ(model.preview(), engine.preview);
    EXPECT_EQ(model.savedCopyURL(), "/decks/Deck (repaired).pptx");
    EXPECT_EQ(model.notice(), std::nullopt);
    // The fingerprint and the plan outlive the save, which lets the second save below go ahead
    // without another preview.
    EXPECT_EQ(model.previewedFingerprint(), fingerprintA);
    EXPECT_TRUE(model.previewedPlan());

    ASSERT_TRUE(saveAndWait("/decks/second.pptx"));
    EXPECT_EQ(model.savedCopyURL(), "/decks/second.pptx");
    EXPECT_EQ(engine.written.size(), 2u);
}

// Each case previews, changes one side and then saves. A refused or failed save stores no report
// or path and leaves the notice standing, whereas a successful one clears it.
TEST_F(RepairFlowTest, ASaveRefusesWhatIsNoLongerThePreviewed) {
    const struct {
        const char* name;
        std::function<void(RepairModel&, FakeEngine&)> change;
        std::string sentence;
    } cases[] = {
        {"one byte of the file changed", [](auto&, auto& e) { e.openedFingerprint = fingerprintB; }, changedSentence},
        {"a draft edited since",
         [](auto& m, auto&) {
             m.setSlidesToReveal({2, 3});
         },
         changedSentence},
        {"the source no longer opens, even with a changed plan",
         [](auto& m, auto& e) {
             // Two reasons to refuse at once: the plan differs and the file does not open. The
             // expected sentence is the one about opening, so that failure takes precedence.
             m.setSlidesToReveal({3});
             e.openError = std::make_exception_ptr(PresentationThemeError::legacyBinaryPresentation());
         },
         "This is a PowerPoint 97\u20132003 file (.ppt). Open it in PowerPoint and save it as .pptx, then bring it "
         "back here."},
        {"the destination cannot be written",
         [](auto&, auto& e) {
             e.writeError = std::make_exception_ptr(PresentationThemeError::writeFailed(
                 "Tavolin does not write over the presentation it read \u2014 choose another name."));
         },
         "This presentation could not be saved: Tavolin does not write over the presentation it read \u2014 choose "
         "another name."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FakeEngine fake;
        RepairModel subject(fake.services());
        subject.setSlidesToReveal({2});
        subject.previewChanges(source);
        ASSERT_TRUE(waitUntil([&] { return !subject.isWorking(); }));
        // Set after the preview, so that its survival can be traced to the save alone.
        subject.setNotice("Check the preview.");
        test.change(subject, fake);
        subject.save(source, "/decks/copy.pptx");
        ASSERT_TRUE(waitUntil([&] { return !subject.isWorking(); }));
        EXPECT_EQ(subject.lastError(), test.sentence);
        EXPECT_EQ(subject.report(), std::nullopt);
        EXPECT_EQ(subject.savedCopyURL(), std::nullopt);
        EXPECT_EQ(subject.notice(), "Check the preview.");
    }
}

// The file is already being written when the change comes, so the copy stays and no error is
// shown, but its report would describe a state the model has left.
TEST_F(RepairFlowTest, ASaveOutrunByChangesKeepsTheCopyButNotTheReport) {
    const struct {
        const char* name;
        std::function<void(RepairModel&)> change;
    } cases[] = {
        {"a draft edited while writing",
         [](auto& m) {
             m.setSlidesToReveal({2, 3});
             m.discardPreview();
         }},
        {"another document with the same choices while writing",
         [](auto& m) {
             // The new document ends up with the same choice, {2}, so comparing plans would find
             // no difference; the reset itself has to count as a change.
             m.reset();
             m.setSlidesToReveal({2});
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FakeEngine fake;
        RepairModel subject(fake.services());
        subject.setSlidesToReveal({2});
        subject.previewChanges(source);
        ASSERT_TRUE(waitUntil([&] { return !subject.isWorking(); }));
        // Held only now, after the preview, which does not pass the write gate; reached()
        // therefore speaks of this save.
        Gate& held = fake.hold(FakeEngine::Step::write);
        subject.save(source, "/decks/copy.pptx");
        ASSERT_TRUE(waitUntil([&] { return held.reached(); }));
        test.change(subject);
        held.open();
        ASSERT_TRUE(waitUntil([&] { return !subject.isWorking(); }));
        EXPECT_EQ(fake.written, std::vector<std::filesystem::path>{"/decks/copy.pptx"});
        EXPECT_EQ(subject.lastError(), std::nullopt);
        EXPECT_EQ(subject.report(), std::nullopt);
        EXPECT_EQ(subject.savedCopyURL(), std::nullopt);
    }
}

TEST(RepairModelFingerprint, SHA256OfTheFileOrNothing) {
    const auto folder = TavolinTesting::makeTemporaryFolder("tavolin-fingerprint");
    const auto file = folder / "abc.bin";
    {
        // The inner block closes the stream, so all three bytes are in the file before it is
        // hashed.
        std::ofstream out(file, std::ios::binary);
        out << "abc";
    }
    // The well-known SHA-256 test value for "abc".
    EXPECT_EQ(RepairModel::fingerprint(file), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(RepairModel::fingerprint(folder / "absent.bin"), std::nullopt);
    // A folder exists but cannot be read as a file, and gives nothing, just like a missing path.
    EXPECT_EQ(RepairModel::fingerprint(folder), std::nullopt);
    std::filesystem::remove_all(folder);
}

}  // namespace
