#pragma once
// A slide's pictures decoded on the task pool while the slide is still being laid
// out, for the render that draws it next.
#include <memory>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/SharedBytes.hpp>

namespace Orvessa::PresentationRendering {

struct PictureDecode;

/// Decodes started as the layout names the pictures a slide shows, before the slide is
/// drawn: a photograph takes longer to decode than most slides take to lay out. A render
/// given this takes each picture it draws from here, waiting for it if it is still being
/// decoded, instead of starting it only then. Only PNG pictures are started: a JPEG is
/// decoded for the size it is drawn at, which only drawing knows. For one thread. The
/// decodes no render took are dropped when this ends; one a worker has begun ends there.
class PicturesDecodedAhead {
public:
    PicturesDecodedAhead();
    ~PicturesDecodedAhead();
    PicturesDecodedAhead(const PicturesDecodedAhead&) = delete;
    PicturesDecodedAhead& operator=(const PicturesDecodedAhead&) = delete;

    /// Starts decoding the picture under `assetID`, once, when its bytes are PNG.
    void start(const std::string& assetID, const PresentationModel::SharedBytes& bytes);

private:
    friend class PicturesAhead;
    /// The decode started for `assetID` over these very bytes, handed over once; else none.
    std::shared_ptr<PictureDecode> take(const std::string& assetID, const PresentationModel::SharedBytes& bytes);

    std::vector<std::shared_ptr<PictureDecode>> decodes_;
};

}  // namespace Orvessa::PresentationRendering
