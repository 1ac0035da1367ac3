// The part jobs: which XML parts of a deck are scanned, in which order, with which numbering
// and under which theme fonts.
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "FileNumber.hpp"
#include "SlideList.hpp"

#include <PresentationModel/PresentationThemeError.hpp>

#include <map>
#include <set>

namespace PPTXAdapter {

using OOXMLCore::Relationship;
using OOXMLCore::RelationshipSet;
using PresentationModel::PresentationPartKind;
using PresentationModel::PresentationThemeError;

namespace {

using Scheme = std::optional<Themes::ThemeFontScheme>;

struct ScannedPart {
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

// Walks the package once for one partJobs() call; every lookup table lives as long as it.
class JobPlanner {
public:
    explicit JobPlanner(const PresentationDocument& document) : document_(document), archive_(document.archive()) {}

    std::vector<PartJob> plan(bool forRepair) {
        collectMasters();
        const std::string& presentationPath = document_.presentationPartPath();
        const PresentationDocument::Bytes presentation = document_.readPart(presentationPath);
        auto ids = slideIDs(presentation, presentationPath);
        const RelationshipSet presentationRels = document_.relationships(presentationPath);
        collectSlides(slideList(std::move(ids), presentationRels));
        collectNotesAndHandoutMasters(presentation, presentationRels);
        const std::vector<ScannedPart> hosts = hostParts();
        collectDiagramsAndCharts(hosts);
        const Scheme presentationScheme = collectThemes();
        return jobs(forRepair, presentationScheme);
    }

private:
    // The target of a relationship when it is internal and names an entry of the package.
    std::optional<std::string> presentTarget(const RelationshipSet& rels, const Relationship* relationship) const {
        if (!relationship) return std::nullopt;
        auto target = rels.resolveTarget(*relationship);
        if (!target || !archive_.contains(*target)) return std::nullopt;
        return target;
    }

    // A part's relationships when present; unreadable or malformed ones count as absent.
    std::optional<RelationshipSet> relationshipsOrNone(const std::string& path) const {
        try {
            return document_.relationshipsIfPresent(path);
        } catch (const PresentationThemeError&) {
            return std::nullopt;
        }
    }

    // The theme part named by a part's first theme relationship, with its font scheme.
    std::optional<std::pair<std::string, Themes::ThemeFontScheme>> themeAndFontScheme(const std::string& path) const {
        try {
            const auto rels = document_.relationshipsIfPresent(path);
            if (!rels) return std::nullopt;
            const auto themePath = presentTarget(*rels, rels->first("/theme"));
            if (!themePath) return std::nullopt;
            const ParsedTheme theme = parseTheme(document_.readPart(*themePath), *themePath);
            return std::pair{*themePath, fontSchemeOf(*themePath, theme)};
        } catch (const PresentationThemeError&) {
            return std::nullopt;
        }
    }

    Scheme themeFontScheme(const std::string& path) const {
        if (auto found = themeAndFontScheme(path)) return std::move(found->second);
        return std::nullopt;
    }

    Scheme layoutScheme(const std::string& layoutPath) const {
        const auto rels = relationshipsOrNone(layoutPath);
        if (!rels) return std::nullopt;
        const Relationship* master = rels->first("/slideMaster");
        const auto masterPath = master ? rels->resolveTarget(*master) : std::nullopt;
        if (!masterPath) return std::nullopt;
        const auto found = masterSchemes_.find(*masterPath);
        return found == masterSchemes_.end() ? Scheme() : Scheme(found->second);
    }

    // Notes slides mostly share one notes master: its theme is read once per call.
    Scheme notesScheme(const std::string& notesPath) {
        const auto rels = relationshipsOrNone(notesPath);
        if (!rels) return std::nullopt;
        const Relationship* master = rels->first("/notesMaster");
        const auto masterPath = master ? rels->resolveTarget(*master) : std::nullopt;
        if (!masterPath) return std::nullopt;
        if (const auto cached = notesSchemeCache_.find(*masterPath); cached != notesSchemeCache_.end())
            return cached->second;
        Scheme scheme = themeFontScheme(*masterPath);
        notesSchemeCache_.emplace(*masterPath, scheme);
        return scheme;
    }

    void collectMasters() {
        masters_ = masterEntries(document_);
        for (const auto& master : masters_)
            masterSchemes_.emplace(master.path, fontSchemeOf(master.themePath, master.parsed));
        for (const auto& master : masters_) {
            const Scheme scheme = masterSchemeOf(master.path);
            for (const auto& relationship : master.rels.relationships) {
                if (relationship.isExternal || !std::string_view(relationship.type).ends_with("/slideLayout")) continue;
                const auto target = master.rels.resolveTarget(relationship);
                if (!target || layoutIndex_.contains(*target) || !archive_.contains(*target)) continue;
                appendLayout(*target, scheme);
            }
        }
    }

    Scheme masterSchemeOf(const std::string& masterPath) const {
        const auto found = masterSchemes_.find(masterPath);
        return found == masterSchemes_.end() ? Scheme() : Scheme(found->second);
    }

    void appendLayout(const std::string& path, Scheme scheme) {
        layoutIndex_.emplace(path, layouts_.size());
        layouts_.push_back({path, std::move(scheme)});
    }

    // A slide whose part is not in the package is an error here: every later job is numbered
    // against the slide list, and a skipped slide would shift what users are shown.
    void collectSlides(const std::vector<SlideListEntry>& slides) {
        for (const auto& slide : slides) {
            if (!slide.path || !archive_.contains(*slide.path))
                throw PresentationThemeError::invalidPackage("slide relationship " + slide.id + " not found");
            auto rels = document_.relationshipsIfPresent(*slide.path);
            slides_.push_back({*slide.path, rels ? slideScheme(*rels) : Scheme()});
            if (!rels) continue;
            if (const auto notesPath = presentTarget(*rels, rels->first("/notesSlide")))
                notes_.push_back({slide.number, *notesPath, notesScheme(*notesPath)});
            slideRels_.emplace(*slide.path, std::move(*rels));
        }
    }

