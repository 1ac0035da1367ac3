/*
 * Draws a node's picture into its box on a Cairo context and decodes raster pictures on the pool
 * before their nodes are reached. drawPicture tries the asset as an SVG first and otherwise paints
 * a raster picture taken from the image cache, with the frame stroke last. Decoding ahead and
 * drawing meet only in that cache, under the key cacheKey builds, so both must measure the picture
 * under the same transform. For each node index, PicturesAhead expects collect before the node is
 * drawn and release after it.
 */
#include "PictureDrawing.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <variant>

#include <Platform/Tasks.hpp>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "ImageDecoders.hpp"
#include "NodeDrawing.hpp"
#include "PictureBands.hpp"
#include "Placeholder.hpp"
#include "StrokeDrawing.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutNode;

// svgUnreadable is a prefix that the parser's own message is appended to; the other texts are
// shown as they stand.
struct PictureTexts {
    static constexpr const char* svgUnreadable = "SVGを解釈できません: ";
    static constexpr const char* usingStoredFallback = "PPTX内の保存済み代替画像を使用します。";
    static constexpr const char* svgNeedsFallback =
        "SVGに未対応の描画機能があるため、PPTX内の保存済み代替画像を表示します。SVG原本もシーンに保持します。";
    static constexpr const char* svgCropInvalid = "SVGのトリミング範囲が不正なため、元画像を枠へ配置します。";
    static constexpr const char* rasterCropInvalid = "画像のトリミング範囲が不正なため、元画像を枠へ配置します。";
    static constexpr const char* undecodable = "画像形式を復号できません。PNG・JPEGなどで比較してください。";
    static constexpr const char* placeholderLabel = "画像を表示できません";
};

RenderRect boxOf(const LayoutNode& node) {
    return {0, 0, node.size.width, node.size.height};
}

// An invalid crop costs only the crop: the whole picture goes into the box and a notice says so.
// Each call may add that notice, so call it once per drawing of a node.
RenderRect placedRect(const LayoutNode& node, const char* invalidCropText, std::vector<RenderNotice>& notices) {
    if (std::optional<RenderRect> rect = croppedPictureRect(node.size, node.imageCrop)) return *rect;
    notices.push_back({node.sourceElementID, invalidCropText});
    return boxOf(node);
}

// The pointer leads into `assets` and holds only as long as that entry does; it is null for an
// unknown identifier.
const PresentationModel::SharedBytes* bytesFor(const Assets& assets, const std::string& id) {
    const auto found = assets.find(id);
    return found == assets.end() ? nullptr : &found->second;
}

