// The part jobs: which XML parts of a deck are scanned, in which order, with which numbering
// and under which theme fonts. The walk gathers one set of parts first and turns it into jobs
// after: a part reached through several roles or paths (a slide listed twice, notes that point
// at a slide, a layout relationship that names a master) is one part and gets one job, under the
// first role that claims it. Work therefore grows with the package, never with its lists.
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "FileNumber.hpp"
#include "PlannedJobs.hpp"
#include "SlideList.hpp"
#include "WordedErrors.hpp"

#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <map>
#include <set>

namespace PPTXAdapter {

using OOXMLCore::Relationship;
using OOXMLCore::RelationshipSet;
using PresentationModel::PresentationPartKind;
using PresentationModel::PresentationThemeError;

namespace {

using Scheme = std::shared_ptr<const Themes::ThemeFontScheme>;

struct ScannedPart {
    std::int64_t ordinal = 0;  // 0 until the jobs number the part; a slide keeps its slide number
    std::string path;
    Scheme scheme;
};

struct NotesPart {
    std::int64_t slideNumber = 0;
    std::string path;
    Scheme scheme;
};

struct MasterLikePart {
    PresentationPartKind kind{};
    std::string path;
    Scheme scheme;
};

struct DiagramPart {
    std::string dataPath;
    std::optional<std::string> drawingPath;
    Scheme scheme;
};

// Walks the package once for one plan; every lookup table lives as long as it.
class JobPlanner {
public:
    explicit JobPlanner(const PresentationDocument& document) : document_(document), archive_(document.archive()) {}

    PlannedJobs::Lists plan() {
        const std::string& presentationPath = document_.presentationPartPath();
        claim(presentationPath);
        collectMasters();
        auto ids = document_.presentationListIDs("sldId");
        const RelationshipSet& presentationRels = document_.relationships(presentationPath);
        collectSlides(slideList(std::move(ids), presentationRels));
        collectNotes();
        collectNotesAndHandoutMasters(presentationRels);
        const std::vector<ScannedPart> hosts = hostParts();
        collectDiagramsAndCharts(hosts);
        const Scheme presentationScheme = collectThemes();
        return {jobs(false, presentationScheme), jobs(true, presentationScheme)};
    }

private:
    // True the first time a path is met: the role that claims a part first keeps it.
    bool claim(const std::string& path) { return claimed_.insert(path).second; }

    // The target of a relationship when it is internal and names an entry of the package.
    std::optional<std::string> presentTarget(const RelationshipSet& rels, const Relationship* relationship) const {
        if (!relationship) return std::nullopt;
        auto target = rels.resolveTarget(*relationship);
        if (!target || !archive_.contains(*target)) return std::nullopt;
        return target;
    }

    // A part's relationships when present; unreadable or malformed ones count as absent.
    const RelationshipSet* relationshipsOrNone(const std::string& path) const {
        try {
            const auto& rels = document_.relationshipsIfPresent(path);
            return rels ? &*rels : nullptr;
        } catch (const PresentationThemeError&) {
            return nullptr;
        }
    }

    // One scheme per theme part, shared by every job the theme governs.
    Scheme sharedScheme(const std::string& themePath, const ParsedTheme& theme) {
        auto& scheme = schemesByTheme_[themePath];
        if (!scheme) scheme = std::make_shared<const Themes::ThemeFontScheme>(fontSchemeOf(themePath, theme));
        return scheme;
    }

    // The theme part named by a part's first theme relationship, with its font scheme.
    std::optional<std::pair<std::string, Scheme>> themeAndFontScheme(const std::string& path) {
        try {
            const auto& rels = document_.relationshipsIfPresent(path);
            if (!rels) return std::nullopt;
            const auto themePath = presentTarget(*rels, rels->first("/theme"));
            if (!themePath) return std::nullopt;
            if (const auto known = schemesByTheme_.find(*themePath); known != schemesByTheme_.end())
                return std::pair{*themePath, known->second};
            const ParsedTheme theme = parseTheme(document_.readPart(*themePath), *themePath);
            return std::pair{*themePath, sharedScheme(*themePath, theme)};
        } catch (const PresentationThemeError&) {
            return std::nullopt;
        }
    }

