#pragma once
// The entry into the layout builder: opens a presentation file under fixed
// package limits and lays every slide out as one LayoutDocument.
#include <filesystem>
#include <string>

#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <SlideCore/Presentation.hpp>

namespace Orvessa::PresentationLayout {

struct LayoutEngine {
    /// Reads the file and builds its document. Throws LayoutError, the
    /// document engine's SlideError, file errors or cancellation; a failure
    /// leaves nothing behind.
    static PresentationModel::LayoutDocument open(const std::filesystem::path& file, const LayoutOptions& options);

    /// The whole assembly over a presentation read or built by other means;
    /// `title` is used when the presentation has no title of its own.
    static PresentationModel::LayoutDocument build(const SlideCore::Presentation& presentation,
                                                   const std::string& title, const LayoutOptions& options);
};

}  // namespace Orvessa::PresentationLayout