/// The device pixels the whole picture (crop included) covers on a raster target; nothing
/// on a vector target such as PDF, where the picture keeps every stored pixel for zooming.
std::optional<DrawnSize> drawnPixels(const LayoutNode& node, cairo_t* context) {
    if (cairo_surface_get_type(cairo_get_target(context)) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
    // Falls back to the box as placedRect does, but without a notice, since this also runs when
    // pictures are planned ahead and the notice would then appear twice.
    const RenderRect placed = croppedPictureRect(node.size, node.imageCrop).value_or(boxOf(node));
    // The box's two edges are transformed as vectors and their lengths taken, so a turn does not
    // distort the size: 200 by 100 under a scale of 2 and a quarter turn gives edges (0, 400) and
    // (-200, 0), hence 400 by 200 pixels.
    double widthX = placed.width, widthY = 0, heightX = 0, heightY = placed.height;
    cairo_user_to_device_distance(context, &widthX, &widthY);
    cairo_user_to_device_distance(context, &heightX, &heightY);
    return DrawnSize{std::hypot(widthX, widthY), std::hypot(heightX, heightY)};
}

/// The image cache's key for the picture under `id`. A JPEG is decoded for the size
/// it is drawn at, so its entry names that size.
std::string cacheKey(const std::string& id, const PresentationModel::SharedBytes* bytes,
                     std::optional<DrawnSize> drawn) {
    const bool sized = drawn && bytes != nullptr && hasJPEGSignature(bytes->bytes());
    if (!sized) return id;
    // Rounding up lets sizes a fraction of a pixel apart share one entry: widths of 639.2 and
    // 639.8 both count as 640.
    return id + "@" + std::to_string(std::ceil(drawn->width)) + "x" + std::to_string(std::ceil(drawn->height));
}

std::optional<RasterImage> decodeRaster(std::span<const std::uint8_t> bytes, std::optional<DrawnSize> drawn) {
    return drawn ? RasterImage::decodeForDrawing(bytes, drawn->width, drawn->height) : RasterImage::decode(bytes);
}

/// The picture under `id` from the cache, else decoded from the assets and cached, failure included.
const RasterImage* rasterFor(const std::string& id, const Assets& assets, ImageCache& images,
                             std::optional<DrawnSize> drawn) {
    const PresentationModel::SharedBytes* bytes = bytesFor(assets, id);
    const std::string key = cacheKey(id, bytes, drawn);
    auto cached = images.find(key);
    if (cached == images.end()) {
        // The cache is asked first, so missing bytes matter only when it holds nothing. This miss
        // is not stored, unlike a failed decode, which is kept as an empty entry and not tried
        // again.
        if (bytes == nullptr) return nullptr;
        cached = images.emplace(key, decodeRaster(bytes->bytes(), drawn)).first;
    }
    // Points into the cache entry, so it must not be used once the entry is erased, as
    // PicturesAhead::release does.
    return cached->second ? &*cached->second : nullptr;
}

void drawRaster(const LayoutNode& node, const std::string& id, const Assets& assets, cairo_t* context,
                ImageCache& images, std::vector<RenderNotice>& notices) {
    // The size is measured before `place` changes the matrix. PicturesAhead measures with just the
    // node's transform added; another matrix here would give a JPEG another key and decode it a
    // second time.
    const RasterImage* image = rasterFor(id, assets, images, drawnPixels(node, context));
    if (image == nullptr) {
        drawPlaceholder(context, boxOf(node), PictureTexts::placeholderLabel);
        notices.push_back({node.sourceElementID, PictureTexts::undecodable});
        return;
    }
    const RenderRect placed = placedRect(node, PictureTexts::rasterCropInvalid, notices);
    // Written as negated comparisons so that NaN is refused along with zero and negative sides;
    // the product catches infinite ones.
    if (!(placed.width > 0) || !(placed.height > 0) || !std::isfinite(placed.width * placed.height)) return;
    // Used by both the banded and the single paint, so their geometry cannot drift apart. Bands
    // may run it on several threads at once, each with its own context, so it must only read what
    // it captures. A picture 600 pixels wide placed 300 wide is scaled by 0.5.
    const PicturePlacement place = [&](cairo_t* target) {
        cairo_rectangle(target, 0, 0, node.size.width, node.size.height);
        cairo_clip(target);
        // Clipping to the placement and padding the edges keeps them sharp when the picture is enlarged.
        cairo_rectangle(target, placed.x, placed.y, placed.width, placed.height);
        cairo_clip(target);
        cairo_translate(target, placed.x, placed.y);
        cairo_scale(target, placed.width / image->width(), placed.height / image->height());
    };
    // Takes the clip and matrix of the single paint away again, so that the stroke drawPicture
    // adds afterwards is not clipped to the picture.
    CairoStateGuard state(context);
    if (paintedInBands(context, place, image->surface())) return;
    place(context);
    // Set after `place`, because Cairo ties a source to the user space in force when it is set;
    // set earlier, the picture would miss the translation and scale.
    cairo_set_source_surface(context, image->surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_paint(context);
}

void drawVectors(const LayoutNode& node, const SVGPicture& picture, cairo_t* context, ImageCache& images,
                 const SVGPictureReader& svgReader, std::vector<RenderNotice>& notices) {
    const RenderRect placed = placedRect(node, PictureTexts::svgCropInvalid, notices);
    // Each axis has its own scale, so the proportions follow the placement: a 100 by 50 picture
    // placed at 400 by 100 is scaled by 4 across and 2 down.
    const double sx = placed.width / picture.size.width;
    const double sy = placed.height / picture.size.height;
    // A picture size of zero makes these scales infinite or NaN; such a picture is left undrawn.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !(sx > 0) || !(sy > 0)) return;
    CairoStateGuard state(context);
    // Clipped while the context still has the node's coordinates; this cuts off what a crop pushes
    // outside the box.
    cairo_rectangle(context, 0, 0, node.size.width, node.size.height);
    cairo_clip(context);
    cairo_translate(context, placed.x, placed.y);
    cairo_scale(context, sx, sy);
    for (const LayoutNode& child : picture.nodes) {
        // One guard per child keeps its transform from carrying over to the next sibling.
        CairoStateGuard childState(context);
        if (!concatTransform(context, child.transform)) continue;
        for (RenderNotice& notice : drawNodeContentWith(child, {}, context, images, std::nullopt, svgReader)) {
            // Notices are filed under the picture's node, not the child they came from.
            notices.push_back({node.sourceElementID, std::move(notice.message)});
        }
    }
}

/// The identifier whose raster picture stands in, or none when the SVG was drawn as vectors.
std::optional<std::string> drawSVGOrChooseRaster(const LayoutNode& node, const std::string& assetID,
                                                 std::span<const std::uint8_t> bytes, cairo_t* context,
                                                 ImageCache& images, const SVGPictureReader& svgReader,
                                                 std::vector<RenderNotice>& notices) {
    SVGPicture picture;
    try {
        picture = svgReader.parse(bytes, SVGReadLimits{});
    } catch (const SVGPictureError& error) {
        notices.push_back({node.sourceElementID, std::string(PictureTexts::svgUnreadable) + error.what()});
        if (!node.imageFallbackAssetID) return assetID;
        notices.push_back({node.sourceElementID, PictureTexts::usingStoredFallback});
        return node.imageFallbackAssetID;
    }
    for (const std::string& message : picture.notices) notices.push_back({node.sourceElementID, message});
    if (!picture.requiresRasterFallback || !node.imageFallbackAssetID) {
        drawVectors(node, picture, context, images, svgReader, notices);
        return std::nullopt;
    }
    notices.push_back({node.sourceElementID, PictureTexts::svgNeedsFallback});
    return node.imageFallbackAssetID;
}

}  // namespace

PictureDecode::PictureDecode(std::string lookupKey, PresentationModel::SharedBytes pictureBytes,
                             std::optional<DrawnSize> drawnSize)
    : key(std::move(lookupKey)), bytes(std::move(pictureBytes)), drawn(drawnSize) {}

std::shared_ptr<PictureDecode> PictureDecode::submit(std::string key, PresentationModel::SharedBytes bytes,
                                                     std::optional<DrawnSize> drawn) {
    auto decode = std::make_shared<PictureDecode>(std::move(key), std::move(bytes), drawn);
    // The job shares ownership, so the decode outlives whoever submitted it if a worker gets to it
    // late.
    Platform::ThreadPool::shared().submit([decode] { decode->runUnlessClaimed(); });
    return decode;
}

void PictureDecode::runUnlessClaimed() {
    // The exchange lets exactly one caller through. The other returns at once, perhaps before the
    // result is there, so it must wait on `result`.
    if (claimed.exchange(true)) return;
    try {
        promise.set_value(decodeRaster(bytes.bytes(), drawn));
    } catch (...) {
        // The exception travels through the future and is thrown again by the `get` in collect, on
        // the thread that draws.
        promise.set_exception(std::current_exception());
    }
}

PicturesDecodedAhead::PicturesDecodedAhead() = default;

PicturesDecodedAhead::~PicturesDecodedAhead() {
    // Queued jobs then find their decode claimed and return without decoding. Those handed out by
    // take are no longer in the list and go on.
    for (const std::shared_ptr<PictureDecode>& decode : decodes_) decode->claimed = true;
}

void PicturesDecodedAhead::start(const std::string& assetID, const PresentationModel::SharedBytes& bytes) {
    // A JPEG's key names the size it is drawn at, which is not known here without a context.
    if (!hasPNGSignature(bytes.bytes())) return;
    // A PNG is decoded whole whatever size it is drawn at, so its cache key is its asset's.
    if (std::ranges::any_of(decodes_, [&](const auto& decode) { return decode->key == assetID; })) return;
    decodes_.push_back(PictureDecode::submit(assetID, bytes, std::nullopt));
}

std::shared_ptr<PictureDecode> PicturesDecodedAhead::take(const std::string& assetID,
                                                          const PresentationModel::SharedBytes& bytes) {
    const auto found = std::ranges::find_if(decodes_, [&](const auto& decode) {
        // The same identifier may stand for other bytes, so the buffer must match too. Address and
        // length are compared, not contents: an equal copy elsewhere counts as different and is
        // decoded anew.
        return decode->key == assetID && decode->bytes.bytes().data() == bytes.bytes().data() &&
               decode->bytes.size() == bytes.size();
    });
    if (found == decodes_.end()) return nullptr;
    std::shared_ptr<PictureDecode> decode = std::move(*found);
    decodes_.erase(found);
    return decode;
}

PicturesAhead::PicturesAhead(std::span<const LayoutNode> nodes, const Assets& assets, cairo_t* context,
                             const ImageCache& images, PicturesDecodedAhead* decodedAhead) {
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const LayoutNode& node = nodes[index];
        const auto* picture = std::get_if<PresentationModel::LayoutContent::Image>(&node.content.value);
        if (picture == nullptr) continue;
        const PresentationModel::SharedBytes* bytes = bytesFor(assets, picture->assetID);
        // SVG pictures are parsed while drawing; only then is it known whether a raster stands in.
        if (bytes == nullptr || !(hasPNGSignature(bytes->bytes()) || hasJPEGSignature(bytes->bytes()))) continue;
        // The state drawing the node sets up before it looks the picture up.
        CairoStateGuard state(context);
        if (!concatTransform(context, node.transform)) continue;
        const std::optional<DrawnSize> drawn = drawnPixels(node, context);
        std::string key = cacheKey(picture->assetID, bytes, drawn);
        // A picture already cached is not planned, so release will not erase it either.
        if (images.contains(key)) continue;
        const auto known = std::find_if(decodes_.begin(), decodes_.end(),
                                        [&](const auto& planned) { return planned.decode->key == key; });
        if (known != decodes_.end()) {
            // Only the last use moves; `node` stays the first, which keeps the list in node order.
            // A picture on nodes 2 and 5 is decoded once, collected for 2 and released after 5.
            known->lastNode = index;
            continue;
        }
        std::shared_ptr<PictureDecode> decode = decodedAhead ? decodedAhead->take(key, *bytes) : nullptr;
        if (!decode) decode = PictureDecode::submit(std::move(key), *bytes, drawn);
        decodes_.push_back({std::move(decode), index, index});
    }
}

