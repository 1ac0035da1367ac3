#pragma once
// What the user has chosen to repair in the inspected presentation, held as
// drafts, and the result of the last preview and save of those choices.
//
// The drafts become a RepairPlan only when one is needed (buildPlan), and
// conflicts() names the drafts that cannot be carried out together. The
// preview state (previewed plan, preview, fingerprint, report, saved copy,
// notice) belongs to the drafts as they stand: whoever changes a draft calls
// discardPreview() right after; the operations below that edit drafts do so
// themselves.
//
// Notification: a setter given the value already held stores it and notifies
// nobody; an edit in place (the edit… functions, the removals) always
// notifies. Everything runs on the GUI thread.
#include <QObject>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <Tavolin/repair/RepairDrafts.hpp>
#include <Tavolin/repair/RepairServices.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>

class QUndoStack;

namespace Tavolin {

class RepairModel final : public QObject {
    Q_OBJECT

public:
    using Field = PresentationModel::DocumentProperties::Field;
    using Site = PresentationModel::TypographySite;

    /// Over the presentation adapter.
    explicit RepairModel(QObject* parent = nullptr);
    explicit RepairModel(RepairServices services, QObject* parent = nullptr);
    ~RepairModel() override;

    static constexpr const char* savePanelMessage =
        "Tavolin saves the repaired copy here. The original is never changed.";

    /// Which inspected file the drafts belong to (a UUID); renewed by reset().
    const std::string& documentID() const { return documentID_; }

    // The drafts.
    const TypographyDraft& typography() const { return typography_; }
    const std::set<Site>& excludedTypographySites() const { return excludedTypographySites_; }
    const std::map<Site, PresentationModel::TypographyRole>& roleOverrides() const { return roleOverrides_; }
    const std::vector<FontRuleDraft>& fontRules() const { return fontRules_; }
    const std::vector<LanguageRuleDraft>& languageRules() const { return languageRules_; }
    const std::vector<ThemeChangeDraft>& themeDrafts() const { return themeDrafts_; }
    const std::vector<LinkChangeDraft>& linkDrafts() const { return linkDrafts_; }
    const std::vector<MasterRemovalDraft>& masterRemovals() const { return masterRemovals_; }
    const std::vector<MasterMergeDraft>& masterMerges() const { return masterMerges_; }
    const std::map<Field, CanonicalText>& propertyEdits() const { return propertyEdits_; }
    const std::set<std::int64_t>& slidesToReveal() const { return slidesToReveal_; }
    /// "Point literal fonts at the theme".
    bool normalizeFonts() const { return normalizeFonts_; }
    /// What normalization does with a font that is both a heading and a body font.
    PresentationModel::AmbiguousRolePolicy ambiguousPolicy() const { return ambiguousPolicy_; }

    // The preview state, and the flow's own state.
    const std::optional<PresentationModel::RepairPlan>& previewedPlan() const { return previewedPlan_; }
    const std::optional<PresentationModel::RepairPreview>& preview() const { return preview_; }
    /// SHA-256 of the source file taken for the preview, 64 lower-case hexadecimal digits.
    const std::optional<std::string>& previewedFingerprint() const { return previewedFingerprint_; }
    const std::optional<PresentationModel::RepairReport>& report() const { return report_; }
    const std::optional<std::filesystem::path>& savedCopyURL() const { return savedCopyURL_; }
    bool isWorking() const { return isWorking_; }
    /// One sentence about the last failed preview or save; the window's alert clears it.
    const std::optional<std::string>& lastError() const { return lastError_; }
    /// One informational sentence for the repair page.
    const std::optional<std::string>& notice() const { return notice_; }

