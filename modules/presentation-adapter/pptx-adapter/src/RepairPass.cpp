// The repair pass: runs the steps of a plan in their fixed order, gathers every step's byte
// patches per part, runs the typography engine on all parts at once, and either reports what
// would change or writes the repaired copy. Untouched entries are copied byte for byte.
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "RepairSteps.hpp"
#include "WordedErrors.hpp"

#include <OOXMLCore/XMLElementScanner.hpp>
#include <OOXMLCore/XMLPatcher.hpp>
#include <OOXMLCore/ZipWriter.hpp>
#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <RepairEngine/RepairEngine.hpp>

#include <algorithm>
#include <exception>
#include <system_error>

namespace PPTXAdapter {

using OOXMLCore::XMLPatch;
using PresentationModel::NormalizationSkip;
using PresentationModel::PresentationLocation;
using PresentationModel::PresentationThemeError;
using PresentationModel::RepairPlan;
using PresentationModel::RepairPreview;
using PresentationModel::TypographySite;

namespace {

using Bytes = std::vector<std::uint8_t>;
using RoleMap = RepairEngine::PlaceholderRoles;

// Every step's patches per part, in step order; a part's typography patches come last.
using PatchTable = std::map<std::string, std::vector<XMLPatch>>;

void append(PatchTable& table, const std::string& path, const std::vector<XMLPatch>& patches) {
    auto& held = table[path];
    held.insert(held.end(), patches.begin(), patches.end());
}

void mergeInto(PatchTable& table, const PatchMap& patches) {
    for (const auto& [path, list] : patches) append(table, path, list);
}

// What the pass produces: the preview, and what the copy needs to be written.
struct RepairPass {
    RepairPreview preview;
    std::map<std::string, Bytes> replacements;
    std::set<std::string> removals;
    std::vector<PresentationLocation> changedParts;
};

// Equal skips (same reason and font) summed, largest count first; ties by font name, then by
// first appearance in job order.
std::vector<NormalizationSkip> mergedSkips(const std::vector<NormalizationSkip>& skips) {
    std::vector<NormalizationSkip> groups;
    for (const auto& skip : skips) {
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const NormalizationSkip& candidate) {
            return candidate.reason == skip.reason && candidate.font == skip.font;
        });
        if (group == groups.end())
            groups.push_back(skip);
        else
            group->count += skip.count;
    }
    auto fontName = [](const NormalizationSkip& skip) { return skip.font ? skip.font->rawValue : std::string(); };
    std::stable_sort(groups.begin(), groups.end(), [&](const NormalizationSkip& a, const NormalizationSkip& b) {
        if (a.count != b.count) return a.count > b.count;
        return fontName(a) < fontName(b);
    });
    return groups;
}

class RepairPassRunner {
public:
    RepairPassRunner(const PresentationDocument& document, const RepairPlan& plan, Platform::ThreadPool& pool)
        : document_(document), plan_(plan), pool_(pool) {
        pass_.preview.exclusions = {PresentationModel::RepairExclusion::themeDefinition,
                                    PresentationModel::RepairExclusion::chartStyleParts,
                                    PresentationModel::RepairExclusion::bulletFonts};
    }

