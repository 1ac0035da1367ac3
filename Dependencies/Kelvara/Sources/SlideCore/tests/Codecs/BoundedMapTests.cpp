// Bounded parallel maps and the parallel file reads built on them: never more
// jobs in flight than the bound, results in item order, the first failure
// cancels the rest, and the bound is checked before anything else.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include <SlideCore/BoundedMap.hpp>
#include <SlideCore/CodecSet.hpp>
#include <SlideCore/SlideError.hpp>

#include "../PackageFixture.hpp"
#include "../SlideErrorMatching.hpp"
#include "../TemporaryFolder.hpp"
#include "FakeCodec.hpp"

namespace SlideCore {
namespace {

using namespace Testing;
using namespace std::chrono_literals;

const SlideError badBound = SlideError::invalidModel("同時読取数は正の整数が必要です");

/// Counts the jobs running at once and remembers the most seen.
class InFlight {
public:
    void enter() {
        const int now = ++running_;
        int seen = most_.load();
        while (now > seen && !most_.compare_exchange_weak(seen, now)) {
        }
    }
    void leave() { --running_; }
    int most() const { return most_.load(); }

private:
    std::atomic<int> running_{0};
    std::atomic<int> most_{0};
};

/// Waits until the job's token is cancelled (or a long time has passed).
void waitForCancellation() {
    for (int round = 0; round < 2000; ++round) {
        Platform::checkCancellation();
        std::this_thread::sleep_for(1ms);
    }
}

TEST(BoundedMap, KeepsTheBoundAndItemOrder) {
    Platform::ThreadPool pool(4);
    for (const std::int64_t bound : {1, 2, 3, 100}) {
        SCOPED_TRACE(bound);
        InFlight inFlight;
        const std::vector<int> items = {0, 1, 2, 3, 4};
        const auto results = boundedMap(
            items, bound,
            [&](int item) {
                inFlight.enter();
                // Earlier items take longer, so they finish out of order.
                std::this_thread::sleep_for(std::chrono::milliseconds(2 * (5 - item)));
                inFlight.leave();
                return "item " + std::to_string(item);
            },
            pool);
        EXPECT_EQ(results, (std::vector<std::string>{"item 0", "item 1", "item 2", "item 3", "item 4"}));
        EXPECT_LE(inFlight.most(), std::min<std::int64_t>(bound, 5));
        EXPECT_GE(inFlight.most(), 1);
    }
}

TEST(BoundedMap, TheFirstFailureCancelsTheOthersAndIsReported) {
    Platform::ThreadPool pool(4);
    std::atomic<int> cancelled{0};
    std::atomic<int> started{0};
    const std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7};
    const auto error = slideErrorOf([&] {
        (void)boundedMap(
            items, 3,
            [&](int item) {
                ++started;
                if (item == 2) {
                    // Fail only once the two before it are running.
                    for (int round = 0; round < 2000 && started.load() < 3; ++round) std::this_thread::sleep_for(1ms);
                    throw SlideError::corruptedPackage("item 2");
                }
                try {
                    waitForCancellation();
                } catch (const Platform::CancellationError&) {
                    ++cancelled;
                    throw;
                }
                return item;
            },
            pool);
    });
    EXPECT_EQ(error, SlideError::corruptedPackage("item 2"));
    EXPECT_EQ(cancelled.load(), 2) << "items 0 and 1 were running and were stopped";
    EXPECT_EQ(started.load(), 3) << "nothing started after the failure";
}

TEST(BoundedMap, TheBoundIsCheckedFirstAndNoItemsGiveNoResults) {
    for (const std::int64_t bound : {0, -1}) {
        EXPECT_EQ(slideErrorOf([&] { (void)boundedMap(std::vector<int>{}, bound, [](int item) { return item; }); }),
                  badBound);
    }
    EXPECT_TRUE(boundedMap(std::vector<int>{}, 1, [](int item) { return item; }).empty());
}

TEST(BoundedMap, FollowsTheCallersCancellation) {
    Platform::ThreadPool pool(2);
    const Platform::CancellationToken token;
    const Platform::CancellationScope scope(token);
    std::atomic<int> finished{0};
    EXPECT_THROW((void)boundedMap(
                     std::vector<int>{0, 1, 2, 3}, 2,
                     [&](int item) {
                         if (item == 0) token.cancel();
                         waitForCancellation();
                         ++finished;
                         return item;
                     },
                     pool),
                 Platform::CancellationError);
    EXPECT_EQ(finished.load(), 0);
}

/// The number a deck written by writeDecks carries, found in its stored bytes.
int markerIn(const std::string& packageText) {
    const auto at = packageText.find("deck number ");
    return at == std::string::npos ? -1 : packageText[at + 12] - '0';
}

/// Detectable decks, each stored (not deflated) with its own number in it.
std::vector<std::filesystem::path> writeDecks(const TemporaryFolder& folder, int count) {
    std::vector<std::filesystem::path> locations;
    for (int index = 0; index < count; ++index) {
        ZIPWriter::Parts parts = minimalDeck();
        parts["marker.txt"] = bytesOf("deck number " + std::to_string(index));
        locations.push_back(folder / ("deck" + std::to_string(index) + ".pptx"));
        writeFile(locations.back(), ZIPWriter::write(parts, false));
    }
    return locations;
}

TEST(CodecSet, ReadAllReadsEveryFileInOrderWithinTheBound) {
    TemporaryFolder folder;
    const auto locations = writeDecks(folder, 5);
    InFlight inFlight;
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx", [&](const std::string& input) {
        inFlight.enter();
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * (5 - markerIn(input))));
        inFlight.leave();
    })});
    const ReadOptions options(PackageLimits{}, true);

    const std::vector<ReadResult> results = codecs.readAll(locations, options, 2).get();
    std::vector<int> order;
    for (const ReadResult& result : results) order.push_back(markerIn(result.presentation.metadata.title->str()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_LE(inFlight.most(), 2);

    EXPECT_TRUE(codecs.readAll({}, options, 1).get().empty());
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.readAll({}, options, 0).get(); }), badBound);
}

// Stopping the other reads is BoundedMap's (tested above on a pool of its
// own); here the shared pool may be too busy to run them side by side.
TEST(CodecSet, ReadAllFailsWithTheCorruptFilesErrorAlone) {
    TemporaryFolder folder;
    const auto locations = writeDecks(folder, 5);
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx", [&](const std::string& input) {
        if (markerIn(input) == 2) throw SlideError::corruptedPackage("deck 2");
        std::this_thread::sleep_for(2ms);
    })});
    const ReadOptions options(PackageLimits{}, true);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.readAll(locations, options, 2).get(); }),
              SlideError::corruptedPackage("deck 2"));
}

}  // namespace
}  // namespace SlideCore
