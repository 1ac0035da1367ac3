// The app's own window under a real X server, timed the way a user meets it. Run it under
// xvfb-run -a -s "-screen 0 1600x1000x24" (it needs a display; the offscreen platform would
// not show what a real window costs).
//
// Start to window: this program starts itself again as a child that starts the app as the
// Tavolin program does (application, icon, models, window) and notes when each step ended and
// when the window is first exposed and first painted; the time runs from the spawn. Several
// starts, the median and the fastest. Goal: exposed under 400 ms.
//
// Longest GUI-thread stall: a 2 ms heartbeat timer on the GUI thread, the longest gap between
// two of its ticks, while the window opens a deck of 400 and one of 4,000 slides, shows the
// presentation pages one after the other (each built anew), and marks and unmarks a language
// through the language page's own list (the audit reruns). Goal: no gap over 50 ms. On a busy
// machine a gap also holds the time the thread waited for a core: see the load line, and the
// busiest gap of each phase, the most the thread itself ran between two ticks, which the load
// hardly moves. Beside each deck, how long its open took, from the request to the results shown,
// and how many workers ran it.
//
// The settings, studio and collection live in a scratch home for the run; the font caches stay
// the user's.

#include <TavolinWidgets/AppStart.hpp>
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/presentation/PresentationLanguageView.hpp>

#include <Tavolin/TavolinApp.hpp>
#include <Tavolin/presentation/LanguageListModel.hpp>

#include <Platform/Tasks.hpp>

#include "ChildProcess.hpp"
#include "LargeDeck.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr qint64 longestStallAllowedMs = 50;
constexpr double startAllowedMs = 400;
constexpr int starts = 7;
const char* const childFlag = "--start-window-child";

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- The child: the app's start, each step's end noted on standard output ----

void note(const char* step) {
    std::printf("%s %lld\n", step, static_cast<long long>(steadyNanoseconds()));
    std::fflush(stdout);
}

// Notes the first exposure of the window and the end of its first paint, then ends the run.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget& window) : window_(window) {
        window.windowHandle()->installEventFilter(this);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!exposed_ && watched == window_.windowHandle() && event->type() == QEvent::Expose &&
            window_.windowHandle()->isExposed()) {
            exposed_ = true;
            note("exposed");
        }
        if (exposed_ && watched == &window_ && event->type() == QEvent::Paint) {
            const bool handled = QObject::eventFilter(watched, event);
            window_.removeEventFilter(this);
            // The paint event's own handler runs after this filter: the note waits for it.
            QTimer::singleShot(0, [] {
                note("painted");
                QCoreApplication::quit();
            });
            return handled;
        }
        return false;
    }

private:
    QWidget& window_;
    bool exposed_ = false;
};

int runChild(int argc, char** argv) {
    note("main");
    QApplication application(argc, argv);
    note("application");
    Tavolin::TavolinApp::nameApplication();
    QGuiApplication::setDesktopFileName("tavolin");
    QApplication::setWindowIcon(TavolinWidgets::applicationIcon());
    note("icon");
    Tavolin::TavolinApp app;
    note("models");
    const auto window = TavolinWidgets::startApp(app, {});
    note("shown");
    FirstFrame frame(*window);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}

// ---- The parent: start to window ----

struct Start {
    std::map<std::string, double> stepMs;  // from the spawn
};

std::optional<Start> startOnce(const fs::path& self, const fs::path& scratch) {
    const auto output = scratch / "start.txt";
    const std::int64_t spawned = steadyNanoseconds();
    const auto outcome = BenchSupport::runProgram({self.string(), childFlag}, scratch / "start-errors.txt", output);
    if (outcome.status != 0) return std::nullopt;
    Start start;
    std::ifstream lines(output);
    std::string step;
    long long at = 0;
    while (lines >> step >> at) start.stepMs[step] = static_cast<double>(at - spawned) / 1e6;
    if (!start.stepMs.contains("exposed")) return std::nullopt;
    return start;
}

