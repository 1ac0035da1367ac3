// The master step of a repair: removing unused slide masters and merging a master into another.
// Slides of a merged master are repointed onto layouts of the target; the leaving masters, their
// layouts and their themes (when nothing else uses them) are dropped from the copy, and the
// presentation part, its relationships and the content types lose their entries.
#include "MasterRemovals.hpp"

#include <PPTXAdapter/MasterOutline.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "RepairSteps.hpp"

#include <OOXMLCore/RelationshipScanner.hpp>
#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <OOXMLCore/XMLElementScanner.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <algorithm>
#include <exception>

namespace PPTXAdapter {

using OOXMLCore::ByteRange;
using OOXMLCore::RelationshipSet;
using OOXMLCore::XMLPatch;
using PresentationModel::LayoutMatch;
using PresentationModel::MasterMergeEffect;
using PresentationModel::MasterRemovalEffect;
using PresentationModel::PresentationThemeError;
using PresentationModel::SlideLayoutMove;

namespace {

using PatchTable = std::map<std::string, std::vector<XMLPatch>>;

std::string str(std::int64_t number) {
    return std::to_string(number);
}

bool contains(const std::vector<std::int64_t>& numbers, std::int64_t number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Layout numbers run across the whole presentation, so a number that belongs to another master
// gives null here. The pointer leads into the master's own list.
const LayoutProjection* layoutWithIndex(const MasterProjection& master, std::int64_t index) {
    for (const auto& layout : master.layouts) {
        if (layout.index == index) return &layout;
    }
    return nullptr;
}

// Goes by the slide numbers gathered on the master's layouts, so it reflects the document as read,
// before any move.
bool hasSlide(const MasterProjection& master, std::int64_t slide) {
    return std::any_of(master.layouts.begin(), master.layouts.end(),
                       [slide](const LayoutProjection& layout) { return contains(layout.slideNumbers, slide); });
}

// A layout's name as the preview shows it: its name, else its type, else "Layout N".
std::string layoutDisplayName(const LayoutProjection& layout) {
    return SlideLayoutMove::layoutName(layout.outline());
}

std::string displayName(const MasterProjection& master) {
    return master.outline().displayName();
}

// Runs a call into the package layer and gives its failures one type: a PresentationThemeError
// passes through unchanged, any other standard exception is wrapped into one. The first catch has
// to come first, or an error that already has its message could be wrapped again.
template <typename Call>
auto mapped(Call&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const PresentationThemeError&) {
        throw;
    } catch (const std::exception& error) {
        throw PresentationThemeError::wrapping(error);
    }
}

// Every part that an internal relationship of a part outside `excluding` refers to, a repointed
// slide's layout relationship counting its new layout.
std::set<std::string> referencedParts(const PresentationDocument& document, const std::set<std::string>& excluding,
                                      const std::map<std::string, std::string>& repointed) {
    const OOXMLCore::ZipArchive& archive = document.archive();
    std::set<std::string> referenced;
    // Walks every relationships part in the archive, since a part can be referred to from anywhere
    // in the package.
    for (const std::string& name : archive.entryOrder()) {
        if (!std::string_view(name).ends_with(".rels")) continue;
        const auto source = RelationshipSet::partPath(name);
        // What a leaving part refers to does not count as use. Two masters leaving together, or a
        // master and its layouts, therefore do not keep each other in place.
        if (!source || excluding.count(*source) != 0 || excluding.count(name) != 0) continue;
        const std::string relsPath = RelationshipSet::relsPath(*source);
        if (!archive.contains(relsPath)) continue;
        const auto bytes = document.readPart(relsPath);
        const RelationshipSet rels = mapped([&] { return RelationshipSet::parse(bytes, *source); });
        // Only slides being moved have an entry here; for any other part, rewritten is null and
        // its relationships are taken as they stand.
        const auto moved = repointed.find(*source);
        // Only the relationship the master step rewrites leads to the new layout; any further
        // layout relationship still names its old target and is checked as written.
        const OOXMLCore::Relationship* rewritten = moved != repointed.end() ? rels.first("/slideLayout") : nullptr;
        for (const auto& relationship : rels.relationships) {
            const auto target = rels.resolveTarget(relationship);
            // External targets and those that do not resolve lead to no part of this package.
            if (relationship.isExternal || !target) continue;
            // The presentation part refers to its masters, so counting those relationships would
            // make each leaving master look used. unlistMasters takes the leaving masters' entries
            // out later. Its relationships to parts that stay, or to a theme, still count.
            if (*source == document.presentationPartPath() && excluding.count(*target) != 0) continue;
            // Compared by address, not by target, so that of two relationships naming the same
            // layout just the rewritten one counts as moved.
            if (&relationship == rewritten)
                referenced.insert(moved->second);
            else
                referenced.insert(*target);
        }
    }
    return referenced;
}

// A merge kept for its effect once its moves are planned.
struct PlannedMerge {
    // These pointers lead into MasterStep's masters_, as do those in RemovalRecord, and they are
    // compared to pair a merge with its removal.
    const MasterProjection* source;
    const MasterProjection* target;
    std::vector<SlideLayoutMove> moves;
};

// One leaving master and the parts it takes with it.
struct RemovalRecord {
    const MasterProjection* master;
    // Begins as the master and its layouts; completeRemovals adds the theme, where it goes too,
    // and the relationships parts.
    std::set<std::string> parts;
    MasterRemovalEffect effect;
};

// Works through one plan and is meant for a single run: the phases add to members that are not
// cleared between runs, and effects() moves the patches and removals out. Every check throws, so a
// plan that fails yields no changes at all. The document and the plan are held by reference and
// must outlive the object.
class MasterStep {
public:
    MasterStep(const PresentationDocument& document, const PresentationModel::RepairPlan& plan)
        : document_(document), plan_(plan) {}