    Scheme themeFontScheme(const std::string& path) {
        if (auto found = themeAndFontScheme(path)) return std::move(found->second);
        return nullptr;
    }

    Scheme layoutScheme(const std::string& layoutPath) const {
        const auto rels = relationshipsOrNone(layoutPath);
        if (!rels) return nullptr;
        const Relationship* master = rels->first("/slideMaster");
        const auto masterPath = master ? rels->resolveTarget(*master) : std::nullopt;
        return masterPath ? masterSchemeOf(*masterPath) : nullptr;
    }

    // Notes slides mostly share one notes master: its theme is read once per plan.
    Scheme notesScheme(const std::string& notesPath) {
        const auto rels = relationshipsOrNone(notesPath);
        if (!rels) return nullptr;
        const Relationship* master = rels->first("/notesMaster");
        const auto masterPath = master ? rels->resolveTarget(*master) : std::nullopt;
        if (!masterPath) return nullptr;
        if (const auto cached = notesSchemeCache_.find(*masterPath); cached != notesSchemeCache_.end())
            return cached->second;
        Scheme scheme = themeFontScheme(*masterPath);
        notesSchemeCache_.emplace(*masterPath, scheme);
        return scheme;
    }

    void collectMasters() {
        masters_ = masterEntries(document_);
        for (const auto& master : masters_) {
            claim(master.path);
            masterSchemes_.emplace(master.path, sharedScheme(master.themePath, master.parsed));
        }
        for (const auto& master : masters_) {
            const Scheme scheme = masterSchemeOf(master.path);
            for (const auto& relationship : master.rels.relationships) {
                if (relationship.isExternal || !std::string_view(relationship.type).ends_with("/slideLayout")) continue;
                const auto target = master.rels.resolveTarget(relationship);
                if (!target || !archive_.contains(*target) || !claim(*target)) continue;
                appendLayout(*target, scheme);
            }
        }
    }

    Scheme masterSchemeOf(const std::string& masterPath) const {
        const auto found = masterSchemes_.find(masterPath);
        return found == masterSchemes_.end() ? nullptr : found->second;
    }

    void appendLayout(const std::string& path, Scheme scheme) {
        layoutIndex_.emplace(path, layouts_.size());
        layouts_.push_back({0, path, std::move(scheme)});
    }

    // A slide whose part is not in the package is an error here: every later job is numbered
    // against the slide list, and a skipped slide would shift what users are shown. A slide
    // listed again, or a part another role already holds, is not scanned twice.
    // Every slide is claimed before any layout is looked for, so a layout relationship that names
    // a later slide leaves it a slide.
    void collectSlides(const std::vector<SlideListEntry>& slides) {
        readRelationshipsAhead(slides);
        for (const auto& slide : slides) {
            if (!slide.path || !archive_.contains(*slide.path))
                throw PresentationThemeError::invalidPackage("slide relationship " + slide.id + " not found");
            if (!claim(*slide.path)) continue;
            slides_.push_back({slide.number, *slide.path, nullptr});
            if (const auto& rels = document_.relationshipsIfPresent(*slide.path))
                slideRels_.emplace(*slide.path, &*rels);
        }
        for (auto& slide : slides_) {
            if (const auto rels = slideRels_.find(slide.path); rels != slideRels_.end())
                slide.scheme = slideScheme(*rels->second);
        }
    }

    // The slides' relationships are read and parsed on the pool before the walk below, which
    // then finds each one ready: on a deck of thousands of slides this is most of the plan's work.
    // Failures are left for the walk to meet again, in slide order.
    void readRelationshipsAhead(const std::vector<SlideListEntry>& slides) const {
        Platform::TaskGroup::forEach(slides.size(), [&](std::size_t index) {
            const auto& path = slides[index].path;
            try {
                if (path && archive_.contains(*path)) (void)document_.relationshipsIfPresent(*path);
            } catch (const PresentationThemeError&) {
            }
        });
    }

    // After every slide is claimed, so that notes pointing at a slide leave it a slide.
    void collectNotes() {
        for (const auto& slide : slides_) {
            const auto rels = slideRels_.find(slide.path);
            if (rels == slideRels_.end()) continue;
            const auto notesPath = presentTarget(*rels->second, rels->second->first("/notesSlide"));
            if (notesPath && claim(*notesPath)) notes_.push_back({slide.ordinal, *notesPath, notesScheme(*notesPath)});
        }
    }

