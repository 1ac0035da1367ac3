// The repair model's state: notification rules, the preview state every draft
// edit discards, reset, typography undo, and the operations that edit drafts.
#include <gtest/gtest.h>

#include <QUndoStack>

#include "RepairDraftSamples.hpp"

namespace {

using namespace RepairSamples;
using PresentationModel::RepairPlan;
using PresentationModel::RepairPreview;
using PresentationModel::RepairReport;
using PresentationModel::TypographyRole;
using PresentationModel::TypographyScript;
using Field = PresentationModel::DocumentProperties::Field;
using Names = std::vector<std::string>;

// Fills a single cell, headings in Western script, which is enough to differ from a default
// TypographyDraft{}. The undo tests rely on that difference to tell the mapping from its absence.
const TypographyDraft latinToMeiryo{.fonts = {{{TypographyRole::heading, TypographyScript::western},
                                               PresentationModel::FontDestination::named(Themes::FontName("Meiryo"))}}};

/// Puts the model in the saved state: a previewed plan, its preview and fingerprint, a report and a copy.
void markSaved(RepairModel& model) {
    // Goes through plain setters, which leave one another's values alone, so all six parts are
    // present together afterwards. The contents are arbitrary; the tests look at whether each part
    // is there.
    model.setPreviewedPlan(RepairPlan{.slidesToReveal = {2}});
    model.setPreview(RepairPreview{.revealedSlides = {2}});
    model.setPreviewedFingerprint(std::string(64, 'a'));
    model.setReport(RepairReport{.wasCopy = true});
    model.setSavedCopyURL("/tmp/Deck (repaired).pptx");
    model.setNotice("Saved.");
}

// True as soon as one of the six parts is set, so it is strict only when expected false:
// EXPECT_FALSE then proves that all six are empty.
bool hasPreviewState(const RepairModel& model) {
    return model.previewedPlan() || model.preview() || model.previewedFingerprint() || model.report() ||
           model.savedCopyURL() || model.notice();
}

/// Every draft of a model: equal when the two models hold the same choices.
auto drafts(const RepairModel& model) {
    // std::tuple built this way holds copies, not references, so a snapshot taken before an
    // operation can be compared with the model afterwards. A draft added to the model must be
    // added here and in fillEveryDraft, or the reset and discard tests will not notice it.
    return std::tuple(model.typography(), model.excludedTypographySites(), model.roleOverrides(), model.fontRules(),
                      model.languageRules(), model.themeDrafts(), model.linkDrafts(), model.masterRemovals(),
                      model.masterMerges(), model.propertyEdits(), model.slidesToReveal(), model.normalizeFonts(),
                      model.ambiguousPolicy());
}

// Gives each draft a value other than its default, so a draft that reset() forgot would show up
// against a fresh model. The null undo stack means that no undo step is made for the typography.
void fillEveryDraft(RepairModel& model) {
    model.setTypography(latinToMeiryo, nullptr);
    model.setExcludedTypographySites({{"ppt/slides/slide1.xml", 120, "Arial", "typeface"}});
    model.setRoleOverrides({{{"ppt/slides/slide1.xml", 300, "Arial", "typeface"}, TypographyRole::body}});
    model.setFontRules({fontRule("Arial", "Meiryo")});
    model.setLanguageRules({languageRule("ja-JP", "en-US")});
    model.setThemeDrafts({themeChange(1, "Brand")});
    model.setLinkDrafts({linkChange(link("ppt/slides/slide1.xml", "rId3", "a.xlsx"), "b.xlsx")});
    model.setMasterRemovals({removal(2)});
    model.setMasterMerges({merge(3, 1)});
    model.setPropertyEdits({{Field::title, "Q3"}});
    model.setSlidesToReveal({4});
    model.setNormalizeFonts(true);
    model.setAmbiguousPolicy(PresentationModel::AmbiguousRolePolicy::treatAsBody);
}

TEST(RepairModelState, ResetLeavesANewModelsStateWithANewIdentity) {
    RepairModel fresh;
    RepairModel model;
    fillEveryDraft(model);
    markSaved(model);
    // These two describe a run rather than the draft. They are set to values a new model would not
    // be expected to hold, so the last two checks can show that reset() leaves them as they were.
    model.setWorking(true);
    model.setLastError("The repair could not be completed.");
    const std::string before = model.documentID();

    model.reset();
    EXPECT_NE(model.documentID(), before);
    EXPECT_EQ(model.documentID().size(), 36u);
    // Compared with a model nobody has touched instead of a written list of defaults, so the test
    // stays right when a default changes.
    EXPECT_EQ(drafts(model), drafts(fresh));
    EXPECT_FALSE(hasPreviewState(model));
    EXPECT_TRUE(model.isWorking());
    EXPECT_EQ(model.lastError(), "The repair could not be completed.");
}

TEST(RepairModelState, ResetNotifiesInItsOrderAndOnlyWhatChanged) {
    RepairModel model;
    model.setFontRules({fontRule("Arial", "Meiryo")});
    model.setNormalizeFonts(true);
    model.setNotice("Choose something to replace first.");
    model.setSavedCopyURL("/tmp/copy.pptx");
    // The recorder is attached after the setup, so it holds nothing but what reset() sends.
    Notifications notified(model);
    model.reset();
    // Only the four values set above are named, plus the identity, which changes each time. The
    // order belongs to reset() itself: notice comes before savedCopyURL here, while
    // discardPreview() sends savedCopyURL first.
    EXPECT_EQ(notified.names, (Names{"documentID", "fontRules", "normalizeFonts", "notice", "savedCopyURL"}));
}

TEST(RepairModelState, AssigningTheHeldValueTellsNobody) {
    RepairModel model;
    fillEveryDraft(model);
    model.setNotice("Saved.");
    Notifications notified(model);
    model.setFontRules(model.fontRules());
    model.setNormalizeFonts(true);
    model.setNotice("Saved.");
    model.setPreview(std::nullopt);
    // Canonically equal texts are equal values: "é" precomposed against e + combining acute.
    model.setPropertyEdits({{Field::title, "Q3"}});
    model.setPropertyEdits({{Field::title, "Caf\u00E9"}});
    // Going from "Q3" to the precomposed "Café" is a real change. Its name is cleared here so that
    // the next check sees nothing but the switch to the second spelling.
    notified.names.clear();
    model.setPropertyEdits({{Field::title, "Cafe\u0301"}});
    EXPECT_EQ(notified.names, Names{});
    EXPECT_EQ(model.propertyEdits().at(Field::title).str(), "Cafe\u0301");  // stored all the same

    // The flag was true, so this is a change and is told once, in contrast to the equal text
    // above.
    model.setNormalizeFonts(false);
    EXPECT_EQ(notified.names, Names{"normalizeFonts"});
}

// The setters compare old and new values, but the edit functions hand out the draft itself and
// notify afterwards without comparing. Even the empty callback for slidesToReveal is therefore
// reported. No preview names follow, because there was no preview state to empty.
TEST(RepairModelState, EditsInPlaceAlwaysNotify) {
    RepairModel model;
    Notifications notified(model);
    model.editSlidesToReveal([](auto&) {});
    model.editMasterMerges([](auto& merges) { merges.push_back(merge(2, 1)); });
    EXPECT_EQ(notified.names, (Names{"slidesToReveal", "masterMerges"}));
}

TEST(RepairModelState, DiscardPreviewEmptiesThePreviewStateInOrder) {
    RepairModel model;
    fillEveryDraft(model);
    markSaved(model);
    model.setLastError("failed");
    // A copy of the drafts, taken to prove that discarding touches the results of a run and not
    // the choices that led to them.
    const auto before = drafts(model);
    Notifications notified(model);
    model.discardPreview();
    EXPECT_EQ(notified.names,
              (Names{"previewedPlan", "preview", "previewedFingerprint", "report", "savedCopyURL", "notice"}));
    EXPECT_FALSE(hasPreviewState(model));
    EXPECT_EQ(drafts(model), before);
    EXPECT_EQ(model.lastError(), "failed");

    // All six parts are empty by now, so a second discard has nothing to change and stays silent.
    notified.names.clear();
    model.discardPreview();
    EXPECT_EQ(notified.names, Names{});
}

// Replacing or closing the presentation asks first only while choices would be lost.
TEST(RepairModelState, HoldsUnsavedChangesWhileAPlanHasNoSavedCopy) {
    RepairModel repair;
    EXPECT_FALSE(repair.holdsUnsavedChanges());
    repair.setSavedCopyURL("/tmp/Deck (repaired).pptx");
    EXPECT_FALSE(repair.holdsUnsavedChanges());  // a saved copy without choices
    // The plain setter keeps the saved copy's path, so there are now choices and a copy together,
    // which counts as saved. Taking the path away in the next step leaves the same choices
    // unsaved.
    repair.setSlidesToReveal({2});
    EXPECT_FALSE(repair.holdsUnsavedChanges());
    repair.setSavedCopyURL(std::nullopt);
    EXPECT_TRUE(repair.holdsUnsavedChanges());
    repair.reset();
    EXPECT_FALSE(repair.holdsUnsavedChanges());
    EXPECT_TRUE(repair.buildPlan().isEmpty());
}

TEST(RepairModelState, RemovalsByIdNotifyAndDiscardEvenWhenNothingMatches) {
    RepairModel model;
    const auto kept = fontRule("Arial", "Meiryo");
    const auto removed = fontRule("Calibri", "Meiryo");
    // The kept rule appears twice, around the removed one, to show that removal goes by id and
    // leaves the order and any repeats of the other rules alone.
    model.setFontRules({kept, removed, kept});
    markSaved(model);
    Notifications notified(model);
    model.removeFontRule(removed.id);
    EXPECT_EQ(model.fontRules(), (std::vector{kept, kept}));
    EXPECT_FALSE(hasPreviewState(model));

    markSaved(model);
    notified.names.clear();
    model.removeFontRule("no such id");
    EXPECT_EQ(model.fontRules(), (std::vector{kept, kept}));
    // The edited list is announced before the names of the discarded preview state. Only the first
    // name is checked, so the rest of the sequence is free here.
    EXPECT_EQ(notified.names.front(), "fontRules");
    EXPECT_FALSE(hasPreviewState(model));

    // Master 3 is listed twice and a single call takes out both entries: {3, 1, 3} becomes {1}.
    model.setMasterRemovals({removal(3), removal(1), removal(3)});
    model.removeMasterRemoval(3);
    EXPECT_EQ(model.masterRemovals(), std::vector{removal(1)});
}

// Master 3 is both removed and merged away but counts once in the set. Master 1 takes in the
// merges, so it stays and is not listed.
TEST(RepairModelState, LeavingMastersAreRemovedOnesAndMergeSources) {
    RepairModel model;
    model.setMasterRemovals({removal(3), removal(5)});
    model.setMasterMerges({merge(3, 1), merge(4, 1)});
    EXPECT_EQ(model.leavingMasterIndexes(), (std::set<std::int64_t>{3, 4, 5}));
}

TEST(RepairModelState, MergeDestinationsAreKeyedBySlideNumber) {
    RepairModel model;
    model.setMasterMerges({merge(2, 1), merge(3, 1)});
    // The arguments are destination, slide number and source master: slide 7 of the merge from
    // master 3 goes to 4. That merge is the second in the list, so the first must stay without
    // destinations.
    model.setMergeDestination(4, 7, 3);
    model.setMergeDestination(2, 9, 3);
    EXPECT_EQ(model.masterMerges()[1].slideDestinations, (std::map<std::int64_t, std::int64_t>{{7, 4}, {9, 2}}));
    EXPECT_TRUE(model.masterMerges()[0].slideDestinations.empty());
    // The draft's slideDestinations reach the plan as slideMapping with the same keys and values.
    EXPECT_EQ(model.buildPlan().masterMerges[1].slideMapping, (std::map<std::int64_t, std::int64_t>{{7, 4}, {9, 2}}));

    // Back to automatic; a slide without a choice stays as it was, yet the edit still counts.
    markSaved(model);
    model.setMergeDestination(std::nullopt, 7, 3);
    model.setMergeDestination(std::nullopt, 8, 3);
    EXPECT_EQ(model.masterMerges()[1].slideDestinations, (std::map<std::int64_t, std::int64_t>{{9, 2}}));
    EXPECT_FALSE(hasPreviewState(model));

    // No merge from that master: nothing changes, the preview stays.
    markSaved(model);
    Notifications notified(model);
    model.setMergeDestination(1, 7, 5);
    EXPECT_EQ(notified.names, Names{});
    EXPECT_TRUE(model.preview());
}

TEST(RepairModelState, ThemeChangesOfALeavingMasterAreDroppedWithANotice) {
    RepairModel model;
    model.setThemeDrafts({themeChange(2, "Aurora"), themeChange(1, "Brand"), themeChange(2, "Coast")});
    markSaved(model);
    // Both changes for master 2 go, yet the notice names Aurora alone, the first of them in the
    // list.
    model.dropThemeChanges(2);
    ASSERT_EQ(model.themeDrafts().size(), 1u);
    EXPECT_EQ(model.themeDrafts()[0].masterIndex, 1);
    EXPECT_EQ(model.notice(), "Master 2 is leaving, so the theme change to Aurora was taken off.");
    EXPECT_TRUE(model.preview());  // left to the edit that made the master leave

    Notifications notified(model);
    // With no theme change left for master 2 the call does nothing, so the earlier notice is
    // neither cleared nor written again.
    model.dropThemeChanges(2);
    EXPECT_EQ(notified.names, Names{});
    EXPECT_EQ(model.notice(), "Master 2 is leaving, so the theme change to Aurora was taken off.");
}

// The model and the stack are handed to each other per call: setTypography() pushes its undo step
// on the stack it is given, and the tests then drive the model through that stack.
class TypographyUndoTest : public testing::Test {
protected:
    RepairModel model;
    QUndoStack undo;
};

TEST_F(TypographyUndoTest, UndoRestoresThePreviousMappingAndRedoTheNewer) {
    Notifications notified(model);
    model.setTypography(latinToMeiryo, &undo);
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(model.typography(), latinToMeiryo);
    // QUndoStack::push() runs the new command's redo() at once. A redo() that announced the
    // mapping again would add a second name here.
    EXPECT_EQ(notified.names, Names{"typography"});  // pushing the step changes nothing more

    markSaved(model);
    // Undo and redo count as draft edits too: each makes the preview out of date, which is why the
    // saved state is put back before each of them.
    undo.undo();
    EXPECT_EQ(model.typography(), TypographyDraft{});
    EXPECT_FALSE(hasPreviewState(model));

    markSaved(model);
    undo.redo();
    EXPECT_EQ(model.typography(), latinToMeiryo);
    EXPECT_FALSE(hasPreviewState(model));
}

TEST_F(TypographyUndoTest, TheSameMappingIsSilentButStillDiscardsAndPushesAStep) {
    model.setTypography(latinToMeiryo, &undo);
    markSaved(model);
    Notifications notified(model);
    model.setTypography(latinToMeiryo, &undo);
    // A step is pushed even when old and new mapping are equal, so the stack grows from 1 to 2.
    EXPECT_EQ(undo.count(), 2);
    EXPECT_EQ(std::count(notified.names.begin(), notified.names.end(), "typography"), 0);
    EXPECT_FALSE(hasPreviewState(model));

    // Without a stack the mapping still changes but cannot be undone, so the count stays at 2.
    model.setTypography({}, nullptr);
    EXPECT_EQ(model.typography(), TypographyDraft{});
    EXPECT_EQ(undo.count(), 2);
}

TEST_F(TypographyUndoTest, StepsMadeBeforeAResetDoNothing) {
    model.setTypography(latinToMeiryo, &undo);
    model.reset();
    markSaved(model);
    Notifications notified(model);
    // Undo followed by redo, because either alone could hide a step that still acts: undo would
    // restore the empty mapping the model already has, and redo would bring Meiryo back. The
    // surviving preview and the empty record rule out both.
    undo.undo();
    undo.redo();
    EXPECT_EQ(model.typography(), TypographyDraft{});
    EXPECT_TRUE(model.preview());
    EXPECT_EQ(notified.names, Names{});
}

TEST_F(TypographyUndoTest, StepsOutliveTheModelHarmlessly) {
    {
        // The inner block destroys the model while its step is still on the stack. Undo and redo
        // then run without a model to act on, and the step itself stays counted.
        RepairModel shortLived;
        shortLived.setTypography(latinToMeiryo, &undo);
    }
    undo.undo();
    undo.redo();
    EXPECT_EQ(undo.count(), 1);
}

}  // namespace