    MasterChanges run() {
        auto projections = masterProjections(document_);
        masters_ = std::move(projections.masters);
        slides_ = std::move(projections.slides);
        // The phases depend on this order. Merges fill repoint_ and leaving_, and the plain
        // removals are added to leaving_ after them. recordRemovals needs both to tell which
        // layouts stay in use, checkReferences needs the parts it gathered, completeRemovals needs
        // the references found, and unlistMasters needs the finished removals_ for the content
        // types.
        planMerges();
        repointSlides();
        collectLeavingMasters();
        checkPlan();
        recordRemovals();
        checkReferences();
        completeRemovals();
        unlistMasters();
        return effects();
    }

private:
    void planMerges() {
        std::vector<PresentationModel::MasterMerge> merges = plan_.masterMerges;
        // Sorted by source number on a copy, so the outcome and the first error reported do not
        // depend on the order in the plan.
        std::stable_sort(merges.begin(), merges.end(),
                         [](const auto& a, const auto& b) { return a.sourceMasterIndex < b.sourceMasterIndex; });
        for (const auto& merge : merges) planMerge(merge);
    }

    void planMerge(const PresentationModel::MasterMerge& merge) {
        const std::int64_t s = merge.sourceMasterIndex;
        const std::int64_t t = merge.targetMasterIndex;
        // Throws when there is no master of that number. The references stay valid for the rest of
        // the step, as masters_ is no longer resized.
        const MasterProjection& source = masterProjection(s, masters_);
        const MasterProjection& target = masterProjection(t, masters_);
        if (s == t)
            throw PresentationThemeError::validationFailed("Master " + str(s) + " cannot be merged into itself.");
        // destination() falls back on the target's first layout, so it must not be called for a
        // target without any.
        if (target.layouts.empty())
            throw PresentationThemeError::validationFailed("Master " + str(t) +
                                                           " has no layouts, so nothing can be moved onto it.");
        // Sees only masters that earlier merges have taken out: with 2 into 3 and 3 into 2, the
        // second fails here. A target that leaves later, as 2 does in 1 into 2 and 2 into 3, is
        // caught by recordRemovals, because the slides moved from 1 then sit on its layouts.
        if (contains(leaving_, t))
            throw PresentationThemeError::validationFailed("Master " + str(t) +
                                                           " is being removed, so slides cannot be moved onto it.");
        if (contains(leaving_, s))
            throw PresentationThemeError::validationFailed("Master " + str(s) + " is named twice — merge it once.");
        // The whole mapping is checked before any move is planned: each slide must be on the
        // source and each layout on the target.
        for (const auto& [slide, layout] : merge.slideMapping) {
            if (!hasSlide(source, slide))
                throw PresentationThemeError::validationFailed("Slide " + str(slide) + " is not on Master " + str(s) +
                                                               ", so it is not part of this merge.");
            if (!layoutWithIndex(target, layout))
                throw PresentationThemeError::validationFailed("Layout " + str(layout) + " does not belong to Master " +
                                                               str(t) + ".");
        }

        PlannedMerge planned{&source, &target, {}};
        for (const auto& layout : source.layouts) {
            // Worked out once per source layout, as all of its slides share the same automatic
            // destination.
            const auto automatic = destination(layout, target);
            for (const std::int64_t number : layout.slideNumbers) {
                LayoutProjection destination = automatic.first;
                LayoutMatch match = automatic.second;
                // A slide's own mapping beats the automatic choice. If a layout holds slides 3 and
                // 4 and the mapping sends 4 to layout 12, slide 3 follows the automatic
                // destination and only slide 4 goes to 12, marked as chosen.
                if (const auto chosen = merge.slideMapping.find(number); chosen != merge.slideMapping.end()) {
                    // Not null: the mapping check above has already found this layout on the
                    // target.
                    destination = *layoutWithIndex(target, chosen->second);
                    match = LayoutMatch::chosen;
                }
                planned.moves.push_back(SlideLayoutMove{number, layout.index, destination.index,
                                                        layoutDisplayName(layout), layoutDisplayName(destination),
                                                        match});
                // Kept by part path, because the rewrite is made in the slide part's relationships
                // and not per slide number.
                if (const SlideProjection* slide = slideNumbered(number)) repoint_[slide->path] = destination.path;
            }
        }
        // The moves were gathered layout by layout; the preview gets them in slide order.
        std::stable_sort(planned.moves.begin(), planned.moves.end(),
                         [](const auto& a, const auto& b) { return a.slideNumber < b.slideNumber; });
        merges_.push_back(std::move(planned));
        // Marked as leaving only now, once its moves are planned, so the checks of the following
        // merges see it.
        leaving_.push_back(s);
    }