    RepairPass run() {
        runSteps();
        if (!plan_.rules.empty()) runTypography();
        buildReplacements();
        return std::move(pass_);
    }

private:
    void runSteps() {
        RepairPreview& preview = pass_.preview;
        ThemePatches themes = themeChangePatches(document_, plan_);
        mergeInto(patches_, themes.patches);
        ThemePatches themeFonts = themeFontPatches(document_, plan_);
        mergeInto(patches_, themeFonts.patches);
        preview.themeEffects = std::move(themes.effects);
        preview.themeEffects.insert(preview.themeEffects.end(), themeFonts.effects.begin(), themeFonts.effects.end());

        auto links = linkPatches(document_, plan_);
        mergeInto(patches_, links.patches);
        preview.linkEffects = std::move(links.effects);

        auto properties = propertyPatches(document_, plan_);
        mergeInto(patches_, properties.patches);
        preview.propertyEffects = std::move(properties.effects);

        MasterChanges masters = masterPatches(document_, plan_);
        mergeInto(patches_, masters.patches);
        pass_.removals = std::move(masters.removals);
        preview.masterRemovalEffects = std::move(masters.removalEffects);
        preview.masterMergeEffects = std::move(masters.mergeEffects);

        auto reveal = revealPatches(document_, plan_);
        mergeInto(patches_, reveal.patches);
        preview.revealedSlides = std::move(reveal.effects);

        dropEffectsOfRemovedParts();
    }

    // A theme or a link in a part the master step removes changes nothing in the copy.
    void dropEffectsOfRemovedParts() {
        const auto& removals = pass_.removals;
        RepairPreview& preview = pass_.preview;
        if (removals.empty()) return;
        std::erase_if(preview.linkEffects, [&](const PresentationModel::LinkEffect& effect) {
            return removals.count(effect.link.source.partPath.str()) != 0;
        });
        if (preview.themeEffects.empty()) return;
        std::map<std::int64_t, std::string> themePaths;
        for (const auto& location : masterThemeLocations(document_)) themePaths[location.index] = location.themePath;
        std::erase_if(preview.themeEffects, [&](const PresentationModel::ThemeEffect& effect) {
            const auto path = themePaths.find(effect.masterIndex);
            return path != themePaths.end() && removals.count(path->second) != 0;
        });
    }

    void runTypography() {
        const std::vector<PartJob>& jobs = document_.partJobs(true);
        const bool bulk = std::ranges::any_of(plan_.rules, RepairEngine::isBulk);
        RoleMap none;
        std::map<std::string, RoleMap> roleMaps;
        if (bulk) {
            for (const auto& job : jobs) {
                if (job.kind == PresentationModel::PresentationPartKind::slideLayout)
                    roleMaps[job.path] = RepairEngine::placeholderRoles(document_.readPart(job.path), job.path);
            }
        }
        const auto results = Platform::TaskGroup::map<RepairEngine::PartResult>(
            jobs.size(),
            [&](std::size_t index) {
                Platform::checkCancellation();
                return partResult(jobs[index], bulk ? &roleMaps : nullptr, none);
            },
            pool_);
        assemble(jobs, results);
    }

    RepairEngine::PartResult partResult(const PartJob& job, const std::map<std::string, RoleMap>* roleMaps,
                                        const RoleMap& none) const {
        const Bytes bytes = document_.readPart(job.path);
        std::optional<OOXMLCore::ByteRange> range;
        if (job.scope == PartScope::objectDefaults) {
            range = OOXMLCore::XMLElementScanner::firstElement({"a:objectDefaults"}, bytes, job.path);
            if (!range) {
                RepairEngine::PartResult empty;
                empty.counts.assign(plan_.rules.size(), 0);
                return empty;
            }
        }
        const RoleMap* inherited = &none;
        if (roleMaps && job.kind == PresentationModel::PresentationPartKind::slide)
            inherited = inheritedRoles(job.path, *roleMaps, none);
        const std::optional<Themes::ThemeFontScheme> theme = job.scheme ? std::optional(*job.scheme) : std::nullopt;
        return RepairEngine::patches(plan_, bytes, job.path, theme, range, *inherited);
    }

    // The placeholder roles of the slide's layout; none when the slide names no known layout.
    const RoleMap* inheritedRoles(const std::string& slidePath, const std::map<std::string, RoleMap>& roleMaps,
                                  const RoleMap& none) const {
        const auto& rels = document_.relationshipsIfPresent(slidePath);
        if (!rels) return &none;
        const auto* layout = rels->first("/slideLayout");
        const auto target = layout ? rels->resolveTarget(*layout) : std::nullopt;
        if (!target) return &none;
        const auto found = roleMaps.find(*target);
        return found == roleMaps.end() ? &none : &found->second;
    }

