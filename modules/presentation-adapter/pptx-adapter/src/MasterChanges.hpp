#pragma once
// What removing and merging slide masters does to a package: patches of the parts that stay,
// the parts that go, and one effect per removed or merged master for the preview.
#include <OOXMLCore/XMLPatcher.hpp>
#include <PresentationModel/MasterMerge.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace PPTXAdapter {

struct MasterChanges {
    std::map<std::string, std::vector<OOXMLCore::XMLPatch>> patches;     // by part path
    std::set<std::string> removals;                                      // parts the written copy leaves out
    std::vector<PresentationModel::MasterRemovalEffect> removalEffects;  // ascending master number
    std::vector<PresentationModel::MasterMergeEffect> mergeEffects;      // by source master number

    friend bool operator==(const MasterChanges&, const MasterChanges&) = default;
};

}  // namespace PPTXAdapter
