#include "PresentationModel/RepairPreview.hpp"

#include "CodingSupport.hpp"

namespace PresentationModel {

std::int64_t RepairPreview::totalChanges() const {
    std::int64_t total = 0;
    for (const RepairEffect& effect : effects) total += effect.total();
    return total;
}

std::int64_t RepairPreview::totalThemeSlots() const {
    std::int64_t total = 0;
    for (const ThemeEffect& effect : themeEffects) total += static_cast<std::int64_t>(effect.slots.size());
    return total;
}

std::vector<MasterRemovalEffect> RepairPreview::removedMasters() const {
    std::vector<MasterRemovalEffect> removed = masterRemovalEffects;
    for (const MasterMergeEffect& merge : masterMergeEffects) removed.push_back(merge.removal);
    return removed;
}

bool RepairPreview::changesNothing() const {
    return totalChanges() == 0 && totalThemeSlots() == 0 && linkEffects.empty() && propertyEffects.empty() &&
           masterRemovalEffects.empty() && masterMergeEffects.empty() && revealedSlides.empty();
}

template struct Coder<RepairPreview>;
template struct Coder<RepairReport>;

}  // namespace PresentationModel

using namespace PresentationModel;
