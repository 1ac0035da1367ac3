#pragma once
// The entry into the layout builder: opens a presentation file under fixed
// package limits and lays every slide out as one LayoutDocument.
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationModel/PresentationArchive.hpp>
#include <SlideCore/Presentation.hpp>

namespace Orvessa::PresentationLayout {

/// A slide laid out by `LayoutEngine::startSlide` while the whole file's
/// notices are still read on the pool, so that the caller can draw it
/// meanwhile. Destroying it waits for that read, so no read outlives it.
class SlideOpening {
public:
    SlideOpening(PresentationModel::LayoutDocument document,
                 std::future<std::vector<PresentationModel::LayoutNotice>> notices);
    SlideOpening(SlideOpening&&) = default;
    SlideOpening& operator=(SlideOpening&&) = delete;
    ~SlideOpening();

    /// Waits for the whole file's notices and puts them in `document`, which is
    /// then what `openSlide` gives. A read the reader refused leaves the
    /// notices of the shown slide's own read. Throws only cancellation.
    void finish();

    /// The slide laid out; until `finish`, its notices are those of the shown
    /// slide's own read.
    PresentationModel::LayoutDocument document;

private:
    std::future<std::vector<PresentationModel::LayoutNotice>> notices_;
};

struct LayoutEngine {
    /// Reads the file and builds its document. Throws LayoutError, the
    /// document engine's SlideError, file errors or cancellation; a failure
    /// leaves nothing behind.
    static PresentationModel::LayoutDocument open(const std::filesystem::path& file, const LayoutOptions& options);

    /// The file laid out for showing the slide at `index` (hidden slides
    /// count): `slides` holds that one slide, laid out as `open` lays it out,
    /// and the notices are the whole file's, as `open` gives them. The slide
    /// is laid out from its own parts with the presentation part, core
    /// properties, themes and its layout and master, so that cost does not
    /// grow with the slide count; the other slides are read once it is laid
    /// out, on the pool, for the notices alone. Both reads share one opened
    /// package, and a part they have in common is parsed once. Absent when
    /// there is no slide at `index`. A file of another format is read and
    /// refused as `open` does. Throws as `open`.
    static std::optional<PresentationModel::LayoutDocument> openSlide(const std::filesystem::path& file,
                                                                      std::int64_t index, const LayoutOptions& options);

    /// `openSlide` in two steps: the slide laid out, and its `finish` once the
    /// caller is ready for the whole file's notices. Throws as `openSlide`.
    static std::optional<SlideOpening> startSlide(const std::filesystem::path& file, std::int64_t index,
                                                  const LayoutOptions& options);

    /// Reads the file as `open` does and returns the scene archive: the layout
    /// document with the file's bytes and an outline of every source slide
    /// (hidden ones included) with the slide's JSON form, keys sorted. The
    /// archive is neither validated nor encoded here. Throws as `open`, and
    /// what encoding a slide as JSON throws.
    static PresentationModel::PresentationArchive archive(const std::filesystem::path& file,
                                                          const LayoutOptions& options);

    /// The whole assembly over a presentation read or built by other means;
    /// `title` is used when the presentation has no title of its own.
    static PresentationModel::LayoutDocument build(const SlideCore::Presentation& presentation,
                                                   const std::string& title, const LayoutOptions& options);
};

}  // namespace Orvessa::PresentationLayout