    // Plain writes: they notify on change and do nothing else (no discardPreview()).
    // The typography draft is written only through setTypography(_, undoStack) below.
    void setExcludedTypographySites(std::set<Site> sites);
    void setRoleOverrides(std::map<Site, PresentationModel::TypographyRole> overrides);
    void setFontRules(std::vector<FontRuleDraft> rules);
    void setLanguageRules(std::vector<LanguageRuleDraft> rules);
    void setThemeDrafts(std::vector<ThemeChangeDraft> drafts);
    void setLinkDrafts(std::vector<LinkChangeDraft> drafts);
    void setMasterRemovals(std::vector<MasterRemovalDraft> removals);
    void setMasterMerges(std::vector<MasterMergeDraft> merges);
    void setPropertyEdits(std::map<Field, CanonicalText> edits);
    void setSlidesToReveal(std::set<std::int64_t> slides);
    void setNormalizeFonts(bool normalize);
    void setAmbiguousPolicy(PresentationModel::AmbiguousRolePolicy policy);
    void setPreviewedPlan(std::optional<PresentationModel::RepairPlan> plan);
    void setPreview(std::optional<PresentationModel::RepairPreview> preview);
    void setPreviewedFingerprint(std::optional<std::string> fingerprint);
    void setReport(std::optional<PresentationModel::RepairReport> report);
    void setSavedCopyURL(std::optional<std::filesystem::path> url);
    void setWorking(bool working);
    void setLastError(std::optional<std::string> message);
    void setNotice(std::optional<std::string> message);

    // Edits in place: `edit` changes the held value; observers are told even
    // when it changed nothing. No discardPreview().
    void editExcludedTypographySites(const std::function<void(std::set<Site>&)>& edit);
    void editRoleOverrides(const std::function<void(std::map<Site, PresentationModel::TypographyRole>&)>& edit);
    void editFontRules(const std::function<void(std::vector<FontRuleDraft>&)>& edit);
    void editLanguageRules(const std::function<void(std::vector<LanguageRuleDraft>&)>& edit);
    void editThemeDrafts(const std::function<void(std::vector<ThemeChangeDraft>&)>& edit);
    void editLinkDrafts(const std::function<void(std::vector<LinkChangeDraft>&)>& edit);
    void editMasterRemovals(const std::function<void(std::vector<MasterRemovalDraft>&)>& edit);
    void editMasterMerges(const std::function<void(std::vector<MasterMergeDraft>&)>& edit);
    void editPropertyEdits(const std::function<void(std::map<Field, CanonicalText>&)>& edit);
    void editSlidesToReveal(const std::function<void(std::set<std::int64_t>&)>& edit);

    /// Empties the preview state: previewed plan, preview, fingerprint, report,
    /// saved copy and notice, in this order. Drafts, identity, isWorking and
    /// lastError stay.
    void discardPreview();
    /// Stores the bulk typography draft and discards the preview. With an undo
    /// stack (it may be null), pushes an undoable step (also when the draft is unchanged); undo
    /// and redo act only while the document identity is the one they were made
    /// for, so steps made before a reset() do nothing.
    void setTypography(TypographyDraft draft, QUndoStack* undoStack);
    /// A new document identity with no drafts and no preview state; isWorking
    /// and lastError stay.
    void reset();

    /// The masters the drafts take out of the presentation: removed ones and merge sources.
    std::set<std::int64_t> leavingMasterIndexes() const;

    // Removals of every draft that matches, in place, then discardPreview(),
    // also when nothing matched.
    void removeFontRule(const std::string& id);
    void removeLanguageRule(const std::string& id);
    void removeLinkChange(const std::string& id);
    void removeThemeChange(const std::string& id);
    void removeMasterRemoval(std::int64_t masterIndex);
    void removeMasterMerge(std::int64_t sourceMasterIndex);

    /// Sends one slide of the merge of `sourceMaster` to a layout of the target
    /// master, or back to the automatic match when `layout` is absent, then
    /// discards the preview. Without a merge of that source, nothing happens.
    void setMergeDestination(std::optional<std::int64_t> layout, std::int64_t slide, std::int64_t sourceMaster);
    /// Takes off every theme change of a master that is leaving and says so in
    /// the notice (naming the first change's design). Leaves the preview state
    /// to its callers, who discard it as part of the edit that made it leave.
    void dropThemeChanges(std::int64_t leavingMaster);

    /// The plan of the drafts as they stand: drafts that would change nothing
    /// are left out, every list in a fixed order, so unchanged drafts give equal
    /// plans. Conflicting drafts are all kept.
    PresentationModel::RepairPlan buildPlan() const;
    /// The values of drafts that cannot be carried out together: a font name,
    /// language tag or relationship id that two drafts start from, or "Master N".
    /// Empty when there is no conflict.
    std::set<CanonicalText> conflicts() const;
    /// The drafts give a plan that no saved repaired copy covers: replacing or
    /// closing the presentation now would lose the user's choices.
    bool holdsUnsavedChanges() const;

