// The comparison's state and view over a renderer the test releases slide by slide.
#include <gtest/gtest.h>

#include <Tavolin/repair/SlideComparison.hpp>
#include <TavolinWidgets/repair/SlideComparisonView.hpp>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "../TestEnvironment.hpp"

namespace {

using namespace Tavolin;
using TavolinTesting::waitUntil;

// Takes the parts in the order the tests care about and puts them into the order the aggregate
// needs: image bytes first, then the metrics. The bytes default to empty, so a test about counts
// or state needs no picture.
RenderedPage page(std::vector<PageMetrics::Box> boxes, std::int64_t notices = 0, std::vector<std::uint8_t> data = {}) {
    return {std::move(data), {std::move(boxes), notices}};
}

/// A renderer whose jobs wait until the test gives their slide a result (or a
/// failure), or until they are cancelled.
class Renderer {
public:
    // The function captures the shared state by value and not the Renderer itself, so a job still
    // running on another thread keeps the mutex and the maps alive for as long as it needs them.
    SlideComparison::Renderer function() {
        return [state = state_](const std::filesystem::path&, std::int64_t slide, const PresentationModel::RepairPlan&,
                                const std::string&) {
            const auto token = Platform::currentCancellationToken();
            std::unique_lock lock(state->mutex);
            // Recorded before the wait, so started() already lists a job that is still blocked.
            // The tests rely on this to know that a job is under way before they finish or replace
            // it.
            state->started.push_back(slide);
            // A result is looked for before cancellation, so a slide with a stored result returns
            // it even when its job has been cancelled. Results stay in the map, and a later job
            // for the same slide would end at once.
            while (!state->results.count(slide)) {
                if (token.isCancelled()) {
                    state->cancelled.push_back(slide);
                    throw Platform::CancellationError();
                }
                // Only finish() signals the condition, not a cancellation, so the wait is cut into
                // 5 ms steps to look at the token again. Waiting also releases the mutex, without
                // which finish() could never store a result.
                state->changed.wait_for(lock, std::chrono::milliseconds(5));
            }
            // Copied while the lock is held. An empty optional is a failure the test asked for and
            // becomes an exception; a missing key means the job is still waiting.
            const auto result = state->results.at(slide);
            if (!result) throw std::runtime_error("the program failed");
            return *result;
        };
    }