    // Results are taken in job order, so effects, sites, skips and changed parts never depend on
    // which task finished first. Parts the master step removes report nothing.
    void assemble(const std::vector<PartJob>& jobs, const std::vector<RepairEngine::PartResult>& results) {
        const std::size_t ruleCount = plan_.rules.size();
        std::vector<std::map<PresentationLocation, std::int64_t>> counts(ruleCount);
        std::vector<PresentationLocation> siteOrder;
        std::vector<TypographySite> sites, unclassified;
        std::vector<NormalizationSkip> skips;
        std::map<TypographySite, PresentationModel::TypographySitePlace> places;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const PartJob& job = jobs[i];
            const auto& result = results[i];
            if (pass_.removals.count(job.path) != 0) continue;
            sites.insert(sites.end(), result.sites.begin(), result.sites.end());
            unclassified.insert(unclassified.end(), result.unclassified.begin(), result.unclassified.end());
            skips.insert(skips.end(), result.skips.begin(), result.skips.end());
            const auto location = PresentationLocation::wholePart(job.kind, job.ordinal);
            addPlaces(result.sites, result, location, places);
            addPlaces(result.unclassified, result, location, places);
            if (!result.patches.empty()) {
                append(patches_, job.path, result.patches);
                auto& changed = pass_.changedParts;
                if (std::find(changed.begin(), changed.end(), location) == changed.end()) changed.push_back(location);
            }
            for (std::size_t rule = 0; rule < ruleCount && rule < result.counts.size(); ++rule) {
                if (result.counts[rule] <= 0) continue;
                if (counts[rule].count(location) == 0 &&
                    std::find(siteOrder.begin(), siteOrder.end(), location) == siteOrder.end())
                    siteOrder.push_back(location);
                counts[rule][location] += result.counts[rule];
            }
        }

        RepairPreview& preview = pass_.preview;
        preview.normalizationSkips = mergedSkips(skips);
        for (std::size_t rule = 0; rule < ruleCount; ++rule) {
            PresentationModel::RepairEffect effect{plan_.rules[rule], {}};
            for (const auto& location : siteOrder) {
                if (const auto found = counts[rule].find(location); found != counts[rule].end())
                    effect.sites.push_back(PresentationModel::RepairSite{location, found->second});
            }
            preview.effects.push_back(std::move(effect));
        }
        if (!sites.empty()) preview.typographySites = std::move(sites);
        if (!unclassified.empty()) preview.unclassifiedSites = std::move(unclassified);
        if (!places.empty()) preview.sitePlaces = std::move(places);
    }

    static void addPlaces(const std::vector<TypographySite>& sites, const RepairEngine::PartResult& result,
                          const PresentationLocation& location,
                          std::map<TypographySite, PresentationModel::TypographySitePlace>& places) {
        for (const auto& site : sites) {
            PresentationModel::TypographySitePlace place{location, std::nullopt};
            if (const auto shape = result.shapeNames.find(site.offset); shape != result.shapeNames.end())
                place.shapeName = PresentationModel::CanonicalText(shape->second);
            places.emplace(site, std::move(place));
        }
    }

    // Two steps that change the same bytes contradict each other: that is the plan's conflict,
    // told as such before the patcher would call the part malformed.
    void buildReplacements() {
        for (const auto& [path, patches] : patches_) {
            if (patches.empty() || pass_.removals.count(path) != 0) continue;
            const Bytes bytes = document_.readPart(path);
            RepairEngine::requireDisjoint(patches, bytes, path);
            try {
                pass_.replacements[path] = OOXMLCore::XMLPatcher::apply(patches, bytes, path);
            } catch (const std::exception& error) {
                throw PresentationThemeError::wrapping(error);
            }
        }
    }

    const PresentationDocument& document_;
    const RepairPlan& plan_;
    Platform::ThreadPool& pool_;
    PatchTable patches_;
    RepairPass pass_;
};