    const SlideProjection* slideNumbered(std::int64_t number) const {
        for (const auto& slide : slides_) {
            if (slide.number == number) return &slide;
        }
        return nullptr;
    }

    // Rewrites the first layout relationship of every moved slide, in relative form.
    void repointSlides() {
        for (const auto& [slidePath, layoutPath] : repoint_) {
            // repoint_ is a map, so each moved slide part is rewritten once.
            const std::string relsPath = RelationshipSet::relsPath(slidePath);
            if (!document_.archive().contains(relsPath))
                throw PresentationThemeError::writeFailed("no relationships for " + slidePath +
                                                          " — its layout cannot be repointed");
            const auto bytes = document_.readPart(relsPath);
            const auto sites = mapped([&] { return OOXMLCore::RelationshipScanner::scan(bytes, relsPath); });
            // External relationships are passed over even if their type matches, since a slide's
            // layout is a part of the package.
            const auto site = std::find_if(sites.begin(), sites.end(), [](const OOXMLCore::RelationshipSite& s) {
                return !s.isExternal && std::string_view(s.type).ends_with("/slideLayout");
            });
            if (site == sites.end())
                throw PresentationThemeError::writeFailed(slidePath + " names no layout to repoint");
            const std::string target = relativeTarget(slidePath, layoutPath);
            // Compared as text, so a target that leads to the right layout but is written from the
            // package root, with a leading slash, is still rewritten in relative form. Equal text
            // needs no patch.
            if (target == site->target) continue;
            // Only the attribute's value is replaced, so the new text is escaped for the kind of
            // quote already around it.
            const auto replacement =
                mapped([&] { return OOXMLCore::XMLAttributeScanner::escape(target, site->quote); });
            patches_[relsPath].push_back(XMLPatch{site->targetRange, replacement});
        }
    }

    void collectLeavingMasters() {
        std::vector<std::int64_t> removals = plan_.masterRemovals;
        // Ascending, so that errors and records do not depend on the order in the plan.
        std::sort(removals.begin(), removals.end());
        for (const std::int64_t number : removals) {
            // Called for its error alone: a number without a master stops the step here.
            masterProjection(number, masters_);
            // leaving_ already holds the merge sources, so this rejects a master that is both
            // merged and removed as well as one listed for removal twice.
            if (contains(leaving_, number))
                throw PresentationThemeError::validationFailed("Master " + str(number) +
                                                               " is named twice — remove it once.");
            leaving_.push_back(number);
        }
    }

