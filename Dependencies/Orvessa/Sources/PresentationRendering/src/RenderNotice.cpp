/*
 * Drops repeated notices, keeping the first of each in its original order, by comparing every
 * notice with those already kept.
 */
#include "Orvessa/PresentationRendering/RenderNotice.hpp"

#include <algorithm>

namespace Orvessa::PresentationRendering {

std::vector<RenderNotice> uniqueNotices(const std::vector<RenderNotice>& notices) {
    std::vector<RenderNotice> kept;
    for (const RenderNotice& notice : notices) {
        if (std::ranges::find(kept, notice) == kept.end()) kept.push_back(notice);
    }
    return kept;
}

}  // namespace Orvessa::PresentationRendering