RepairPass runPass(const PresentationDocument& document, const RepairPlan& plan, Platform::ThreadPool& pool) {
    return RepairPassRunner(document, plan, pool).run();
}

// Writes the repaired copy into the destination's temporary file. Untouched entries are copied
// by the kernel from the opened file when the package is read in place from it; otherwise, or
// where the kernel cannot copy, through memory.
class FileSink final : public OOXMLCore::ByteSink {
public:
    FileSink(Platform::FileOutput& file, const Platform::UnchangedFile* source) : file_(file), source_(source) {}
    void write(std::span<const std::uint8_t> bytes) override { file_.write(bytes); }
    std::int64_t copyStored(std::int64_t offset, std::int64_t length) override {
        return source_ ? file_.copyFrom(*source_, offset, length) : 0;
    }

private:
    Platform::FileOutput& file_;
    const Platform::UnchangedFile* source_;
};

PresentationThemeError originalChanged() {
    return PresentationThemeError::writeFailed(
        "the original file was changed after it was opened. Open it again, then repeat the repair.");
}

// The source is never written over, under any spelling of its path. The copy holds the bytes
// that were opened and analysed: a source that no longer holds them is refused, before the pass
// and again once the copy is written, since the kernel's copies check nothing on their way.
PresentationModel::RepairReport writeCopy(const PresentationDocument& document, const RepairPlan& plan,
                                          const std::filesystem::path& destination, Platform::ThreadPool& pool) {
    if (Platform::isSameFile(destination, document.url()))
        throw PresentationThemeError::writeFailed(
            "Tavolin does not write over the presentation it read — choose another name.");
    const OOXMLCore::PackageSource& source = *document.archive().source();
    if (!source.isUnchanged()) throw originalChanged();
    RepairPass pass = runPass(document, plan, pool);
    const bool wasCopy = pass.replacements.empty() && pass.removals.empty();
    try {
        Platform::writeFileAtomically(destination, [&](Platform::FileOutput& file) {
            FileSink sink(file, source.file());
            try {
                if (wasCopy)
                    source.copyTo(sink, 0, source.size());
                else
                    OOXMLCore::ZipWriter::write(document.archive(), pass.replacements, pass.removals, sink);
            } catch (const OOXMLCore::OOXMLError&) {
                if (!source.isUnchanged()) throw originalChanged();
                throw;
            }
            if (!source.isUnchanged()) throw originalChanged();
        });
    } catch (const std::system_error& error) {
        throw PresentationThemeError::writeFailed("cannot write " + destination.filename().string() + ": " +
                                                  error.code().message());
    } catch (const OOXMLCore::OOXMLError& error) {
        throw PresentationThemeError::wrapping(error);
    }
    return PresentationModel::RepairReport{std::move(pass.preview), wasCopy, std::move(pass.changedParts)};
}

}  // namespace

RepairPreview PresentationDocument::preview(const RepairPlan& plan) const {
    return preview(plan, Platform::ThreadPool::shared());
}

RepairPreview PresentationDocument::preview(const RepairPlan& plan, Platform::ThreadPool& pool) const {
    return worded([&] { return runPass(*this, plan, pool).preview; });
}

PresentationModel::RepairReport PresentationDocument::write(const RepairPlan& plan,
                                                            const std::filesystem::path& destination) const {
    return write(plan, destination, Platform::ThreadPool::shared());
}

PresentationModel::RepairReport PresentationDocument::write(const RepairPlan& plan,
                                                            const std::filesystem::path& destination,
                                                            Platform::ThreadPool& pool) const {
    return worded([&] { return writeCopy(*this, plan, destination, pool); });
}

}  // namespace PPTXAdapter