    void checkPlan() const {
        // The sizes can be compared directly, because leaving_ holds only existing masters and
        // none twice. Of three masters two may leave; a third would stop the step.
        if (masters_.size() <= leaving_.size())
            throw PresentationThemeError::validationFailed(
                "A presentation needs at least one slide master, so they cannot all be removed.");
        for (const auto& change : plan_.themeChanges) {
            // A theme change for a leaving master would patch a theme that may be dropped from the
            // copy, so the plan is refused instead.
            if (contains(leaving_, change.masterIndex))
                throw PresentationThemeError::validationFailed(
                    "Master " + str(change.masterIndex) + " is being removed, so its theme cannot also be changed.");
        }
    }

    // A leaving master must have no slide left on its layouts once the moves are made.
    void recordRemovals() {
        std::set<std::string> inUse;
        for (const auto& slide : slides_) {
            // A moved slide counts on its new layout only; its old one is free unless another
            // slide still uses it.
            if (const auto moved = repoint_.find(slide.path); moved != repoint_.end())
                inUse.insert(moved->second);
            else if (slide.layoutPath)
                inUse.insert(*slide.layoutPath);
        }
        for (const std::int64_t number : leaving_) {
            const MasterProjection& master = masterProjection(number, masters_);
            std::size_t slideCount = 0;
            bool used = false;
            for (const auto& layout : master.layouts) {
                // Tested by path against the layouts in use after the moves, not by the layout's
                // own slide list, which still shows the state before them.
                if (inUse.count(layout.path) != 0) {
                    used = true;
                    slideCount += layout.slideNumbers.size();
                }
            }
            if (used)
                throw PresentationThemeError::validationFailed(
                    "Master " + str(number) + " is still used by " + std::to_string(slideCount) + " slide" +
                    (slideCount == 1 ? "" : "s") + ", so it cannot be removed. Merge it into another master first.");
            // The effect stays empty for now; completeRemovals fills it once the list of parts is
            // final.
            RemovalRecord record{&master, {master.path}, {}};
            for (const auto& layout : master.layouts) record.parts.insert(layout.path);
            // Gathered for all leaving masters before any reference is checked, so that masters
            // leaving in the same step do not block one another.
            removedSoFar_.insert(record.parts.begin(), record.parts.end());
            records_.push_back(std::move(record));
        }
    }

    void checkReferences() {
        // Computed once for the whole step, with the moved slides counted on their new layouts.
        // completeRemovals uses the same set for the themes.
        referenced_ = referencedParts(document_, removedSoFar_, repoint_);
        for (const auto& path : removedSoFar_) {  // ascending, so the first clash is reported
            if (referenced_.count(path) != 0)
                throw PresentationThemeError::validationFailed(
                    path + " is still referred to elsewhere in this file, so it cannot be removed.");
        }
    }

    // Themes that nothing else uses go with their first leaving master; every removed part takes
    // its relationships part along.
    void completeRemovals() {
        for (auto& record : records_) {
            const MasterProjection& master = *record.master;
            std::optional<std::string> keptTheme;
            // Three cases. A theme that a staying part refers to is kept and reported, and the
            // presentation part's own relationship to a theme counts for this. A theme nobody else
            // uses goes with this master. If an earlier record has already taken it, neither
            // happens: when masters 2 and 3 share a theme and both leave, only the first of them
            // processed lists it.
            if (referenced_.count(master.themePath) != 0)
                keptTheme = master.themePath;
            else if (removedSoFar_.count(master.themePath) == 0)
                record.parts.insert(master.themePath);
            // Collected apart, so that the loop does not come across the relationships parts it is
            // adding.
            std::set<std::string> relsParts;
            for (const auto& path : record.parts) {
                const std::string rels = RelationshipSet::relsPath(path);
                // A part may have no relationships part, and only parts that exist are listed as
                // removed.
                if (document_.archive().contains(rels)) relsParts.insert(rels);
            }
            record.parts.insert(relsParts.begin(), relsParts.end());
            removals_.insert(record.parts.begin(), record.parts.end());
            // Lets the next record see that this one's theme is already gone.
            removedSoFar_.insert(record.parts.begin(), record.parts.end());

            record.effect.masterIndex = master.index;
            record.effect.displayName = displayName(master);
            // The parts come out of a set, so the preview lists them in path order.
            for (const auto& path : record.parts) record.effect.removedParts.emplace_back(path);
            if (keptTheme) record.effect.keptThemePath = *keptTheme;
            record.effect.wasPreserved = master.isPreserved;
        }
    }

