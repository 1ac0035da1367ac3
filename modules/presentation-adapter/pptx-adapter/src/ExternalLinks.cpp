// The link listing: every relationship that leaves the package, with the part it comes from.
#include <PPTXAdapter/ExternalLinks.hpp>
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "LinkSources.hpp"

#include <OOXMLCore/OOXMLError.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <algorithm>
#include <optional>
#include <string_view>

namespace PPTXAdapter {

using PresentationModel::ExternalLink;
using PresentationModel::LinkSource;
using PresentationModel::PresentationThemeError;

std::map<std::string, LinkSource> linkSources(const PresentationDocument& document) {
    std::map<std::string, LinkSource> sources;
    for (const auto& job : document.partJobs(true)) sources[job.path] = LinkSource{job.path, job.kind, job.ordinal};
    return sources;
}

LinkSource linkSource(const std::map<std::string, LinkSource>& sources, const std::string& part) {
    const auto known = sources.find(part);
    return known != sources.end() ? known->second : LinkSource{part, {}, {}};
}

std::vector<OOXMLCore::RelationshipSite> scanRelationships(const PresentationDocument& document,
                                                           const std::string& relsPath) {
    const auto bytes = document.readPart(relsPath);
    try {
        return OOXMLCore::RelationshipScanner::scan(bytes, relsPath);
    } catch (const OOXMLCore::OOXMLError& error) {
        throw PresentationThemeError::wrapping(error);
    }
}

std::vector<ExternalLink> orderedLinks(const PresentationDocument& document,
                                       const std::map<std::string, std::vector<ExternalLink>>& linksByPart) {
    if (linksByPart.empty()) return {};
    // The display order is only a nicety: without part jobs every part counts as unranked.
    std::map<std::string_view, std::size_t> rank;
    try {
        const auto& jobs = document.partJobs(true);
        for (std::size_t position = 0; position < jobs.size(); ++position)
            if (linksByPart.contains(jobs[position].path)) rank[jobs[position].path] = position;
    } catch (const PresentationThemeError&) {
        rank.clear();
    }

    std::vector<const std::string*> paths;
    for (const auto& entry : linksByPart) paths.push_back(&entry.first);
    // The map already holds unranked paths in code-point order; a stable sort keeps it.
    std::ranges::stable_sort(paths, [&](const std::string* a, const std::string* b) {
        const auto rankA = rank.find(*a), rankB = rank.find(*b);
        if (rankA == rank.end() || rankB == rank.end()) return rankA != rank.end() && rankB == rank.end();
        return rankA->second < rankB->second;
    });

    std::vector<ExternalLink> links;
    for (const std::string* path : paths) {
        const auto& partLinks = linksByPart.at(*path);
        links.insert(links.end(), partLinks.begin(), partLinks.end());
    }
    return links;
}

namespace {

// Whether the part's relationships surely hold no link out: they parse as every other read parses
// them, and none is external. The byte scanner finds no external site in such a part either, so
// only the other parts are inflated again and scanned.
bool surelyWithoutLinks(const PresentationDocument& document, const std::string& relsPath,
                        const std::string& sourcePath) {
    if (OOXMLCore::RelationshipSet::relsPath(sourcePath) != relsPath) return false;
    try {
        const auto& rels = document.relationshipsIfPresent(sourcePath);
        return rels && std::ranges::none_of(rels->relationships, &OOXMLCore::Relationship::isExternal);
    } catch (const PresentationThemeError&) {
        return false;
    }
}

}  // namespace

std::vector<ExternalLink> externalLinks(const PresentationDocument& document) {
    (void)document.partJobs(true);                             // a deck without part jobs has no listing either
    std::optional<std::map<std::string, LinkSource>> sources;  // made for the first link found
    std::map<std::string, std::vector<ExternalLink>> linksByPart;
    for (const std::string& name : document.archive().entryOrder()) {
        if (!name.ends_with(".rels")) continue;
        const auto sourcePath = OOXMLCore::RelationshipSet::partPath(name);
        if (!sourcePath) continue;
        Platform::checkCancellation();
        if (surelyWithoutLinks(document, name, *sourcePath)) continue;
        const auto sites = scanRelationships(document, name);
        for (const auto& site : sites) {
            if (!site.isExternal) continue;
            if (!sources) sources = linkSources(document);
            linksByPart[*sourcePath].push_back({linkSource(*sources, *sourcePath), site.id, site.target,
                                                ExternalLink::kindOfType(site.type), site.type});
        }
    }
    return orderedLinks(document, linksByPart);
}

}  // namespace PPTXAdapter