    /// Previews the plan of the drafts on the file at `url`, off the GUI thread.
    /// The preview, the plan and the fingerprint of the opened bytes are stored
    /// only when, at the end, the document identity and the plan are unchanged
    /// and the file still has that fingerprint; otherwise, or when the engine
    /// fails, lastError says why. isWorking is true meanwhile. Callers start no
    /// second run while one is working.
    void previewChanges(const std::filesystem::path& url);
    /// Writes the previewed plan into a new file, only while the plan is the
    /// previewed one and the bytes opened from `source` have the previewed
    /// fingerprint. The report is stored unless the document or the drafts
    /// changed while writing (the copy stays on disk); failures go to lastError.
    void save(const std::filesystem::path& source, const std::filesystem::path& destination);

    /// 64 lower-case hexadecimal digits of the SHA-256 of the file's bytes,
    /// read in chunks; absent when the file cannot be read. Blocks: call it off
    /// the GUI thread.
    static std::optional<std::string> fingerprint(const std::filesystem::path& url);

    /// "<name> (repaired).<extension>", with "pptx" when the file has none.
    static std::string suggestedCopyName(const std::filesystem::path& url);
    /// The extensions the save panel offers for a suggested name: the name's own when it is a
    /// presentation's, else all four presentation types.
    static std::vector<std::string> saveFileTypes(const std::string& suggestedName);

    /// The sentence the preview and save flows show for a failure: a file changed since the
    /// preview has its own, every other error the app-wide wording of userMessage.
    static std::string failureMessage(const std::exception& error);
    static std::string failureMessage(const std::exception_ptr& error);

Q_SIGNALS:
    void documentIDChanged();
    void typographyChanged();
    void excludedTypographySitesChanged();
    void roleOverridesChanged();
    void fontRulesChanged();
    void languageRulesChanged();
    void themeDraftsChanged();
    void linkDraftsChanged();
    void masterRemovalsChanged();
    void masterMergesChanged();
    void propertyEditsChanged();
    void slidesToRevealChanged();
    void normalizeFontsChanged();
    void ambiguousPolicyChanged();
    void previewedPlanChanged();
    void previewChanged();
    void previewedFingerprintChanged();
    void reportChanged();
    void savedCopyURLChanged();
    void isWorkingChanged();
    void lastErrorChanged();
    void noticeChanged();

private:
    class TypographyStep;
    using Signal = void (RepairModel::*)();

    template <class T>
    void assign(T& member, T value, Signal changed);
    template <class T, class Edit>
    void editInPlace(T& member, const Edit& edit, Signal changed);
    /// What a typography undo or redo does: store the draft, discard the preview.
    void restoreTypography(const TypographyDraft& draft);
    /// Ends a preview or save that failed.
    void failRun(const std::exception_ptr& error);

    RepairServices services_;

    std::string documentID_;
    std::optional<PresentationModel::RepairPlan> previewedPlan_;
    TypographyDraft typography_;
    std::set<Site> excludedTypographySites_;
    std::map<Site, PresentationModel::TypographyRole> roleOverrides_;
    std::vector<FontRuleDraft> fontRules_;
    std::vector<LanguageRuleDraft> languageRules_;
    std::vector<ThemeChangeDraft> themeDrafts_;
    std::vector<LinkChangeDraft> linkDrafts_;
    std::vector<MasterRemovalDraft> masterRemovals_;
    std::vector<MasterMergeDraft> masterMerges_;
    std::map<Field, CanonicalText> propertyEdits_;
    std::set<std::int64_t> slidesToReveal_;
    bool normalizeFonts_ = false;
    PresentationModel::AmbiguousRolePolicy ambiguousPolicy_ = PresentationModel::AmbiguousRolePolicy::leaveAlone;
    std::optional<PresentationModel::RepairPreview> preview_;
    std::optional<std::string> previewedFingerprint_;
    /// The opened source the current preview was computed from, and its file: the save writes
    /// from it while that file keeps its identity. Goes with the previewed fingerprint.
    struct PreviewedSource {
        std::filesystem::path url;
        RepairServices::Source source;
    };
    std::shared_ptr<const PreviewedSource> previewedSource_;
    std::optional<PresentationModel::RepairReport> report_;
    std::optional<std::filesystem::path> savedCopyURL_;
    bool isWorking_ = false;
    std::optional<std::string> lastError_;
    std::optional<std::string> notice_;
};

}  // namespace Tavolin
