#pragma once
// Renders one slide before and after a planned repair with the preview
// program, for the comparison on the review tab.
//
// The source is never touched: the job copies it into a private folder of its
// own ("before.pptx"), checks that the copy is still the file that was
// previewed, writes the repaired copy beside it ("after.pptx"), and runs the
// preview program once on each. Each run leaves "<input>.png" and the report
// "<input>.png.json" in the folder, which the job reads back. The folder is
// removed however the job ends.
//
// The job blocks its thread while the preview program runs. It follows the
// thread's cancellation token (Platform::CancellationScope): a cancelled job
// kills a running preview program, starts no further one, and throws
// Platform::CancellationError.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <PresentationModel/RepairPlan.hpp>
#include <Tavolin/repair/RepairServices.hpp>

namespace Tavolin {

/// The preview program's report of one rendered slide.
struct PageMetrics {
    struct Box {
        /// The text box's identifier on the slide; the cells of one table share their table's.
        std::string id;
        std::int64_t lines = 0;
        bool overflows = false;

        bool operator==(const Box&) const = default;
    };

    /// In the report's order.
    std::vector<Box> boxes;
    /// Approximation notices raised while reading, laying out and rendering.
    std::int64_t notices = 0;

    bool operator==(const PageMetrics&) const = default;

    /// Decodes {"boxes": [{"id", "lines", "overflows"}…], "notices"}: all five keys
    /// required with their JSON types, further keys ignored. Throws
    /// Platform::JSON::DecodingError.
    static PageMetrics decode(std::span<const std::uint8_t> json);
};

/// One rendered slide: the PNG bytes as the program wrote them, and its report.
struct RenderedPage {
    std::vector<std::uint8_t> data;
    PageMetrics metrics;

    bool operator==(const RenderedPage&) const = default;
};

/// The page rendered from the source copy, then the one rendered from the repaired copy.
using RenderedPair = std::pair<RenderedPage, RenderedPage>;

/// The preview program could not be found or run, or did not finish well.
class PreviewProgramError : public std::runtime_error {
public:
    enum class Kind {
        /// No preview program beside the app or in the install's libexec folder.
        notFound,
        /// The program exists but could not be started.
        launchFailed,
        /// It ended with a non-zero status or by a signal: the slide could not be rendered.
        fileReadCorruptFile,
        /// It ran longer than the job allows and was stopped.
        timedOut,
    };

    PreviewProgramError(Kind kind, const std::string& detail);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class SlideComparisonJob {
public:
    /// The program's file name, beside the app's executable in a build tree.
    static constexpr const char* programName = "TavolinPreview";
    /// Where an install keeps it, relative to the folder holding the app's executable.
    static constexpr const char* installedProgram = "../libexec/tavolin/TavolinPreview";

    struct Options {
        std::filesystem::path program;
        /// A preview program still running after this long is killed and the job fails.
        std::chrono::milliseconds timeout = std::chrono::seconds(60);
        /// Where the job makes its private folder.
        std::filesystem::path temporaryFolder;
    };

    /// The preview program beside the app's executable, else the install's; none when
    /// neither is an executable file.
    static std::optional<std::filesystem::path> locateProgram(const std::filesystem::path& applicationFolder);
    /// The engine's services, the program found beside the running app and the user's
    /// temporary folder; throws PreviewProgramError (notFound) when there is no program.
    static SlideComparisonJob standard();

    SlideComparisonJob(RepairServices services, Options options);

    /// Copies `original`, requires the copy's fingerprint to be `fingerprint`
    /// (RepairFlowError otherwise, before anything is written), writes `plan` into
    /// the repaired copy and renders `slide` (counted from 1, hidden slides included)
    /// from both. Returns both pages or throws: file system errors, the adapter's
    /// errors, PreviewProgramError, Platform::JSON::DecodingError, CancellationError.
    RenderedPair renderPair(const std::filesystem::path& original, std::int64_t slide,
                            const PresentationModel::RepairPlan& plan, const std::string& fingerprint) const;

    /// Runs the preview program on `input` and reads what it left in `folder`.
    RenderedPage renderSlide(std::int64_t slide, const std::filesystem::path& input,
                             const std::filesystem::path& folder) const;

    const Options& options() const { return options_; }

private:
    RepairServices services_;
    Options options_;
};

}  // namespace Tavolin