    // The scheme of the slide's layout; a layout no master lists joins the layouts here.
    Scheme slideScheme(const RelationshipSet& slideRels) {
        const Relationship* layout = slideRels.first("/slideLayout");
        const auto layoutPath = layout ? slideRels.resolveTarget(*layout) : std::nullopt;
        if (!layoutPath) return std::nullopt;
        if (const auto found = layoutIndex_.find(*layoutPath); found != layoutIndex_.end())
            return layouts_[found->second].scheme;
        if (!archive_.contains(*layoutPath)) return std::nullopt;
        Scheme scheme = layoutScheme(*layoutPath);
        appendLayout(*layoutPath, scheme);
        return scheme;
    }

    void collectNotesAndHandoutMasters(const PresentationDocument::Bytes& presentation,
                                       const RelationshipSet& presentationRels) {
        const std::pair<const char*, PresentationPartKind> lists[] = {
            {"notesMasterId", PresentationPartKind::notesMaster},
            {"handoutMasterId", PresentationPartKind::handoutMaster},
        };
        for (const auto& [element, kind] : lists) {
            const auto ids =
                PresentationDocument::relationshipIDs(presentation, document_.presentationPartPath(), element);
            for (const auto& id : ids) {
                const auto path = presentTarget(presentationRels, presentationRels[id]);
                if (!path)
                    throw PresentationThemeError::invalidPackage(std::string(element) + " relationship " + id +
                                                                 " not found");
                otherMasters_.push_back({kind, *path, themeFontScheme(*path)});
            }
        }
    }

    std::vector<ScannedPart> hostParts() const {
        std::vector<ScannedPart> hosts = slides_;
        hosts.insert(hosts.end(), layouts_.begin(), layouts_.end());
        for (const auto& master : masters_) hosts.push_back({master.path, masterSchemeOf(master.path)});
        for (const auto& notes : notes_) hosts.push_back({notes.path, notes.scheme});
        for (const auto& master : otherMasters_) hosts.push_back({master.path, master.scheme});
        return hosts;
    }

    // Pairs a data part with the drawing part of the same file number (data3 with drawing3).
    std::optional<std::string> drawingFor(const RelationshipSet& rels, const std::string& dataPath) const {
        const auto number = fileNumber(dataPath);
        for (const auto& relationship : rels.relationships) {
            if (relationship.isExternal || !std::string_view(relationship.type).ends_with("/diagramDrawing")) continue;
            const auto target = rels.resolveTarget(relationship);
            if (target && fileNumber(*target) == number && archive_.contains(*target)) return target;
        }
        return std::nullopt;
    }

    // Diagrams and charts of every host, in host order. A data part or chart reached from several
    // hosts belongs to the first.
    void collectDiagramsAndCharts(const std::vector<ScannedPart>& hosts) {
        std::set<std::string> seenDiagrams, seenCharts;
        for (const auto& host : hosts) {
            const auto rels = hostRelationships(host.path);
            if (!rels) continue;
            for (const auto& relationship : rels->relationships) {
                const std::string_view type = relationship.type;
                const bool diagram = type.ends_with("/diagramData");
                if (!diagram && !type.ends_with("/chart") && !type.ends_with("/chartEx")) continue;
                const auto target = presentTarget(*rels, &relationship);
                if (!target) continue;
                if (diagram && seenDiagrams.insert(*target).second)
                    diagrams_.push_back({*target, drawingFor(*rels, *target), host.scheme});
                else if (!diagram && seenCharts.insert(*target).second)
                    charts_.push_back({*target, host.scheme});
            }
        }
    }

    // The slides' relationships were read already; other hosts' are read here, failures skipped.
    std::optional<RelationshipSet> hostRelationships(const std::string& path) {
        if (auto cached = slideRels_.extract(path)) return std::move(cached.mapped());
        return relationshipsOrNone(path);
    }

    // Fills the theme list and answers the presentation part's own theme scheme.
    Scheme collectThemes() {
        std::set<std::string> seen;
        auto addTheme = [&](const std::string& path, const Themes::ThemeFontScheme& scheme) {
            if (seen.insert(path).second) themes_.push_back({path, scheme});
        };
        for (const auto& master : masters_) addTheme(master.themePath, fontSchemeOf(master.themePath, master.parsed));
        for (const auto& master : otherMasters_) {
            if (const auto theme = themeAndFontScheme(master.path)) addTheme(theme->first, theme->second);
        }
        const auto presentationTheme = themeAndFontScheme(document_.presentationPartPath());
        if (!presentationTheme) return std::nullopt;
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
        addNumbered(PresentationPartKind::slide, slides_);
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
    std::vector<MasterEntry> masters_;
    std::map<std::string, Themes::ThemeFontScheme> masterSchemes_;
    std::vector<ScannedPart> layouts_;
    std::map<std::string, std::size_t> layoutIndex_;
    std::vector<ScannedPart> slides_;
    std::vector<NotesPart> notes_;
    std::vector<MasterLikePart> otherMasters_;
    std::map<std::string, Scheme> notesSchemeCache_;
    std::map<std::string, RelationshipSet> slideRels_;
    std::vector<DiagramPart> diagrams_;
    std::vector<ScannedPart> charts_;
    std::vector<ScannedPart> themes_;
};

}  // namespace

std::vector<PartJob> PresentationDocument::partJobs(bool forRepair) const {
    return JobPlanner(*this).plan(forRepair);
}

}  // namespace PPTXAdapter
