#pragma once
// The before/after comparison of one slide on the review tab, as state: which
// slide is compared, the pages of the last finished job or its failure, and
// how the two images are drawn (side by side or one at a time, zoomed).
//
// The source, plan, fingerprint and offered slides are fixed at creation; a new
// plan gets a new comparison. One job runs at a time: choosing another slide
// cancels the running job (its preview program is killed) and starts a new
// one, and a cancelled job's result or failure never reaches the state. The
// job runs on the shared pool; everything here happens on the GUI thread.
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Tasks.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <Tavolin/repair/SlideComparisonJob.hpp>

namespace Tavolin {

/// What the repair does to the slide's text boxes, as the summary under the images says.
struct ComparisonCounts {
    /// Boxes of the after page that are new or whose line count changed. Boxes of
    /// one id (a table's cells) are matched in order: the k-th after with the k-th before.
    std::int64_t changedLineCounts = 0;
    /// Boxes of the after page whose text does not fit.
    std::int64_t possibleOverflow = 0;
    /// The notices of both pages.
    std::int64_t renderingNotices = 0;

    bool operator==(const ComparisonCounts&) const = default;

    static ComparisonCounts of(const RenderedPair& pair);
};

class SlideComparison final : public QObject {
    Q_OBJECT

public:
    /// Blocks until both pages are rendered; follows the thread's cancellation token.
    using Renderer =
        std::function<RenderedPair(const std::filesystem::path& original, std::int64_t slide,
                                   const PresentationModel::RepairPlan& plan, const std::string& fingerprint)>;

    static constexpr const char* slideTitle = "Slide";
    static constexpr const char* switchTitle = "Switch before and after";
    static constexpr const char* afterTitle = "After";
    static constexpr const char* beforeCaption = "Before";
    static constexpr const char* afterCaption = "After";
    static constexpr const char* zoomLabel = "Zoom";
    static constexpr const char* unavailable = "Slide preview unavailable. Review the change list below.";
    static constexpr double minimumScale = 1.0;
    static constexpr double maximumScale = 3.0;

    /// The job of SlideComparisonJob::standard(); a missing preview program fails each job.
    static Renderer standardRenderer();

    SlideComparison(std::filesystem::path original, PresentationModel::RepairPlan plan, std::string fingerprint,
                    std::vector<std::int64_t> pages, Renderer renderer = standardRenderer(), QObject* parent = nullptr);
    /// Cancels the running job.
    ~SlideComparison() override;

    const std::filesystem::path& original() const { return original_; }
    const PresentationModel::RepairPlan& plan() const { return plan_; }
    const std::string& fingerprint() const { return fingerprint_; }
    /// Slide numbers offered, counted from 1, in the order given.
    const std::vector<std::int64_t>& pages() const { return pages_; }

    std::int64_t selection() const { return selection_; }
    const std::optional<RenderedPair>& pair() const { return pair_; }
    bool failed() const { return failed_; }
    bool single() const { return single_; }
    bool after() const { return after_; }
    double scale() const { return scale_; }

    /// The view is on screen: a selection that is not among the pages becomes the
    /// first page, and the job for the selection starts.
    void appear();
    /// Once on screen, a different slide starts its job.
    void setSelection(std::int64_t slide);
    /// These only change how the pages are drawn.
    void setSingle(bool single);
    void setAfter(bool after);
    /// Kept within minimumScale ... maximumScale.
    void setScale(double scale);

    bool showsBefore() const { return !(single_ && after_); }
    bool showsAfter() const { return !single_ || after_; }
    /// Width of each image in points: 500 at zoom 1 alone, 260 side by side.
    double imageWidth() const { return (single_ ? 500.0 : 260.0) * scale_; }

Q_SIGNALS:
    void selectionChanged();
    /// The pair or the failure changed (a job started, finished or failed).
    void contentChanged();
    /// single, after or scale changed.
    void presentationChanged();

private:
    void start();

    std::filesystem::path original_;
    PresentationModel::RepairPlan plan_;
    std::string fingerprint_;
    std::vector<std::int64_t> pages_;
    Renderer renderer_;

    std::int64_t selection_ = 1;
    std::optional<RenderedPair> pair_;
    bool failed_ = false;
    bool single_ = false;
    bool after_ = true;
    double scale_ = 1.0;

    bool appeared_ = false;
    std::optional<Platform::CancellationToken> running_;
};

}  // namespace Tavolin
