/*
 * Holds the drafts of a repair and the results of its preview and save, and signals their changes.
 * Setters go through assign(), which emits on a real difference, while the edit functions go
 * through editInPlace(), which emits regardless. Removing a rule, changing typography or moving a
 * merge destination also calls discardPreview(), because a preview answers for the plan it was
 * made from. reset() starts a new document ID, and undo steps and background runs compare that ID
 * before they touch the drafts or store results.
 */
#include <Tavolin/repair/RepairModel.hpp>

#include <Tavolin/UserMessage.hpp>
#include <Tavolin/repair/RepairFlowError.hpp>

#include <Platform/Identity.hpp>

#include <QPointer>
#include <QUndoStack>

#include <algorithm>
#include <cctype>

namespace Tavolin {

using namespace PresentationModel;

namespace {

/// The notice of a theme change taken off because its master leaves.
std::string themeChangeDroppedNotice(std::int64_t master, const std::string& designName) {
    return "Master " + std::to_string(master) + " is leaving, so the theme change to " + designName + " was taken off.";
}

}  // namespace

/// One bulk typography change on the window's undo stack. QUndoStack::push
/// runs redo() at once, when the model already holds the new draft, so the
/// first redo does nothing.
class RepairModel::TypographyStep final : public QUndoCommand {
public:
    TypographyStep(RepairModel& model, TypographyDraft previous, TypographyDraft next)
        : model_(&model), documentID_(model.documentID()), previous_(std::move(previous)), next_(std::move(next)) {}

    void undo() override { restore(previous_); }
    void redo() override {
        if (pushed_) {
            pushed_ = false;
            return;
        }
        restore(next_);
    }

private:
    // A step made for an earlier document, or outliving the model, does nothing.
    void restore(const TypographyDraft& draft) {
        // restoreTypography() records no new step, so undoing cannot push onto the stack it is
        // running from.
        if (model_ && model_->documentID() == documentID_) model_->restoreTypography(draft);
    }

