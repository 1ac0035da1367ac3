#pragma once
// The picture bytes a document's slides draw, under the asset keys their nodes
// name, counted against the document's picture budget as they are added.
#include <cstdint>
#include <map>
#include <string>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <SlideCore/Element.hpp>
#include <SlideCore/Presentation.hpp>

namespace Orvessa::PresentationLayout {

class AssetStore {
public:
    /// Refers to `presentation` for its package parts; `maxBytes` bounds the total.
    AssetStore(const SlideCore::Presentation& presentation, std::int64_t maxBytes);

    /// Adds the bytes of the picture at `path` once: the image's own bytes when
    /// `isKey` and it carries them, else the package part's. Throws
    /// LayoutError::limitExceeded past the budget (a size the package declares
    /// is checked before the part is expanded) and the package's read errors.
    void load(const std::string& path, bool isKey, const SlideCore::Image& image);

    const std::map<std::string, PresentationModel::SharedBytes>& assets() const { return assets_; }

private:
    const SlideCore::Presentation& presentation_;
    std::int64_t maxBytes_;
    std::map<std::string, PresentationModel::SharedBytes> assets_;
    std::int64_t bytes_ = 0;
};

}  // namespace Orvessa::PresentationLayout