    void finish(std::int64_t slide, std::optional<RenderedPair> result) {
        const std::lock_guard lock(state_->mutex);
        state_->results[slide] = std::move(result);
        state_->changed.notify_all();
    }
    // Returns a copy made under the lock, because jobs append to the vector from other threads
    // while the test reads it.
    std::vector<std::int64_t> started() const {
        const std::lock_guard lock(state_->mutex);
        return state_->started;
    }
    std::vector<std::int64_t> cancelled() const {
        const std::lock_guard lock(state_->mutex);
        return state_->cancelled;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::int64_t> started, cancelled;
        // No entry means keep waiting, an empty optional means fail, and a pair means succeed.
        std::map<std::int64_t, std::optional<RenderedPair>> results;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The box identifier is the slide number, so pairs of different slides never compare equal and a
// result shown for the wrong slide is noticed. pairFor(3) has box "3" with 1 line before and 2
// lines after.
RenderedPair pairFor(std::int64_t slide) {
    return {page({{std::to_string(slide), 1, false}}), page({{std::to_string(slide), 2, false}})};
}

TEST(ComparisonCounts, MatchBoxesByIdentifierAndOccurrence) {
    struct Case {
        const char* name;
        RenderedPair pair;
        ComparisonCounts expected;
    };
    // A box reads identifier, line count, overflow; the expected counts read changed boxes, boxes
    // overflowing afterwards, and notices of both pages. In "overflow after only", box 2 keeps its
    // 3 lines but overflows in the after page, giving the second 1, while box 5 has no partner
    // before and gives the first 1.
    const Case cases[] = {
        {"same lines", {page({{"2", 3, false}}), page({{"2", 3, false}})}, {0, 0, 0}},
        {"changed lines", {page({{"2", 3, false}}), page({{"2", 4, false}})}, {1, 0, 0}},
        {"a new box counts", {page({}), page({{"9", 1, false}})}, {1, 0, 0}},
        {"a removed box does not", {page({{"2", 3, false}, {"4", 1, false}}), page({{"2", 3, false}})}, {0, 0, 0}},
        {"overflow after only", {page({{"2", 3, true}}), page({{"2", 3, true}, {"5", 1, false}})}, {1, 1, 0}},
        {"overflow before is not counted", {page({{"2", 3, true}}), page({{"2", 3, false}})}, {0, 0, 0}},
        // Table cells share their table's id: the k-th after meets the k-th before.
        {"cells in order",
         {page({{"7", 1, false}, {"7", 2, false}}), page({{"7", 1, false}, {"7", 3, false}})},
         {1, 0, 0}},
        {"a cell added", {page({{"7", 1, false}}), page({{"7", 1, false}, {"7", 1, false}})}, {1, 0, 0}},
        {"a before box repeated", {page({{"7", 2, false}, {"7", 5, false}}), page({{"7", 2, false}})}, {0, 0, 0}},
        {"notices add up", {page({}, 2), page({}, 3)}, {0, 0, 5}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ComparisonCounts::of(test.pair), test.expected);
    }
}

class SlideComparisonTest : public testing::Test {
protected:
    // Making a comparison starts no job; the tests call appear() for that, or hand the comparison
    // to a view.
    std::unique_ptr<SlideComparison> make(std::vector<std::int64_t> pages) {
        return std::make_unique<SlideComparison>("/presentations/Deck.pptx", PresentationModel::RepairPlan{},
                                                 std::string(64, 'a'), std::move(pages), renderer.function());
    }

    Renderer renderer;
};

TEST_F(SlideComparisonTest, ASelectionOutsideThePagesBecomesTheFirstPageBeforeAnyJob) {
    const auto comparison = make({3, 7});
    // Until it appears, the selection is 1 even though only pages 3 and 7 are listed. appear() has
    // to correct it before it asks for a rendering, or a job for slide 1 would be recorded as
    // well.
    EXPECT_EQ(comparison->selection(), 1);
    comparison->appear();
    EXPECT_EQ(comparison->selection(), 3);
    ASSERT_TRUE(waitUntil([&] { return renderer.started().size() == 1; }));
    renderer.finish(3, pairFor(3));
    ASSERT_TRUE(waitUntil([&] { return comparison->pair().has_value(); }));
    EXPECT_EQ(*comparison->pair(), pairFor(3));
    EXPECT_EQ(renderer.started(), std::vector<std::int64_t>{3});

    // With no pages listed there is no first page to move to, so the selection stays 1 and is
    // rendered. The renderer is shared with the first comparison, hence the count of 2.
    const auto unlisted = make({});
    unlisted->appear();
    ASSERT_TRUE(waitUntil([&] { return renderer.started().size() == 2; }));
    EXPECT_EQ(renderer.started().back(), 1);
}

TEST_F(SlideComparisonTest, OnlyTheLatestSelectionsResultIsEverShown) {
    const auto comparison = make({1, 2, 3});
    comparison->appear();
    ASSERT_TRUE(waitUntil([&] { return renderer.started().size() == 1; }));

    comparison->setSelection(2);
    // Moving the selection clears the outcome at once, before the new job has delivered anything.
    // The cancelled job of slide 1 must not count as a failure either.
    EXPECT_FALSE(comparison->pair());
    EXPECT_FALSE(comparison->failed());
    ASSERT_TRUE(waitUntil([&] { return renderer.cancelled() == std::vector<std::int64_t>{1}; }));
    // Makes sure the job of slide 2 is really running before it is superseded; otherwise its late
    // result would not be put to the test.
    ASSERT_TRUE(waitUntil([&] { return renderer.started().size() == 2; }));
    comparison->setSelection(3);
    // The job of slide 2 finishes after the selection moved on: its pages never show.
    renderer.finish(2, pairFor(2));
    // The condition never holds, so this simply lets 100 ms pass, giving a stale result time to
    // arrive before its absence is checked.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(comparison->pair());

    renderer.finish(3, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return comparison->failed(); }));
    EXPECT_FALSE(comparison->pair());
}

TEST_F(SlideComparisonTest, DrawingChoicesSizeTheImages) {
    const auto comparison = make({1});
    EXPECT_TRUE(comparison->showsBefore() && comparison->showsAfter());
    // Side by side, the width follows the scale: 260 at scale 1 and 3 × 260 = 780 at scale 3. A
    // single image gets a larger base, 1500 at the same scale.
    EXPECT_DOUBLE_EQ(comparison->imageWidth(), 260);
    comparison->setScale(3.0);
    EXPECT_DOUBLE_EQ(comparison->imageWidth(), 780);
    comparison->setSingle(true);
    EXPECT_DOUBLE_EQ(comparison->imageWidth(), 1500);
    // Single mode starts on the after page, and switching that off brings the before page back, so
    // one of the two is always drawn.
    EXPECT_TRUE(!comparison->showsBefore() && comparison->showsAfter());
    comparison->setAfter(false);
    EXPECT_TRUE(comparison->showsBefore() && !comparison->showsAfter());
    // The scale is held between 1 and 3: 9 becomes 3 and 0.2 becomes 1.
    comparison->setScale(9);
    EXPECT_DOUBLE_EQ(comparison->scale(), 3.0);
    comparison->setScale(0.2);
    EXPECT_DOUBLE_EQ(comparison->scale(), 1.0);
    // None of it starts a job.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(renderer.started().empty());
}

// Encodes a real white PNG in memory, so the view has something it can decode. The buffer writes
// straight into the byte array, which is complete once the image has been saved.
std::vector<std::uint8_t> pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

TEST_F(SlideComparisonTest, TheViewShowsProgressThenTheImagesAndTheSummary) {
    // release() gives up the test's ownership, so the test must not delete the comparison itself.
    TavolinWidgets::SlideComparisonView view(make({2, 5}).release());
    view.resize(700, 500);
    // Needed for the visibility checks below: Qt reports a child as visible only when its
    // ancestors are shown too.
    view.show();
    auto* progress = view.findChild<QProgressBar*>("comparisonProgress");
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(view.findChild<QComboBox*>("comparisonSlide")->currentText(), "2");
    ASSERT_TRUE(waitUntil([&] { return renderer.started().size() == 1; }));

    // Box 1 goes from 1 line to 2 and overflows afterwards, so the summary reads 1 and 1, and the
    // notices add up to 2 + 3 = 5. Only the before page carries a decodable image.
    renderer.finish(2, RenderedPair{page({{"1", 1, false}}, 2, pngBytes(160, 90)),
                                    page({{"1", 2, true}}, 3, {'n', 'o', 't', ' ', 'P', 'N', 'G'})});
    auto* summary = view.findChild<QLabel*>("comparisonSummary");
    ASSERT_TRUE(waitUntil([&] { return summary->isVisible(); }));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(summary->text(), "Changed line counts: 1 \u00b7 Possible overflow: 1");
    EXPECT_EQ(view.findChild<QLabel*>("comparisonNotices")->text(), "Approximate rendering \u00b7 5 rendering notices");
    auto images = view.findChild<QScrollArea*>("comparisonImages")->widget()->findChildren<QLabel*>();
    std::vector<QSize> shown;
    for (auto* label : images)
        if (label->isVisible() && !label->pixmap().isNull()) shown.push_back(label->pixmap().size());
    // The after page's bytes are no image: its column keeps only its caption.
    EXPECT_EQ(shown, std::vector<QSize>{QSize(260, 146)});

    auto* after = view.findChild<QCheckBox*>("comparisonAfter");
    // The choice between before and after only makes sense for a single image, so the box stays
    // hidden until that mode is on.
    EXPECT_FALSE(after->isVisible());
    view.findChild<QCheckBox*>("comparisonSingle")->setChecked(true);
    EXPECT_TRUE(after->isVisible());
    EXPECT_TRUE(after->isChecked());
    after->setChecked(false);
    EXPECT_TRUE(view.comparison().showsBefore());

    auto* picker = view.findChild<QComboBox*>("comparisonSlide");
    picker->setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex(), so the signal is
    // sent by hand. Index 1 is the second listed page, slide 5.
    Q_EMIT picker->activated(1);
    EXPECT_EQ(view.comparison().selection(), 5);
    EXPECT_TRUE(progress->isVisible());
    // The failure must replace everything from the slide shown before: the summary of slide 2 as
    // well as the progress bar.
    renderer.finish(5, std::nullopt);
    auto* failure = view.findChild<QWidget*>("comparisonFailure");
    ASSERT_TRUE(waitUntil([&] { return failure->isVisible(); }));
    EXPECT_FALSE(summary->isVisible());
    EXPECT_FALSE(progress->isVisible());
}

}  // namespace
