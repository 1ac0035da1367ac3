#pragma once
// An opened presentation package held whole in memory. Every read of a deck starts here.
// The value never changes after open(); copies share the package bytes, so any number of
// threads may read copies at once. Nothing is cached: each operation inflates what it needs.
#include <OOXMLCore/RelationshipSet.hpp>
#include <PPTXAdapter/StepPatches.hpp>
#include <OOXMLCore/ZipArchive.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class ThreadPool;
}  // namespace Platform

namespace PresentationModel {
struct ExternalLink;
struct LinkSource;
struct LinkEffect;
struct DocumentProperties;
struct PropertyEffect;
struct RepairPlan;
struct PresentationInventory;
struct PresentationThemes;
struct MasterOutline;
struct PackageWeight;
struct EmbeddedFont;
struct RepairPlan;
struct RepairPreview;
struct RepairReport;
enum class LayoutMatch;
}  // namespace PresentationModel

namespace PPTXAdapter {

struct ParsedTheme;
struct MasterEntry;
struct MasterThemeLocation;
struct SlideProjection;
struct LayoutProjection;
struct MasterProjection;
struct MasterProjections;
struct CollectedEmbeddedFont;
struct ThemePatches;
struct SlideSharingFacts;
struct PartJob;
enum class PartScope;
struct MasterChanges;

class PresentationDocument {
public:
    using Bytes = std::vector<std::uint8_t>;
    using MasterEntry = PPTXAdapter::MasterEntry;
    using MasterThemeLocation = PPTXAdapter::MasterThemeLocation;
    using SlideProjection = PPTXAdapter::SlideProjection;
    using LayoutProjection = PPTXAdapter::LayoutProjection;
    using MasterProjection = PPTXAdapter::MasterProjection;
    using PartJob = PPTXAdapter::PartJob;
    using PartScope = PPTXAdapter::PartScope;

    // Reads the file whole (never memory-mapped) and checks that it is a presentation package.
    // Throws PresentationThemeError: legacyBinaryPresentation, encryptedPresentation,
    // invalidPackage or unsupportedFormat (a package whose main part is outside "ppt/").
    static PresentationDocument open(const std::filesystem::path& url);
    // The same checks on bytes already read from url.
    static PresentationDocument open(const std::filesystem::path& url, std::shared_ptr<const Bytes> bytes);

    const std::filesystem::path& url() const noexcept { return url_; }
    const OOXMLCore::ZipArchive& archive() const noexcept { return archive_; }
    const std::string& presentationPartPath() const noexcept { return presentationPartPath_; }

    // --- Part access -----------------------------------------------------------------------

    // A part's bytes through the capped reader; package errors become PresentationThemeError.
    Bytes readPart(const std::string& path) const;

    // The relationship ids ("r:id", else any "…:id") of every element with this local name,
    // in document order. Throws malformedXML naming the part.
    static std::vector<std::string> relationshipIDs(std::span<const std::uint8_t> xml, const std::string& part,
                                                    std::string_view elementLocalName);

    // The relationships of a part (the empty path is the package). A missing relationships
    // part is invalidPackage("<rels path> not found"); relationshipsIfPresent gives none instead.
    OOXMLCore::RelationshipSet relationships(const std::string& partPath) const;
    std::optional<OOXMLCore::RelationshipSet> relationshipsIfPresent(const std::string& partPath) const;

    // --- Themes of the masters -------------------------------------------------------------

    std::vector<MasterEntry> masterEntries() const;
    PresentationModel::PresentationThemes themeSchemes() const;
    std::vector<MasterThemeLocation> masterThemeLocations() const;
    static ParsedTheme parseTheme(std::span<const std::uint8_t> bytes, const std::string& path);

    // --- Master outline --------------------------------------------------------------------

    MasterProjections masterProjections() const;
    static const MasterProjection& masterProjection(int number, const std::vector<MasterProjection>& masters);
    std::vector<PresentationModel::MasterOutline> masterOutline() const;

    // --- Package weight and embedded fonts -------------------------------------------------

    PresentationModel::PackageWeight weight(int largestCount) const;
    std::vector<PresentationModel::EmbeddedFont> embeddedFonts() const;
    static std::vector<CollectedEmbeddedFont> collectEmbeddedFonts(std::span<const std::uint8_t> xml,
                                                                   const std::string& part);

    // --- External links, document properties, hidden slides and sharing facts -------------

    // Every external relationship of the package, part by part in repair part-job order, then
    // the parts without a job (the package itself first) in path order.
    std::vector<PresentationModel::ExternalLink> externalLinks() const;
    // Part path to the kind and number of its repair part job.
    std::map<std::string, PresentationModel::LinkSource> linkSources() const;
    // The links of each source part, parts in display order, each part's links as given.
    std::vector<PresentationModel::ExternalLink> orderedLinks(
        const std::map<std::string, std::vector<PresentationModel::ExternalLink>>& linksByPart) const;
    // The plan's link changes: retargets external relationships, changing only Target values.
    // Refuses with writeFailed, or validationFailed for an address a part cannot store.
    StepPatches<PresentationModel::LinkEffect> linkPatches(const PresentationModel::RepairPlan& plan) const;

