#pragma once
// Picture content: an SVG picture as vectors where the reader can, else a
// raster picture (the asset itself or the stored stand-in of an SVG), cropped
// into the node's box; the placeholder when nothing can be decoded.
#include <cairo.h>

#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <Orvessa/PresentationRendering/PicturesDecodedAhead.hpp>
#include <Orvessa/PresentationRendering/RasterImage.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include "ImageDecoders.hpp"
#include "SVGPictures.hpp"

namespace Orvessa::PresentationRendering {

/// Where the whole picture lies in the node's box (y downward) once the crop
/// cuts its shares away: the box itself without a crop; none for an invalid crop.
std::optional<RenderRect> croppedPictureRect(const PresentationModel::LayoutSize& box,
                                             const std::optional<PresentationModel::LayoutImageCrop>& crop);

/// One picture to decode: by the first of a worker and the drawing thread to claim it.
struct PictureDecode {
    std::string key;                       // the image cache's
    PresentationModel::SharedBytes bytes;  // held here, so a late worker never outlives them
    std::optional<DrawnSize> drawn;
    std::atomic<bool> claimed{false};
    std::promise<std::optional<RasterImage>> promise{};
    std::future<std::optional<RasterImage>> result = promise.get_future();

    PictureDecode(std::string lookupKey, PresentationModel::SharedBytes pictureBytes,
                  std::optional<DrawnSize> drawnSize);
    /// A decode queued on the shared pool.
    static std::shared_ptr<PictureDecode> submit(std::string key, PresentationModel::SharedBytes bytes,
                                                 std::optional<DrawnSize> drawn);
    void runUnlessClaimed();
};

/// The raster pictures of a run of nodes, decoded on the task pool while the nodes
/// before them are drawn: a photograph takes longer to decode than most slides take
/// to draw. Each lands in the image cache under the key drawing looks it up by, so
/// drawing finds it there; a picture drawing asks for otherwise is decoded then, as
/// without this. Pictures not yet decoded when this ends are never decoded.
class PicturesAhead {
public:
    /// Starts decoding the PNG and JPEG pictures of `nodes` that `images` lacks, each
    /// at the size it covers when drawn in `context` after its node's transform; those
    /// `decodedAhead` has already started are taken from it instead.
    PicturesAhead(std::span<const PresentationModel::LayoutNode> nodes, const Assets& assets, cairo_t* context,
                  const ImageCache& images, PicturesDecodedAhead* decodedAhead = nullptr);
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    /// Puts the pictures of the nodes up to `index` into `images`, decoding here any
    /// that no worker has started and waiting for those being decoded.
    void collect(std::size_t index, ImageCache& images);
    /// Whether collect(index) would now wait for a worker still decoding a picture.
    bool waits(std::size_t index) const;
    /// Takes out of `images` the pictures no node after `index` uses, once that node
    /// is drawn: a full-slide picture is as large as the slide's own bitmap, and the
    /// text drawn over it opens its fonts.
    void release(std::size_t index, ImageCache& images);

private:
    struct Planned {
        std::shared_ptr<PictureDecode> decode;
        std::size_t node;      // the first node drawn with this picture
        std::size_t lastNode;  // the last
    };
    std::vector<Planned> decodes_;  // in node order
    std::size_t collected_ = 0;
};

/// Draws the node's picture in its box, then its frame stroke; appends notices for the node.
void drawPicture(const PresentationModel::LayoutNode& node, const std::string& assetID, const Assets& assets,
                 cairo_t* context, ImageCache& images,
                 const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform,
                 const SVGPictureReader& svgReader, std::vector<RenderNotice>& notices);

}  // namespace Orvessa::PresentationRendering
