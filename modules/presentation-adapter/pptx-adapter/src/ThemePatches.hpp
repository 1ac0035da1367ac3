#pragma once
// What a theme step of the repair pass hands back: byte patches per theme part and the effects
// the preview lists.
#include <OOXMLCore/XMLPatcher.hpp>
#include <PresentationModel/RepairEffect.hpp>

#include <map>
#include <string>
#include <vector>

namespace PPTXAdapter {

struct ThemePatches {
    std::map<std::string, std::vector<OOXMLCore::XMLPatch>> patches;  // theme part path to its patches
    std::vector<PresentationModel::ThemeEffect> effects;

    friend bool operator==(const ThemePatches&, const ThemePatches&) = default;
};

}  // namespace PPTXAdapter
