// Many threads share one library, as the app's background tasks do. Run it in
// a ThreadSanitizer build (TAVOLIN_TSAN) to check the locking as well.
#include "ThemeLibraryFixture.hpp"
#include "ThemeSamples.hpp"

#include <map>
#include <mutex>
#include <thread>

namespace {

using namespace ThemeLibraryTesting;
using namespace Themes;

constexpr int threadCount = 8;
constexpr int operationsPerThread = 50;

// What the threads report back; guarded by its own mutex.
struct Outcomes {
    std::mutex mutex;
    std::map<std::string, int> winnersByName;
    std::vector<fs::path> backups;
    std::vector<std::string> failures;

    void winner(const std::string& name) {
        const std::scoped_lock lock(mutex);
        ++winnersByName[name];
    }
    void backup(const std::optional<fs::path>& file) {
        const std::scoped_lock lock(mutex);
        if (file)
            backups.push_back(*file);
        else
            failures.push_back("no backup returned");
    }
    void failure(std::string what) {
        const std::scoped_lock lock(mutex);
        failures.push_back(std::move(what));
    }
};

class ThemeLibraryConcurrency : public ScratchHome {};

TEST_F(ThemeLibraryConcurrency, MixedOperationsFromManyThreads) {
    ThemeLibrary library(configuration(true, true), nullptr, [] { return fixedMoment(); });
    const ThemeColorScheme scheme = ThemeSamples::officeColors();
    const fs::path brand = library.saveColorScheme(scheme, "Brand");
    Outcomes outcomes;

    const auto work = [&](int thread) {
        std::optional<fs::path> ownCopy;
        for (int step = 0; step < operationsPerThread; ++step) {
            try {
                switch (step % 5) {
                    case 0: {
                        // Every thread tries the same name: one of them wins.
                        const std::string name = "Shared " + std::to_string(step / 5);
                        try {
                            library.saveColorScheme(scheme, name);
                            outcomes.winner(name);
                        } catch (const PresentationThemeError& error) {
                            if (error.detail() != "\"" + name + "\" already exists") throw;
                        }
                        break;
                    }
                    case 1:
                        outcomes.backup(library.updateColorScheme(brand, scheme));
                        break;
                    case 2:
                        ownCopy = library.duplicate(brand);
                        break;
                    case 3:
                        if (!library.colorSchemes().unreadable.empty()) outcomes.failure("unreadable file listed");
                        break;
                    default: {
                        // A copy handed to two threads would fail here for one of them.
                        const std::string name = "Thread " + std::to_string(thread) + " step " + std::to_string(step);
                        outcomes.backup(library.deleteScheme(library.rename(*ownCopy, name)));
                        break;
                    }
                }
            } catch (const std::exception& error) {
                outcomes.failure(error.what());
            }
        }
    };
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) threads.emplace_back(work, thread);
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(outcomes.failures, std::vector<std::string>{});
    for (int round = 0; round < operationsPerThread / 5; ++round) {
        EXPECT_EQ(outcomes.winnersByName["Shared " + std::to_string(round)], 1) << "round " << round;
    }
    // Every backup got a name of its own and is on disk.
    const std::set<fs::path> uniqueBackups(outcomes.backups.begin(), outcomes.backups.end());
    EXPECT_EQ(uniqueBackups.size(), outcomes.backups.size());
    EXPECT_EQ(namesIn(backups()).size(), outcomes.backups.size());
    for (const fs::path& file : uniqueBackups) EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

}  // namespace