    void unlistMasters() {
        const std::string& presentationPath = document_.presentationPartPath();
        const auto presentation = document_.readPart(presentationPath);
        const RelationshipSet& rels = document_.relationships(presentationPath);
        const std::string relsPath = RelationshipSet::relsPath(presentationPath);
        const auto relsBytes = document_.readPart(relsPath);

        OOXMLCore::NameSet masterIDs;
        for (const std::int64_t number : leaving_) {
            const MasterProjection& master = masterProjection(number, masters_);
            // The relationship is found by the part it resolves to, however its target is written.
            // Its ID is what ties the master to its entry in the presentation part.
            const auto relationship =
                std::find_if(rels.relationships.begin(), rels.relationships.end(), [&](const auto& candidate) {
                    return !candidate.isExternal && std::string_view(candidate.type).ends_with("/slideMaster") &&
                           rels.resolveTarget(candidate) == master.path;
                });
            if (relationship == rels.relationships.end())
                throw PresentationThemeError::invalidPackage(presentationPath + " has no relationship to " +
                                                             master.path);
            masterIDs.insert(relationship->id);
        }

        // Removes the master's entry from the presentation part's list, matched by relationship
        // ID.
        const auto listed = deletions(presentation, presentationPath, "sldMasterId", "r:id", masterIDs);
        // Each leaving master must have exactly one entry. With fewer, the presentation's list and
        // its relationships disagree; with more, a master is listed twice. Both stop the step
        // before any of these patches are added.
        if (listed.size() != masterIDs.size())
            throw PresentationThemeError::invalidPackage(presentationPath + " lists " + std::to_string(listed.size()) +
                                                         " of the " + std::to_string(masterIDs.size()) +
                                                         " masters being removed");
        append(presentationPath, listed);
        // Has to go together with the list entries above: a relationship left behind would lead to
        // a part that is no longer in the copy.
        append(relsPath, deletions(relsBytes, relsPath, "Relationship", "Id", masterIDs));

        OOXMLCore::NameSet partNames;
        // Content types name parts from the package root with a leading slash, while removals_
        // holds paths without one: ppt/theme/theme2.xml is looked up as /ppt/theme/theme2.xml.
        for (const auto& path : removals_) partNames.insert("/" + path);
        const std::string typesPath = "[Content_Types].xml";
        const auto types = document_.readPart(typesPath);
        // The count is not checked here, because a part without an Override of its own, typed by
        // its extension instead, has no entry to delete.
        append(typesPath, deletions(types, typesPath, "Override", "PartName", partNames));
    }

    // Deleting patches for every element of that local name whose attribute is one of the values.
    static std::vector<XMLPatch> deletions(const std::vector<std::uint8_t>& bytes, const std::string& partPath,
                                           const std::string& localName, const std::string& attribute,
                                           const OOXMLCore::NameSet& values) {
        const auto ranges = OOXMLCore::XMLElementScanner::elements(
            {localName}, bytes, partPath, {attribute}, [&](const OOXMLCore::XMLElementScanner::AttributeMap& map) {
                const auto found = map.find(attribute);
                // An element that lacks the attribute is left alone.
                return found != map.end() && values.count(found->second) != 0;
            });
        std::vector<XMLPatch> patches;
        // Empty replacement text over the element's whole range deletes it.
        for (const ByteRange& range : ranges) patches.push_back(XMLPatch{range, {}});
        return patches;
    }

    void append(const std::string& path, const std::vector<XMLPatch>& patches) {
        // Returns before the index operator below, which would otherwise create an empty patch
        // list and make an unchanged part look patched.
        if (patches.empty()) return;
        auto& list = patches_[path];
        list.insert(list.end(), patches.begin(), patches.end());
    }

    MasterChanges effects() {
        MasterChanges changes;
        changes.patches = std::move(patches_);
        changes.removals = std::move(removals_);
        // Pairs a merge with its removal record by master pointer; both lead into masters_. Each
        // merge source is in leaving_ and so has a record, which leaves the empty effect as a mere
        // fallback.
        auto effectOf = [this](const MasterProjection* master) {
            for (const auto& record : records_) {
                if (record.master == master) return record.effect;
            }
            return MasterRemovalEffect{};
        };
        for (const auto& merge : merges_) {
            changes.mergeEffects.push_back(MasterMergeEffect{merge.source->index, merge.target->index,
                                                             displayName(*merge.source), displayName(*merge.target),
                                                             merge.moves, effectOf(merge.source)});
        }
        for (const auto& record : records_) {
            // The removal of a merged master is told within its merge effect, so it is not listed
            // a second time among the plain removals.
            const bool merged = std::any_of(merges_.begin(), merges_.end(),
                                            [&](const PlannedMerge& merge) { return merge.source == record.master; });
            if (!merged) changes.removalEffects.push_back(record.effect);
        }
        std::stable_sort(changes.removalEffects.begin(), changes.removalEffects.end(),
                         [](const auto& a, const auto& b) { return a.masterIndex < b.masterIndex; });
        return changes;
    }

