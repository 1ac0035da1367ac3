#include <PPTXAdapter/PresentationDocument.hpp>

#include "LinkSources.hpp"
#include "RepairSteps.hpp"

#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/RelationshipScanner.hpp>
#include <OOXMLCore/XMLAttributeScanner.hpp>
#include <Platform/Text.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <algorithm>
#include <set>

namespace PPTXAdapter {

using OOXMLCore::RelationshipSite;
using PresentationModel::ExternalLink;
using PresentationModel::LinkChange;
using PresentationModel::LinkEffect;
using PresentationModel::LinkSource;
using PresentationModel::PresentationThemeError;

namespace {

// The new Target value as raw attribute bytes. The address is written as given: never
// resolved, followed or checked as an address; only what XML cannot hold is refused.
std::vector<std::uint8_t> escapedTarget(const std::string& target, const std::string& id, const std::string& part,
                                        std::uint8_t quote) {
    if (Platform::firstNonXMLChar(target))
        throw PresentationThemeError::validationFailed("the new address for " + id + " in " + part +
                                                       " holds a character a relationship cannot store");
    return OOXMLCore::XMLAttributeScanner::escape(target, quote);
}

}  // namespace

StepPatches<LinkEffect> linkPatches(const PresentationDocument& document, const PresentationModel::RepairPlan& plan) {
    StepPatches<LinkEffect> result;
    if (plan.linkChanges.empty()) return result;
    const auto sources = linkSources(document);

    std::map<std::string, std::vector<const LinkChange*>> changesByPart;
    for (const auto& change : plan.linkChanges) changesByPart[change.sourcePartPath.str()].push_back(&change);

    for (const auto& [part, partChanges] : changesByPart) {
        const std::string relsPath = OOXMLCore::RelationshipSet::relsPath(part);
        if (!document.archive().contains(relsPath))
            throw PresentationThemeError::writeFailed("no relationships for " + part + " — nothing to repoint");
        const auto sites = scanRelationships(document, relsPath);
        const LinkSource source = linkSource(sources, part);

        std::set<std::string> seen;
        std::vector<OOXMLCore::XMLPatch> patches;
        for (const LinkChange* change : partChanges) {
            const std::string& id = change->relationshipID.str();
            const std::string& target = change->newTarget.str();
            if (!seen.insert(id).second)
                throw PresentationThemeError::writeFailed("two changes for " + id + " in " + part);
            if (target.empty())
                throw PresentationThemeError::writeFailed("an empty address would leave " + id +
                                                          " pointing at nothing");
            const auto site = std::ranges::find(sites, id, &RelationshipSite::id);
            if (site == sites.end()) throw PresentationThemeError::writeFailed(part + " has no relationship " + id);
            if (!site->isExternal)
                throw PresentationThemeError::writeFailed(id + " in " + part + " points inside the file");
            if (site->target == target) continue;
            patches.push_back({site->targetRange, escapedTarget(target, id, part, site->quote)});
            result.effects.push_back(
                {ExternalLink{source, site->id, site->target, ExternalLink::kindOfType(site->type), site->type},
                 change->newTarget});
        }
        if (!patches.empty()) {
            auto& held = result.patches[relsPath];
            held.insert(held.end(), patches.begin(), patches.end());
        }
    }

    // Effects follow the listing: parts in display order, the plan's order within a part.
    std::map<std::string, std::vector<ExternalLink>> linksByPart;
    for (const auto& effect : result.effects) linksByPart[effect.link.source.partPath.str()].push_back(effect.link);
    std::map<std::string, std::size_t> position;
    const auto ordered = orderedLinks(document, linksByPart);
    for (std::size_t index = 0; index < ordered.size(); ++index) position.try_emplace(ordered[index].id(), index);
    const auto positionOf = [&](const LinkEffect& effect) {
        const auto found = position.find(effect.link.id());
        return found == position.end() ? std::size_t{0} : found->second;
    };
    std::ranges::stable_sort(result.effects, {}, positionOf);
    return result;
}

}  // namespace PPTXAdapter