PicturesAhead::~PicturesAhead() {
    // A worker already decoding finishes on its own; the rest are left undone.
    for (std::size_t index = collected_; index < decodes_.size(); ++index) decodes_[index].decode->claimed = true;
}

void PicturesAhead::collect(std::size_t index, ImageCache& images) {
    // The list is ordered by first node, so the loop can stop at the first later one. Advancing
    // `collected_` also ensures that a result is fetched once, as a future's `get` allows no
    // second call.
    for (; collected_ < decodes_.size() && decodes_[collected_].node <= index; ++collected_) {
        PictureDecode& decode = *decodes_[collected_].decode;
        decode.runUnlessClaimed();
        // Blocks while a worker is still decoding. An entry already under the key is kept.
        images.emplace(decode.key, decode.result.get());
    }
}

bool PicturesAhead::waits(std::size_t index) const {
    for (std::size_t planned = collected_; planned < decodes_.size() && decodes_[planned].node <= index; ++planned) {
        // One no worker has claimed yet would be decoded on this thread: no wait.
        const PictureDecode& decode = *decodes_[planned].decode;
        // Waiting zero seconds only polls the future, so this check does not block.
        if (decode.claimed && decode.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    }
    return false;
}

void PicturesAhead::release(std::size_t index, ImageCache& images) {
    for (std::size_t planned = 0; planned < collected_; ++planned) {
        // Tests for equality, so release has to be called for each node's index; a skipped index
        // leaves its pictures cached.
        if (decodes_[planned].lastNode == index) images.erase(decodes_[planned].decode->key);
    }
}

std::optional<RenderRect> croppedPictureRect(const PresentationModel::LayoutSize& box,
                                             const std::optional<PresentationModel::LayoutImageCrop>& crop) {
    if (!crop) return RenderRect{0, 0, box.width, box.height};
    if (!crop->isValid()) return std::nullopt;
    // The box shows only what the crop leaves, so the whole picture is larger: a box 300 wide with
    // a quarter cut from each side gives 300 / 0.5 = 600, starting at -150.
    const double width = box.width / (1 - crop->left - crop->right);
    const double height = box.height / (1 - crop->top - crop->bottom);
    return RenderRect{-crop->left * width, -crop->top * height, width, height};
}

void drawPicture(const LayoutNode& node, const std::string& assetID, const Assets& assets, cairo_t* context,
                 ImageCache& images, const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform,
                 const SVGPictureReader& svgReader, std::vector<RenderNotice>& notices) {
    std::optional<std::string> rasterID = assetID;
    const PresentationModel::SharedBytes* bytes = bytesFor(assets, assetID);
    // An asset without bytes skips the SVG path and reaches drawRaster, which draws the
    // placeholder unless the cache holds the picture.
    if (bytes != nullptr && svgReader.isSVG(bytes->bytes())) {
        rasterID = drawSVGOrChooseRaster(node, assetID, bytes->bytes(), context, images, svgReader, notices);
    }
    if (rasterID) drawRaster(node, *rasterID, assets, context, images, notices);
    // The stroke follows the node's box, not the cropped placement, and is drawn around a
    // placeholder too.
    if (node.stroke) {
        for (std::string& message :
             drawStroke(*node.stroke, rectanglePath(boxOf(node)), context, false, curveOutputTransform)) {
            notices.push_back({node.sourceElementID, std::move(message)});
        }
    }
}

}  // namespace Orvessa::PresentationRendering
