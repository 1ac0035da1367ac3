#include "AssetStore.hpp"

#include <Orvessa/PresentationModel/LayoutError.hpp>

namespace Orvessa::PresentationLayout {

AssetStore::AssetStore(const SlideCore::Presentation& presentation, std::int64_t maxBytes)
    : presentation_(presentation), maxBytes_(maxBytes) {}

void AssetStore::load(const std::string& path, bool isKey, const SlideCore::Image& image) {
    if (assets_.contains(path)) return;
    const std::int64_t remaining = maxBytes_ - bytes_;
    const bool inline_ = isKey && image.data;
    std::int64_t declared = 0;
    if (inline_) {
        declared = static_cast<std::int64_t>(image.data->size());
    } else {
        for (const auto& part : presentation_.packageParts()) {
            if (part.path.str() == path) {
                declared = part.expandedSize;
                break;
            }
        }
    }
    if (remaining < declared) throw PresentationModel::LayoutError::limitExceeded("画像Dataの合計");
    SlideCore::SharedBytes bytes = image.data;
    if (!inline_) {
        bytes = presentation_.asset(path);
    }
    const auto count = static_cast<std::int64_t>(bytes ? bytes->size() : 0);
    if (remaining < count) throw PresentationModel::LayoutError::limitExceeded("画像Dataの合計");
    assets_.emplace(path, bytes ? PresentationModel::SharedBytes(bytes) : PresentationModel::SharedBytes());
    bytes_ += count;
}

}  // namespace Orvessa::PresentationLayout