    // The scheme of the slide's layout; a layout no master lists joins the layouts here, unless
    // the part already has a role of its own (a master named as a layout stays a master).
    Scheme slideScheme(const RelationshipSet& slideRels) {
        const Relationship* layout = slideRels.first("/slideLayout");
        const auto layoutPath = layout ? slideRels.resolveTarget(*layout) : std::nullopt;
        if (!layoutPath) return nullptr;
        if (const auto found = layoutIndex_.find(*layoutPath); found != layoutIndex_.end())
            return layouts_[found->second].scheme;
        if (!archive_.contains(*layoutPath) || !claim(*layoutPath)) return nullptr;
        Scheme scheme = layoutScheme(*layoutPath);
        appendLayout(*layoutPath, scheme);
        return scheme;
    }

    void collectNotesAndHandoutMasters(const RelationshipSet& presentationRels) {
        const OOXMLCore::RelationshipsByID relsByID(presentationRels);
        const std::pair<const char*, PresentationPartKind> lists[] = {
            {"notesMasterId", PresentationPartKind::notesMaster},
            {"handoutMasterId", PresentationPartKind::handoutMaster},
        };
        for (const auto& [element, kind] : lists) {
            const auto ids = document_.presentationListIDs(element);
            for (const auto& id : ids) {
                const auto path = presentTarget(presentationRels, relsByID[id]);
                if (!path)
                    throw PresentationThemeError::invalidPackage(std::string(element) + " relationship " + id +
                                                                 " not found");
                if (claim(*path)) otherMasters_.push_back({kind, *path, themeFontScheme(*path)});
            }
        }
    }

    std::vector<ScannedPart> hostParts() const {
        std::vector<ScannedPart> hosts = slides_;
        hosts.insert(hosts.end(), layouts_.begin(), layouts_.end());
        for (const auto& master : masters_) hosts.push_back({0, master.path, masterSchemeOf(master.path)});
        for (const auto& notes : notes_) hosts.push_back({0, notes.path, notes.scheme});
        for (const auto& master : otherMasters_) hosts.push_back({0, master.path, master.scheme});
        return hosts;
    }

    // Pairs a data part with the drawing part of the same file number (data3 with drawing3).
    std::optional<std::string> drawingFor(const RelationshipSet& rels, const std::string& dataPath) {
        const auto number = fileNumber(dataPath);
        for (const auto& relationship : rels.relationships) {
            if (relationship.isExternal || !std::string_view(relationship.type).ends_with("/diagramDrawing")) continue;
            const auto target = rels.resolveTarget(relationship);
            if (target && fileNumber(*target) == number && archive_.contains(*target))
                return claim(*target) ? target : std::nullopt;
        }
        return std::nullopt;
    }

    // Diagrams and charts of every host, in host order. A data part or chart reached from several
    // hosts belongs to the first.
    void collectDiagramsAndCharts(const std::vector<ScannedPart>& hosts) {
        for (const auto& host : hosts) {
            const auto rels = hostRelationships(host.path);
            if (!rels) continue;
            for (const auto& relationship : rels->relationships) {
                const std::string_view type = relationship.type;
                const bool diagram = type.ends_with("/diagramData");
                if (!diagram && !type.ends_with("/chart") && !type.ends_with("/chartEx")) continue;
                const auto target = presentTarget(*rels, &relationship);
                if (!target || !claim(*target)) continue;
                if (diagram)
                    diagrams_.push_back({*target, drawingFor(*rels, *target), host.scheme});
                else
                    charts_.push_back({0, *target, host.scheme});
            }
        }
    }

    // The slides' relationships were read already; other hosts' are read here, failures skipped.
    const RelationshipSet* hostRelationships(const std::string& path) const {
        if (const auto cached = slideRels_.find(path); cached != slideRels_.end()) return cached->second;
        return relationshipsOrNone(path);
    }

