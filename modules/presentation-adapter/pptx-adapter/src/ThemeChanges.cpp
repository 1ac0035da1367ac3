// The first repair step: a master's theme gets a new font scheme and/or colour scheme, each
// replacing the whole scheme element of its theme part.
#include <PPTXAdapter/MasterThemes.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "RepairSteps.hpp"
#include "ThemeSharing.hpp"

#include <OOXMLCore/XMLElementScanner.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <Themes/SchemeFileCodec.hpp>

#include <algorithm>

namespace PPTXAdapter {

using OOXMLCore::XMLPatch;
using PresentationModel::PresentationThemeError;
using PresentationModel::ThemeChange;
using PresentationModel::ThemeEffect;

namespace {

XMLPatch schemeReplacement(std::span<const std::uint8_t> theme, const std::string& themePath, const char* schemeElement,
                           const std::string& elementText) {
    const auto range = OOXMLCore::XMLElementScanner::firstElement({"a:themeElements", schemeElement}, theme, themePath);
    if (!range)
        throw PresentationThemeError::invalidTheme(themePath,
                                                   "no " + std::string(schemeElement + 2) + " in themeElements");
    return {*range, std::vector<std::uint8_t>(elementText.begin(), elementText.end())};
}

}  // namespace

ThemePatches themeChangePatches(const PresentationDocument& document, const PresentationModel::RepairPlan& plan) {
    ThemePatches result;
    if (plan.themeChanges.empty()) return result;
    const std::vector<MasterThemeLocation> locations = masterThemeLocations(document);

    std::vector<const ThemeChange*> changes;
    for (const auto& change : plan.themeChanges) changes.push_back(&change);
    std::ranges::stable_sort(changes, {}, &ThemeChange::masterIndex);

    std::map<std::string, std::int64_t> claimedBy;  // theme part path to the master that claimed it
    for (const ThemeChange* change : changes) {
        const std::int64_t master = change->masterIndex;
        const auto location = std::ranges::find(locations, master, &MasterThemeLocation::index);
        if (location == locations.end())
            throw PresentationThemeError::invalidPackage("no slide master " + std::to_string(master) +
                                                         " in this presentation");
        if (const auto claimed = claimedBy.find(location->themePath); claimed != claimedBy.end())
            throw PresentationThemeError::validationFailed(
                "Master " + std::to_string(claimed->second) + " and Master " + std::to_string(master) +
                " share one theme, so they cannot be given different themes.");
        claimedBy.emplace(location->themePath, master);

        const auto theme = document.readPart(location->themePath);
        std::vector<XMLPatch> patches;
        ThemeEffect effect{master, mastersSharing(locations, *location), {}};
        if (const auto& fonts = change->fonts) {
            patches.push_back(
                schemeReplacement(theme, location->themePath, "a:fontScheme",
                                  Themes::SchemeFileCodec::fontSchemeElement(fonts->name, fonts->major, fonts->minor)));
            std::ranges::move(PresentationModel::fontSlotChanges(location->fonts, *fonts),
                              std::back_inserter(effect.slots));
        }
        if (const auto& colors = change->colors) {
            patches.push_back(schemeReplacement(theme, location->themePath, "a:clrScheme",
                                                Themes::SchemeFileCodec::colorSchemeElement(*colors)));
            std::ranges::move(PresentationModel::colorSlotChanges(location->colors, *colors),
                              std::back_inserter(effect.slots));
        }
        if (patches.empty()) continue;
        auto& list = result.patches[location->themePath];
        std::ranges::move(patches, std::back_inserter(list));
        result.effects.push_back(std::move(effect));
    }
    return result;
}

}  // namespace PPTXAdapter