    const PresentationDocument& document_;
    const PresentationModel::RepairPlan& plan_;
    // Filled once at the start of run() and not resized after that, because merges_ and records_
    // point into it.
    std::vector<MasterProjection> masters_;
    std::vector<SlideProjection> slides_;
    std::vector<PlannedMerge> merges_;
    std::vector<std::int64_t> leaving_;           // merge sources in processing order, then removals ascending
    std::map<std::string, std::string> repoint_;  // slide path to its new layout path
    std::vector<RemovalRecord> records_;
    // First the leaving masters and their layouts, which is what the reference check is made
    // against; themes and relationships parts join during completeRemovals.
    std::set<std::string> removedSoFar_;
    // Parts that something staying in the copy refers to.
    std::set<std::string> referenced_;
    std::set<std::string> removals_;
    PatchTable patches_;
};

// Splits a path at its slashes and drops empty pieces, so a leading or doubled slash makes no
// difference: "/ppt//slides/a.xml" gives ppt, slides and a.xml.
std::vector<std::string> pieces(std::string_view path) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find gives npos, which is cut to the path's length. The last
        // piece then runs to the end, and start moves past the size, which ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) result.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return result;
}

}  // namespace

MasterChanges masterPatches(const PresentationDocument& document, const PresentationModel::RepairPlan& plan) {
    // A plan that leaves the masters alone returns before the outline is built, so it costs no
    // reading of parts.
    if (plan.masterRemovals.empty() && plan.masterMerges.empty()) return {};
    return MasterStep(document, plan).run();
}

// The same test as the master step's, for this master leaving alone with no slide moved.
std::optional<std::string> partReferredFromOutside(const PresentationDocument& document,
                                                   const MasterProjection& master) {
    std::set<std::string> own{master.path};
    for (const auto& layout : master.layouts) own.insert(layout.path);
    // Nothing is repointed, so slides still on this master's layouts count as references to them.
    const auto referenced = referencedParts(document, own, {});
    for (const auto& path : own)
        if (referenced.count(path) != 0) return path;
    return std::nullopt;
}

// Picks where the slides of a source layout go and says how the match was made. The target must
// have at least one layout, which planMerge checks before calling this. The layout is returned as
// a copy, so callers may replace it for a single slide.
std::pair<LayoutProjection, LayoutMatch> destination(const LayoutProjection& source, const MasterProjection& target) {
    // The matching is done on the outlines, which carry no part paths, so the answer is taken back
    // to the target's own layout by its number.
    if (const auto chosen = target.outline().automaticDestination(source.outline())) {
        if (const LayoutProjection* layout = layoutWithIndex(target, chosen->layout.layoutIndex))
            return {*layout, chosen->match};
    }
    // Nothing matched: the first layout is used and marked as a fallback, so the preview can tell
    // it from a real match.
    return {target.layouts.front(), LayoutMatch::fallback};
}

// Writes a part path relative to the folder of the part that refers to it. From
// ppt/slides/slide1.xml to ppt/slideLayouts/slideLayout3.xml, the folder ppt is shared and slides
// is not, which gives ../slideLayouts/slideLayout3.xml.
std::string relativeTarget(std::string_view from, std::string_view to) {
    const auto source = pieces(from);
    const auto target = pieces(to);
    // The last piece of the source is its file name and not a folder; in the example two folders
    // remain.
    const std::size_t folders = source.empty() ? 0 : source.size() - 1;
    // Counts the leading folders both paths share. The loop's bound on the target keeps its file
    // name out of the count, so the result always ends with that name, even when both parts lie in
    // the same folder.
    std::size_t common = 0;
    while (common < folders && common + 1 < target.size() && source[common] == target[common]) ++common;
    std::string result;
    // One step up for each source folder that is not shared: two folders with one in common give a
    // single "../".
    for (std::size_t i = common; i < folders; ++i) result += "../";
    for (std::size_t i = common; i < target.size(); ++i) {
        result += target[i];
        // Slashes go between pieces only, so none follows the file name.
        if (i + 1 < target.size()) result += '/';
    }
    return result;
}

}  // namespace PPTXAdapter
