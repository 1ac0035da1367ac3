#pragma once
// What one repair step hands the repair pass: byte patches per part and the step's effects.
#include <OOXMLCore/XMLPatcher.hpp>

#include <map>
#include <string>
#include <vector>

namespace PPTXAdapter {

// Part path to its patches, in the order the step made them.
using PatchMap = std::map<std::string, std::vector<OOXMLCore::XMLPatch>>;

template <class Effect>
struct StepPatches {
    PatchMap patches;
    std::vector<Effect> effects;
};

}  // namespace PPTXAdapter
