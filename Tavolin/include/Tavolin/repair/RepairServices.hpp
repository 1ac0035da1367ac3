#pragma once
// The engine calls of the repair model's preview and save; tests substitute
// their own. Every call runs off the GUI thread and may throw the adapter's
// errors.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>

namespace Tavolin {

struct RepairServices {
    /// A presentation opened for repair: the fingerprint of exactly the bytes
    /// it was opened from, and the repair pass over those bytes.
    struct Source {
        std::string fingerprint;
        std::function<PresentationModel::RepairPreview(const PresentationModel::RepairPlan&)> preview;
        /// Writes the repaired copy atomically; refuses the source itself as destination.
        std::function<PresentationModel::RepairReport(const PresentationModel::RepairPlan&,
                                                      const std::filesystem::path& destination)>
            write;
        /// Whether the file it was opened from still has the identity it was read under, so that
        /// it may serve again without being opened anew; absent where that cannot be told.
        std::function<bool()> isUnchanged;
    };

    std::function<Source(const std::filesystem::path&)> open;
    /// The fingerprint of the file as it is now; absent when it cannot be read.
    std::function<std::optional<std::string>(const std::filesystem::path&)> fingerprint;

    /// The presentation adapter, and the file's SHA-256 read in chunks.
    static RepairServices engine();
};

}  // namespace Tavolin
