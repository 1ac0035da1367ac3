#pragma once
// The master outline: masters in presentation order, their layouts, and the slides on each
// layout, as the inspector shows it and as the master removal and merge step works on it.
#include <PPTXAdapter/MasterProjection.hpp>

#include <cstdint>
#include <vector>

namespace PresentationModel {
struct MasterOutline;
}

namespace PPTXAdapter {

class PresentationDocument;

// The masters with their package paths, and every slide with its layout. Throws the errors of
// masterEntries, and invalidPackage("slide relationship <id> not found") for a slide list entry
// whose part is not in the package.
MasterProjections masterProjections(const PresentationDocument& document);
// The shown form of masterProjections().masters.
std::vector<PresentationModel::MasterOutline> masterOutline(const PresentationDocument& document);

// The master with this number; invalidPackage("no slide master N in this presentation") if none.
const MasterProjection& masterProjection(std::int64_t number, const std::vector<MasterProjection>& masters);

}  // namespace PPTXAdapter