void reportStarts(const fs::path& self, const fs::path& scratch) {
    std::vector<Start> runs;
    for (int run = 0; run < starts; ++run)
        if (auto start = startOnce(self, scratch)) runs.push_back(std::move(*start));
    if (runs.empty()) {
        std::printf("start to window: the child failed (see %s)\n", (scratch / "start-errors.txt").c_str());
        return;
    }
    std::sort(runs.begin(), runs.end(),
              [](const Start& a, const Start& b) { return a.stepMs.at("exposed") < b.stepMs.at("exposed"); });
    const Start& median = runs[runs.size() / 2];
    std::printf("start to window, %zu starts (the median start's steps, ms from the spawn):\n", runs.size());
    double previous = 0;
    for (const char* step : {"main", "application", "icon", "models", "shown", "exposed", "painted"}) {
        const auto found = median.stepMs.find(step);
        if (found == median.stepMs.end()) continue;
        std::printf("  %-12s %7.1f  (+%.1f)\n", step, found->second, found->second - previous);
        previous = found->second;
    }
    const double exposed = median.stepMs.at("exposed");
    std::printf("start to window: median %.1f ms, fastest %.1f ms (goal < %.0f ms: %s)\n", exposed,
                runs.front().stepMs.at("exposed"), startAllowedMs, exposed < startAllowedMs ? "met" : "MISSED");
}

// ---- The parent: the longest GUI-thread stall ----

// Times every event the GUI thread's loop hands out, to name the longest one of a phase.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0) return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer clock;
        clock.start();
        const int type = event->type();
        const char* className = receiver->metaObject()->className();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 ms = clock.elapsed();
        --depth_;
        if (ms > longestMs_) {
            longestMs_ = ms;
            longestWhat_ = std::string(className) + " event " + std::to_string(type);
        }
        return handled;
    }
    void resetLongest() {
        longestMs_ = 0;
        longestWhat_.clear();
    }
    std::string longest() const { return longestWhat_ + " " + std::to_string(longestMs_) + " ms"; }

private:
    int depth_ = 0;
    qint64 longestMs_ = 0;
    std::string longestWhat_;
};

