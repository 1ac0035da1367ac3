/*
 * Shows one slide before and after a repair plan, rendered off the GUI thread. Nothing renders
 * until appear() is called; from then on each change of selection cancels the running job and
 * submits another. The worker keeps copies of its inputs and posts its result back through the
 * event loop, where it is dropped if its token was cancelled or the object is gone. Single, after
 * and scale change only the presentation and start no job.
 */
#include <Tavolin/repair/SlideComparison.hpp>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

namespace Tavolin {

// Boxes are matched by id and by order within that id, since ids can repeat. If "a" had 2 and 3
// lines before and has 2, 4 and 1 after, the second differs and the third has no partner, giving 2
// changed counts. Boxes that exist only before are not counted.
ComparisonCounts ComparisonCounts::of(const RenderedPair& pair) {
    const auto& [before, after] = pair;
    std::map<std::string, std::vector<std::int64_t>> linesBefore;
    for (const auto& box : before.metrics.boxes) linesBefore[box.id].push_back(box.lines);

    ComparisonCounts counts;
    std::map<std::string, std::size_t> seen;
    for (const auto& box : after.metrics.boxes) {
        const std::size_t occurrence = seen[box.id]++;
        const auto group = linesBefore.find(box.id);
        const bool isNew = group == linesBefore.end() || occurrence >= group->second.size();
        if (isNew || group->second[occurrence] != box.lines) ++counts.changedLineCounts;
        if (box.overflows) ++counts.possibleOverflow;
    }
    counts.renderingNotices = before.metrics.notices + after.metrics.notices;
    return counts;
}

SlideComparison::Renderer SlideComparison::standardRenderer() {
    return [](const std::filesystem::path& original, std::int64_t slide, const PresentationModel::RepairPlan& plan,
              const std::string& fingerprint) {
        return SlideComparisonJob::standard().renderPair(original, slide, plan, fingerprint);
    };
}

SlideComparison::SlideComparison(std::filesystem::path original, PresentationModel::RepairPlan plan,
                                 std::string fingerprint, std::vector<std::int64_t> pages, Renderer renderer,
                                 QObject* parent)
    : QObject(parent),
      original_(std::move(original)),
      plan_(std::move(plan)),
      fingerprint_(std::move(fingerprint)),
      pages_(std::move(pages)),
      renderer_(std::move(renderer)) {}

// Cancelling lets the worker stop early; it never touches this object directly, so there is no
// need to wait for it.
SlideComparison::~SlideComparison() {
    if (running_) running_->cancel();
}

void SlideComparison::appear() {
    if (appeared_) return;
    appeared_ = true;
    // A selection outside the pages falls back to the first page. With no pages the selection
    // stays as it is and is still rendered.
    if (!pages_.empty() && std::find(pages_.begin(), pages_.end(), selection_) == pages_.end()) {
        selection_ = pages_.front();
        Q_EMIT selectionChanged();
    }
    start();
}

void SlideComparison::setSelection(std::int64_t slide) {
    if (slide == selection_) return;
    selection_ = slide;
    Q_EMIT selectionChanged();
    if (appeared_) start();
}

void SlideComparison::setSingle(bool single) {
    if (single == single_) return;
    single_ = single;
    Q_EMIT presentationChanged();
}

void SlideComparison::setAfter(bool after) {
    if (after == after_) return;
    after_ = after;
    Q_EMIT presentationChanged();
}

void SlideComparison::setScale(double scale) {
    // Clamping before the comparison keeps repeated zooming past a limit from emitting a signal
    // each time.
    scale = std::clamp(scale, minimumScale, maximumScale);
    if (scale == scale_) return;
    scale_ = scale;
    Q_EMIT presentationChanged();
}

// The token tells a finished job whether it still speaks for the selection: a
// new selection cancels it before the result can arrive.
void SlideComparison::start() {
    if (running_) running_->cancel();
    const Platform::CancellationToken token;
    running_ = token;
    pair_.reset();
    failed_ = false;
    Q_EMIT contentChanged();

    struct Outcome {
        std::optional<RenderedPair> pair;
        bool failed = false;
    };
    Platform::ThreadPool::shared().submit([guard = QPointer<SlideComparison>(this), token, renderer = renderer_,
                                           original = original_, slide = selection_, plan = plan_,
                                           fingerprint = fingerprint_] {
        auto outcome = std::make_shared<Outcome>();
        {
            // Makes the token current for this thread, which is where the render job looks for it.
            const Platform::CancellationScope scope(token);
            try {
                outcome->pair = renderer(original, slide, plan, fingerprint);
            } catch (...) {
                // The view shows one failure for every cause; a cancelled job shows nothing.
                outcome->failed = true;
            }
        }
        auto* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [guard, token, outcome] {
                // Checked when the queued call runs, because a cancellation may arrive after the
                // render has ended but before delivery.
                if (!guard || token.isCancelled()) return;
                guard->running_.reset();
                guard->pair_ = std::move(outcome->pair);
                guard->failed_ = outcome->failed;
                Q_EMIT guard->contentChanged();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace Tavolin