    // Fills the theme list and answers the presentation part's own theme scheme.
    Scheme collectThemes() {
        auto addTheme = [&](const std::string& path, const Scheme& scheme) {
            if (claim(path)) themes_.push_back({0, path, scheme});
        };
        for (const auto& master : masters_) addTheme(master.themePath, masterSchemeOf(master.path));
        for (const auto& master : otherMasters_) {
            if (const auto theme = themeAndFontScheme(master.path)) addTheme(theme->first, theme->second);
        }
        const auto presentationTheme = themeAndFontScheme(document_.presentationPartPath());
        if (!presentationTheme) return nullptr;
        addTheme(presentationTheme->first, presentationTheme->second);
        return presentationTheme->second;
    }

    std::vector<PartJob> jobs(bool forRepair, const Scheme& presentationScheme) const {
        std::vector<PartJob> jobs;
        auto add = [&jobs](PresentationPartKind kind, std::int64_t ordinal, const std::string& path,
                           const Scheme& scheme, PartScope scope = PartScope::whole) {
            jobs.push_back({static_cast<std::int64_t>(jobs.size()), kind, ordinal, path, scheme, scope});
        };
        auto addNumbered = [&add](PresentationPartKind kind, const std::vector<ScannedPart>& parts) {
            std::int64_t ordinal = 0;
            for (const auto& part : parts) add(kind, ++ordinal, part.path, part.scheme);
        };
        for (const auto& slide : slides_) add(PresentationPartKind::slide, slide.ordinal, slide.path, slide.scheme);
        addNumbered(PresentationPartKind::slideLayout, layouts_);
        std::int64_t masterNumber = 0;
        for (const auto& master : masters_)
            add(PresentationPartKind::slideMaster, ++masterNumber, master.path, masterSchemeOf(master.path));
        for (const auto& notes : notes_)
            add(PresentationPartKind::notesSlide, notes.slideNumber, notes.path, notes.scheme);
        for (const PresentationPartKind kind :
             {PresentationPartKind::notesMaster, PresentationPartKind::handoutMaster}) {
            std::int64_t ordinal = 0;
            for (const auto& master : otherMasters_) {
                if (master.kind == kind) add(kind, ++ordinal, master.path, master.scheme);
            }
        }
        add(PresentationPartKind::presentation, 1, document_.presentationPartPath(), presentationScheme);
        std::int64_t diagramNumber = 0;
        for (const auto& diagram : diagrams_) {
            add(PresentationPartKind::diagram, ++diagramNumber, diagram.dataPath, diagram.scheme);
            if (forRepair && diagram.drawingPath)
                add(PresentationPartKind::diagram, diagramNumber, *diagram.drawingPath, diagram.scheme);
        }
        addNumbered(PresentationPartKind::chart, charts_);
        std::int64_t themeNumber = 0;
        for (const auto& theme : themes_)
            add(PresentationPartKind::theme, ++themeNumber, theme.path, theme.scheme, PartScope::objectDefaults);
        return jobs;
    }

    const PresentationDocument& document_;
    const OOXMLCore::ZipArchive& archive_;
    std::set<std::string> claimed_;  // every part that has a role already
    std::map<std::string, Scheme> schemesByTheme_;
    std::vector<MasterEntry> masters_;
    std::map<std::string, Scheme> masterSchemes_;
    std::vector<ScannedPart> layouts_;
    std::map<std::string, std::size_t> layoutIndex_;
    std::vector<ScannedPart> slides_;
    std::vector<NotesPart> notes_;
    std::vector<MasterLikePart> otherMasters_;
    std::map<std::string, Scheme> notesSchemeCache_;
    std::map<std::string, const RelationshipSet*> slideRels_;  // the document's own, kept while it lives
    std::vector<DiagramPart> diagrams_;
    std::vector<ScannedPart> charts_;
    std::vector<ScannedPart> themes_;
};

}  // namespace

const PlannedJobs::Lists& PlannedJobs::lists(const PresentationDocument& document) {
    const std::lock_guard lock(mutex_);
    if (refusal_) throw *refusal_;
    if (!lists_) {
        try {
            lists_ = JobPlanner(document).plan();
        } catch (const PresentationThemeError& error) {
            refusal_ = error;
            throw;
        }
    }
    return *lists_;
}

const std::vector<PartJob>& PresentationDocument::partJobs(bool forRepair) const {
    return *worded([&] {
        const auto& lists = partPlan_->lists(*this);
        return forRepair ? &lists.repair : &lists.inventory;
    });
}

}  // namespace PPTXAdapter