TimedApplication* timedApplication() {
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

std::int64_t threadCPUNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The longest gap between two heartbeat ticks since the last reset, and how much of it the GUI
// thread spent running (the rest it waited, for a core or for the X server).
class Heartbeat {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        timer_.start();
    }
    void reset() {
        tick();
        timedApplication()->resetLongest();
        longest_ = 0;
        longestCPU_ = 0;
        busiestCPU_ = 0;
    }
    qint64 longest() {
        tick();
        return longest_;
    }
    qint64 longestCPU() const { return longestCPU_; }
    /// The most the thread ran between two ticks, whatever the gap's length.
    qint64 busiestCPU() const { return busiestCPU_; }

private:
    void tick() {
        const qint64 now = clock_.elapsed();
        const std::int64_t cpu = threadCPUNanoseconds();
        if (now - last_ > longest_) {
            longest_ = now - last_;
            longestCPU_ = (cpu - lastCPU_) / 1'000'000;
        }
        busiestCPU_ = std::max<qint64>(busiestCPU_, (cpu - lastCPU_) / 1'000'000);
        last_ = now;
        lastCPU_ = cpu;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::int64_t lastCPU_ = threadCPUNanoseconds();
    qint64 longest_ = 0;
    qint64 longestCPU_ = 0;
    qint64 busiestCPU_ = 0;
};

// Runs the event loop until `done` or the timeout, then `settleMs` more for what was posted.
bool runUntil(const std::function<bool()>& done, int settleMs = 300, int timeoutMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < settleMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

PresentationTestSupport::PresentationBuilder deckOf(std::size_t slides) {
    auto deck = BenchDecks::largeDeck();
    const auto pattern = deck.slides;
    deck.slides.clear();
    for (std::size_t s = 0; s < slides; ++s) deck.slides.push_back(pattern[s % pattern.size()]);
    return deck;
}

Tavolin::LanguageListModel* languageRows(TavolinWidgets::MainWindow& window) {
    for (auto* page : window.findChildren<TavolinWidgets::PresentationLanguageView*>())
        if (page->isVisible() && page->rows()) return page->rows();
    return nullptr;
}

struct Stall {
    std::string phase;
    qint64 ms = -1;  // -1: the phase could not run
    qint64 cpuMs = 0;
    qint64 busiestCPUMs = 0;
    std::string longestEvent;
};

struct Stalls {
    std::vector<Stall> phases;
    qint64 openMs = -1;  // from the request to the results shown
};

// Each phase's longest stall.
Stalls stallsWith(const fs::path& deck) {
    using Tavolin::SidebarSelection;
    const char* pageNames[] = {"home", "overview", "audit", "fonts", "language"};
    Tavolin::TavolinApp app;
    auto window = TavolinWidgets::startApp(app, {});
    runUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 500);
    auto& inspector = app.inspectorModel();
    auto& relay = app.commandRelay();
    Heartbeat heartbeat;
    Stalls stalls;
    const auto record = [&](std::string phase, bool ran) {
        const qint64 ms = heartbeat.longest();
        stalls.phases.push_back({std::move(phase), ran ? ms : -1, heartbeat.longestCPU(), heartbeat.busiestCPU(),
                                 timedApplication()->longest()});
    };

    heartbeat.reset();
    QElapsedTimer openClock;
    openClock.start();
    window->openPresentation(deck);
    const auto shown = [&] {
        if (inspector.isLoading()) return false;
        if (stalls.openMs < 0) stalls.openMs = openClock.elapsed();
        return true;
    };
    const bool opened = runUntil(shown, 1000) && inspector.inventory();
    record("open", opened);
    if (!opened) return stalls;

    for (const auto page : {SidebarSelection::presentationOverview, SidebarSelection::presentationAudit,
                            SidebarSelection::presentationFonts, SidebarSelection::presentationLanguage}) {
        heartbeat.reset();
        relay.setSelection(page);
        runUntil([] { return true; }, 500);
        record(pageNames[static_cast<int>(page)], true);
    }

    for (const auto mark : {Qt::Checked, Qt::Unchecked}) {
        auto* rows = languageRows(*window);
        heartbeat.reset();
        const bool changed = rows && rows->rowCount() > 0 && rows->setData(rows->index(0), mark, Qt::CheckStateRole);
        const bool audited = changed && runUntil([&] { return !inspector.isAuditing(); }, 500);
        record(mark == Qt::Checked ? "mark language" : "unmark language", audited);
    }
    return stalls;
}

void reportStalls(const fs::path& scratch) {
    qint64 worst = 0;
    for (const std::size_t slides : {std::size_t{400}, std::size_t{4000}}) {
        const auto deck = deckOf(slides).writeTo(scratch / (std::to_string(slides) + " slides.pptx"));
        std::printf("longest GUI-thread stall, %zu slides, ms (of it running; busiest gap's running):", slides);
        const auto stalls = stallsWith(deck);
        for (const auto& stall : stalls.phases) {
            std::printf("  %s %lld (%lld; %lld)", stall.phase.c_str(), static_cast<long long>(stall.ms),
                        static_cast<long long>(stall.cpuMs), static_cast<long long>(stall.busiestCPUMs));
            worst = std::max(worst, stall.ms < 0 ? std::numeric_limits<qint64>::max() : stall.ms);
        }
        std::printf("\n  opened in %lld ms, by %zu workers on %zu CPUs\n", static_cast<long long>(stalls.openMs),
                    Platform::ThreadPool::shared().threadCount(), Platform::usableCPUCount());
        std::printf("  the longest event of each phase, to the receiver's class:\n");
        for (const auto& stall : stalls.phases)
            std::printf("    %s: %s\n", stall.phase.c_str(), stall.longestEvent.c_str());
    }
    std::printf("longest GUI-thread stall: %lld ms (goal <= %lld ms: %s)\n", static_cast<long long>(worst),
                static_cast<long long>(longestStallAllowedMs), worst <= longestStallAllowedMs ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == childFlag) return runChild(argc, argv);

    std::string pattern = (fs::temp_directory_path() / "tavolin-window-bench-XXXXXX").string();
    const fs::path scratch = mkdtemp(pattern.data());
    // The font caches stay the user's: a start meets them warm.
    if (const char* home = std::getenv("HOME"); home && !std::getenv("XDG_CACHE_HOME"))
        setenv("XDG_CACHE_HOME", (fs::path(home) / ".cache").c_str(), 1);
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) setenv(variable, scratch.c_str(), 1);
    if (std::ifstream load("/proc/loadavg"); load) {
        std::string one, five;
        load >> one >> five;
        std::printf("load average: %s %s\n", one.c_str(), five.c_str());
    }

    reportStarts(fs::canonical("/proc/self/exe"), scratch);
    {
        TimedApplication application(argc, argv);
        Tavolin::TavolinApp::nameApplication();
        reportStalls(scratch);
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