    // Becomes null when the model is destroyed, which the undo stack may outlive.
    QPointer<RepairModel> model_;
    std::string documentID_;
    TypographyDraft previous_;
    TypographyDraft next_;
    // Marks the redo() that push() makes itself. After that one is skipped, a redo following an
    // undo really restores next_.
    bool pushed_ = true;
};

RepairModel::RepairModel(QObject* parent) : RepairModel(RepairServices::engine(), parent) {}

RepairModel::RepairModel(RepairServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), documentID_(Platform::makeUUID()) {}

RepairModel::~RepairModel() = default;

// Stores the value and emits when old and new differ. The comparison has to come before the move,
// which overwrites the member, and the emit comes last so that a slot reading the model sees the
// new value.
template <class T>
void RepairModel::assign(T& member, T value, Signal changed) {
    const bool same = member == value;
    member = std::move(value);
    if (!same) Q_EMIT(this->*changed)();
}

// Emits without comparing, since that would take a copy of the container from before the edit. An
// edit that touches nothing still signals a change.
template <class T, class Edit>
void RepairModel::editInPlace(T& member, const Edit& edit, Signal changed) {
    edit(member);
    Q_EMIT(this->*changed)();
}

// Like the other draft setters below, this leaves the preview in place. A preview made stale this
// way cannot be saved, because save() compares the previewed plan with a freshly built one and
// fails when they differ.
void RepairModel::setExcludedTypographySites(std::set<Site> sites) {
    assign(excludedTypographySites_, std::move(sites), &RepairModel::excludedTypographySitesChanged);
}
void RepairModel::setRoleOverrides(std::map<Site, TypographyRole> overrides) {
    assign(roleOverrides_, std::move(overrides), &RepairModel::roleOverridesChanged);
}
void RepairModel::setFontRules(std::vector<FontRuleDraft> rules) {
    assign(fontRules_, std::move(rules), &RepairModel::fontRulesChanged);
}
void RepairModel::setLanguageRules(std::vector<LanguageRuleDraft> rules) {
    assign(languageRules_, std::move(rules), &RepairModel::languageRulesChanged);
}
void RepairModel::setThemeDrafts(std::vector<ThemeChangeDraft> drafts) {
    assign(themeDrafts_, std::move(drafts), &RepairModel::themeDraftsChanged);
}
void RepairModel::setLinkDrafts(std::vector<LinkChangeDraft> drafts) {
    assign(linkDrafts_, std::move(drafts), &RepairModel::linkDraftsChanged);
}
void RepairModel::setMasterRemovals(std::vector<MasterRemovalDraft> removals) {
    assign(masterRemovals_, std::move(removals), &RepairModel::masterRemovalsChanged);
}
void RepairModel::setMasterMerges(std::vector<MasterMergeDraft> merges) {
    assign(masterMerges_, std::move(merges), &RepairModel::masterMergesChanged);
}
void RepairModel::setPropertyEdits(std::map<Field, CanonicalText> edits) {
    assign(propertyEdits_, std::move(edits), &RepairModel::propertyEditsChanged);
}
void RepairModel::setSlidesToReveal(std::set<std::int64_t> slides) {
    assign(slidesToReveal_, std::move(slides), &RepairModel::slidesToRevealChanged);
}
void RepairModel::setNormalizeFonts(bool normalize) {
    assign(normalizeFonts_, normalize, &RepairModel::normalizeFontsChanged);
}
void RepairModel::setAmbiguousPolicy(AmbiguousRolePolicy policy) {
    assign(ambiguousPolicy_, policy, &RepairModel::ambiguousPolicyChanged);
}
void RepairModel::setPreviewedPlan(std::optional<RepairPlan> plan) {
    assign(previewedPlan_, std::move(plan), &RepairModel::previewedPlanChanged);
}
void RepairModel::setPreview(std::optional<RepairPreview> preview) {
    assign(preview_, std::move(preview), &RepairModel::previewChanged);
}
void RepairModel::setPreviewedFingerprint(std::optional<std::string> fingerprint) {
    // The source opened for the preview goes together with its fingerprint. A later save then
    // opens the file again instead of reusing that document.
    if (!fingerprint) previewedSource_.reset();
    assign(previewedFingerprint_, std::move(fingerprint), &RepairModel::previewedFingerprintChanged);
}
void RepairModel::setReport(std::optional<RepairReport> report) {
    assign(report_, std::move(report), &RepairModel::reportChanged);
}
void RepairModel::setSavedCopyURL(std::optional<std::filesystem::path> url) {
    assign(savedCopyURL_, std::move(url), &RepairModel::savedCopyURLChanged);
}
void RepairModel::setWorking(bool working) {
    assign(isWorking_, working, &RepairModel::isWorkingChanged);
}
void RepairModel::setLastError(std::optional<std::string> message) {
    assign(lastError_, std::move(message), &RepairModel::lastErrorChanged);
}
void RepairModel::setNotice(std::optional<std::string> message) {
    assign(notice_, std::move(message), &RepairModel::noticeChanged);
}

// The callback works on the member itself, which spares the caller copying the container out and
// back. The preview is not discarded here; the remove functions below do that after their edit.
void RepairModel::editExcludedTypographySites(const std::function<void(std::set<Site>&)>& edit) {
    editInPlace(excludedTypographySites_, edit, &RepairModel::excludedTypographySitesChanged);
}
void RepairModel::editRoleOverrides(const std::function<void(std::map<Site, TypographyRole>&)>& edit) {
    editInPlace(roleOverrides_, edit, &RepairModel::roleOverridesChanged);
}
void RepairModel::editFontRules(const std::function<void(std::vector<FontRuleDraft>&)>& edit) {
    editInPlace(fontRules_, edit, &RepairModel::fontRulesChanged);
}
void RepairModel::editLanguageRules(const std::function<void(std::vector<LanguageRuleDraft>&)>& edit) {
    editInPlace(languageRules_, edit, &RepairModel::languageRulesChanged);
}
void RepairModel::editThemeDrafts(const std::function<void(std::vector<ThemeChangeDraft>&)>& edit) {
    editInPlace(themeDrafts_, edit, &RepairModel::themeDraftsChanged);
}
void RepairModel::editLinkDrafts(const std::function<void(std::vector<LinkChangeDraft>&)>& edit) {
    editInPlace(linkDrafts_, edit, &RepairModel::linkDraftsChanged);
}
void RepairModel::editMasterRemovals(const std::function<void(std::vector<MasterRemovalDraft>&)>& edit) {
    editInPlace(masterRemovals_, edit, &RepairModel::masterRemovalsChanged);
}
void RepairModel::editMasterMerges(const std::function<void(std::vector<MasterMergeDraft>&)>& edit) {
    editInPlace(masterMerges_, edit, &RepairModel::masterMergesChanged);
}
void RepairModel::editPropertyEdits(const std::function<void(std::map<Field, CanonicalText>&)>& edit) {
    editInPlace(propertyEdits_, edit, &RepairModel::propertyEditsChanged);
}
void RepairModel::editSlidesToReveal(const std::function<void(std::set<std::int64_t>&)>& edit) {
    editInPlace(slidesToReveal_, edit, &RepairModel::slidesToRevealChanged);
}

// Clears what describes an earlier plan and leaves the drafts alone. The notice goes too, so a
// caller that wants to show one has to set it after this call.
void RepairModel::discardPreview() {
    setPreviewedPlan(std::nullopt);
    setPreview(std::nullopt);
    setPreviewedFingerprint(std::nullopt);
    setReport(std::nullopt);
    setSavedCopyURL(std::nullopt);
    setNotice(std::nullopt);
}

// The step must be built before the draft is stored, because it takes typography_ as the value to
// go back to. With A held and B passed it records A and B: undo restores A, redo restores B. The
// push itself changes nothing in the model, so the call below applies the draft with or without a
// stack.
void RepairModel::setTypography(TypographyDraft draft, QUndoStack* undoStack) {
    if (undoStack) undoStack->push(new TypographyStep(*this, typography_, draft));
    restoreTypography(draft);
}

// Shared by a first change, undo and redo, so moving through the history drops the preview as
// well, even when the draft equals the present one.
void RepairModel::restoreTypography(const TypographyDraft& draft) {
    assign(typography_, draft, &RepairModel::typographyChanged);
    discardPreview();
}

// Puts drafts and results back to their defaults. The ID changes first, so slots run by the later
// signals already see the new document. The working flag is left to a run in progress, which
// clears it when its own callback finishes.
void RepairModel::reset() {
    assign(documentID_, Platform::makeUUID(), &RepairModel::documentIDChanged);
    setPreviewedPlan(std::nullopt);
    setExcludedTypographySites({});
    setRoleOverrides({});
    // Assigned directly rather than through setTypography(), so a reset adds no undo step.
    assign(typography_, TypographyDraft{}, &RepairModel::typographyChanged);
    setFontRules({});
    setLanguageRules({});
    setThemeDrafts({});
    setLinkDrafts({});
    setMasterRemovals({});
    setMasterMerges({});
    setPropertyEdits({});
    setSlidesToReveal({});
    setNormalizeFonts(false);
    setAmbiguousPolicy(AmbiguousRolePolicy::leaveAlone);
    setNotice(std::nullopt);
    setPreview(std::nullopt);
    setPreviewedFingerprint(std::nullopt);
    setReport(std::nullopt);
    setSavedCopyURL(std::nullopt);
}

// The source of a merge counts as leaving just as a removed master does, since its slides move
// elsewhere. Removing 2 and merging 4 away gives {2, 4}; a master in both lists appears once.
std::set<std::int64_t> RepairModel::leavingMasterIndexes() const {
    std::set<std::int64_t> leaving;
    for (const auto& removal : masterRemovals_) leaving.insert(removal.masterIndex);
    for (const auto& merge : masterMerges_) leaving.insert(merge.sourceMasterIndex);
    return leaving;
}

// An unknown id leaves the rules as they were, yet the change signal and the loss of the preview
// still happen. The three functions after this one work the same way.
void RepairModel::removeFontRule(const std::string& id) {
    editFontRules([&](auto& rules) { std::erase_if(rules, [&](const auto& rule) { return rule.id == id; }); });
    discardPreview();
}

void RepairModel::removeLanguageRule(const std::string& id) {
    editLanguageRules([&](auto& rules) { std::erase_if(rules, [&](const auto& rule) { return rule.id == id; }); });
    discardPreview();
}

void RepairModel::removeLinkChange(const std::string& id) {
    editLinkDrafts([&](auto& drafts) { std::erase_if(drafts, [&](const auto& draft) { return draft.id == id; }); });
    discardPreview();
}

void RepairModel::removeThemeChange(const std::string& id) {
    editThemeDrafts([&](auto& drafts) { std::erase_if(drafts, [&](const auto& draft) { return draft.id == id; }); });
    discardPreview();
}

// Matches by master index, as these drafts are looked up by master. A theme change that
// dropThemeChanges() took off is not brought back here.
void RepairModel::removeMasterRemoval(std::int64_t masterIndex) {
    editMasterRemovals([&](auto& removals) {
        std::erase_if(removals, [&](const auto& removal) { return removal.masterIndex == masterIndex; });
    });
    discardPreview();
}

// The slide destinations are stored inside the merge draft, so they go with it.
void RepairModel::removeMasterMerge(std::int64_t sourceMasterIndex) {
    editMasterMerges([&](auto& merges) {
        std::erase_if(merges, [&](const auto& merge) { return merge.sourceMasterIndex == sourceMasterIndex; });
    });
    discardPreview();
}

// Chooses the layout a slide moves to when its master is merged away; nullopt takes the choice
// back. A second choice replaces the first: slide 5 sent to layout 2 and then to 7 leaves the one
// entry 5 to 7.
void RepairModel::setMergeDestination(std::optional<std::int64_t> layout, std::int64_t slide,
                                      std::int64_t sourceMaster) {
    const auto merge = std::find_if(masterMerges_.begin(), masterMerges_.end(),
                                    [&](const auto& draft) { return draft.sourceMasterIndex == sourceMaster; });
    // Returning before the edit means an unknown source master neither signals a change nor costs
    // the preview.
    if (merge == masterMerges_.end()) return;
    // The position is carried into the callback so that the edit goes through the vector it is
    // handed.
    const auto index = merge - masterMerges_.begin();
    editMasterMerges([&](auto& merges) {
        auto& destinations = merges[static_cast<std::size_t>(index)].slideDestinations;
        if (layout)
            destinations.insert_or_assign(slide, *layout);
        else
            destinations.erase(slide);
    });
    discardPreview();
}

// Takes off the theme drafts of a master that is leaving and says so in the notice. Without such a
// draft it returns early and an existing notice stays.
void RepairModel::dropThemeChanges(std::int64_t leavingMaster) {
    const auto first = std::find_if(themeDrafts_.begin(), themeDrafts_.end(),
                                    [&](const auto& draft) { return draft.masterIndex == leavingMaster; });
    if (first == themeDrafts_.end()) return;
    // Copied before the erase, which destroys the draft it comes from. With several drafts for the
    // master, the notice names the first.
    const std::string designName = first->designName;
    editThemeDrafts([&](auto& drafts) {
        std::erase_if(drafts, [&](const auto& draft) { return draft.masterIndex == leavingMaster; });
    });
    // The preview is not discarded here. A caller that does so must call discardPreview() before
    // this function, or the notice is wiped again.
    setNotice(themeChangeDroppedNotice(leavingMaster, designName));
}

// Keeps the extension, so "deck.potx" becomes "deck (repaired).potx", while a plain "deck" becomes
// "deck (repaired).pptx".
std::string RepairModel::suggestedCopyName(const std::filesystem::path& url) {
    std::string extension = url.has_extension() ? url.extension().string().substr(1) : "";
    // Also catches a name ending in a bare dot, whose extension is "." and is empty once substr(1)
    // has cut the dot.
    if (extension.empty()) extension = "pptx";
    return url.stem().string() + " (repaired)." + extension;
}

// Offers a recognised extension alone, so the copy keeps the file type of its name: "Deck.PPTM"
// gives {"pptm"}. Other names, such as "deck.txt" or "deck", get the full list.
std::vector<std::string> RepairModel::saveFileTypes(const std::string& suggestedName) {
    std::vector<std::string> types = {"pptx", "pptm", "potx", "potm"};
    const std::filesystem::path name(suggestedName);
    std::string extension = name.has_extension() ? name.extension().string().substr(1) : "";
    // The unsigned char parameter matters: tolower() has undefined behavior for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(types.begin(), types.end(), extension) != types.end()) return {extension};
    return types;
}

// A changed file or draft gets its own wording because the user can act on it by previewing again;
// other errors go to userMessage().
std::string RepairModel::failureMessage(const std::exception& error) {
    if (dynamic_cast<const RepairFlowError*>(&error))
        return "This presentation changed after the preview. Preview the changes again before saving.";
    return userMessage(error);
}

// Rethrows the stored exception, since its type cannot be read from the pointer. A null pointer
// skips the throw, and other exception types are swallowed by the last handler; both end at
// userMessage().
std::string RepairModel::failureMessage(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const RepairFlowError& changed) {
        return failureMessage(changed);
    } catch (...) {
    }
    return userMessage(error);
}

}  // namespace Tavolin