    PresentationModel::DocumentProperties documentProperties() const;
    // Local name of each child of the root to its text (CDATA included; repeated names joined).
    static std::map<std::string, std::string> textOfTopLevelElements(std::span<const std::uint8_t> xml,
                                                                     const std::string& part);
    // The plan's property changes: replaces or adds top-level elements of the two property
    // parts, never a part. Refuses with writeFailed, or validationFailed for a value XML cannot hold.
    StepPatches<PresentationModel::PropertyEffect> propertyPatches(const PresentationModel::RepairPlan& plan) const;

    // Slide numbers (from 1, in slide order) whose root says show="0" or "false".
    std::vector<std::int64_t> hiddenSlideNumbers() const;
    // Whether a slide part's root says show="0" or "false" (trimmed). Reads nothing after the
    // root's start tag. Throws malformedXML(path, "invalid slide root") unless the root is a slide.
    static bool isHiddenSlide(std::span<const std::uint8_t> slide, const std::string& path);
    // The plan's slides to reveal: sets show="1" on each; the effects are the revealed numbers
    // in slide order. Refuses with validationFailed unless every requested slide is hidden.
    StepPatches<std::int64_t> revealPatches(const PresentationModel::RepairPlan& plan) const;
    // The slides that carry speaker notes or comments, in slide order. Reads no slide XML.
    std::vector<SlideSharingFacts> sharingFacts() const;

    // --- Part jobs and the inventory --------------------------------------------------------

    // Every XML part to scan, in order: slides, layouts, masters, notes slides, notes and handout
    // masters, the presentation part, diagrams, charts, themes. forRepair adds each diagram's
    // drawing part right after its data part. Throws PresentationThemeError.
    std::vector<PartJob> partJobs(bool forRepair) const;

    // Scans every job's part on the pool and merges the results in job order. Throws
    // PresentationThemeError, or Platform::CancellationError when the caller's token is cancelled.
    PresentationModel::PresentationInventory inspect() const;
    PresentationModel::PresentationInventory inspect(Platform::ThreadPool& pool) const;

    // --- Master removals and merges; the repair pass ---------------------------------------

    // The master step of a repair: checks the plan's removals and merges against the deck and
    // gives the patches, the parts to delete and one effect per master that goes. Conflicts in
    // the plan are validationFailed; nothing is returned in part.
    MasterChanges masterPatches(const PresentationModel::RepairPlan& plan) const;
    // Where a slide on the source layout lands on the target master when nobody chose.
    static std::pair<LayoutProjection, PresentationModel::LayoutMatch> destination(const LayoutProjection& source,
                                                                                   const MasterProjection& target);
    // The relationship target that leads from the folder of part `from` to part `to`.
    static std::string relativeTarget(std::string_view from, std::string_view to);
    // Every part that an internal relationship of a part outside `excluding` refers to, a
    // repointed slide's layout relationship counting its new layout.
    std::set<std::string> referencedParts(const std::set<std::string>& excluding,
                                          const std::map<std::string, std::string>& repointed) const;

    // What the plan would change. Throws PresentationThemeError, the scanners' malformed-XML
    // OOXMLError, or Platform::CancellationError.
    PresentationModel::RepairPreview preview(const PresentationModel::RepairPlan& plan) const;
    PresentationModel::RepairPreview preview(const PresentationModel::RepairPlan& plan,
                                             Platform::ThreadPool& pool) const;
    // Writes the repaired copy atomically to destination, which must not be the opened file.
    PresentationModel::RepairReport write(const PresentationModel::RepairPlan& plan,
                                          const std::filesystem::path& destination) const;
    PresentationModel::RepairReport write(const PresentationModel::RepairPlan& plan,
                                          const std::filesystem::path& destination, Platform::ThreadPool& pool) const;

    // --- Master theme changes and theme font rewrite (the first two repair steps) -----------

    // The plan's theme changes: each master's "a:fontScheme" and/or "a:clrScheme" replaced whole.
    // Throws invalidPackage for an unknown master, validationFailed for two changes of one theme
    // part, invalidTheme for a theme without the scheme to replace.
    ThemePatches themeChangePatches(const PresentationModel::RepairPlan& plan) const;
    // The plan's bulk font rules applied to the theme fonts of every master's theme, with a
    // Japanese supplemental entry inserted where a Japanese rule names one and the theme has none.
    // Throws validationFailed when the plan changes one value twice, inserts two Japanese entries
    // into one font set, or also replaces the font scheme it rewrites.
    ThemePatches themeFontPatches(const PresentationModel::RepairPlan& plan) const;

private:
    PresentationDocument(std::filesystem::path url, OOXMLCore::ZipArchive archive, std::string presentationPartPath);

    std::filesystem::path url_;
    OOXMLCore::ZipArchive archive_;
    std::string presentationPartPath_;
};

}  // namespace PPTXAdapter
